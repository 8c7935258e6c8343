// The status refresh: the texts, bars and layout of the main view follow the game state, for a
// window higher than wide and one wider than high; the music restarts after its track ended.
#include "game/mainview.h"
#include "game/slots.h"
#include "game/statustext.h"
#include "platform/documents.h"
#include "tests/game/game_fixture.h"
#include "tests/support/wav.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/gridpanel.h"
#include "ui/image.h"
#include "ui/mediaplayer.h"
#include "ui/multiview.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/splitter.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QLocale>

#include <map>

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

// The quick bar, both single slots and both drawer buttons share one row when it holds them all;
// a narrower window gives the slots and buttons a second row under the bar. Either way they sit
// in the quick-use panel, not over the main view, and none covers another.
TEST_F(StatusRefresh, TheQuickRowTakesTheSlotsAndDrawerButtons) {
    const float row = form->GridPanelLayout1->Width() + form->F8->Width() + form->Q->Width() +
                      form->LeftMenuButton->Width() + form->RightMenuButton->Width() + 2 * kQuickRowGap;
    for (float width : {row, row - 1, 356.f, 800.f}) {
        SCOPED_TRACE(width);
        form->SetClientWidth(int(width));
        Tick();
        ASSERT_EQ(form->ActionView->Width(), width);
        const bool fits = width >= row;
        EXPECT_EQ(form->UsePanel->Height(), fits ? kQuickRowHeight : 2 * kQuickRowHeight);
        const TControl* const quick[] = {form->Q, form->F8, form->LeftMenuButton, form->RightMenuButton,
                                         form->GridPanelLayout1};
        for (const TControl* c : quick) {
            if (c != form->GridPanelLayout1) {
                EXPECT_EQ(c->Parent(), static_cast<TFmxObject*>(form->UsePanel)) << c->Name().toStdString();
                EXPECT_EQ(c->Y(), fits ? 0.f : kQuickRowHeight) << c->Name().toStdString();
            }
            EXPECT_TRUE(QRectF(0, 0, width, form->ClientHeight()).contains(c->AbsoluteRect()))
                << c->Name().toStdString();
            for (const TControl* other : quick)
                if (other != c) {
                    EXPECT_FALSE(c->AbsoluteRect().intersects(other->AbsoluteRect()))
                        << c->Name().toStdString() << " over " << other->Name().toStdString();
                }
        }
        EXPECT_EQ(form->Q->X(), 0.f);
        EXPECT_EQ(form->F8->X(), width - form->F8->Width());
        EXPECT_EQ(form->GridPanelLayout1->X(), width / 2 - form->GridPanelLayout1->Width() / 2);
    }
}

// The second row comes out of the chat: a high window's main view is as high with two rows as
// with one, and the chat gets the row back when one fits again.
TEST_F(StatusRefresh, TheQuickRowsSecondRowComesOutOfTheChat) {
    const float row = form->GridPanelLayout1->Width() + form->F8->Width() + form->Q->Width() +
                      form->LeftMenuButton->Width() + form->RightMenuButton->Width() + 2 * kQuickRowGap;
    form->SetClientWidth(int(row));
    Tick();
    const float view = form->ActionView->Height(), chat = form->Chat->Height();
    for (float width : {row - 1, 356.f, row, 356.f, row}) {
        SCOPED_TRACE(width);
        form->SetClientWidth(int(width));
        Tick();
        EXPECT_EQ(form->ActionView->Height(), view);
        EXPECT_EQ(form->Chat->Height(), width >= row ? chat : chat - kQuickRowHeight);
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

// ---- the layout after resizes, and what the quick row may cover ------------------------------

namespace {

// Where a control of the form shows on the window, and whether its own flag shows it.
struct Placed {
    QString name, parent;
    QRectF rect;
    bool visible;
    bool operator==(const Placed&) const = default;
};

// Shown on the form: its own flag and every ancestor's below the form (the test's form itself is
// never put on the screen); a closed drawer's content is laid out when the drawer opens.
bool ShownOnForm(const TControl* c) {
    for (; c && c->ParentControl(); c = c->ParentControl()) {
        const auto* drawer = dynamic_cast<const TMultiView*>(c);
        if (!c->Visible() || (drawer && !drawer->IsShowed())) return false;
    }
    return true;
}

std::vector<Placed> LayoutOf(const TForm1& f) {
    std::vector<Placed> out;
    for (const TComponent* c : f.ComponentList())
        if (const auto* control = dynamic_cast<const TControl*>(c)) {
            const TControl* parent = control->ParentControl();
            // A hidden control is laid out when it shows: only where it shows counts.
            out.push_back({control->Name(), parent ? parent->Name() : QString(),
                           ShownOnForm(control) ? control->AbsoluteRect() : QRectF(), control->Visible()});
        }
    return out;
}

// The main screen at that size after a few refreshes, as the timer leaves it.
void Settle(TForm1& f, int width, int height) {
    f.SetClientWidth(width);
    f.SetClientHeight(height);
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        f.Timer2Timer(f.Timer2);
    }
    QCoreApplication::sendPostedEvents();
}

struct Size {
    int width, height;
};

}  // namespace

// Turned to landscape and back (and the other way round), the screen is the one a fresh start at
// the final size shows, control by control.
TEST_F(StatusRefresh, AfterTurningTheWindowTheLayoutIsAFreshStartsAtThatSize) {
    form->Switch4->SetIsChecked(true);  // the bars jump: no slide is caught half-way
    const std::vector<Size> turns[] = {{{356, 599}, {800, 450}, {356, 599}},
                                       {{800, 450}, {356, 599}, {800, 450}},
                                       {{356, 599}, {640, 380}, {700, 300}, {400, 700}, {356, 599}}};
    for (const std::vector<Size>& sizes : turns) {
        for (const Size& s : sizes) Settle(*form, s.width, s.height);
        const Size last = sizes.back();
        SCOPED_TRACE(std::to_string(last.width) + "x" + std::to_string(last.height));

        auto* fresh = new TForm1(Application, BindGameForm);
        for (TComponent* c : fresh->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) t->SetEnabled(false);
        fresh->Switch4->SetIsChecked(true);
        // The same screens and panels shown as on the turned form (other tests switch them).
        const std::vector<TComponent*>&mine = form->ComponentList(), &theirs = fresh->ComponentList();
        ASSERT_EQ(mine.size(), theirs.size());
        for (size_t i = 0; i < mine.size(); ++i) {
            const auto* from = dynamic_cast<const TControl*>(mine[i]);
            auto* to = dynamic_cast<TControl*>(theirs[i]);
            if (from && to && from != form) to->SetVisible(from->Visible());
        }
        Settle(*fresh, last.width, last.height);

        const std::vector<Placed> turned = LayoutOf(*form), expected = LayoutOf(*fresh);
        ASSERT_EQ(turned.size(), expected.size());
        int differences = 0;
        for (size_t i = 0; i < turned.size() && differences < 10; ++i)
            if (!(turned[i] == expected[i])) {
                ++differences;
                const Placed &t = turned[i], &e = expected[i];
                ADD_FAILURE() << i << " " << e.name.toStdString() << " in " << e.parent.toStdString()
                              << ": at " << t.rect.x() << "," << t.rect.y() << " " << t.rect.width() << "x"
                              << t.rect.height() << (t.visible ? "" : " hidden") << " in "
                              << t.parent.toStdString() << ", fresh " << e.rect.x() << "," << e.rect.y()
                              << " " << e.rect.width() << "x" << e.rect.height()
                              << (e.visible ? "" : " hidden");
            }
        delete fresh;
    }
    form->Switch4->SetIsChecked(false);
}

// Each main screen with the switches that show it, outermost first; the screens that are shown
// directly over the area have an empty path (see DirectScreens).
using ScreenPath = std::vector<std::pair<TLayout*, TLayout*>>;
std::vector<ScreenPath> MainScreens(TForm1& f) {
    std::vector<ScreenPath> screens;
    for (TLayout* s : {f.VillageMenu, f.Hran, f.DonateShop})
        screens.push_back({{f.ActionView, f.Village}, {f.Village, s}});
    for (TLayout* s : {f.TradeShopMenu, f.HealsMenu, f.EquipmentMenu})
        screens.push_back({{f.ActionView, f.Village}, {f.Village, f.TradeShop}, {f.TradeShop, s}});
    for (TLayout* s : {f.AuctionChoose, f.AuctionMenu, f.Items, f.AuctionBuyMenu, f.ItemsBuy})
        screens.push_back({{f.ActionView, f.Village}, {f.Village, f.Auction}, {f.Auction, s}});
    for (TLayout* s : {f.KuznicaMenu, f.Spheri, f.Kolca, f.Remni, f.Ozherelia, f.Runi})
        screens.push_back({{f.ActionView, f.Village}, {f.Village, f.Kuznica}, {f.Kuznica, s}});
    for (TLayout* area : {f.Furie, f.CHZ, f.Bairon, f.Roden, f.LT, f.OA, f.RDB, f.LN, f.SP, f.BK, f.VA}) {
        screens.push_back({{f.ActionView, area}});
        for (TFmxObject* o : area->ChildList())
            if (auto* place = dynamic_cast<TLayout*>(o); place && place->Align() == TAlignLayout::Client)
                screens.push_back({{f.ActionView, area}, {area, place}});
    }
    return screens;
}

// Runs check on every main screen at that size, each shown as the player reaches it and laid out
// by the refresh.
template <class Check>
void ForEachMainScreen(TForm1& f, Size s, Check check) {
    for (const ScreenPath& path : MainScreens(f)) {
        for (const auto& [parent, screen] : path) f.ShowScreen(parent, screen);
        Settle(f, s.width, s.height);
        check(path.back().second);
    }
    f.ShowScreen(f.ActionView, f.Village);
    f.ShowScreen(f.Village, f.VillageMenu);
    for (TLayout* screen : {f.Inventory, f.Settings, f.Quests}) {
        screen->SetVisible(true);
        f.AvailableQuests->SetVisible(screen == f.Quests);
        Settle(f, s.width, s.height);
        check(screen);
        screen->SetVisible(false);
    }
}

// The controls under screen that show, screen's own descendants in no particular order.
std::vector<const TControl*> ShownControls(const TLayout* screen) {
    std::vector<const TControl*> out, todo{screen};
    while (!todo.empty()) {
        const TControl* c = todo.back();
        todo.pop_back();
        if (!ShownOnForm(c)) continue;
        if (c != screen) out.push_back(c);
        for (const TFmxObject* o : c->ChildList())
            if (const auto* child = dynamic_cast<const TControl*>(o)) todo.push_back(child);
    }
    return out;
}

const Size kCheckedSizes[] = {{356, 599}, {800, 450}, {320, 480}};

// Every control of every main screen that takes a tap, as far as it shows in the main view,
// lies clear of the single slots and the drawer buttons, at a narrow and a wide window.
TEST_F(StatusRefresh, NoControlOfAScreenLiesUnderTheQuickRow) {
    TControl* const quick[] = {form->Q, form->F8, form->LeftMenuButton, form->RightMenuButton};
    for (const Size s : kCheckedSizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ForEachMainScreen(*form, s, [&](const TLayout* screen) {
            const QRectF view = form->ActionView->AbsoluteRect();
            for (const TControl* c : ShownControls(screen)) {
                if (!c->HitTest() || dynamic_cast<const TLayout*>(c) || dynamic_cast<const TRectangle*>(c))
                    continue;
                const QRectF shown = c->AbsoluteRect() & view;
                if (shown.isEmpty()) continue;
                for (const TControl* q : quick)
                    EXPECT_FALSE(shown.intersects(q->AbsoluteRect()))
                        << screen->Name().toStdString() << ": " << c->Name().toStdString() << " ("
                        << c->ClassName().toStdString() << ") under " << q->Name().toStdString();
            }
        });
    }
}

// Running effects take a strip at the top of the main view as high as their rows of icons at the
// window's width: no icon lies over anything a main screen shows, and in a high window the screens
// keep their height (the strip comes out of the chat).
TEST_F(StatusRefresh, EffectIconsLieOverNothingAScreenShows) {
    BindSlotPictures(*form);
    std::map<int, float> screensHigh;  // by window width, without effects
    for (const Size s : kCheckedSizes) {
        Settle(*form, s.width, s.height);
        screensHigh[s.width] = form->ActionView->Height() - form->ActionView->Padding().Top;
    }
    for (int running : {1, 13, kBuffVisualCount}) {
        for (int k = 1; k <= kBuffVisualCount; ++k) Hero.BuffVisual[k].ID = k <= running ? 1000 + k : 0;
        for (const Size s : kCheckedSizes) {
            SCOPED_TRACE(std::to_string(running) + " effects at " + std::to_string(s.width) + "x" +
                         std::to_string(s.height));
            ForEachMainScreen(*form, s, [&](const TLayout* screen) {
                const QRectF view = form->ActionView->AbsoluteRect();
                std::vector<QRectF> icons;
                for (int k = 1; k <= running; ++k) {
                    const TBuffVisual& icon = Hero.BuffVisual[k];
                    icons.push_back(icon.Image->AbsoluteRect() | icon.TimeLabel->AbsoluteRect());
                    EXPECT_TRUE(view.contains(icons.back())) << "icon " << k;
                }
                if (s.width < s.height) {
                    EXPECT_EQ(form->ActionView->Height() - form->ActionView->Padding().Top,
                              screensHigh[s.width]);
                }
                for (const TControl* c : ShownControls(screen)) {
                    if (dynamic_cast<const TLayout*>(c)) continue;
                    // A screen shows its controls only inside itself.
                    const QRectF shown = c->AbsoluteRect() & screen->AbsoluteRect() & view;
                    if (shown.isEmpty()) continue;
                    for (size_t i = 0; i < icons.size(); ++i) {
                        EXPECT_FALSE(shown.intersects(icons[i]))
                            << screen->Name().toStdString() << ": " << c->Name().toStdString() << " ("
                            << c->ClassName().toStdString() << ") under icon " << i + 1;
                    }
                }
            });
        }
    }
    for (TBuffVisual& icon : Hero.BuffVisual) icon.ID = 0;
}

// Each effect's time shows whole, its label clear of every other icon's label, with the widest
// times an icon shows: minutes and seconds up to 59, hours up to three digits.
TEST_F(StatusRefresh, EveryEffectTimeShowsWholeBesideItsNeighbours) {
    BindSlotPictures(*form);
    for (int k = 1; k <= kBuffVisualCount; ++k) Hero.BuffVisual[k].ID = 1000 + k;
    for (const Size s : kCheckedSizes) {
        Settle(*form, s.width, s.height);
        for (const char16_t* time : {u"59м.", u"23ч.", u"59с.", u"720ч."}) {
            const QString text = QString::fromUtf16(time);
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(s.width) + "x" +
                         std::to_string(s.height));
            for (int k = 1; k <= kBuffVisualCount; ++k) Hero.BuffVisual[k].TimeLabel->SetText(text);
            for (int k = 1; k <= kBuffVisualCount; ++k) {
                const TText* label = Hero.BuffVisual[k].TimeLabel;
                EXPECT_LE(label->TextWidth(), label->ContentRect().width()) << "label " << k;
                for (int j = 1; j < k; ++j)
                    EXPECT_FALSE(
                        label->AbsoluteRect().intersects(Hero.BuffVisual[j].TimeLabel->AbsoluteRect()))
                        << "labels " << j << " and " << k;
            }
        }
    }
    for (TBuffVisual& icon : Hero.BuffVisual) icon.ID = 0;
}

// At the window sizes a player starts with, every button of a main screen shows whole: none is
// cut by the bottom of the main view or lies under the silver label.
TEST_F(StatusRefresh, EveryButtonOfTheMainScreensShowsWhole) {
    for (const Size s : {kCheckedSizes[0], kCheckedSizes[1]}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ForEachMainScreen(*form, s, [&](const TLayout* screen) {
            const QRectF area = screen->AbsoluteRect() & form->ActionView->AbsoluteRect();
            // A list in a scroll box brings its rows into view by scrolling.
            auto scrolls = [screen](const TControl* c) {
                for (const TFmxObject* p = c->Parent(); p && p != screen; p = p->Parent())
                    if (dynamic_cast<const TCustomScrollBox*>(p)) return true;
                return false;
            };
            for (const TControl* c : ShownControls(screen))
                if (const auto* b = dynamic_cast<const TButton*>(c); b && !scrolls(b)) {
                    EXPECT_TRUE(area.contains(b->AbsoluteRect()))
                        << screen->Name().toStdString() << ": " << b->Name().toStdString() << " '"
                        << b->Text().toStdString() << "'";
                }
        });
    }
}

// A button's caption is never cut: it fits the button's width by the font's own measure, on
// every main screen and with each caption the auction's row buttons take.
TEST_F(StatusRefresh, EveryButtonCaptionOfTheMainScreensFits) {
    const char16_t* const rowCaptions[] = {u"Купить", u"Забрать", u"Продать", u"Отменить"};
    // The caption's room: the button less its border and the text's inner margins.
    auto fits = [](const TButton* b, const QString& caption) {
        const float room = b->Width() - 8 - 2;
        return float(TextLayout::Measure(caption, b->TextSettings(), 0).width()) <= room;
    };
    for (const Size s : {kCheckedSizes[0], kCheckedSizes[1]}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ForEachMainScreen(*form, s, [&](const TLayout* screen) {
            for (const TControl* c : ShownControls(screen))
                if (const auto* b = dynamic_cast<const TButton*>(c); b && !b->Text().isEmpty()) {
                    EXPECT_TRUE(fits(b, b->Text()))
                        << screen->Name().toStdString() << ": " << b->Name().toStdString() << " '"
                        << b->Text().toStdString() << "' in " << b->Width();
                }
        });
        const std::pair<TLayout*, std::vector<TButton*>> lists[] = {
            {form->Items, {form->Button107, form->Button111}},
            {form->ItemsBuy, {form->Button174, form->Button178}}};
        for (const auto& [list, buttons] : lists) {
            form->ShowScreen(form->ActionView, form->Village);
            form->ShowScreen(form->Village, form->Auction);
            form->ShowScreen(form->Auction, list);
            Settle(*form, s.width, s.height);
            for (const TButton* b : buttons)
                for (const char16_t* caption : rowCaptions)
                    EXPECT_TRUE(fits(b, QString::fromUtf16(caption)))
                        << b->Name().toStdString() << " '" << QString::fromUtf16(caption).toStdString()
                        << "' in " << b->Width();
        }
    }
}
