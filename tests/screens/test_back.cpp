// The Back key and the swipes: one table of screens, dialogs, fight and keyboard against what one
// or two presses of Back send and leave on screen; the key consumed only when it is Back; Escape,
// the mouse's back button and the chat's "Назад" alike, an Escape inside the count prompt still its
// Cancel; swipes open the side menus except over an open menu, on the login screen and as a long
// tap.
#include "form/form1.h"
#include "platform/documents.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/mediaplayer.h"
#include "ui/messages.h"
#include "ui/multiview.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <map>

namespace {

// Fixture for the Back key and the gestures. The suite saves the images the trader's shop loads,
// records every control's visibility once the loading screen is gone and shows the window once.
// Restart restores that record before each test and each table row.
class BackKey : public GameTest {
protected:
    static void SetUpTestSuite() {
        // The form is created once and shared by every test; Restart, not a new form, gives each
        // row a fresh start.
        CreateForm(BindScreens);
        // The trader's goods, loaded on the way into his shop.
        for (const char* id : {"2",  "18", "19", "9",  "17", "6",  "7",   "8",   "4",   "5",   "10",
                               "11", "13", "14", "12", "15", "16", "241", "175", "176", "177", "180"}) {
            // A small plain image is written for each id in the documents folder, so entering the
            // shop finds a file for each.
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            ASSERT_TRUE(image.save(Documents::PathOf(QString::fromLatin1(id) + QStringLiteral(".jpg"))));
        }
        // The form as the game start leaves it: the loading screen gone, every screen flag as declared.
        form->LoadScreen->SetVisible(false);
        // Recorded after the loading screen is hidden, so Restart brings back the state the game
        // start leaves, not the state with the loading screen still up.
        Declared.clear();
        for (TComponent* c : form->ComponentList())
            if (auto* control = dynamic_cast<TControl*>(c)) Declared[control] = control->Visible();
        // Shown once: the window, hidden and shown again, would not be the active one.
        form->SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void SetUp() override {
        GameTest::SetUp();
        Restart();
    }
    void TearDown() override {
        // Removes any dialog hook a test installed, so later prompts open normally.
        TDialogService::SetOpenHook(nullptr);
        VirtualKeyboardService().HideTestKeyboard();
        form->CloseSideMenus();
        // The media player is cleared on the way out of every test.
        form->MediaPlayer1->Clear();
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // Every control's flag as declared, the menus closed, no keyboard, a fresh game state.
    static void Restart() {
        // Every control back to its recorded flag, which also hides the dialogs and screens an
        // earlier row showed.
        for (auto [control, visible] : Declared) control->SetVisible(visible);
        form->CloseSideMenus();
        VirtualKeyboardService().HideTestKeyboard();
        ResetGameState();
    }
    // Shows a screen as a trip to it does: each ancestor shown in its parent, the others there
    // hidden. The quest screen, the bag and the settings lie over the area.
    static void Visit(const QString& name) {
        // Fails the current test if no layout has that name.
        auto* screen = Named<TLayout>(name);
        ASSERT_NE(screen, nullptr) << name.toStdString();
        std::vector<TControl*> chain;
        // Collects the ancestors up to, but not including, the main layout, outermost first. For
        // Items that is the chain whose display reads "MainMenu Village Auction Items".
        for (TControl* c = screen; c != form->MainLayout; c = c->ParentControl())
            chain.insert(chain.begin(), c);
        for (TControl* c : chain) {
            auto* parent = dynamic_cast<TLayout*>(c->ParentControl());
            // ActionView itself is neither shown nor used for hiding; its children are shown with
            // it as their parent.
            if (c == form->ActionView) continue;
            // These three and any control without a layout parent are simply made visible, leaving
            // the screens under them shown. Every other step goes through ShowScreen, which hides
            // the parent's other screens.
            if (c == form->Quests || c == form->Inventory || c == form->Settings || !parent)
                c->SetVisible(true);
            else
                form->ShowScreen(parent, static_cast<TLayout*>(c));
        }
    }
    // The screens on display, depth first from the main layout: "MainMenu Village Auction Items".
    static QString OnDisplay() {
        // Always-present panels and buttons, left out of the listing.
        const QList<TControl*> overlays = {form->MonsterPanel, form->BuffPanel,      form->Q,
                                           form->F8,           form->LeftMenuButton, form->RightMenuButton};
        // Only these containers are descended into; the other screens are listed without their
        // children.
        const QList<TControl*> inner = {form->Village, form->TradeShop, form->Auction, form->Kuznica,
                                        form->Quests,  form->Furie,     form->CHZ,     form->Bairon,
                                        form->Roden,   form->LT,        form->OA,      form->RDB,
                                        form->LN,      form->SP,        form->BK,      form->VA};
        QStringList out;
        // Only visible screens are followed, so a child whose flag is set under a hidden parent
        // does not appear. The last two table rows rely on this.
        std::function<void(TControl*)> walk = [&](TControl* parent) {
            for (TFmxObject* o : parent->ChildList()) {
                auto* screen = dynamic_cast<TLayout*>(o);
                if (!screen || !screen->Visible() || overlays.contains(screen)) continue;
                out << screen->Name();
                if (inner.contains(screen)) walk(screen);
            }
        };
        // The three top screens in a fixed order. Only the main menu is walked, through
        // ActionView.
        for (TLayout* top : {form->Login, form->RegisterMenu, form->MainMenu})
            if (top->Visible()) {
                out << top->Name();
                if (top == form->MainMenu) walk(form->ActionView);
            }
        return out.join(u' ');
    }
    static QString OpenDialogs() {
        QStringList out;
        // The five dialogs in a fixed order, so a row's expected string lists the open ones in
        // that order.
        for (TControl* d :
             {static_cast<TControl*>(form->AddToAuc), static_cast<TControl*>(form->AucBuyFilter),
              static_cast<TControl*>(form->AucFilter), static_cast<TControl*>(form->Areyousure),
              static_cast<TControl*>(form->SlotDialog)})
            if (d->Visible()) out << d->Name();
        return out.join(u' ');
    }
    static void PressBack() {
        // The key is passed by reference. The handler sets it to 0 when it takes the key, which is
        // what "consumed" checks.
        quint16 key = vk::HardwareBack;
        QChar keyChar;
        form->OnKeyUp(form, key, keyChar, TShiftState());
        EXPECT_EQ(key, 0) << "consumed";
    }

    // Each control's visibility as recorded in SetUpTestSuite.
    static inline std::map<TControl*, bool> Declared;
};

const QStringList kNothingSent;

// One row of the cascade. The state is built from visited, dialogs, fight, keyboard and quest;
// Back is pressed presses times; then the sent commands, the screens on display, the dialogs still
// open and the selection are checked. Rows list the steps in the order Back takes them: keyboard,
// dialogs, overlays, fight, then the screen lists.
struct BackRow {
    const char* name;
    // Each name is passed to Visit in turn, so a later visit can hide what an earlier one showed
    // in the same parent.
    const char* visited;  // screens shown one after another, as trips show them
    // Shown by name, in order.
    const char* dialogs = "";
    bool fight = false;
    bool keyboard = false;
    const char* quest = "";  // the character's current quest
    // How many times Back is pressed before the checks.
    int presses = 1;
    // afterwards
    const char* sent = "";  // the commands, one after another
    const char* shown = "";
    const char* open = "";    // the dialogs still open
    // When true, Back must leave SelectedId and EnchantSource at −1 and MoveMode false; otherwise
    // the preset 5, 7 and true must survive.
    bool deselected = false;  // the slot selection cleared
};

// Each step of the cascade, in its order, and the screens whose flags outlive a visit.
const BackRow kBackRows[] = {
    {.name = "the keyboard goes first, over a dialog",
     .visited = "VillageMenu",
     .dialogs = "SlotDialog",
     .keyboard = true,
     .shown = "MainMenu Village VillageMenu",
     .open = "SlotDialog"},
    {.name = "then the next Back closes the dialog",
     .visited = "VillageMenu",
     .dialogs = "SlotDialog",
     .keyboard = true,
     .presses = 2,
     .shown = "MainMenu Village VillageMenu",
     .deselected = true},
    {.name = "the login screen under a notice: nothing",
     .visited = "LesGremlinov Login",
     .dialogs = "Areyousure",
     .fight = true,
     .shown = "Login",
     .open = "Areyousure"},
    {.name = "the order form over the search",
     .visited = "AuctionBuyMenu",
     .dialogs = "AddToAuc AucBuyFilter",
     .shown = "MainMenu Village Auction AuctionBuyMenu",
     .open = "AucBuyFilter"},
    {.name = "the order search over the offer search",
     .visited = "ItemsBuy",
     .dialogs = "AucBuyFilter AucFilter",
     .shown = "MainMenu Village Auction ItemsBuy",
     .open = "AucFilter"},
    {.name = "the offer search over a question",
     .visited = "Items",
     .dialogs = "AucFilter Areyousure",
     .shown = "MainMenu Village Auction Items",
     .open = "Areyousure"},
    {.name = "a question over the slot dialog",
     .visited = "Hran",
     .dialogs = "Areyousure SlotDialog",
     .shown = "MainMenu Village Hran",
     .open = "SlotDialog"},
    {.name = "the slot dialog over the settings",
     .visited = "LesGremlinov Settings",
     .dialogs = "SlotDialog",
     .fight = true,
     .shown = "MainMenu Furie LesGremlinov Settings",
     .deselected = true},
    {.name = "the settings over the bag",
     .visited = "LesGremlinov Inventory Settings",
     .shown = "MainMenu Furie LesGremlinov Inventory"},
    {.name = "the bag in a fight",
     .visited = "LesGremlinov Inventory",
     .fight = true,
     .shown = "MainMenu Furie LesGremlinov"},
    {.name = "the quest screen with a quest taken",
     .visited = "LesGremlinov Quests CurrentQuest",
     .quest = "Волки",
     .shown = "MainMenu Furie LesGremlinov"},
    {.name = "the list of offered quests",
     .visited = "LesGremlinov Quests AvailableQuests",
     .quest = "Текущий квест",
     .shown = "MainMenu Furie LesGremlinov"},
    {.name = "an offered quest's description",
     .visited = "LesGremlinov Quests CurrentQuest",
     .shown = "MainMenu Furie LesGremlinov Quests AvailableQuests"},
    {.name = "an offered quest's description, twice",
     .visited = "LesGremlinov Quests CurrentQuest",
     .presses = 2,
     .shown = "MainMenu Furie LesGremlinov"},
    {.name = "an empty quest screen is not Back's",
     .visited = "LesGremlinov Quests",
     .fight = true,
     .sent = "StopPVP|",
     .shown = "MainMenu Furie LesGremlinov Quests"},
    {.name = "a fight",
     .visited = "LesGremlinov",
     .fight = true,
     .sent = "StopPVP|",
     .shown = "MainMenu Furie LesGremlinov"},
    {.name = "the order list",
     .visited = "ItemsBuy",
     .sent = "Location|0|4|1|",
     .shown = "MainMenu Village Auction AuctionBuyMenu"},
    {.name = "the offer list",
     .visited = "Items",
     .sent = "Location|0|4|",
     .shown = "MainMenu Village Auction AuctionMenu"},
    {.name = "the auction's first screen",
     .visited = "AuctionChoose",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "the orders menu",
     .visited = "AuctionBuyMenu",
     .shown = "MainMenu Village Auction AuctionChoose"},
    {.name = "the offers menu", .visited = "AuctionMenu", .shown = "MainMenu Village Auction AuctionChoose"},
    {.name = "the auction, nothing inside",
     .visited = "Auction",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "the equipment list",
     .visited = "EquipmentMenu",
     .sent = "Location|0|2|",
     .shown = "MainMenu Village TradeShop TradeShopMenu"},
    {.name = "the potion list",
     .visited = "HealsMenu",
     .sent = "Location|0|2|",
     .shown = "MainMenu Village TradeShop TradeShopMenu"},
    {.name = "the trader",
     .visited = "TradeShopMenu",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "the premium shop",
     .visited = "DonateShop",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "the storage",
     .visited = "Hran",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "rings",
     .visited = "Kolca",
     .sent = "Location|0|5|",
     .shown = "MainMenu Village Kuznica KuznicaMenu"},
    {.name = "belts",
     .visited = "Remni",
     .sent = "Location|0|5|",
     .shown = "MainMenu Village Kuznica KuznicaMenu"},
    {.name = "necklaces",
     .visited = "Ozherelia",
     .sent = "Location|0|5|",
     .shown = "MainMenu Village Kuznica KuznicaMenu"},
    {.name = "runes",
     .visited = "Runi",
     .sent = "Location|0|5|",
     .shown = "MainMenu Village Kuznica KuznicaMenu"},
    {.name = "spheres",
     .visited = "Spheri",
     .sent = "Location|0|5|",
     .shown = "MainMenu Village Kuznica KuznicaMenu"},
    {.name = "the forge menu",
     .visited = "KuznicaMenu",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "the forge, nothing inside",
     .visited = "Kuznica",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "Furie",
     .visited = "LesGremlinov",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "CHZ", .visited = "MZ1", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "Bairon", .visited = "LJ0", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "Roden",
     .visited = "AlleiaDjaratan",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "LT", .visited = "LTE", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "OA", .visited = "OAE", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "RDB", .visited = "RDBE", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "LN", .visited = "LNE", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "SP", .visited = "SPE", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "BK", .visited = "BKE", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "VA", .visited = "VAE", .sent = "Location|0|", .shown = "MainMenu Village VillageMenu"},
    {.name = "the village menu: nothing", .visited = "VillageMenu", .shown = "MainMenu Village VillageMenu"},
    // The inner screens keep their flags while their parents are hidden: what counts is what shows.
    {.name = "a location after the offer list goes to the village",
     .visited = "Items LesGremlinov",
     .sent = "Location|0|",
     .shown = "MainMenu Village VillageMenu"},
    {.name = "a forge list after the trader goes to the forge",
     .visited = "TradeShopMenu Kolca",
     .sent = "Location|0|5|",
     .shown = "MainMenu Village Kuznica KuznicaMenu"},
};

TEST_F(BackKey, EachStepOfTheCascadeInItsOrder) {
    // Every row starts from Restart, so nothing one row opens or sends carries over into the next.
    for (const BackRow& r : kBackRows) {
        SCOPED_TRACE(r.name);
        Restart();
        for (const QString& name : QString::fromUtf8(r.visited).split(u' ', Qt::SkipEmptyParts)) Visit(name);
        for (const QString& name : QString::fromUtf8(r.dialogs).split(u' ', Qt::SkipEmptyParts))
            Named(name)->Show();
        PvPActive = r.fight;
        Hero.CurrentQuest = QString::fromUtf8(r.quest);
        if (r.keyboard) VirtualKeyboardService().ShowTestKeyboard({0, 400, 356, 200});
        // Values other than the cleared ones, so each row shows whether Back reset the slot
        // selection or left it.
        SelectedId = 5;
        EnchantSource = 7;
        MoveMode = true;
        bool answered = false;
        // Both answers set the same flag. A question that Back closes must run neither of them.
        ConfirmYesProc = ConfirmNoProc = [&] { answered = true; };
        // Collects every command sent from here on, so only what the presses cause is compared.
        CommandSink sent;

        for (int i = 0; i < r.presses; ++i) PressBack();

        // Joined without separators, to match the sent field. For example, "StopPVP|" for a fight.
        EXPECT_EQ(sent.Take().join(QString()), QString::fromUtf8(r.sent));
        EXPECT_EQ(OnDisplay(), QString::fromUtf8(r.shown));
        EXPECT_EQ(OpenDialogs(), QString::fromUtf8(r.open));
        // The keyboard is expected hidden after every row, including the rows that showed it
        // before pressing.
        EXPECT_FALSE(VirtualKeyboardService().IsShown());
        EXPECT_FALSE(answered) << "a question closed by Back runs neither answer";
        EXPECT_EQ(SelectedId, r.deselected ? -1 : 5);
        EXPECT_EQ(EnchantSource, r.deselected ? -1 : 7);
        EXPECT_EQ(MoveMode, !r.deselected);
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
    }
}

TEST_F(BackKey, OnlyTheBackKeyIsTakenAndAlwaysConsumed) {
    Visit(QStringLiteral("LesGremlinov"));
    Visit(QStringLiteral("Settings"));
    CommandSink sent;
    // Keys other than HardwareBack, including Escape, the plain Back code and 0, must come back
    // unchanged with their character untouched, so the handler leaves them to others.
    for (quint16 other : {quint16('A'), vk::Escape, vk::Return, vk::Back, quint16(0)}) {
        quint16 key = other;
        QChar keyChar(u'x');
        form->OnKeyUp(form, key, keyChar, TShiftState());
        EXPECT_EQ(key, other) << other;
        EXPECT_EQ(keyChar, u'x');
    }
    // None of those keys took the Back step that would close the settings.
    EXPECT_TRUE(form->Settings->Visible()) << "no other key is Back";
    // Consumed also where no step holds (the login screen).
    Visit(QStringLiteral("Login"));
    PressBack();
    EXPECT_EQ(sent.Take(), kNothingSent);
    EXPECT_TRUE(form->Settings->Visible());
}

// The desktop's ways to the Back key, each from the auction's offer list through the window.
TEST_F(BackKey, EscapeTheMouseBackButtonAndTheChatsBackAreTheSameKey) {
    // Each way is pressed once from the offer list. It must send the same "Location|0|4|" and
    // leave the offers menu on display, just as Back does.
    struct Way {
        const char* name;
        std::function<void()> press;
    } ways[] = {
        {"Escape", [] { QTest::keyClick(form->windowHandle(), Qt::Key_Escape); }},
        // The first Escape only ends the typing, as the phone's Back key first closes its keyboard.
        {"Escape twice in the chat's edit",
         [] {
             // Focus in the chat edit makes the first Escape only end the typing, with the screens
             // left alone.
             form->GlobalChatEdit->SetFocus();
             ASSERT_TRUE(form->GlobalChatEdit->IsFocused());
             QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
             EXPECT_FALSE(form->GlobalChatEdit->IsFocused());
             EXPECT_EQ(OnDisplay(), QStringLiteral("MainMenu Village Auction Items"));
             QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
         }},
        // Over the offer list's ">>": the back button clicks nothing.
        {"the mouse's back button",
         [] {
             // Clicking over ">>" with the back button must not page the list, since only the one
             // "Location|0|4|" request is expected.
             const QPoint at = form->Button113->AbsoluteRect().center().toPoint();
             QTest::mouseClick(form->windowHandle(), Qt::BackButton, {}, at);
         }},
        {"the chat's Назад", [] { form->Button128->Click(); }},
    };
    // Each way starts from Restart, with Items visited and the window active.
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        Restart();
        Visit(QStringLiteral("Items"));
        // Sizes the main view to the window so the mouse position lands on the button.
        form->Timer2Timer(form->Timer2);  // the main view sized to the window
        form->activateWindow();
        // Key and mouse events sent through the window need it to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        CommandSink sent;
        w.press();
        // Lets queued events deliver before the sink is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(sent.Take(), QStringList{QStringLiteral("Location|0|4|")});
        EXPECT_EQ(OnDisplay(), QStringLiteral("MainMenu Village Auction AuctionMenu"));
        // Clears the chat focus, so the next way starts with no edit focused.
        form->GlobalChatEdit->ResetFocus();
    }
}

// Escape in the count prompt is its Cancel: the screens behind it stay.
TEST_F(BackKey, EscapeInsideThePromptCancelsIt) {
    Visit(QStringLiteral("LesGremlinov"));
    Visit(QStringLiteral("Settings"));
    CommandSink sent;
    // The hook runs when the prompt opens. It puts the focus in the first field and presses Escape
    // there, so the Escape reaches the dialog's field rather than the form.
    TDialogService::SetOpenHook([](QDialog& d) {
        auto* field = d.findChild<QLineEdit*>(QStringLiteral("field0"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
    });
    TModalResult result = mrNone;
    TDialogService::InputQuery(QStringLiteral("Количество"), {QStringLiteral("Кол-во:")}, {},
                               [&](TModalResult r, const QStringList&) { result = r; });
    EXPECT_EQ(result, mrCancel);
    // The settings, shown over the location behind the prompt, are still displayed. The Escape
    // went to the prompt, not to the Back cascade.
    EXPECT_TRUE(form->Settings->ParentedVisible());
    EXPECT_EQ(sent.Take(), kNothingSent);
}

TEST_F(BackKey, SwipesOpenTheSideMenus) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // A horizontal drag from a fixed point: press, one midway move, the end point, release. A
    // positive dx drags right.
    auto swipe = [](int dx) {
        const QPoint from(178, 150), to(178 + dx, 150);
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(form->windowHandle(), (from + to) / 2);
        QTest::mouseMove(form->windowHandle(), to);
        QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, to);
        // The swipe is handled only once the event queue runs.
        QCoreApplication::processEvents();  // the swipe arrives after the release
    };
    Visit(QStringLiteral("VillageMenu"));
    // Sizes the main view so the drag falls inside it.
    form->Timer2Timer(form->Timer2);
    swipe(120);
    EXPECT_TRUE(form->LeftMenu->IsShowed()) << "a swipe right opens the left menu";
    EXPECT_FALSE(form->RightMenu->IsShowed());
    // Closed between the two swipes, so the left swipe is tested with no menu open.
    form->CloseSideMenus();
    swipe(-120);
    EXPECT_TRUE(form->RightMenu->IsShowed()) << "a swipe left opens the right menu";
    EXPECT_FALSE(form->LeftMenu->IsShowed());
}

TEST_F(BackKey, SwipesRefusedOverTheOtherMenuOnTheLoginScreenAndAsALongTap) {
    struct Case {
        const char* name;
        const char* screen;
        TMultiView* open;
        int gesture;
    } cases[] = {
        {"left over the open left menu", "VillageMenu", form->LeftMenu, gesture::Left},
        {"right over the open right menu", "VillageMenu", form->RightMenu, gesture::Right},
        {"right on the login screen", "Login", nullptr, gesture::Right},
        {"left on the login screen", "Login", nullptr, gesture::Left},
        {"a long tap", "VillageMenu", nullptr, gesture::LongTap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Visit(QString::fromLatin1(c.screen));
        // Opens the menu the case is about before the gesture; a null menu means none is opened.
        if (c.open) c.open->ShowMaster();
        // A refused gesture returns false. Each menu stays as it was, so only a pre-opened menu is
        // still shown.
        EXPECT_FALSE(form->DoGesture({c.gesture, {178, 150}})) << "not handled";
        EXPECT_EQ(form->LeftMenu->IsShowed(), c.open == form->LeftMenu);
        EXPECT_EQ(form->RightMenu->IsShowed(), c.open == form->RightMenu);
    }
}

}  // namespace
