// The game start: the whole character from one message, the village opened; a bad field ends the
// game start where it stands; exactly one settings line per game start, with the server's
// switches; the small messages that change the character values afterwards.
#include "game/bosses.h"
#include "game/fields.h"
#include "game/gamestart.h"
#include "game/messages.h"
#include "game/savedlogin.h"
#include "game/statustext.h"
#include "media/audiomanager.h"
#include "net/pump.h"
#include "platform/credentials.h"
#include "platform/exceptions.h"
#include "platform/inifile.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/game_start.h"
#include "tests/support/memory_credential_store.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/listbox.h"
#include "ui/multiview.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

class GameStart : public GameTest {
protected:
    // The pictures for items 5, 17 and 241 are written once for the suite, because these are the
    // items the tests put in slots. The picture test rewrites them after it damages or removes
    // one.
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        ASSERT_TRUE(WriteGameStartPictures({5, 17, 241}));
    }
    // Sets up the form as it is before a game start: login typed in, loading screen up, both menus
    // disabled and every server switch off. The nick name and password of the game start come from
    // Edit1 and Edit2. Flushing posted events and emptying the sink keeps earlier commands out of
    // each test.
    void SetUp() override {
        GameTest::SetUp();
        form->Edit1->SetText(QStringLiteral("Игрок"));
        form->Edit2->SetText(QStringLiteral("секрет"));
        form->LoadScreen->SetVisible(true);
        form->LeftMenu->SetEnabled(false);
        form->RightMenu->SetEnabled(false);
        form->LeftMenu->HideMaster();
        for (TSwitch* s : {form->Switch2, form->Switch3, form->Switch4, form->Switch6, form->Switch7})
            s->SetIsChecked(false);
        QCoreApplication::sendPostedEvents();
        sent.Take();
    }
    // The settings lines sent so far, once every deferred switch handler has run.
    QStringList SettingsSent() {
        // Switch handlers run on pool threads and post their results back. Waiting for the pool to
        // go idle and then flushing posted events makes sure every settings line has been sent.
        // Take empties the sink, so each call returns only the lines sent since the last call.
        EXPECT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
        QCoreApplication::sendPostedEvents();
        return sent.Take().filter(QRegularExpression(QStringLiteral("^Settings\\|")));
    }

    InstalledCredentialStore store;
    CommandSink sent;
};

TEST_F(GameStart, AFullMessageFillsTheCharacterAndOpensTheVillage) {
    StatsMessage stats;
    // Set overrides one numbered field of the default message. Here field 1 is the class type, 3
    // the experience, 7 the shop value and 13 the rating. The level, HP, MP, silver and ExpNeed
    // values asserted below come from the defaults.
    stats.Set(1, "3").Set(3, "450").Set(7, "25").Set(13, "1200");
    // The SetSlot arguments are the slot number, name, item, count, enchant and hint, as the
    // asserts on slot 1 show. Item -1 in slot 2 marks a slot with no item.
    stats.SetSlot(1, "Меч", 5, 1, 3, "Острый меч").SetSlot(60, "Зелье", 17, 12, 0, "Лечит");
    stats.SetSlot(121, "Свиток", 241, 2, 0, "").SetSlot(2, "", -1, 0, 0, "");
    form->Button106->SetVisible(true);
    Receive(stats.Payload());

    EXPECT_EQ(Reported, QStringList());
    EXPECT_EQ(Hero.NickName, QStringLiteral("Игрок"));
    EXPECT_EQ(Hero.ClassType, 3);
    EXPECT_EQ(Hero.Lvl, 7);
    EXPECT_EQ(Hero.Exp, 450);
    EXPECT_EQ(Hero.HP, 300);
    EXPECT_EQ(Hero.MP, 40);
    EXPECT_EQ(Hero.Silver, 1234567);
    EXPECT_EQ(Hero.Shop, 25);
    EXPECT_EQ(Hero.Rating, 1200);
    EXPECT_EQ(Hero.ExpNeed, 900);
    const TSlot& sword = Hero.Slot[1];
    EXPECT_EQ(sword.Name, QStringLiteral("Меч"));
    EXPECT_EQ(sword.Item, 5);
    EXPECT_EQ(sword.Count, 1);
    EXPECT_EQ(sword.Enchant, 3);
    EXPECT_EQ(sword.Hint, QStringLiteral("Острый меч"));
    ASSERT_TRUE(sword.CountLabel);
    // With enchant 3 and count 1 the label shows "+3". The second-game-start test shows "2" for
    // count 2 with no enchant.
    EXPECT_EQ(sword.CountLabel->Text(), QStringLiteral("+3"));
    EXPECT_EQ(Hero.Slot[60].Count, 12);
    // Each slot picture shows its item's file, an empty slot the empty picture.
    for (int k : {1, 60, 121})
        EXPECT_EQ(Hero.Slot[k].Image->Bitmap().Width(), ItemPictureWidth(Hero.Slot[k].Item)) << k;
    EXPECT_EQ(Hero.Slot[2].Image->Bitmap().Width(), 4);  // -1: the empty picture, no "-1.jpg"
    EXPECT_EQ(Hero.Slot[3].Image->Bitmap().Width(), 4);

    // The game start hides the shop button, even though it was shown just before the message.
    EXPECT_FALSE(form->Button106->Visible());
    for (const TBoss& boss : BossList) EXPECT_EQ((form->*boss.Picture)->Opacity(), 0.f) << boss.File;
    EXPECT_EQ(form->Image7->Bitmap().Width(), 4);
    ASSERT_TRUE(SoundPlayer);
    EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToVillage")});
    EXPECT_FALSE(form->LoadScreen->Visible());
    EXPECT_TRUE(form->LeftMenu->Enabled());
    EXPECT_TRUE(form->RightMenu->Enabled());
    EXPECT_TRUE(form->LeftMenu->IsShowed());
    // The settings line carries the switches in columns 1, 2, 5, 7 and 8, each "0" here because
    // every switch is off. The other columns stay empty.
    EXPECT_EQ(SettingsSent(), QStringList{QStringLiteral("Settings|0|0|||0||0|0||||")});

    // The login in the settings file, the password only in the credential store.
    TIniFile ini(SettingsPath());
    // The login name goes to the Login section of the settings file. The password must never
    // appear there.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Login")), QStringLiteral("Игрок"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Login"), QStringLiteral("Password")));
    EXPECT_EQ(store.Entry(QStringLiteral("saved-password")),
              std::optional<QString>(QStringLiteral("секрет")));
}

// A store that does not answer holds up no game start: the village opens while the save waits,
// and the clear-text password an earlier version left in the file stays until the store has taken
// the password, however late.
TEST_F(GameStart, TheVillageOpensWhileTheStoreHasNotAnsweredTheSave) {
    {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with the same login and password in clear text. This lets the test see
        // when that key is removed.
        f.write("[Login]\nLogin=Игрок\nPassword=секрет\n");
    }
    // This store holds each save request without answering until AnswerHeld is called.
    InstalledSilentStore silent;
    Receive(StatsMessage().Payload());
    EXPECT_EQ(Reported, QStringList());
    EXPECT_FALSE(form->LoadScreen->Visible());
    EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToVillage")});
    // One save is pending and the village is already open. The clear-text key is still in the
    // file, so the next start can still log in.
    EXPECT_EQ(silent.Held(), 1);
    EXPECT_TRUE(TIniFile(SettingsPath()).ValueExists(QStringLiteral("Login"), QStringLiteral("Password")));

    silent.AnswerHeld();
    // The key is removed only after the store answers, and that happens asynchronously, hence the
    // wait.
    EXPECT_TRUE(WaitFor([] {
        return !TIniFile(SettingsPath()).ValueExists(QStringLiteral("Login"), QStringLiteral("Password"));
    }));
    EXPECT_EQ(silent.Entry(QStringLiteral("saved-password")),
              std::optional<QString>(QStringLiteral("секрет")));
    EXPECT_EQ(TIniFile(SettingsPath()).ReadString(QStringLiteral("Login"), QStringLiteral("Login")),
              QStringLiteral("Игрок"));
}

// A clear-text password other than the one that logged in would fail the next start's login while
// the store does not answer: it leaves the file at once.
TEST_F(GameStart, AStaleClearTextPasswordLeavesTheFileWhileTheStoreDoesNotAnswer) {
    {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Login]\nLogin=Игрок\nPassword=старый\n");
    }
    // The password in the file differs from the one that logged in, so it is stale.
    ASSERT_NE(form->Edit2->Text(), QStringLiteral("старый"));
    InstalledSilentStore silent;
    Receive(StatsMessage().Payload());
    EXPECT_EQ(silent.Held(), 1);
    // Unlike a matching password, the stale one is removed at once, even though the save is still
    // held.
    EXPECT_FALSE(TIniFile(SettingsPath()).ValueExists(QStringLiteral("Login"), QStringLiteral("Password")));
    EXPECT_EQ(TIniFile(SettingsPath()).ReadString(QStringLiteral("Login"), QStringLiteral("Login")),
              QStringLiteral("Игрок"));
}

TEST_F(GameStart, EverySoundFileOfTheDataFolderIsLoaded) {
    // Empty files are enough. Only the .wav files are loaded, whatever the case of the extension,
    // and the .mp3 is skipped.
    for (const char* name : {"login.wav", "Announce.WAV", "music.mp3"}) {
        QFile f(Documents::PathOf(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Receive(StatsMessage().Payload());
    ASSERT_TRUE(SoundPlayer);
    QStringList names;
    for (int i = 0; i < SoundPlayer->SoundsCount(); ++i) names << SoundPlayer->Sounds(i)->SNameExt;
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("Announce.WAV"), QStringLiteral("login.wav")}));
    // The files are removed so later tests find the data folder as before.
    for (const char* name : {"login.wav", "Announce.WAV", "music.mp3"})
        QFile::remove(Documents::PathOf(QString::fromLatin1(name)));
}

struct BanCase {
    int64_t seconds;
    const char16_t* line;  // empty: no line
};

TEST_F(GameStart, TheChatBanLineFollowsTheBansLength) {
    // Bans over 3600000 seconds are unlimited. Bans over 60 seconds are shown in minutes, with 61
    // giving 1, 90 giving 2 and 150 giving 2 (halves go to the even number). Bans up to 60 seconds
    // are shown in seconds, and zero or negative bans give no line.
    const BanCase cases[] = {
        {3600001, u"* Ваш чат заблокирован бессрочно. *"},
        {3600000, u"* Ваш чат заблокирован на 60000 мин. *"},
        {61, u"* Ваш чат заблокирован на 1 мин. *"},
        {90, u"* Ваш чат заблокирован на 2 мин. *"},
        {150, u"* Ваш чат заблокирован на 2 мин. *"},
        {60, u"* Ваш чат заблокирован на 60 сек. *"},
        {1, u"* Ваш чат заблокирован на 1 сек. *"},
        {0, u""},
        {-5, u""},
    };
    for (const BanCase& c : cases) EXPECT_EQ(ChatBanLine(c.seconds), QString::fromUtf16(c.line)) << c.seconds;

    // In the system chat without its stars.
    Receive(StatsMessage().Set(10, "600").Payload());
    EXPECT_EQ(form->SystemChatMemo->Lines().Text().trimmed(),
              QStringLiteral("Ваш чат заблокирован на 10 мин."));
}

struct SwitchCase {
    int field;
    const char* text;
    TSwitch* TForm1Components::*sw;
    bool on;
};

TEST_F(GameStart, SwitchFieldsSetTheSwitchesAndOneLineCarriesThem) {
    // Fields 14 and 15 switch on for positive numbers. Zero, negatives and non-numbers switch them
    // off. Fields 18, 20 and 21 switch on for "True", "true", "5" and off for "0".
    const SwitchCase cases[] = {
        {14, "10", &TForm1Components::Switch6, true},   {14, "1", &TForm1Components::Switch6, true},
        {14, "0", &TForm1Components::Switch6, false},   {14, "abc", &TForm1Components::Switch6, false},
        {15, "10", &TForm1Components::Switch7, true},   {15, "-3", &TForm1Components::Switch7, false},
        {18, "True", &TForm1Components::Switch2, true}, {18, "0", &TForm1Components::Switch2, false},
        {20, "true", &TForm1Components::Switch4, true}, {21, "5", &TForm1Components::Switch3, true},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.text);
        // The opposite state first, so that the message must change it.
        (form->*c.sw)->SetIsChecked(!c.on);
        // Drains the line sent by flipping the switch, so that only the message's own line is
        // counted.
        SettingsSent();
        Receive(StatsMessage().Set(c.field, c.text).Payload());
        EXPECT_EQ((form->*c.sw)->IsChecked(), c.on);
        const QStringList lines = SettingsSent();
        ASSERT_EQ(lines.size(), 1) << lines.join(u' ').toStdString();
        const QStringList f = lines[0].split(u'|');
        const QString expected =
            c.on ? (c.field <= 15 ? QStringLiteral("10") : QStringLiteral("-1")) : QStringLiteral("0");
        // Maps the message field to its column in the settings line: 14→1, 15→2, 18→5, 20→7, 21→8.
        const int column = c.field == 14 ? 1 : c.field == 15 ? 2 : c.field == 18 ? 5 : c.field == 20 ? 7 : 8;
        EXPECT_EQ(f[column], expected) << lines[0].toStdString();
        (form->*c.sw)->SetIsChecked(false);
        // Drains the line from switching back off, so the next case starts with nothing pending.
        SettingsSent();
    }
    EXPECT_EQ(Reported, QStringList());
}

// A field that fails its conversion ends the game start there: what came before stays, nothing
// after it happens, and the loading screen stays up.
struct BadFieldCase {
    int field;
    const char* text;
    bool soundsMade;    // reached the sound manager
    bool settingsSent;  // read every switch
    bool slotsRead;     // read the first slot
};

// Failures in fields 2 to 10 come before the sound manager. Fields 18 and 21 fail after it but
// before the settings line, which is sent only once every switch is read. Field 26 fails after the
// settings line but before the slots, and fields 1001 and 1890 fail inside the slots.
TEST_F(GameStart, ABadFieldEndsTheGameStartAtThatField) {
    const BadFieldCase cases[] = {
        {2, "1.5", false, false, false}, {3, "x", false, false, false},     {10, "", false, false, false},
        {18, "abc", true, false, false}, {21, "maybe", true, false, false}, {26, "5a", true, true, false},
        {1001, "?", true, true, true},   {1890, "many", true, true, true},
    };
    for (const BadFieldCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.text);
        ResetGameState();
        Reported.clear();
        ActionsRun.clear();
        form->LoadScreen->SetVisible(true);
        form->LeftMenu->SetEnabled(false);
        // -7 is a marker. It stays in slot 1 unless the decode reached the first slot and put item
        // 5 there.
        Hero.Slot[1].Item = -7;
        // Field 1 and slot 1 hold known values before the bad field, so the test can check what
        // was kept.
        Receive(StatsMessage().Set(1, "4").SetSlot(1, "Меч", 5, 1, 0, "").Set(c.field, c.text).Payload());
        EXPECT_EQ(Reported.size(), 1);
        EXPECT_EQ(Hero.NickName, QStringLiteral("Игрок"));
        EXPECT_EQ(Hero.ClassType, 4);
        if (c.field == 2) {
            // Field 2 is the level, so a bad level leaves it at its reset value 0.
            EXPECT_EQ(Hero.Lvl, 0);
        }
        EXPECT_EQ(bool(SoundPlayer), c.soundsMade);
        EXPECT_EQ(Hero.Slot[1].Item, c.slotsRead ? 5 : -7);
        // The server's stored switches are never overwritten by a half-read message.
        EXPECT_EQ(SettingsSent(),
                  c.settingsSent ? QStringList{QStringLiteral("Settings|0|0|||0||0|0||||")} : QStringList());
        EXPECT_TRUE(form->LoadScreen->Visible());
        EXPECT_FALSE(form->LeftMenu->Enabled());
        EXPECT_TRUE(ActionsRun.isEmpty());
    }
}

// A picture that cannot be loaded shows no picture and is reported once, however many controls
// show it; the game start goes on to the village.
struct PictureCase {
    const char* file;
    bool damaged;        // there but no picture; else missing
    TImage* (*shown)();  // a control that shows the file
};

TEST_F(GameStart, APictureThatCannotBeLoadedStaysEmptyAndTheVillageOpens) {
    // The cases cover a missing file and a damaged one. They use a file shown in many slots (the
    // cooldown effect), slot pictures, a form image and the hit template.
    const PictureCase cases[] = {
        {"CDEffect.jpg", false, [] { return Hero.Slot[373].CDEffect.data(); }},
        {"0.jpg", false, [] { return Hero.Slot[3].Image.data(); }},
        {"5.jpg", true, [] { return Hero.Slot[1].Image.data(); }},
        {"Fon-point-bar.jpg", false, [] { return form->Image4; }},
        {"hit.png", true, [] { return HitTemplate.Image.data(); }},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        ASSERT_TRUE(c.damaged ? WriteDamagedPicture(file) : QFile::remove(Documents::PathOf(file)));
        Reported.clear();
        ActionsRun.clear();
        form->LoadScreen->SetVisible(true);
        form->LeftMenu->SetEnabled(false);
        form->LeftMenu->HideMaster();
        SettingsSent();

        // Slot 60's item 17 is not among the broken files, so its picture must still load next to
        // the broken one.
        Receive(StatsMessage().SetSlot(1, "Меч", 5, 1, 0, "").SetSlot(60, "Зелье", 17, 12, 0, "").Payload());

        // One report, however many controls use the broken file.
        ASSERT_EQ(Reported.size(), 1) << Reported.join(u'\n').toStdString();
        EXPECT_TRUE(Reported[0].contains(file)) << Reported[0].toStdString();
        ASSERT_NE(c.shown(), nullptr);
        EXPECT_TRUE(c.shown()->Bitmap().IsEmpty());
        EXPECT_EQ(Hero.Slot[60].Image->Bitmap().Width(), ItemPictureWidth(17));
        EXPECT_EQ(Hero.Slot[60].Count, 12);
        EXPECT_EQ(Hero.ExpNeed, 900);
        EXPECT_EQ(SettingsSent().size(), 1);
        EXPECT_EQ(ActionsRun, QStringList{QStringLiteral("GoToVillage")});
        EXPECT_FALSE(form->LoadScreen->Visible());
        EXPECT_TRUE(form->LeftMenu->Enabled());
        EXPECT_TRUE(form->RightMenu->Enabled());
        EXPECT_TRUE(form->LeftMenu->IsShowed());
        // Restores the item pictures this case may have damaged or removed, so the next case
        // starts from whole files.
        ASSERT_TRUE(WriteGameStartPictures({5, 17, 241}));
    }
}

TEST_F(GameStart, AMessageCutShortEndsLikeABadField) {
    const QString whole = StatsMessage().Payload();
    // Cuts the message before the first "|0|0|0||" found from index 200 onward. The fields after
    // the cut are missing, and the first of them fails like a bad field.
    Receive(whole.left(whole.indexOf(QStringLiteral("|0|0|0||"), 200)));
    EXPECT_EQ(Reported.size(), 1);
    EXPECT_TRUE(form->LoadScreen->Visible());
}

TEST_F(GameStart, ASecondGameStartRepeatsEveryStepWithTheSameControls) {
    // The hit pop-ups are the unnamed images in ActionView. Named images are form controls and are
    // not counted.
    auto popupsInView = [] {
        int n = 0;
        for (TFmxObject* child : form->ActionView->ChildList())
            if (auto* image = dynamic_cast<TImage*>(child); image && image->Name().isEmpty()) ++n;
        return n;
    };
    const int before = popupsInView();
    Receive(StatsMessage().SetSlot(1, "Меч", 5, 1, 0, "").Payload());
    const QPointer<TText> label = Hero.Slot[1].CountLabel;
    const QPointer<TImage> firstPopup = HitPopups[1].Image;
    const QPointer<TImage> firstTemplate = HitTemplate.Image;
    const int owned = form->ActionView->ComponentCount();
    form->Button106->SetVisible(true);  // an "ENABLESHOP" of the first session
    form->LoadScreen->SetVisible(true);
    HitPopups[2].Image->SetVisible(true);  // a pop-up of the first session still rising
    HitPopups[2].Image->SetOpacity(1);
    Receive(StatsMessage().SetSlot(1, "Лук", 17, 2, 0, "").Payload());

    EXPECT_EQ(Reported, QStringList());
    // The pop-ups and templates of the first game start serve the second: nothing more is made.
    EXPECT_EQ(popupsInView() - before, 10);
    EXPECT_EQ(form->ActionView->ComponentCount(), owned);
    EXPECT_TRUE(firstPopup);
    EXPECT_EQ(HitPopups[1].Image, firstPopup);
    EXPECT_EQ(HitTemplate.Image, firstTemplate);
    EXPECT_GT(HitTemplate.Image->Bitmap().Width(), 0);
    for (const TAnimation& popup : HitPopups) {
        ASSERT_TRUE(popup.Image);
        EXPECT_FALSE(popup.Image->Visible());
        EXPECT_EQ(popup.Image->Opacity(), 0.f);
        EXPECT_EQ(popup.OpacityAnimation->PropertyName(), QStringLiteral("Opacity"));
        EXPECT_EQ(popup.PosistionAnimation->PropertyName(), QStringLiteral("Position.Y"));
    }
    // The slot keeps its label object, and only the text changes to the new count.
    EXPECT_EQ(Hero.Slot[1].CountLabel, label);
    EXPECT_EQ(label->Text(), QStringLiteral("2"));
    EXPECT_EQ(Hero.Slot[1].Image->Bitmap().Width(), ItemPictureWidth(17));
    EXPECT_FALSE(form->Button106->Visible());
    EXPECT_FALSE(form->LoadScreen->Visible());
    // Each game start sends one settings line and runs GoToVillage once, which makes two of each.
    EXPECT_EQ(SettingsSent().size(), 2);
    EXPECT_EQ(ActionsRun.size(), 2);
}

// Also without a disconnection between them, as when the server starts the game again. The chat
// is no leftover: its pages and counts stay.
TEST_F(GameStart, AGameStartBeginsWithNothingOfAnEarlierSession) {
    Receive(StatsMessage().SetSlot(121, "Свиток", 241, 2, 0, "").Payload());
    // Leftover state of the first session that the second game start must clear.
    EnchantSource = 6;
    SelectedId = 5;
    MoveMode = true;
    TradePickSlot = 3;
    PvPActive = true;
    UnreadGlobal = 2;
    form->Trade->SetVisible(true);
    // These messages fill the target, the player list, the chat and a cooldown, so the test can
    // see what is cleared and what is kept.
    Receive(QStringLiteral("MOBHPMAX|Волк|300|120|"));
    Receive(QStringLiteral("PLAYERONLOCATION|Вася|255|1|"));
    Receive(QStringLiteral("#M[Вася]: Всем привет"));
    Receive(QStringLiteral("COOLDOWN|121|30|"));
    ASSERT_TRUE(Hero.Slot[121].CDLayout->Visible());
    const QStringList chat = form->GlobalChatMemo->Lines().ToStringList();
    ASSERT_EQ(chat.size(), 1);
    // The unread count belongs to the chat, so it must survive the game start unchanged.
    const int32_t unread = UnreadGlobal;

    Receive(StatsMessage().SetSlot(121, "Свиток", 241, 2, 0, "").Payload());
    EXPECT_EQ(Reported, QStringList());
    EXPECT_EQ(EnchantSource, -1);
    EXPECT_EQ(SelectedId, -1);
    EXPECT_FALSE(MoveMode);
    EXPECT_EQ(TradePickSlot, -1);
    EXPECT_FALSE(PvPActive);
    EXPECT_EQ(UnreadGlobal, unread);
    EXPECT_FALSE(form->Trade->Visible());
    EXPECT_TRUE(form->Text20->Text().isEmpty());
    EXPECT_EQ(form->Players->Count(), 0);
    EXPECT_EQ(form->GlobalChatMemo->Lines().ToStringList(), chat);
    EXPECT_EQ(Hero.Slot[121].CD, 0);
    EXPECT_FALSE(Hero.Slot[121].CDLayout->Visible());
}

TEST_F(GameStart, APopupsFadeHidesIt) {
    Receive(StatsMessage().Payload());
    // Pop-ups exist only after a game start has made them, so the message is received first.
    TAnimation& popup = HitPopups[3];
    popup.Image->SetVisible(true);
    // With a duration of 0 the fade ends at once. Its end handler is what hides the image.
    popup.OpacityAnimation->SetDuration(0);
    popup.OpacityAnimation->SetStartValue(1);
    popup.OpacityAnimation->SetStopValue(0);
    popup.OpacityAnimation->Start();
    EXPECT_FALSE(popup.Image->Visible());
}

// The small messages of play: bad numbers fall back, except for the silver.
struct ValueCase {
    const char16_t* payload;
    int64_t THero::*value;
    int64_t before, after;
    bool raises;
};

TEST_F(GameStart, CharacterValueMessagesChangeOneValueEach) {
    // HP and MP fall back to 0 on a bad number. Bad silver keeps the old value and is reported.
    // SHOP sets the value and DONATE adds to it (7 + 15 = 22), and a bad number leaves either one
    // unchanged.
    const ValueCase cases[] = {
        {u"HP|250|", &THero::HP, 1, 250, false},
        {u"HP|abc|", &THero::HP, 1, 0, false},
        {u"MP|-4|", &THero::MP, 1, -4, false},
        {u"MP||", &THero::MP, 1, 0, false},
        {u"SILVER|9000000000|", &THero::Silver, 1, 9000000000, false},
        {u"SILVER|abc|", &THero::Silver, 77, 77, true},
        {u"SHOP|40|", &THero::Shop, 7, 40, false},
        {u"SHOP|abc|", &THero::Shop, 7, 7, false},
        {u"DONATE|15|", &THero::Shop, 7, 22, false},
        {u"DONATE|abc|", &THero::Shop, 7, 7, false},
    };
    for (const ValueCase& c : cases) {
        const QString payload = QString::fromUtf16(c.payload);
        SCOPED_TRACE(payload.toStdString());
        Reported.clear();
        Hero.*c.value = c.before;
        Receive(payload);
        EXPECT_EQ(Hero.*c.value, c.after);
        EXPECT_EQ(Reported.size(), c.raises ? 1 : 0);
    }
    // ALLSTATS sets six values in order. The last one, "x", reads as 0.
    Receive(QStringLiteral("ALLSTATS|10|11|12|13|500|x|"));
    EXPECT_EQ((std::vector<int64_t>{Hero.Str, Hero.Dex, Hero.Int, Hero.Def, Hero.HPMax, Hero.MPMax}),
              (std::vector<int64_t>{10, 11, 12, 13, 500, 0}));
}

TEST_F(GameStart, ADonationIsToldInTheSystemChatAsReceived) {
    // The text is shown as received, even when it is not a number.
    Receive(QStringLiteral("DONATE|abc|"));
    EXPECT_EQ(form->SystemChatMemo->Lines().Text().trimmed(),
              QStringLiteral("Ваш счет пополнен на abc монет."));
}

TEST_F(GameStart, TheShopButtonShowsOnEnableShopUntilTheNextGameStart) {
    form->Button106->SetVisible(false);
    Receive(QStringLiteral("ENABLESHOP|"));
    EXPECT_TRUE(form->Button106->Visible());
    Receive(StatsMessage().Payload());
    EXPECT_FALSE(form->Button106->Visible());
    Receive(QStringLiteral("ENABLESHOP|"));
    EXPECT_TRUE(form->Button106->Visible());
}

// ---- Decoding ---------------------------------------------------------------------------------

// The message of a conversion error on that text as a field of that kind.
template <class Read>
QString ErrorOf(const char* text, Read read) {
    // Wraps the text as the first field after a keyword, so the expected message comes from the
    // same reader that decoding uses. Returns empty when the read does not throw.
    TFieldReader fields(QStringLiteral("K|") + QString::fromUtf8(text) + u'|');
    try {
        read(fields);
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QString();
}

// StatsMessage() as decoded.
TGameStart Plain() {
    // Mirrors the values of the default StatsMessage: every slot empty, and Read counting every
    // field.
    TGameStart d;
    d.Lvl = 7;
    d.HP = 300;
    d.MP = 40;
    d.Silver = 1234567;
    d.Slots.assign(kSlotCount, TItemValues());
    d.ExpNeed = 900;
    d.Read = StatsMessage::kFields;
    return d;
}

struct StatsDecodeCase {
    const char* what;
    QString payload;
    TGameStart expected;
};

TGameStart With(TGameStart d, const std::function<void(TGameStart&)>& change) {
    // Works on its own copy, so the TGameStart passed in is left unchanged.
    change(d);
    return d;
}

// Only the fields before the failing one, which has its error.
TGameStart CutAt(TGameStart d, int read, const QString& error) {
    d.Read = read;
    d.Error = error;
    // ExpNeed stays 0 in a decode that stopped early.
    d.ExpNeed = 0;
    return d;
}

TEST(GameStartFields, DecodeFieldByFieldAndStopAtTheFirstThatFails) {
    const auto toInt = [](TFieldReader& f) { f.Int(); };
    const auto toInt64 = [](TFieldReader& f) { f.Int64(); };
    const auto toBool = [](TFieldReader& f) { f.Bool(); };
    TGameStart fewValues;
    // "STATS|1|2|" gives class type 1 and level 2, then runs out at the experience field.
    fewValues.ClassType = 1;
    fewValues.Lvl = 2;
    TGameStart beforeSwitches = Plain();
    // Slots are not reached before field 18 fails, so the list is empty. Field 14 = 5 has already
    // switched Music on.
    beforeSwitches.Slots.clear();
    beforeSwitches.Music = true;
    TGameStart inSlot2 = Plain();
    // Slot 2 is at index 1. Its name and item are read before its count, field 32, fails.
    inSlot2.Slots.resize(2);
    inSlot2.Slots[1].Name = QStringLiteral("Меч");
    inSlot2.Slots[1].Item = 5;
    const StatsDecodeCase cases[] = {
        {"every field as sent", StatsMessage().Payload(), Plain()},
        {"values, switches and a slot",
         StatsMessage()
             .Set(1, "3")
             .Set(10, "-1")
             .Set(13, "42")
             .Set(14, "1")
             .Set(15, "x")
             .Set(18, "True")
             .Set(20, "1")
             .Set(21, "false")
             .SetSlot(2, "Меч", 5, 1, 3, "Острый")
             .Payload(),
         With(Plain(),
              [](TGameStart& d) {
                  d.ClassType = 3;
                  // Field 10 = -1 gives BanChat -1. Field 15 "x" leaves its switch off, so no
                  // value is set for it.
                  d.BanChat = -1;
                  d.Rating = 42;
                  d.Music = true;
                  d.RefuseGroups = true;
                  d.NoAnimation = true;
                  d.Slots[1] = {5, 1, 3, QStringLiteral("Меч"), QStringLiteral("Острый")};
              })},
        {"a message cut short", QStringLiteral("STATS|1|2|"), CutAt(fewValues, 2, ErrorOf("", toInt64))},
        {"experience that is no number", StatsMessage().Set(3, "x").Payload(),
         CutAt(With(TGameStart(), [](TGameStart& d) { d.Lvl = 7; }), 2, ErrorOf("x", toInt64))},
        {"a Boolean switch that is none", StatsMessage().Set(14, "5").Set(18, "maybe").Payload(),
         CutAt(beforeSwitches, 17, ErrorOf("maybe", toBool))},
        {"a count that is no number", StatsMessage().SetSlot(2, "Меч", 5, 0, 0, "").Set(32, "x").Payload(),
         CutAt(inSlot2, 31, ErrorOf("x", toInt))},
    };
    for (const StatsDecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TGameStart d = DecodeGameStart(c.payload);
        // Read and Error are checked apart from the whole comparison, so that a failure shows
        // where decoding stopped.
        EXPECT_EQ(d.Read, c.expected.Read);
        EXPECT_EQ(d.Error, c.expected.Error);
        EXPECT_TRUE(d == c.expected);
    }
}

}  // namespace
