// The status refresh: the texts, bars and layout of the main view follow the game state, for a
// window higher than wide and one wider than high; the music restarts after its track ended.
#include "game/statustext.h"
#include "platform/documents.h"
#include "tests/game/game_fixture.h"
#include "tests/support/wav.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/gridpanel.h"
#include "ui/image.h"
#include "ui/mediaplayer.h"
#include "ui/shapes.h"
#include "ui/splitter.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QLocale>

namespace {

class StatusRefresh : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        form->SetClientWidth(400);
        form->SetClientHeight(700);
        form->LoadScreen->SetVisible(false);
        form->MainMenu->SetVisible(true);
        form->Switch4->SetIsChecked(false);
        QCoreApplication::sendPostedEvents();
        Hero.Lvl = 7;
        Hero.Exp = 1;
        Hero.ExpNeed = 3;
        Hero.HP = Hero.HPMax = 200;
        Hero.MP = Hero.MPMax = 50;
    }
    void TearDown() override {
        form->MainMenu->SetVisible(false);
        form->Switch4->SetIsChecked(false);
        GameTest::TearDown();
    }
    static void Tick() { form->Timer2Timer(form->Timer2); }
};

TEST(StatusTexts, LevelPercentBarWidthAndCaptions) {
    const QString point = QLocale().decimalPoint();
    auto decimal = [&](const char* text) { return QString::fromLatin1(text).replace(u'.', point); };
    EXPECT_EQ(LevelText(7, 1, 3), decimal("7 / 33.333%"));
    EXPECT_EQ(LevelText(7, 3, 3), decimal("7 / 100.000%"));
    EXPECT_EQ(LevelText(2, 0, 50), decimal("2 / 0.000%"));
    EXPECT_EQ(LevelText(9, 2, 3), decimal("9 / 66.667%"));
    // Five significant digits at most: past 99.999 the decimals give way.
    EXPECT_EQ(LevelText(9, 123456, 1000), decimal("9 / 12346.000%"));
    EXPECT_EQ(LevelText(9, 12345, 100000), decimal("9 / 12.345%"));
    EXPECT_EQ(LevelText(9, 1234567, 1000), decimal("9 / 123460.000%"));

    // Money: the locale's grouping; a symbol only while the program's formatting has one.
    EXPECT_EQ(MoneyText(1234567, QString()), QLocale().toString(qlonglong(1234567)));
    EXPECT_EQ(MoneyText(-5, QString()), QLocale().toString(qlonglong(-5)));
    EXPECT_TRUE(MoneyText(1234567, QStringLiteral("₽")).contains(u'₽'));
    EXPECT_EQ(LevelText(1, 1, 8), decimal("1 / 12.500%"));

    EXPECT_EQ(BarWidth(200, 200, 400), 386.f);
    EXPECT_EQ(BarWidth(5368709155, 1000, 400), 400.f);  // never wider than the window
    EXPECT_EQ(BarWidth(100, 200, 400), 186.f);
    EXPECT_EQ(BarWidth(0, 200, 400), 0.f);  // never below empty
    // Halves go to the even neighbour.
    EXPECT_EQ(BarWidth(1, 4, 58), 0.f);
    EXPECT_EQ(BarWidth(3, 4, 58), 30.f);

    const struct {
        int64_t unread;
        const char16_t* caption;
    } tabs[] = {{0, u"Общий"},    {-2, u"Общий"},     {1, u"Общий(1)"},
                {9, u"Общий(9)"}, {10, u"Общий(9+)"}, {25, u"Общий(9+)"}};
    for (const auto& t : tabs)
        EXPECT_EQ(UnreadCaption(QStringLiteral("Общий"), t.unread), QString::fromUtf16(t.caption))
            << t.unread;
}

TEST_F(StatusRefresh, TextsAndTheCharacterPanelShowTheState) {
    Hero.NickName = QStringLiteral("Игрок");
    Hero.Str = 11;
    Hero.Dex = 12;
    Hero.Int = 13;
    Hero.Def = 14;
    Hero.Rating = 1500;
    Hero.Shop = 42;
    Hero.Silver = 1234567;
    Tick();
    EXPECT_EQ(form->Text1->Text(), LevelText(7, 1, 3));
    EXPECT_EQ(form->Text2->Text(), QStringLiteral("200 / 200"));
    EXPECT_EQ(form->Text3->Text(), QStringLiteral("50 / 50"));
    EXPECT_EQ(form->Text57->Text(), QStringLiteral("42"));
    EXPECT_EQ(form->Text19->Text(), QStringLiteral("Серебро: ") + QLocale().toString(qlonglong(1234567)));
    const QStringList panel = {form->Text47->Text(), form->Text48->Text(), form->Text49->Text(),
                               form->Text50->Text(), form->Text51->Text(), form->Text52->Text(),
                               form->Text53->Text(), form->Text54->Text()};
    EXPECT_EQ(panel, QStringList({QStringLiteral("Ник: Игрок"), QStringLiteral("Гильдия: "),
                                  QStringLiteral("Уровень: 7"), QStringLiteral("Сила: 11"),
                                  QStringLiteral("Ловкость: 12"), QStringLiteral("Интеллект: 13"),
                                  QStringLiteral("Защита: 14"), QStringLiteral("Рейтинг: 1500")}));
}

// A dead character shows its empty health; only an unknown maximum leaves the text and bar alone.
TEST_F(StatusRefresh, ZeroHealthShowsEmptyAndAZeroMaximumLeavesTheBar) {
    form->Switch4->SetIsChecked(true);  // bars jump to their targets
    Tick();
    ASSERT_EQ(form->Image7->Width(), 386.f);
    Hero.HP = 0;
    Hero.MP = 0;
    Tick();
    EXPECT_EQ(form->Text2->Text(), QStringLiteral("0 / 200"));
    EXPECT_EQ(form->Image7->Width(), 0.f);
    EXPECT_EQ(form->Text3->Text(), QStringLiteral("0 / 50"));

    form->Text1->SetText(QStringLiteral("как было"));
    form->Text3->SetText(QStringLiteral("как было"));
    form->Image6->SetWidth(33);
    form->Image8->SetWidth(44);
    Hero.ExpNeed = 0;
    Hero.MPMax = 0;
    Hero.MP = 10;
    Tick();
    EXPECT_EQ(form->Text1->Text(), QStringLiteral("как было"));
    EXPECT_EQ(form->Text3->Text(), QStringLiteral("как было"));
    EXPECT_EQ(form->Image6->Width(), 33.f);
    EXPECT_EQ(form->Image8->Width(), 44.f);
}

TEST_F(StatusRefresh, BarsSlideToTheirTargetAndRestThere) {
    Hero.HP = 100;
    form->Image7->SetWidth(10);
    Tick();
    TFloatAnimation* slide = form->FloatAnimation5;
    EXPECT_TRUE(slide->Running());
    EXPECT_EQ(slide->StartValue(), 10.f);
    EXPECT_EQ(slide->StopValue(), 186.f);
    slide->Stop();  // at the target
    ASSERT_EQ(form->Image7->Width(), 186.f);
    // At rest: the bar's width is the stop value, not the start value, so it slides once more
    // from where it is to where it is; after that nothing starts.
    Tick();
    slide->Stop();
    Tick();
    EXPECT_FALSE(slide->Running());
    EXPECT_EQ(form->Image7->Width(), 186.f);
}

struct LayoutCase {
    int width, height;
    bool chat;
};

TEST_F(StatusRefresh, TheMainViewFitsAPortraitOrALandscapeWindow) {
    const LayoutCase cases[] = {{400, 700, true}, {500, 500, true}, {900, 500, false}, {356, 599, true}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        form->SetClientWidth(c.width);
        form->SetClientHeight(c.height);
        Tick();
        EXPECT_EQ(form->Chat->Visible(), c.chat);
        float expected = c.height - form->Stats->Height() - form->UsePanel->Height();
        if (c.chat) expected -= form->Chat->Height() + form->Splitter1->Height();
        EXPECT_EQ(form->ActionView->Width(), float(c.width));
        EXPECT_EQ(form->ActionView->Y(), 0.f);
        EXPECT_EQ(form->ActionView->Height(), expected);
        // The bar spans the window less 14 when full.
        form->Switch4->SetIsChecked(true);
        Tick();
        EXPECT_EQ(form->Image7->Width(), float(c.width - 14));
        form->Switch4->SetIsChecked(false);
        // The premium shop's buy rows sit on its picture: their container is as high.
        EXPECT_EQ(form->Layout312->Height(), form->Image188->Height());
        EXPECT_EQ(form->Image188->Height(), form->Image188->Width() + 1349);
    }
}

TEST_F(StatusRefresh, SingleSlotsJoinTheQuickBarWhenTheyFit) {
    const float row = form->GridPanelLayout1->Width() + form->F8->Width() + form->Q->Width();
    for (float width : {row, row - 1}) {
        SCOPED_TRACE(width);
        form->SetClientWidth(int(width));
        Tick();
        ASSERT_EQ(form->ActionView->Width(), width);
        const bool fits = width >= row;
        for (TControl* c :
             {static_cast<TControl*>(form->Q), static_cast<TControl*>(form->F8),
              static_cast<TControl*>(form->LeftMenuButton), static_cast<TControl*>(form->RightMenuButton)})
            EXPECT_EQ(c->Parent(), fits ? static_cast<TFmxObject*>(form->UsePanel) : form->ActionView)
                << c->Name().toStdString();
        const float bottom = form->ActionView->Height() - form->Rectangle4->Margins().Top;
        EXPECT_EQ(form->Q->Y(), fits ? 0.f : bottom - form->Q->Height());
        EXPECT_EQ(form->F8->X(), width - form->F8->Width());
    }
}

TEST_F(StatusRefresh, QuestButtonsTravelLockCaptionsAndDimmer) {
    Hero.CurrentQuest = QStringLiteral("Текущий квест");
    PvPActive = true;
    UnreadGlobal = 3;
    UnreadPersonal = 12;
    form->SlotDialog->SetVisible(true);
    form->Panel39->SetEnabled(true);
    Tick();
    EXPECT_TRUE(form->Button95->Visible());
    EXPECT_FALSE(form->Button94->Visible());
    EXPECT_FALSE(form->Button96->Visible());
    EXPECT_FALSE(form->Panel39->Enabled());
    EXPECT_EQ(form->Text97->Text(), QStringLiteral("Общий(3)"));
    EXPECT_EQ(form->Text101->Text(), QStringLiteral("ЛС(9+)"));
    EXPECT_EQ(form->Text101->TextSettings().FontColor(), TAlphaColor(0xFFFFFF00));
    EXPECT_EQ(form->Text98->Text(), QStringLiteral("Торговый"));
    EXPECT_TRUE(form->BackGround->Visible());

    Hero.CurrentQuest = QStringLiteral("Крысы в подвале");
    PvPActive = false;
    form->SlotDialog->SetVisible(false);
    Tick();
    EXPECT_FALSE(form->Button95->Visible());
    EXPECT_TRUE(form->Button94->Visible());
    EXPECT_TRUE(form->Button96->Visible());
    EXPECT_TRUE(form->Panel39->Enabled());
    EXPECT_FALSE(form->BackGround->Visible());
}

// Behind the loading screen only the music is looked after; off the main screen the captions and
// the dimmer too.
TEST_F(StatusRefresh, TheLoadingScreenAndOtherScreensStopTheTickEarly) {
    UnreadGlobal = 2;
    form->Text97->SetText(QStringLiteral("ОБЩИЙ"));
    form->Text2->SetText(QStringLiteral("-"));
    form->LoadScreen->SetVisible(true);
    Tick();
    EXPECT_EQ(form->Text97->Text(), QStringLiteral("ОБЩИЙ"));
    form->LoadScreen->SetVisible(false);
    form->MainMenu->SetVisible(false);
    Tick();
    EXPECT_EQ(form->Text97->Text(), QStringLiteral("Общий(2)"));
    EXPECT_EQ(form->Text2->Text(), QStringLiteral("-"));
}

// Every 1,001st tick a track that ended starts again, at the music switch's volume.
TEST_F(StatusRefresh, AFinishedTrackRestartsOnTheThousandthTick) {
    TMediaPlayer* player = form->MediaPlayer1;
    const QString track = WriteSilentWav(Documents::PathOf(QStringLiteral("region.mp3")), 1);
    ASSERT_FALSE(track.isEmpty());
    player->SetFileName(track);
    player->SetVolume(0.5f);
    form->Switch6->SetIsChecked(true);
    QCoreApplication::sendPostedEvents();
    form->LoadScreen->SetVisible(true);  // the music is looked after even then
    MusicTicks = 999;
    Tick();
    EXPECT_EQ(MusicTicks, 1000);
    EXPECT_EQ(player->Volume(), 0.5f);
    Tick();
    EXPECT_EQ(MusicTicks, 0);
    EXPECT_EQ(player->Volume(), 1.f);

    // No track: nothing to restart.
    player->Clear();
    player->SetVolume(0.5f);
    MusicTicks = 1000;
    Tick();
    EXPECT_EQ(MusicTicks, 0);
    EXPECT_EQ(player->Volume(), 0.5f);
    form->Switch6->SetIsChecked(false);
}

}  // namespace
