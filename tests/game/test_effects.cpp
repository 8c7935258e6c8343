// Running effects and cooldowns: the time format, the 50 timers and 28 icons, effects started,
// ended and run out through the dispatcher, the chat ban that travels as an effect, the slots'
// cooldown overlays, and messages that arrive before any game start.
#include "game/effects.h"
#include "game/effecttable.h"
#include "game/slots.h"
#include "game/timetext.h"
#include "media/audiomanager.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "tests/support/kept_slot_controls.h"
#include "tests/support/sound_recorder.h"
#include "ui/image.h"
#include "ui/text.h"

#include <QHelpEvent>
#include <QToolTip>

#include <vector>

namespace {

// Each case pins one unit: counts of 3600 or more show whole hours rounded down, so 7199 (1 h 59
// min 59 s) still shows 1ч.; 60 to 3599 show whole minutes; 0 to 59 show seconds, with 0 shown as
// 0с.; any negative count gives an empty string.
TEST(FormatSeconds, HoursElseMinutesElseSecondsElseNothing) {
    const struct {
        int64_t secs;
        const char16_t* text;
    } cases[] = {
        {3661, u"1ч."}, {3600, u"1ч."}, {7199, u"1ч."}, {3599, u"59м."}, {61, u"1м."}, {60, u"1м."},
        {59, u"59с."},  {0, u"0с."},    {-5, u""},      {-60, u""},      {-3600, u""},
    };
    // Streaming the seconds into the failure message names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(FormatSeconds(c.secs), QString::fromUtf16(c.text)) << c.secs;
}

// Lookup by name and by id must both return this very row, so a second row with the same name or
// id would make one of these point at the other row.
TEST(EffectTable, NamesAndIdsAreUniqueAndEveryEffectHasItsTexts) {
    for (const TEffectRow& row : kEffectTable) {
        const QString name = QString::fromUtf16(row.Name);
        EXPECT_EQ(FindEffect(QStringView(name)), &row) << name.toStdString();
        EXPECT_EQ(FindEffect(row.Id), &row) << row.Id;
        EXPECT_EQ(EffectIdByName(name), row.Id);
        // Every row must carry an end line that starts with the star prefix and a description that
        // spans more than one line.
        EXPECT_TRUE(QString::fromUtf16(row.EndLine).startsWith(QStringLiteral("* Эффект ")));
        EXPECT_TRUE(QString::fromUtf16(row.Description).contains(QStringLiteral("\r\n")));
    }
    // Name lookup is exact on letter case; an unknown, miscased or empty name gives 0, the id that
    // starts no effect.
    EXPECT_EQ(EffectIdByName(QStringLiteral("gnev")), 0);  // letter case counts
    EXPECT_EQ(EffectIdByName(QStringLiteral("BanChat")), 0);
    EXPECT_EQ(EffectIdByName(QString()), 0);
}

// The icons bound as by a game start; the pictures of every effect in the data folder, each as
// wide as ItemPictureWidth of its id; a sound manager that knows every start sound.
class Effects : public GameTest {
protected:
    // Runs once for the whole suite, so a test that deletes one of these files must write it back
    // itself.
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        for (const TEffectRow& row : kEffectTable) ASSERT_TRUE(WriteItemPicture(row.Id));
        ASSERT_TRUE(WriteGameStartPictures());
    }
    static void TearDownTestSuite() {
        Kept.Forget();
        GameTest::TearDownTestSuite();
    }
    // Each test starts with the icons bound, no effect running and a new sound manager that knows
    // one path per table row that has a start sound; rows without a sound add nothing.
    void SetUp() override {
        GameTest::SetUp();
        BindSlotPictures(*form);
        ClearEffects();
        SoundPlayer = std::make_unique<TAudioManager>();
        for (const TEffectRow& row : kEffectTable)
            if (row.Sound)
                SoundPlayer->AddSound(QStringLiteral("/sounds/") + QString::fromUtf16(row.Sound) +
                                      QStringLiteral(".wav"));
    }
    // The slots' controls of a game start; those of the suite's first are reused.
    static void PrepareSlots() {
        // Kept controls from an earlier call are handed back before every slot is prepared again,
        // and the first set is kept afterwards.
        Kept.HandBack();
        for (int k = 1; k <= kSlotCount; ++k) PrepareSlotControls(*form, k);
        Kept.KeepFirst();
    }
    // Each TIME message is one tick of one second: the countdown test below needs 90 ticks to end
    // a 90-second effect.
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) Receive(QStringLiteral("TIME|"));
    }
    // The ids on the icons, first to last, up to the first free one.
    static std::vector<int32_t> IconIds() {
        std::vector<int32_t> ids;
        for (const TBuffVisual& icon : Hero.BuffVisual) {
            // The scan stops at the first free icon, so a gap would hide every icon after it; the
            // tests rely on icons staying packed from the first.
            if (icon.ID == 0) break;
            ids.push_back(icon.ID);
        }
        return ids;
    }
    static int RunningTimers() {
        int n = 0;
        // The comparison adds 1 for each entry whose id is not 0.
        for (const TBuff& t : Hero.Buff) n += t.ID != 0;
        return n;
    }
    static QStringList SystemLines() { return form->SystemChatMemo->Lines().ToStringList(); }
    static QString Description(int32_t id) { return QString::fromUtf16(FindEffect(id)->Description); }
    // Icon k as the player sees it: its picture, time, hint; free: no picture, time hidden.
    static void ExpectIcon(int k, int32_t id, const QString& time) {
        const TBuffVisual& icon = Hero.BuffVisual[k];
        EXPECT_EQ(icon.ID, id) << "icon " << k;
        // A free icon has an empty picture, a hidden time and no hint.
        if (id == 0) {
            EXPECT_TRUE(icon.Image->Bitmap().IsEmpty()) << "icon " << k;
            EXPECT_FALSE(icon.TimeLabel->Visible()) << "icon " << k;
            EXPECT_EQ(icon.Image->Hint(), QString()) << "icon " << k;
            return;
        }
        // Each picture is written as wide as ItemPictureWidth of its id, so the width shows which
        // file was loaded.
        EXPECT_EQ(icon.Image->Bitmap().Width(), ItemPictureWidth(id)) << "icon " << k;
        EXPECT_TRUE(icon.TimeLabel->Visible()) << "icon " << k;
        EXPECT_EQ(icon.TimeLabel->Text(), time) << "icon " << k;
        EXPECT_EQ(icon.Image->Hint(), Description(id)) << "icon " << k;
    }

    SoundRecorder Sounds;
    static inline KeptSlotControls Kept;
};

// Both ways of starting Gnev (id 248) show the same icon; only USESKILL plays the start sound.
TEST_F(Effects, AnEffectCountsDownAndIsClearedOnTheTickThatReachesZero) {
    const struct {
        const char* message;
        QStringList sounds;
    } cases[] = {{"USESKILL|Gnev|90|", {QStringLiteral("gnev")}}, {"TIMES|Gnev|90|", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ClearEffects();
        // Draining the recorder first leaves only the sounds of this case's message.
        Sounds.Take();
        Receive(QString::fromLatin1(c.message));
        EXPECT_EQ(Sounds.Take(), c.sounds);
        ExpectIcon(1, 248, QStringLiteral("1м."));
        EXPECT_EQ(Hero.BuffVisual[1].TimeLabel->Hint(), Description(248));
        QStringList shown;
        for (int tick = 1; tick <= 90; ++tick) {
            Ticks(1);
            if (Hero.BuffVisual[1].ID != 0) shown << Hero.BuffVisual[1].TimeLabel->Text();
        }
        // After tick t, 90 − t seconds are left; tick 90 reaches 0 and frees the icon before it is
        // read, so 89 times are recorded.
        EXPECT_EQ(shown.size(), 89);
        // Index 29 is tick 30 with 60 seconds left, still whole minutes; index 30 is tick 31 with
        // 59 left, the first shown in seconds.
        EXPECT_EQ(shown.value(29), QStringLiteral("1м."));  // 60 left
        EXPECT_EQ(shown.value(30), QStringLiteral("59с."));
        EXPECT_EQ(shown.last(), QStringLiteral("1с."));
        EXPECT_FALSE(shown.contains(QStringLiteral("0с.")));
        ExpectIcon(1, 0, {});
        // A freed icon keeps the text 0 on its hidden time label.
        EXPECT_EQ(Hero.BuffVisual[1].TimeLabel->Text(), QStringLiteral("0"));
        EXPECT_EQ(RunningTimers(), 0);
    }
    EXPECT_EQ(Reported, QStringList());
}

// Restarting Speed only replaces its seconds: it keeps the first icon ahead of Gnev, adds no
// timer, and 7200 seconds show as 2ч.
TEST_F(Effects, ANewStartOfARunningEffectReplacesItsSecondsInItsPlace) {
    Receive(QStringLiteral("TIMES|Speed|100|"));
    Receive(QStringLiteral("TIMES|Gnev|50|"));
    Receive(QStringLiteral("TIMES|Speed|7200|"));
    EXPECT_EQ(IconIds(), (std::vector<int32_t>{178, 248}));
    ExpectIcon(1, 178, QStringLiteral("2ч."));
    EXPECT_EQ(RunningTimers(), 2);
}

// The list covers an unknown name, a miscased name, seconds that are not a number, negative or
// zero seconds, 2^32, missing fields and 2^31, which sets only the top bit of the low 32 bits.
TEST_F(Effects, MessagesThatStartNoEffectShowAndWriteNothing) {
    // Seconds beyond 32 bits keep their low 32 bits: 2^32 is 0, 2^32 + 90 is 90.
    const char* const messages[] = {"TIMES|Nope|30|",        "TIMES|gnev|30|", "USESKILL|Gnev|abc|",
                                    "TIMES|Gnev|-5|",        "TIMES|Gnev|0|",  "TIMES|Gnev|4294967296|",
                                    "USESKILL|Gnev|",        "USESKILL|",      "TIMES|Gnev",
                                    "TIMES|Gnev|2147483648|"};
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        Receive(QString::fromLatin1(message));
        EXPECT_EQ(IconIds(), std::vector<int32_t>());
        EXPECT_EQ(RunningTimers(), 0);
    }
    EXPECT_EQ(SystemLines(), QStringList());
    // The start sound goes before the seconds are read.
    EXPECT_EQ(Sounds.Take(), (QStringList{QStringLiteral("gnev"), QStringLiteral("gnev")}));
    // 4294967386 is 2^32 + 90, so 90 seconds are kept and show as 1м.
    Receive(QStringLiteral("TIMES|Gnev|4294967386|"));
    ExpectIcon(1, 248, QStringLiteral("1м."));
    EXPECT_EQ(Hero.Buff[1].Secs, 90);
    EXPECT_EQ(Reported, QStringList());
}

// TIMEOFF ends the timers at once, yet the icons stay until the next tick clears them.
TEST_F(Effects, TimeOffWritesTheEndLinesOfKnownNamesAndTheIconsGoOnTheNextTick) {
    const struct {
        const char* message;
        std::vector<int32_t> left;
        QStringList lines;
    } cases[] = {
        {"TIMEOFF|Gnev|Speed|",
         {250},
         {QStringLiteral("* Эффект умения Гнев закончился. *"),
          QStringLiteral("* Эффект зелья Скорости закончился. *")}},
        // Unknown and miscased names write nothing; the name without its bar is not read.
        {"TIMEOFF|Nope|gnev|Lovk|Gnev",
         {178, 248},
         {QStringLiteral("* Эффект умения Ловкий воин закончился. *")}},
        {"TIMEOFF|", {178, 248, 250}, {}},
        {"TIMEOFF|Gnev||", {178, 250}, {QStringLiteral("* Эффект умения Гнев закончился. *")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ClearEffects();
        form->SystemChatMemo->Lines().Clear();
        // Starting in this order puts Speed, Gnev and Lovk (178, 248, 250) on the first three
        // icons.
        for (const char* start : {"TIMES|Speed|100|", "TIMES|Gnev|100|", "TIMES|Lovk|100|"})
            Receive(QString::fromLatin1(start));
        Receive(QString::fromLatin1(c.message));
        EXPECT_EQ(SystemLines(), c.lines);
        EXPECT_EQ(IconIds(), (std::vector<int32_t>{178, 248, 250}));
        EXPECT_EQ(RunningTimers(), int(c.left.size()));
        Ticks(1);
        EXPECT_EQ(IconIds(), c.left);
    }
    EXPECT_EQ(Reported, QStringList());
}

// Ending the first and third of four leaves Gnev and Conc (248, 258) on icons 1 and 2; one tick
// after their 100-second start, 99 seconds still show as 1м.
TEST_F(Effects, IconsThatFreeUpCloseTheGapKeepingTheOrderOfTheRest) {
    for (const char* start : {"TIMES|Speed|100|", "TIMES|Gnev|100|", "TIMES|Lovk|100|", "TIMES|Conc|100|"})
        Receive(QString::fromLatin1(start));
    Receive(QStringLiteral("TIMEOFF|Speed|Lovk|"));
    Ticks(1);
    EXPECT_EQ(IconIds(), (std::vector<int32_t>{248, 258}));
    ExpectIcon(1, 248, QStringLiteral("1м."));
    ExpectIcon(2, 258, QStringLiteral("1м."));
    for (int k = 3; k <= kBuffVisualCount; ++k) ExpectIcon(k, 0, {});
}

// FindEffectTimer gives the entry a newcomer would take, 1 to 50, or 0 when all are busy; these
// ids need no table row.
TEST_F(Effects, FiftyTimersTakeEveryEntryAndAFiftyFirstIsDropped) {
    for (int32_t id = 1001; id <= 1050; ++id) {
        EXPECT_EQ(FindEffectTimer(id), id - 1000);
        SetEffectTimer(id, 10);
    }
    EXPECT_EQ(FindEffectTimer(1051), 0);
    SetEffectTimer(1051, 10);
    EXPECT_EQ(FindEffectTimer(1051), 0);
    EXPECT_EQ(FindEffectTimer(1050), 50);
    // A running one takes new seconds in its own entry; a freed entry goes to the next newcomer.
    SetEffectTimer(1030, 99);
    EXPECT_EQ(Hero.Buff[30].Secs, 99);
    // Setting 0 seconds frees the entry, which the next newcomer then takes.
    SetEffectTimer(1020, 0);
    EXPECT_EQ(FindEffectTimer(1051), 20);
    SetEffectTimer(1051, 5);
    EXPECT_EQ(Hero.Buff[20].ID, 1051);
    EXPECT_EQ(RunningTimers(), 50);
}

// The first effect gets 3 seconds and the rest 100, so it alone runs out during the three ticks
// below.
TEST_F(Effects, EffectsBeyondTwentyEightRunUnseenUntilAnIconFreesUp) {
    for (int i = 0; i < 30; ++i)
        Receive(QStringLiteral("TIMES|") + QString::fromUtf16(kEffectTable[i].Name) +
                QStringLiteral("|%1|").arg(i == 0 ? 3 : 100));
    std::vector<int32_t> first28;
    for (int i = 0; i < 28; ++i) first28.push_back(kEffectTable[i].Id);
    EXPECT_EQ(IconIds(), first28);
    EXPECT_EQ(RunningTimers(), 30);
    // The 30th effect has a timer but no icon, so FindEffectSlot gives 0 for it.
    EXPECT_EQ(FindEffectSlot(kEffectTable[29].Id), 0);
    // The first runs out: the rest move up, and on the next tick the 29th effect takes the icon
    // that freed up.
    Ticks(3);
    std::vector<int32_t> after(first28.begin() + 1, first28.end());
    EXPECT_EQ(IconIds(), after);
    EXPECT_EQ(RunningTimers(), 29);
    Ticks(1);
    // Only one icon freed up, so the 29th effect takes it and the 30th stays unseen; 100 − 4 = 96
    // seconds show as 1м.
    after.push_back(kEffectTable[28].Id);
    EXPECT_EQ(IconIds(), after);
    ExpectIcon(28, kEffectTable[28].Id, QStringLiteral("1м."));
    EXPECT_EQ(Reported, QStringList());
}

// The ban is kept in Hero.BanChat, not in a timer, icon or sound.
TEST_F(Effects, TheChatBanTravelsAsAnEffect) {
    Hero.BanChat = 5;
    Receive(QStringLiteral("USESKILL|BanChat|600|"));
    EXPECT_EQ(Hero.BanChat, 600);
    EXPECT_EQ(SystemLines(), QStringList());
    // Seconds of 0 lift the ban and write one line to the system chat.
    Receive(QStringLiteral("TIMES|BanChat|0|"));
    EXPECT_EQ(Hero.BanChat, 0);
    // As it stands, stars kept: not a chat line.
    EXPECT_EQ(SystemLines(), QStringList{QStringLiteral("* Ваш чат разблокирован. *")});
    // Seconds that are not a number leave the ban at 0, yet a second line is written.
    Receive(QStringLiteral("USESKILL|BanChat|x|"));
    EXPECT_EQ(Hero.BanChat, 0);
    EXPECT_EQ(SystemLines().size(), 2);
    EXPECT_EQ(IconIds(), std::vector<int32_t>());
    EXPECT_EQ(RunningTimers(), 0);
    EXPECT_EQ(Sounds.Take(), QStringList());
}

// With 250.jpg deleted, Lovk starts with its sound and id, counts down with an empty picture and
// frees its icon after its 3 seconds, with nothing reported.
TEST_F(Effects, AnIconPictureThatFailsToLoadIsDroppedSilentlyAndTheEffectStillRuns) {
    const QString file = Documents::PathOf(QStringLiteral("250.jpg"));
    ASSERT_TRUE(QFile::remove(file));
    Receive(QStringLiteral("USESKILL|Lovk|3|"));
    EXPECT_EQ(Reported, QStringList());
    EXPECT_EQ(Sounds.Take(), QStringList{QStringLiteral("lovk")});
    EXPECT_EQ(Hero.BuffVisual[1].ID, 250);
    Ticks(1);
    EXPECT_EQ(Hero.BuffVisual[1].TimeLabel->Text(), QStringLiteral("2с."));
    EXPECT_TRUE(Hero.BuffVisual[1].Image->Bitmap().IsEmpty());
    Ticks(2);
    ExpectIcon(1, 0, {});
    EXPECT_EQ(Reported, QStringList());
    // The picture is written again because the suite writes the pictures only once.
    ASSERT_TRUE(WriteItemPicture(250));
}

TEST_F(Effects, HoveringAnIconShowsItsDescription) {
    Receive(QStringLiteral("TIMES|Prem|86400|"));
    // The form is shown so the tooltip can appear; the help event is sent straight to the picture.
    form->SetVisible(true);
    TImage* picture = Hero.BuffVisual[1].Image;
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), picture->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(picture, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Description(102));
    // Hiding the tooltip keeps it from carrying into later tests.
    QToolTip::hideText();
    // A game start frees the icon and its description with it.
    ClearEffects();
    EXPECT_EQ(picture->Hint(), QString());
    EXPECT_FALSE(Hero.BuffVisual[1].TimeLabel->Visible());
    form->SetVisible(false);
}

// The message is read as slot and seconds pairs; only (17, 5) names a real slot here.
TEST_F(Effects, CooldownsAreSetByPairsAndCountedDownByTheTick) {
    PrepareSlots();
    Receive(QStringLiteral("COOLDOWN|17|5|-3|9|0|4|374|8|x|2|"));
    const TSlot& s = Hero.Slot[17];
    EXPECT_EQ(s.CD, 5);
    EXPECT_TRUE(s.CDLayout->Visible());
    EXPECT_EQ(s.CDTime->Text(), QStringLiteral("5с."));
    QStringList shown;
    for (int tick = 1; tick <= 5; ++tick) {
        Ticks(1);
        shown << (s.CDLayout->Visible() ? s.CDTime->Text() : QStringLiteral("hidden"));
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("4с."), QStringLiteral("3с."), QStringLiteral("2с."),
                                  QStringLiteral("1с."), QStringLiteral("hidden")}));
    EXPECT_EQ(s.CDTime->Text(), QString());
    EXPECT_EQ(s.CD, 0);
    // Pairs of 9 and 8 seconds would still be above 0 after five ticks, so every slot at 0 shows
    // that none of the other pairs landed.
    for (int k = 1; k <= kSlotCount; ++k) EXPECT_EQ(Hero.Slot[k].CD, 0) << k;
    // A cooldown set to nothing or less hides at once.
    Receive(QStringLiteral("COOLDOWN|17|3700|"));
    EXPECT_EQ(s.CDTime->Text(), QStringLiteral("1ч."));
    // A negative cooldown hides the overlay at once and is stored as it came, not raised to 0.
    Receive(QStringLiteral("COOLDOWN|17|-1|"));
    EXPECT_FALSE(s.CDLayout->Visible());
    EXPECT_EQ(s.CD, -1);
    EXPECT_EQ(Reported, QStringList());
}

// Slot 110 has no picture, yet its cooldown is stored and counts down; three ticks from 2 stop at
// 0, not −1.
TEST_F(Effects, ACooldownOnASlotWithoutAPictureCountsDownUnseen) {
    PrepareSlots();
    ASSERT_FALSE(Hero.Slot[110].Image);
    Receive(QStringLiteral("COOLDOWN|110|2|"));
    EXPECT_EQ(Hero.Slot[110].CD, 2);
    Ticks(3);
    EXPECT_EQ(Hero.Slot[110].CD, 0);
    EXPECT_EQ(Reported, QStringList());
}

// With nothing bound, the messages still change the game values but play nothing and report
// nothing.
TEST_F(Effects, MessagesBeforeTheFirstGameStartChangeTheValuesAndShowNothing) {
    ResetGameState();  // nothing bound and no sound manager, as at program load
    for (const char* message : {"USESKILL|Gnev|90|", "TIMES|Speed|2|", "COOLDOWN|17|5|", "TIME|",
                                "TIMEOFF|Gnev|", "TIME|", "TIME|", "USESKILL|BanChat|0|"})
        Receive(QString::fromLatin1(message));
    EXPECT_EQ(Reported, QStringList());
    EXPECT_EQ(Sounds.Take(), QStringList());
    // Three ticks take the cooldown from 5 down to 2.
    EXPECT_EQ(Hero.Slot[17].CD, 2);
    EXPECT_EQ(Hero.Buff[1].ID, 0);  // Gnev ended
    // Speed's 2 seconds reach 0 by the second tick, yet its entry keeps id 178: with no icons
    // bound, an entry that runs out is not freed.
    EXPECT_EQ(Hero.Buff[2].ID, 178);
    EXPECT_EQ(Hero.Buff[2].Secs, 0);
    // Every icon found by name still has an empty picture and a hidden time.
    for (int k = 1; k <= kBuffVisualCount; ++k) {
        const auto* picture = Named<TImage>(QStringLiteral("Buff%1Image").arg(k));
        EXPECT_TRUE(picture->Bitmap().IsEmpty()) << k;
        EXPECT_FALSE(Named<TText>(QStringLiteral("Buff%1Text").arg(k))->Visible()) << k;
    }
}

}  // namespace
