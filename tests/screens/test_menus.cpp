// The left drawer's travel tree: each button does what its row says, a sub-panel slides down into
// view, the region music starts with its group and starts again on the next tap, "Назад" returns
// to the root; the drawers open from their master buttons.
#include "form/form1.h"
#include "game/mainview.h"
#include "platform/documents.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/wav.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/mediaplayer.h"
#include "ui/multiview.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/switch.h"

#include <QScopeGuard>
#include <QTest>

#include <utility>
#include <vector>

namespace {

// Every action of the list records that it ran instead of running, for the recorder's life.
class ActionRecorder {
public:
    explicit ActionRecorder(TActionList* list) : FList(list) {
        for (TAction* a : list->Items()) {
            FSaved.push_back(a->OnExecute);
            a->OnExecute = [this, a](TObject*) { FRan << a->Name(); };
        }
    }
    ~ActionRecorder() {
        for (size_t i = 0; i < FSaved.size(); ++i) FList->Items()[i]->OnExecute = FSaved[i];
    }
    ActionRecorder(const ActionRecorder&) = delete;
    ActionRecorder& operator=(const ActionRecorder&) = delete;
    QStringList Take() { return std::exchange(FRan, {}); }

private:
    TActionList* FList;
    std::vector<TNotifyEvent> FSaved;
    QStringList FRan;
};

class Menus : public GameTest {
protected:
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void SetUp() override {
        GameTest::SetUp();
        form->FloatAnimation1->Stop();
        form->Button186->Click();
        form->MediaPlayer1->Clear();
        form->LeftMenu->SetEnabled(true);
        form->LeftMenu->ShowMaster();
    }
    void TearDown() override {
        form->FloatAnimation1->Stop();
        form->LeftMenu->HideMaster();
        form->LeftMenu->SetEnabled(false);
        form->MediaPlayer1->Clear();
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }
    static TControl* Named(const char* name) {
        TComponent* c = form->FindComponent(QString::fromLatin1(name));
        return c && c->Name() == QLatin1String(name) ? dynamic_cast<TControl*>(c) : nullptr;
    }
    // The shown sub-panels of the travel tree.
    static QStringList VisibleSubPanels() {
        QStringList out;
        for (TFmxObject* o : form->Panel1->Parent()->ChildList())
            if (auto* p = dynamic_cast<TPanel*>(o); p && p->Visible()) out << p->Name();
        return out;
    }
    static void SetMusicSwitch(bool on) {
        const TNotifyEvent handler = form->Switch6->OnSwitch;
        form->Switch6->OnSwitch = nullptr;
        form->Switch6->SetIsChecked(on);
        form->Switch6->OnSwitch = handler;
    }
};

struct MenuRow {
    const char* button;
    const char* target;      // an action (a travel button) or a sub-panel (a group button)
    const char* music = "";  // the region music a group button starts
};
const MenuRow kTree[] = {
    {"Button93", "GoToVillage"},
    {"Button135", "Panel31", "furie.mp3"},
    {"Button11", "Panel2", "furie.mp3"},
    {"Button10", "Panel14", "chz.mp3"},
    {"Button13", "Panel9", "bai.mp3"},
    {"Button14", "Panel6", "roden.mp3"},
    {"Button9", "GoToLesGremlinov"},
    {"Button22", "GoToPoleGoblinov"},
    {"Button21", "GoToOplotGnollov"},
    {"Button20", "GoToBeregTritonov"},
    {"Button19", "GoToLagerOrkov"},
    {"Button18", "Panel4"},
    {"Button17", "Panel5"},
    {"Button16", "GoToPodzemVallefora"},
    {"Button15", "GoToRuiniPolnolunia"},
    {"Button29", "GoToTP2"},
    {"Button31", "GoToTP3"},
    {"Button30", "GoToTP4"},
    {"Button32", "GoToBO2"},
    {"Button34", "GoToBO3"},
    {"Button33", "GoToBO4"},
    {"Button65", "GoToHR"},
    {"Button70", "Panel15"},
    {"Button69", "GoToGG"},
    {"Button68", "Panel16"},
    {"Button67", "Panel17"},
    {"Button66", "Panel18"},
    {"Button71", "Panel20"},
    {"Button121", "Panel23"},
    {"Button72", "GoToPN1"},
    {"Button74", "GoToPN2"},
    {"Button73", "GoToPN3"},
    {"Button75", "GoToBCHD1"},
    {"Button76", "GoToBCHD2"},
    {"Button77", "GoToGK0"},
    {"Button80", "GoToGK1"},
    {"Button79", "GoToGK2"},
    {"Button78", "GoToGK3"},
    {"Button81", "GoToHM1"},
    {"Button83", "GoToHM2"},
    {"Button82", "Panel19"},
    {"Button84", "GoToBM1"},
    {"Button86", "GoToBM2"},
    {"Button85", "GoToBM4"},
    {"Button87", "GoToMG1"},
    {"Button88", "GoToMG2"},
    {"Button122", "GoToMZ1"},
    {"Button123", "GoToMZ2"},
    {"Button124", "GoToMZ3"},
    {"Button48", "Panel10"},
    {"Button54", "Panel11"},
    {"Button53", "GoToHolmElfov"},
    {"Button52", "GoToKM"},
    {"Button51", "Panel12"},
    {"Button50", "Panel13"},
    {"Button49", "GoToLJ0"},
    {"Button59", "GoToLJ1"},
    {"Button58", "GoToLJ2"},
    {"Button57", "GoToLJ3"},
    {"Button55", "GoToPPE0"},
    {"Button61", "GoToPPE2"},
    {"Button60", "GoToPPE3"},
    {"Button56", "GoToPDP1"},
    {"Button63", "GoToPDP2"},
    {"Button62", "GoToPE1"},
    {"Button64", "GoToPE2"},
    {"Button35", "GoToAlleiaDjaratan"},
    {"Button43", "GoToZabroshDerevnia"},
    {"Button42", "GoToBezimPesher"},
    {"Button41", "Panel7"},
    {"Button40", "GoToSvatZemIlum"},
    {"Button39", "GoToZabitRavnin"},
    {"Button38", "Panel8"},
    {"Button36", "GoToLD1"},
    {"Button44", "GoToLD2"},
    {"Button37", "GoToLD3"},
    {"Button45", "GoToHA1"},
    {"Button47", "GoToHA2"},
    {"Button46", "GoToHA3"},
    {"Button133", "GoToHA4"},
    {"Button275", "GoToHA5"},
    {"Button136", "Panel32", "furie.mp3"},
    {"Button137", "Panel33", "furie.mp3"},
    {"Button138", "Panel34", "furie.mp3"},
    {"Button139", "Panel35", "furie.mp3"},
    {"Button140", "Panel36", "bai.mp3"},
    {"Button141", "Panel37", "bai.mp3"},
    {"Button142", "Panel38", "bai.mp3"},
    {"Button143", "GoToLTE"},
    {"Button144", "GoToLT1"},
    {"Button145", "GoToLT2"},
    {"Button147", "GoToOAE"},
    {"Button148", "GoToOA1"},
    {"Button149", "GoToOA2"},
    {"Button151", "GoToRDBE"},
    {"Button152", "GoToRDB1"},
    {"Button153", "GoToRDB2"},
    {"Button155", "GoToLNE"},
    {"Button156", "GoToLN1"},
    {"Button157", "GoToLN2"},
    {"Button159", "GoToSPE"},
    {"Button160", "GoToSP1"},
    {"Button161", "GoToSP2"},
    {"Button163", "GoToBKE"},
    {"Button164", "GoToBK1"},
    {"Button165", "GoToBK2"},
    {"Button167", "GoToVAE"},
    {"Button168", "GoToVA1"},
    {"Button169", "GoToVA2"},
    // the bottom row
    {"Button8", "GoToInventory"},
    {"Button97", "GoToQuests"},
    {"Button5", "GoToSettings"},
};
const MenuRow kVillageMenu[] = {{"Button89", "GoToTradeShop"},
                                {"Button92", "GoToHran"},
                                {"Button112", "GoToAuc"},
                                {"Button202", "GoToKuznica"},
                                {"Button106", "GoToDonateShop"}};

// Taken in table order, each group button also finds the sub-panel before it still open: one is
// shown at a time whatever was open.
TEST_F(Menus, EveryButtonDoesWhatItsRowSays) {
    ActionRecorder ran(form->ActionList1);
    for (const MenuRow& r : kTree) {
        SCOPED_TRACE(r.button);
        ASSERT_NE(Named(r.button), nullptr);
        form->MediaPlayer1->Clear();
        const QStringList before = VisibleSubPanels();
        Named(r.button)->Click();
        const QString target = QString::fromLatin1(r.target);
        if (target.startsWith(QLatin1String("GoTo"))) {
            EXPECT_EQ(ran.Take(), QStringList{target});
            EXPECT_FALSE(form->LeftMenu->IsShowed()) << "the drawer closes after the trip";
            EXPECT_EQ(VisibleSubPanels(), before) << "it opens again where it was";
            form->LeftMenu->ShowMaster();
        } else {
            EXPECT_EQ(ran.Take(), QStringList());
            EXPECT_EQ(VisibleSubPanels(), QStringList{target});
            EXPECT_TRUE(form->LeftMenu->IsShowed());
        }
        EXPECT_EQ(form->MediaPlayer1->FileName(),
                  *r.music ? Documents::PathOf(QString::fromLatin1(r.music)) : QString());
    }
    for (bool open : {true, false}) {
        open ? form->LeftMenu->ShowMaster() : form->LeftMenu->HideMaster();
        for (const MenuRow& r : kVillageMenu) {
            SCOPED_TRACE(r.button);
            Named(r.button)->Click();
            EXPECT_EQ(ran.Take(), QStringList{QString::fromLatin1(r.target)});
            EXPECT_EQ(form->LeftMenu->IsShowed(), open) << "the drawer is left as it was";
        }
    }
}

TEST_F(Menus, ASubPanelSlidesDownFromAboveAndStopsAtTheTop) {
    TFloatAnimation* slide = form->FloatAnimation1;
    int finished = 0;
    slide->OnFinish = [&](TObject*) { ++finished; };
    const auto forget = qScopeGuard([slide] { slide->OnFinish = nullptr; });
    auto ends = [&] {
        const int before = finished;
        return WaitFor([&] { return finished > before; }, 3000);
    };
    auto opens = [&](TControl* button, TPanel* panel) {
        button->Click();
        EXPECT_EQ(VisibleSubPanels(), QStringList{panel->Name()});
        EXPECT_EQ(panel->Index(), panel->Parent()->ChildrenCount() - 1) << "in front";
        EXPECT_EQ(slide->Parent(), panel);
        EXPECT_TRUE(slide->Running());
        EXPECT_EQ(slide->StartValue(), -panel->Height());
        EXPECT_EQ(slide->StopValue(), 0);
        EXPECT_EQ(panel->Y(), -panel->Height()) << "it starts just above the list";
    };
    opens(form->Button11, form->Panel2);
    ASSERT_TRUE(ends());
    EXPECT_EQ(form->Panel2->Y(), 0);
    // Another group, during the slide: the open one goes at once and the new one starts above.
    opens(form->Button18, form->Panel4);
    // "Назад": the root at once, no slide; the drawer stays open.
    ASSERT_TRUE(ends());
    form->Button186->Click();
    EXPECT_EQ(VisibleSubPanels(), QStringList{QStringLiteral("Panel1")});
    EXPECT_FALSE(slide->Running());
    EXPECT_EQ(form->Panel1->Y(), 0);
    EXPECT_TRUE(form->LeftMenu->IsShowed());
    // The same group again slides in again from above.
    opens(form->Button11, form->Panel2);
    ASSERT_TRUE(ends());
    EXPECT_EQ(form->Panel2->Y(), 0);
}

// The group's music, silent while the music switch is off; a second tap on the group plays it
// again from the beginning.
TEST_F(Menus, AMusicGroupStartsItsTrackAndTheNextTapStartsItAgain) {
    const QString track = WriteSilentWav(Documents::PathOf(QStringLiteral("furie.mp3")), 30);
    ASSERT_FALSE(track.isEmpty());
    TMediaPlayer* player = form->MediaPlayer1;
    SetMusicSwitch(false);
    form->Button11->Click();
    EXPECT_EQ(player->FileName(), track);
    EXPECT_EQ(player->Volume(), 0.f);
    // Without an audio device nothing plays; then only the file and the volume can be seen.
    const bool plays = WaitFor([&] { return player->State() == TMediaState::Playing; });
    if (plays) {
        ASSERT_TRUE(WaitFor([&] { return player->CurrentTime() >= 0.5; }));
    }

    SetMusicSwitch(true);
    form->Button186->Click();
    form->Button11->Click();
    EXPECT_EQ(player->FileName(), track);
    EXPECT_EQ(player->Volume(), 1.f);
    if (plays) {
        EXPECT_TRUE(WaitFor([&] { return player->CurrentTime() < 0.5; }))
            << "it went on at " << player->CurrentTime();
        EXPECT_TRUE(WaitFor([&] { return player->State() == TMediaState::Playing; }));
    }
    SetMusicSwitch(false);
}

// A window too low for the village menu's five buttons: the menu scrolls until the last one stands
// clear of the silver line at the foot of the main view.
// The menus of the village, as a window that is lower than the design shows them: each menu's last
// button can be brought above the silver line, scrolling the menu where it does not fit.
struct LowMenuCase {
    const char* Name;
    TLayout* TForm1::*Parent;
    TLayout* TForm1::*Menu;
    TButton* TForm1::*Last;
};

std::ostream& operator<<(std::ostream& o, const LowMenuCase& c) {
    return o << c.Name;
}

const LowMenuCase kLowMenus[] = {
    {"village", &TForm1::Village, &TForm1::VillageMenu, &TForm1::Button106},
    {"trade shop", &TForm1::TradeShop, &TForm1::TradeShopMenu, &TForm1::Button201},
    {"forge", &TForm1::Kuznica, &TForm1::KuznicaMenu, &TForm1::Button205},
    {"auction", &TForm1::Auction, &TForm1::AuctionChoose, &TForm1::Button182},
    {"auction offers", &TForm1::Auction, &TForm1::AuctionMenu, &TForm1::Button118},
    {"auction orders", &TForm1::Auction, &TForm1::AuctionBuyMenu, &TForm1::Button173},
};

class LowMenus : public Menus, public testing::WithParamInterface<LowMenuCase> {};

TEST_P(LowMenus, AMenuTallerThanItsPanelScrolls) {
    const LowMenuCase& c = GetParam();
    form->LeftMenu->HideMaster();
    const int width = form->ClientWidth(), height = form->ClientHeight();
    auto restore = qScopeGuard([&] {
        form->SetClientWidth(width);
        form->SetClientHeight(height);
        FitMainView(*form, true);
    });
    form->SetClientWidth(356);
    form->SetClientHeight(499);  // the design height's room on a 1280 x 1024 screen at 200 %
    form->Chat->SetHeight(240);
    form->MainMenu->SetVisible(true);
    form->ShowScreen(form->ActionView, form->Village);
    if (c.Parent != &TForm1::Village) form->ShowScreen(form->Village, form->*c.Parent);
    form->ShowScreen(form->*c.Parent, form->*c.Menu);
    TButton* last = form->*c.Last;
    last->SetVisible(true);
    FitMainView(*form, true);
    PlaceBottomCentre(*form);
    QCoreApplication::sendPostedEvents();

    TCustomScrollBox* box = nullptr;
    for (TFmxObject* p = last->Parent(); p && !box; p = p->Parent()) box = dynamic_cast<TCustomScrollBox*>(p);
    if (box) box->SetViewportPosition({0, box->MaxScroll()});
    EXPECT_LE(last->AbsoluteRect().bottom(), form->Text19->AbsoluteRect().top())
        << (box ? "scrolled to its end" : "in no scroll box");
    if (box) {
        EXPECT_LE(last->AbsoluteRect().bottom(), box->AbsoluteRect().bottom());
        box->SetViewportPosition({0, 0});
    }
}

INSTANTIATE_TEST_SUITE_P(Village, LowMenus, testing::ValuesIn(kLowMenus));

TEST_F(Menus, MasterButtonsOpenTheirDrawers) {
    for (auto [button, drawer] :
         {std::pair{form->Image403, form->LeftMenu}, std::pair{form->Image404, form->RightMenu}}) {
        SCOPED_TRACE(button->Name().toStdString());
        drawer->SetEnabled(true);
        drawer->HideMaster();
        ASSERT_GT(button->width(), 0);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_TRUE(drawer->IsShowed());
        drawer->HideMaster();
    }
    form->RightMenu->SetEnabled(false);
}

}  // namespace
