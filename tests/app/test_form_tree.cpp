// The declared main form as the game logic expects to find it: the screen tree and its start
// flags, every component the game names with its class and place, the actions, the timers, and
// the captions the player reads in the menus. The form is made once, as declared: its OnCreate
// step (which hides screens at start-up) is not run, and its timers are stopped at once.
#include "form/form1.h"
#include "screens/screens.h"
#include "tests/support/test_env.h"
#include "ui/actions.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/effects.h"
#include "ui/gestures.h"
#include "ui/gridpanel.h"
#include "ui/image.h"
#include "ui/listbox.h"
#include "ui/mediaplayer.h"
#include "ui/memo.h"
#include "ui/multiview.h"
#include "ui/numberbox.h"
#include "ui/popupbox.h"
#include "ui/progress.h"
#include "ui/scrollbox.h"
#include "ui/shapes.h"
#include "ui/splitter.h"
#include "ui/stylebook.h"
#include "ui/switch.h"
#include "ui/text.h"
#include "ui/timer.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

#include <exception>
#include <map>
#include <vector>

namespace {

// "Image9..50 Text1 Buff{1..28}Image" -> Image9 ... Image50, Text1, Buff1Image ... Buff28Image.
QStringList Names(const char* list) {
    static const QRegularExpression braces(QStringLiteral(R"(^(\w*)\{(\d+)\.\.(\d+)\}(\w*)$)"));
    static const QRegularExpression tail(QStringLiteral(R"(^(\D+)(\d+)\.\.(\d+)$)"));
    QStringList out;
    for (const QString& token : QString::fromUtf8(list).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QRegularExpressionMatch m = braces.match(token);
        QString before, after;
        int first = 0, last = -1;
        if (m.hasMatch()) {
            before = m.captured(1), after = m.captured(4);
            first = m.captured(2).toInt(), last = m.captured(3).toInt();
        } else if ((m = tail.match(token)).hasMatch()) {
            before = m.captured(1);
            first = m.captured(2).toInt(), last = m.captured(3).toInt();
        } else {
            out << token;
            continue;
        }
        for (int i = first; i <= last; ++i) out << before + QString::number(i) + after;
    }
    return out;
}

std::string S(const QString& s) {
    return s.toStdString();
}

using IsA = bool (*)(TComponent*);
template <class T>
bool Is(TComponent* c) {
    return dynamic_cast<T*>(c) != nullptr;
}
#define CLS(T) &Is<T>, #T

// Where a component must sit: directly in the named parent (the game says so), somewhere inside
// it (only the containing screen is known), or anywhere (nothing is said).
enum class Place { Direct, Within, Anywhere };

struct TimerState {
    int Interval = 0;
    bool Enabled = false;
};

class FormTree : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Application->OnException = [](const QString& text) { Reported() << text; };
        try {
            form = new TForm1(Application, BindScreens);
        } catch (const std::exception& e) {
            CreateError() = QString::fromUtf8(e.what());
            return;
        }
        // Read the timers' declared states, then stop them before any event is served.
        for (TComponent* c : form->ComponentList())
            if (auto* t = dynamic_cast<TTimer*>(c)) {
                Timers()[c->Name()] = {t->Interval(), t->Enabled()};
                t->SetEnabled(false);
            }
        form->RealignTree();
    }
    static void TearDownTestSuite() {
        delete form;
        form = nullptr;
        Application->OnException = nullptr;
    }
    void SetUp() override { ASSERT_NE(form, nullptr) << "the form could not be made: " << S(CreateError()); }
    static QString& CreateError() {
        static QString e;
        return e;
    }
    static QStringList& Reported() {
        static QStringList r;
        return r;
    }
    static std::map<QString, TimerState>& Timers() {
        static std::map<QString, TimerState> t;
        return t;
    }

    // The component of that exact name (the lookup ignores case; the game's names do not).
    static TComponent* Find(const QString& name) {
        TComponent* c = form->FindComponent(name);
        return c && c->Name() == name ? c : nullptr;
    }
    static TFmxObject* Object(const QString& name) { return dynamic_cast<TFmxObject*>(Find(name)); }
    static TControl* Control(const QString& name) { return dynamic_cast<TControl*>(Find(name)); }

    // Checks one component's existence, class and place; returns it for further checks.
    static TComponent* Expect(const QString& name, IsA isA, const char* cls,
                              const QString& parent = QString(), Place place = Place::Anywhere) {
        TComponent* c = Find(name);
        EXPECT_NE(c, nullptr) << S(name) << " is missing";
        if (!c) return nullptr;
        EXPECT_TRUE(isA(c)) << S(name) << " is a " << S(c->ClassName()) << ", expected " << cls;
        if (place == Place::Anywhere || parent.isEmpty()) return c;
        const QString& p = parent;
        auto* o = dynamic_cast<TFmxObject*>(c);
        const TFmxObject* direct = o ? o->Parent() : nullptr;
        if (place == Place::Direct) {
            EXPECT_TRUE(direct && direct->Name() == p)
                << S(name) << " sits in "
                << (direct ? S(direct->Name() + QLatin1Char(':') + direct->ClassName()) : "nothing")
                << ", expected directly in " << S(p);
        } else {
            bool inside = false;
            for (const TFmxObject* a = direct; a && !inside; a = a->Parent()) inside = a->Name() == p;
            EXPECT_TRUE(inside) << S(name) << " is not inside " << S(p);
        }
        return c;
    }

    static TForm1* form;
};
TForm1* FormTree::form = nullptr;

// --- the screen tree ---

TEST_F(FormTree, EachScreenSitsInItsParent) {
    struct Row {
        const char* parent;
        const char* screens;
    };
    const Row rows[] = {
        {"MainLayout", "Login RegisterMenu MainMenu"},
        {"MainMenu", "ActionView Chat UsePanel Stats"},
        {"ActionView", "Village Furie CHZ Bairon Roden LT OA RDB LN SP BK VA"},
        {"ActionView", "Quests Inventory Settings"},
        {"ActionView", "MonsterPanel Q F8 BuffPanel LeftMenuButton RightMenuButton"},
        {"Village", "VillageMenu Hran TradeShop Auction DonateShop Kuznica"},
        {"TradeShop", "TradeShopMenu HealsMenu EquipmentMenu"},
        {"Auction", "AuctionChoose AuctionMenu Items AuctionBuyMenu ItemsBuy"},
        {"Kuznica", "KuznicaMenu Spheri Kolca Remni Ozherelia Runi"},
        {"Quests", "CurrentQuest AvailableQuests"},
    };
    for (const Row& r : rows)
        for (const QString& name : Names(r.screens)) {
            SCOPED_TRACE(S(name));
            // Stats is "the status strip": only a control is required of it.
            if (name == QLatin1String("Stats"))
                Expect(name, CLS(TControl), QString::fromUtf8(r.parent), Place::Direct);
            else
                Expect(name, CLS(TLayout), QString::fromUtf8(r.parent), Place::Direct);
        }
    // The form's client area holds the main layout and the two drawers.
    Expect(QStringLiteral("MainLayout"), CLS(TLayout), QStringLiteral("Form1"), Place::Direct);
    Expect(QStringLiteral("LeftMenu"), CLS(TMultiView), QStringLiteral("Form1"), Place::Direct);
    Expect(QStringLiteral("RightMenu"), CLS(TMultiView), QStringLiteral("Form1"), Place::Direct);
}

TEST_F(FormTree, DialogOverlaysLieOverTheScreensOfTheMainLayout) {
    const QStringList overlays = Names(
        "Panel21 Panel22 BackGround Areyousure AddToAuc AucBuyFilter AucFilter "
        "SlotDialog Trade LoadScreen");
    const std::map<QString, std::pair<IsA, const char*>> classes = {
        {QStringLiteral("Panel21"), {CLS(TPanel)}},        {QStringLiteral("Panel22"), {CLS(TPanel)}},
        {QStringLiteral("BackGround"), {CLS(TRectangle)}}, {QStringLiteral("Areyousure"), {CLS(TRectangle)}},
        {QStringLiteral("SlotDialog"), {CLS(TRectangle)}}, {QStringLiteral("Trade"), {CLS(TRectangle)}},
    };
    auto* mainMenu = Object(QStringLiteral("MainMenu"));
    ASSERT_NE(mainMenu, nullptr);
    for (const QString& name : overlays) {
        SCOPED_TRACE(S(name));
        const auto it = classes.find(name);
        TComponent* c = it != classes.end()
                            ? Expect(name, it->second.first, it->second.second, QStringLiteral("MainLayout"),
                                     Place::Direct)
                            : Expect(name, CLS(TControl), QStringLiteral("MainLayout"), Place::Direct);
        if (auto* o = dynamic_cast<TFmxObject*>(c)) {
            EXPECT_GT(o->Index(), mainMenu->Index()) << "drawn under the screens";
        }
    }
}

TEST_F(FormTree, TheNineOverlayLayoutsAreLayouts) {
    for (const QString& name :
         Names("BuffPanel Q F8 MonsterPanel UsePanel LeftMenuButton RightMenuButton MainLayout Layout312")) {
        SCOPED_TRACE(S(name));
        Expect(name, CLS(TLayout));
    }
}

TEST_F(FormTree, ScreensStartWithTheirDeclaredVisibility) {
    const QStringList visible =
        Names("VillageMenu TradeShopMenu MainMenu ActionView Chat UsePanel Stats Panel1");
    const QStringList hidden = Names(
        "Login RegisterMenu Village Furie CHZ Bairon Roden LT OA RDB LN SP BK VA Quests Inventory Settings "
        "Hran TradeShop Auction DonateShop Kuznica HealsMenu EquipmentMenu "
        "AuctionChoose AuctionMenu Items AuctionBuyMenu ItemsBuy KuznicaMenu Spheri Kolca Remni Ozherelia "
        "Runi "
        "CurrentQuest AvailableQuests "
        "Panel21 Panel22 BackGround Areyousure AddToAuc AucBuyFilter AucFilter SlotDialog Trade "
        "Panel2 Panel4..20 Panel23 Panel31..38");
    for (const QString& name : visible) {
        TControl* c = Control(name);
        ASSERT_NE(c, nullptr) << S(name);
        EXPECT_TRUE(c->Visible()) << S(name) << " should start flagged visible";
    }
    for (const QString& name : hidden) {
        TControl* c = Control(name);
        ASSERT_NE(c, nullptr) << S(name);
        EXPECT_FALSE(c->Visible()) << S(name) << " should start hidden";
    }
}

// --- the location screens ---

struct LocationRow {
    const char* area;
    const char* screen;
    const char* background;
    const char* bosses;
    const char* zones;  // bottom to top
    const char* entry;  // the "Войти" button of an entrance screen
};
const LocationRow kLocations[] = {
    {"LT", "LTE", "Image382", "", "", "Button134"},
    {"LT", "LT1", "Image383", "", "Layout304 Layout305 Layout306", ""},
    {"LT", "LT2", "Image384", "", "Layout307 Layout308 Layout309", ""},
    {"OA", "OAE", "Image385", "", "", "Button146"},
    {"OA", "OA1", "Image386", "", "Layout313 Layout314 Layout315", ""},
    {"OA", "OA2", "Image387", "", "Layout317 Layout318", ""},
    {"RDB", "RDBE", "Image388", "", "", "Button150"},
    {"RDB", "RDB1", "Image389", "", "Layout316 Layout320", ""},
    {"RDB", "RDB2", "Image390", "", "Layout323 Layout324", ""},
    {"LN", "LNE", "Image391", "", "", "Button154"},
    {"LN", "LN1", "Image392", "", "Layout319", ""},
    {"LN", "LN2", "Image393", "", "Layout325 Layout326 Layout310", ""},
    {"SP", "SPE", "Image394", "", "", "Button158"},
    {"SP", "SP1", "Image395", "", "Layout322 Layout311", ""},
    {"SP", "SP2", "Image396", "", "Layout328 Layout329 Layout330", ""},
    {"BK", "BKE", "Image397", "", "", "Button162"},
    {"BK", "BK1", "Image398", "", "Layout331 Layout332", ""},
    {"BK", "BK2", "Image399", "", "Layout334 Layout335 Layout336", ""},
    {"VA", "VAE", "Image400", "", "", "Button166"},
    {"VA", "VA1", "Image401", "", "Layout333 Layout337", ""},
    {"VA", "VA2", "Image402", "", "Layout339 Layout340 Layout341", ""},
    {"Furie", "LesGremlinov", "Image1", "Image298", "Layout11 Layout7 Layout256", ""},
    {"Furie", "PoleGoblinov", "Image87", "Image299", "Layout15 Layout16 Layout261", ""},
    {"Furie", "OplotGnollov", "Image88", "Image85", "Layout17 Layout18 Layout270", ""},
    {"Furie", "BeregTritonov", "Image89", "Image302", "Layout21 Layout262", ""},
    {"Furie", "LagerOrkov", "Image90", "Image300 Image349", "Layout23 Layout24 Layout263 Layout272", ""},
    {"Furie", "TP2", "Image94", "", "Layout19 Layout22 Layout43", ""},
    {"Furie", "TP3", "Image91", "Image301", "Layout26 Layout27 Layout264", ""},
    {"Furie", "TP4", "Image92", "Image303", "Layout29 Layout30 Layout265", ""},
    {"Furie", "BO2", "Image93", "", "Layout32 Layout33", ""},
    {"Furie", "BO3", "Image95", "Image86", "Layout36 Layout44 Layout271 Layout35", ""},
    {"Furie", "BO4", "Image96", "Image304", "Layout38 Layout39 Layout45 Layout266", ""},
    {"Furie", "PodzemVallefora", "Image97", "", "Layout41 Layout42 Layout20 Layout40", ""},
    {"Furie", "RuiniPolnolunia", "Image98", "Image350",
     "Layout14 Layout25 Layout28 Layout31 Layout34 Layout37 Layout273", ""},
    {"CHZ", "HR", "Image141", "", "Layout115 Layout114", ""},
    {"CHZ", "PN1", "Image142", "", "Layout117 Layout118 Layout116", ""},
    {"CHZ", "PN2", "Image143", "", "Layout119 Layout120 Layout123", ""},
    {"CHZ", "PN3", "Image144", "", "Layout121 Layout122", ""},
    {"CHZ", "GG", "Image145", "Image351", "Layout126 Layout274", ""},
    {"CHZ", "BCHD1", "Image146", "Image352 Image354", "Layout125 Layout275 Layout277 Layout128", ""},
    {"CHZ", "BCHD2", "Image147", "Image305", "Layout124 Layout127 Layout129 Layout267", ""},
    {"CHZ", "GK0", "Image148", "Image381", "Layout131 Layout132 Layout299", ""},
    {"CHZ", "GK1", "Image149", "", "Layout134 Layout135 Layout136", ""},
    {"CHZ", "GK2", "Image150", "Image355", "Layout137 Layout139 Layout278", ""},
    {"CHZ", "GK3", "Image151", "Image306", "Layout140 Layout141 Layout142 Layout268", ""},
    {"CHZ", "HM1", "Image152", "Image353",
     "Layout130 Layout133 Layout138 Layout145 Layout146 Layout147 Layout148 Layout276", ""},
    {"CHZ", "HM2", "Image153", "Image356", "Layout143 Layout144 Layout149 Layout279", ""},
    {"CHZ", "BM1", "Image154", "Image357", "Layout150 Layout151 Layout153 Layout280", ""},
    {"CHZ", "BM2", "Image155", "Image358", "Layout152 Layout154 Layout155 Layout281", ""},
    {"CHZ", "BM4", "Image156", "Image359", "Layout157 Layout158 Layout159 Layout282", ""},
    {"CHZ", "MG1", "Image157", "", "Layout160 Layout156 Layout162", ""},
    {"CHZ", "MG2", "Image158", "", "Layout161 Layout163", ""},
    {"CHZ", "MZ1", "Image295", "", "Layout257 Layout258", ""},
    {"CHZ", "MZ2", "Image296", "", "Layout259 Layout260", ""},
    {"CHZ", "MZ3", "Image297", "Image360 Image361 Image362", "Layout283 Layout284 Layout285", ""},
    {"Bairon", "LJ0", "Image128", "Image371", "Layout90 Layout294", ""},
    {"Bairon", "LJ1", "Image131", "", "Layout95 Layout89", ""},
    {"Bairon", "LJ2", "Image129", "Image363", "Layout91 Layout286", ""},
    {"Bairon", "LJ3", "Image130", "Image364", "Layout92 Layout93 Layout287", ""},
    {"Bairon", "PPE0", "Image132", "Image365 Image366", "Layout94 Layout96 Layout288 Layout289", ""},
    {"Bairon", "PPE2", "Image133", "", "Layout97 Layout99", ""},
    {"Bairon", "PPE3", "Image134", "Image367", "Layout98 Layout290", ""},
    {"Bairon", "HolmElfov", "Image135", "Image368", "Layout101 Layout291", ""},
    {"Bairon", "KM", "Image136", "Image369 Image370", "Layout292 Layout293 Layout102", ""},
    {"Bairon", "PDP1", "Image137", "", "Layout103 Layout100 Layout105", ""},
    {"Bairon", "PDP2", "Image138", "", "Layout104 Layout106 Layout107", ""},
    {"Bairon", "PE1", "Image139", "", "Layout109 Layout108 Layout111", ""},
    {"Bairon", "PE2", "Image140", "", "Layout110 Layout112 Layout113", ""},
    {"Roden", "AlleiaDjaratan", "Image117", "", "Layout47 Layout48", ""},
    {"Roden", "ZabroshDerevnia", "Image127", "", "Layout52 Layout53", ""},
    {"Roden", "BezimPesher", "Image118", "Image372", "Layout50 Layout51 Layout49 Layout295", ""},
    {"Roden", "LD1", "Image122", "", "Layout54 Layout55 Layout56 Layout57 Layout58", ""},
    {"Roden", "LD2", "Image123", "", "Layout59 Layout60 Layout61 Layout62", ""},
    {"Roden", "LD3", "Image124", "Image373", "Layout63 Layout64 Layout65 Layout66 Layout67 Layout296", ""},
    {"Roden", "SvatZemIlum", "Image125", "", "Layout68 Layout69 Layout70 Layout71 Layout72 Layout73 Layout74",
     ""},
    {"Roden", "ZabitRavnin", "Image126", "Image374", "Layout75 Layout76 Layout77 Layout78 Layout79 Layout297",
     ""},
    {"Roden", "HA1", "Image119", "", "Layout80 Layout81", ""},
    {"Roden", "HA2", "Image120", "", "Layout82 Layout83 Layout84 Layout85", ""},
    {"Roden", "HA3", "Image121", "Image375", "Layout86 Layout87 Layout88 Layout298", ""},
    {"Roden", "HA4", "Image376", "Image377 Image378 Image379 Image380",
     "Layout300 Layout301 Layout302 Layout303", ""},
    {"Roden", "HA5", "Image555", "Image556 Image557 Image558 Image559",
     "Layout350 Layout351 Layout352 Layout349", ""},
};

TEST_F(FormTree, LocationScreensHoldTheirPicturesAndZonesInOrder) {
    int screens = 0, bosses = 0, zones = 0;
    for (const LocationRow& r : kLocations) {
        const QString screen = QString::fromUtf8(r.screen);
        SCOPED_TRACE(S(screen));
        ++screens;
        Expect(screen, CLS(TLayout), QString::fromUtf8(r.area), Place::Direct);
        auto* bg = dynamic_cast<TFmxObject*>(
            Expect(QString::fromUtf8(r.background), CLS(TImage), screen, Place::Direct));
        for (const QString& boss : Names(r.bosses)) {
            ++bosses;
            auto* b = dynamic_cast<TFmxObject*>(Expect(boss, CLS(TImage), screen, Place::Direct));
            if (bg && b) {
                EXPECT_GT(b->Index(), bg->Index()) << S(boss) << " lies under the background";
            }
        }
        // Zones are listed bottom to top: each lies above the one before and above the pictures.
        int previous = bg ? bg->Index() : -1;
        for (const QString& zone : Names(r.zones)) {
            ++zones;
            auto* z = dynamic_cast<TControl*>(Expect(zone, CLS(TLayout), screen, Place::Direct));
            if (!z) continue;
            EXPECT_GT(z->Index(), previous) << S(zone) << " is out of its bottom-to-top order";
            previous = z->Index();
            EXPECT_EQ(z->Align(), TAlignLayout::Scale) << S(zone);
            EXPECT_TRUE(z->HitTest()) << S(zone) << " must take taps";
            EXPECT_FALSE(z->TagString().isEmpty()) << S(zone) << " names no monster";
        }
        if (*r.entry) {
            auto* b = dynamic_cast<TButton*>(
                Expect(QString::fromUtf8(r.entry), CLS(TButton), screen, Place::Within));
            if (b) {
                EXPECT_EQ(S(b->Text()), "Войти");
            }
        }
    }
    EXPECT_EQ(screens, 81);
    EXPECT_EQ(bosses, 47);
    EXPECT_EQ(zones, 236);  // 189 monster zones and 47 boss zones; the 7 entrances have buttons instead
}

TEST_F(FormTree, PremiumShopBuyZonesScaleWithThePicture) {
    Expect(QStringLiteral("Image188"), CLS(TImage), QStringLiteral("VertScrollBox5"), Place::Within);
    Expect(QStringLiteral("Layout312"), CLS(TLayout), QStringLiteral("VertScrollBox5"), Place::Within);
    for (const QString& name : Names("Layout166..255")) {
        SCOPED_TRACE(S(name));
        auto* z = dynamic_cast<TControl*>(
            Expect(name, CLS(TLayout), QStringLiteral("VertScrollBox5"), Place::Within));
        if (!z) continue;
        EXPECT_EQ(z->Align(), TAlignLayout::Scale);
        EXPECT_TRUE(z->HitTest());
        EXPECT_GT(z->Tag(), 0) << "the offer it asks for";
    }
}

// The data that one handler reads from each zone: the monster a location zone targets, the offer
// and pack of a premium zone.
TEST_F(FormTree, ZonesCarryTheirData) {
    struct Row {
        const char* zone;
        int tag;
        const char* tagString;
    } rows[] = {
        {"Layout333", 0, "Слуга Аида"}, {"Layout341", 0, "Аид"},     {"Layout166", 98, ""},
        {"Layout193", 182, ""},         {"Layout194", 183, "182,3"}, {"Layout195", 184, "182,5"},
        {"Layout209", 392, "392,5000"}, {"Layout215", 377, ""},      {"Layout217", 377, ""},
        {"Layout243", 444, "444,5"},    {"Layout254", 483, ""},
    };
    for (const Row& r : rows) {
        auto* z = dynamic_cast<TControl*>(form->FindComponent(QString::fromUtf8(r.zone)));
        ASSERT_NE(z, nullptr) << r.zone;
        EXPECT_EQ(z->Tag(), r.tag) << r.zone;
        EXPECT_EQ(S(z->TagString()), r.tagString) << r.zone;
    }
}

// --- every other named component: class and place ---

struct InventoryRow {
    const char* names;
    IsA isA;
    const char* cls;
    const char* parent;
    Place place;
};
#define DIRECT(p) p, Place::Direct
#define WITHIN(p) p, Place::Within
#define NOWHERE "", Place::Anywhere
const InventoryRow kInventory[] = {
    // form level
    {"Timer1 Timer2 Timer4", CLS(TTimer), NOWHERE},
    {"MediaPlayer1", CLS(TMediaPlayer), NOWHERE},
    {"GestureManager1", CLS(TGestureManager), NOWHERE},
    {"StyleBook1", CLS(TStyleBook), NOWHERE},
    {"ActionList1", CLS(TActionList), NOWHERE},
    {"FloatAnimation3", CLS(TFloatAnimation), NOWHERE},
    {"Rectangle4", CLS(TRectangle), NOWHERE},
    // dialog overlays
    {"Text55", CLS(TText), DIRECT("Areyousure")},
    {"GridPanelLayout10", CLS(TGridPanelLayout), DIRECT("Areyousure")},
    {"Button102 Button104", CLS(TButton), DIRECT("GridPanelLayout10")},
    {"Button3 Button4 Button7 Button105", CLS(TButton), DIRECT("SlotDialog")},
    {"Memo1", CLS(TMemo), DIRECT("SlotDialog")},
    // the trade's rows scroll inside the window
    {"TradeScroll", CLS(TVertScrollBox), DIRECT("Trade")},
    {"TradeRows", CLS(TLayout), DIRECT("TradeScroll")},
    {"Text18 Text22", CLS(TText), DIRECT("TradeRows")},
    {"GridPanelLayout7 GridPanelLayout9", CLS(TGridPanelLayout), DIRECT("TradeRows")},
    {"Edit3 Edit4", CLS(TEdit), DIRECT("TradeRows")},
    {"Button98 Button99", CLS(TButton), DIRECT("TradeRows")},
    {"FloatAnimation7", CLS(TFloatAnimation), DIRECT("Trade")},
    {"ShadowEffect2", CLS(TShadowEffect), DIRECT("Trade")},
    {"Image190 Image191", CLS(TImage), WITHIN("Trade")},
    {"Image192..203", CLS(TImage), DIRECT("GridPanelLayout7")},
    {"Image204..215", CLS(TImage), DIRECT("GridPanelLayout9")},
    {"Text23..34", CLS(TText), WITHIN("Trade")},
    {"Text35..46", CLS(TText), WITHIN("Trade")},
    {"Edit13", CLS(TEdit), WITHIN("AucFilter")},
    {"PopupBox2..6", CLS(TPopupBox), WITHIN("AucFilter")},
    {"Button103", CLS(TButton), WITHIN("AucFilter")},
    {"Edit12", CLS(TEdit), WITHIN("AucBuyFilter")},
    {"PopupBox7..11", CLS(TPopupBox), WITHIN("AucBuyFilter")},
    {"Button183", CLS(TButton), WITHIN("AucBuyFilter")},
    {"Edit8 Edit10 Edit11", CLS(TEdit), WITHIN("AddToAuc")},
    {"ListBox2", CLS(TListBox), WITHIN("AddToAuc")},
    {"PopupBox12", CLS(TPopupBox), WITHIN("AddToAuc")},
    {"Button185", CLS(TButton), WITHIN("AddToAuc")},
    {"Text63", CLS(TText), WITHIN("Panel22")},
    {"Button100 Button101 Button130 Button273", CLS(TButton), WITHIN("Panel22")},
    {"Text64", CLS(TText), WITHIN("Panel21")},
    {"Button126 Button127", CLS(TButton), WITHIN("Panel21")},
    {"Text60", CLS(TText), WITHIN("LoadScreen")},
    {"ProgressBar2", CLS(TProgressBar), NOWHERE},
    {"AniIndicator1", CLS(TAniIndicator), NOWHERE},
    {"Image189", CLS(TImage), NOWHERE},
    // login and registration
    {"MaskedImage1", CLS(TMaskedImage), WITHIN("Login")},
    {"Edit1 Edit2", CLS(TEdit), WITHIN("Login")},
    {"Button1 Button120", CLS(TButton), WITHIN("Login")},
    {"MaskedImage2", CLS(TMaskedImage), WITHIN("RegisterMenu")},
    {"Edit5..7 Edit9", CLS(TEdit), WITHIN("RegisterMenu")},
    {"PopupBox1", CLS(TPopupBox), WITHIN("RegisterMenu")},
    {"Button131 Button132", CLS(TButton), WITHIN("RegisterMenu")},
    // the main screen
    {"Splitter1", CLS(TSplitter), WITHIN("MainMenu")},
    {"Text1..3", CLS(TText), WITHIN("Stats")},
    {"Image3..8", CLS(TImage), WITHIN("Stats")},
    {"FloatAnimation4", CLS(TFloatAnimation), DIRECT("Image6")},
    {"FloatAnimation5", CLS(TFloatAnimation), DIRECT("Image7")},
    {"FloatAnimation6", CLS(TFloatAnimation), DIRECT("Image8")},
    {"GridPanelLayout1", CLS(TGridPanelLayout), DIRECT("UsePanel")},
    {"Image51..56 Image116", CLS(TImage), WITHIN("GridPanelLayout1")},
    {"Splitter2", CLS(TSplitter), DIRECT("Chat")},
    {"AllChats", CLS(TControl), DIRECT("Chat")},
    {"Button128", CLS(TButton), DIRECT("Splitter2")},
    {"Text97..101", CLS(TText), WITHIN("AllChats")},
    {"GlobalChat TradeChat SystemChat GroupChat PersonalChat", CLS(TLayout), DIRECT("AllChats")},
    {"GlobalChatEdit", CLS(TEdit), DIRECT("GlobalChat")},
    {"TradeChatEdit", CLS(TEdit), DIRECT("TradeChat")},
    {"GroupChatEdit", CLS(TEdit), DIRECT("GroupChat")},
    {"PersonalChatEdit", CLS(TEdit), DIRECT("PersonalChat")},
    {"GlobalChatMemo", CLS(TMemo), DIRECT("GlobalChat")},
    {"TradeChatMemo", CLS(TMemo), DIRECT("TradeChat")},
    {"SystemChatMemo", CLS(TMemo), DIRECT("SystemChat")},
    {"GroupChatMemo", CLS(TMemo), DIRECT("GroupChat")},
    {"PersonalChatMemo", CLS(TMemo), DIRECT("PersonalChat")},
    // overlays of the main view
    {"Image99", CLS(TImage), DIRECT("MonsterPanel")},
    {"Text20", CLS(TText), DIRECT("MonsterPanel")},
    {"ProgressBar1", CLS(TProgressBar), DIRECT("MonsterPanel")},
    {"GlowEffect3", CLS(TGlowEffect), DIRECT("Text20")},
    {"FloatAnimation2", CLS(TFloatAnimation), DIRECT("ProgressBar1")},
    {"Image114", CLS(TImage), DIRECT("Q")},
    {"Image115", CLS(TImage), DIRECT("F8")},
    {"Image403", CLS(TImage), DIRECT("LeftMenuButton")},
    {"Image404", CLS(TImage), DIRECT("RightMenuButton")},
    {"Buff{1..28}Image", CLS(TImage), WITHIN("BuffPanel")},
    {"Buff{1..28}Text", CLS(TText), WITHIN("BuffPanel")},
    {"Text19", CLS(TText), WITHIN("ActionView")},
    {"GlowEffect1", CLS(TGlowEffect), DIRECT("Text19")},
    // village
    {"Button89 Button92 Button106 Button112 Button202", CLS(TButton), WITHIN("VillageMenu")},
    {"VertScrollBox3", CLS(TVertScrollBox), WITHIN("Hran")},
    {"Layout164", CLS(TLayout), WITHIN("VertScrollBox3")},
    {"GridPanelLayout8", CLS(TGridPanelLayout), WITHIN("Layout164")},
    {"Image100..113 Image159..187 Image217..246 Image252..294 Image307..348 Image425..554", CLS(TImage),
     WITHIN("GridPanelLayout8")},
    {"Button200 Button201", CLS(TButton), WITHIN("TradeShopMenu")},
    {"VertScrollBox2", CLS(TVertScrollBox), WITHIN("HealsMenu")},
    {"Image73..79", CLS(TImage), WITHIN("VertScrollBox2")},
    {"NumberBox1..7", CLS(TNumberBox), WITHIN("VertScrollBox2")},
    {"Button6 Button23..28", CLS(TButton), WITHIN("VertScrollBox2")},
    {"VertScrollBox6", CLS(TVertScrollBox), WITHIN("EquipmentMenu")},
    {"Image410..424", CLS(TImage), WITHIN("VertScrollBox6")},
    {"Button117 Button172 Button187..199", CLS(TButton), WITHIN("VertScrollBox6")},
    {"Button181 Button182", CLS(TButton), WITHIN("AuctionChoose")},
    {"Button115 Button116 Button118", CLS(TButton), WITHIN("AuctionMenu")},
    {"Button170 Button171 Button173 Button184", CLS(TButton), WITHIN("AuctionBuyMenu")},
    {"Sell", CLS(TGridPanelLayout), DIRECT("Items")},
    {"Text85", CLS(TText), DIRECT("Items")},
    {"Button113 Button114", CLS(TButton), DIRECT("Items")},
    {"Buy", CLS(TGridPanelLayout), DIRECT("ItemsBuy")},
    {"Text102", CLS(TText), DIRECT("ItemsBuy")},
    {"Button179 Button180", CLS(TButton), DIRECT("ItemsBuy")},
    {"Image247..251", CLS(TImage), DIRECT("Sell")},
    {"Text75..84 Text86..95", CLS(TText), DIRECT("Sell")},
    {"Button107..111", CLS(TButton), DIRECT("Sell")},
    {"Image405..409", CLS(TImage), DIRECT("Buy")},
    {"Text103..122", CLS(TText), DIRECT("Buy")},
    {"Button174..178", CLS(TButton), DIRECT("Buy")},
    {"GridPanelLayout11", CLS(TGridPanelLayout), WITHIN("DonateShop")},
    {"VertScrollBox5", CLS(TVertScrollBox), WITHIN("DonateShop")},
    {"Text57", CLS(TText), DIRECT("GridPanelLayout11")},
    {"Button119", CLS(TButton), DIRECT("GridPanelLayout11")},
    {"Button203..207", CLS(TButton), WITHIN("KuznicaMenu")},
    {"VertScrollBox8", CLS(TVertScrollBox), DIRECT("Spheri")},
    {"VertScrollBox12", CLS(TVertScrollBox), DIRECT("Kolca")},
    {"VertScrollBox11", CLS(TVertScrollBox), DIRECT("Remni")},
    {"VertScrollBox10", CLS(TVertScrollBox), DIRECT("Ozherelia")},
    {"VertScrollBox9", CLS(TVertScrollBox), DIRECT("Runi")},
    {"Button208..212 Button233..247 Button268..272", CLS(TButton), DIRECT("VertScrollBox8")},
    {"Button249..267", CLS(TButton), DIRECT("VertScrollBox12")},
    {"Button219..227 Button248", CLS(TButton), DIRECT("VertScrollBox11")},
    {"Button213..218", CLS(TButton), DIRECT("VertScrollBox10")},
    {"Button228..232", CLS(TButton), DIRECT("VertScrollBox9")},
    // quests, inventory, settings
    {"ListBox1", CLS(TListBox), WITHIN("AvailableQuests")},
    {"Text21", CLS(TText), WITHIN("CurrentQuest")},
    {"Button94..96", CLS(TButton), WITHIN("CurrentQuest")},
    {"VertScrollBox1", CLS(TVertScrollBox), WITHIN("Inventory")},
    {"Layout12 Layout13 Layout165", CLS(TLayout), WITHIN("VertScrollBox1")},
    {"Switch1", CLS(TSwitch), WITHIN("VertScrollBox1")},
    {"GridPanelLayout5", CLS(TGridPanelLayout), WITHIN("Layout13")},
    {"Image9..50", CLS(TImage), WITHIN("GridPanelLayout5")},
    {"Image57..72", CLS(TImage), WITHIN("Layout12")},
    {"Text47..54", CLS(TText), DIRECT("Layout165")},
    {"BackGroundInventory", CLS(TRectangle), NOWHERE},
    {"Rectangle3", CLS(TRectangle), WITHIN("Settings")},
    {"Menu", CLS(TLayout), WITHIN("Settings")},
    {"Switch2..7", CLS(TSwitch), WITHIN("Menu")},
    // the left drawer
    {"Panel24", CLS(TPanel), DIRECT("LeftMenu")},
    {"GridPanelLayout27", CLS(TGridPanelLayout), DIRECT("Panel24")},
    {"Button5 Button8 Button97 Button125", CLS(TButton), DIRECT("GridPanelLayout27")},
    {"Panel39", CLS(TPanel), WITHIN("Panel24")},
    {"Button186", CLS(TButton), DIRECT("Panel39")},
    {"VertScrollBox7", CLS(TVertScrollBox), DIRECT("Panel39")},
    {"Panel1 Panel2 Panel4..20 Panel23 Panel31..38", CLS(TPanel), DIRECT("VertScrollBox7")},
    {"FloatAnimation1", CLS(TFloatAnimation), NOWHERE},
    // the right drawer
    {"Panel25", CLS(TPanel), DIRECT("RightMenu")},
    {"Players", CLS(TListBox), DIRECT("Panel25")},
    {"Group", CLS(TControl), DIRECT("Panel25")},
    {"Text62", CLS(TText), WITHIN("Group")},
    {"PlayersinGroup", CLS(TListBox), WITHIN("Group")},
    {"Button129", CLS(TButton), WITHIN("Group")},
    // named, screen not stated
    {"Image216", CLS(TImage), NOWHERE},
};

TEST_F(FormTree, EveryNamedComponentHasItsClassAndPlace) {
    for (const InventoryRow& r : kInventory)
        for (const QString& name : Names(r.names)) {
            SCOPED_TRACE(S(name));
            Expect(name, r.isA, r.cls, QString::fromUtf8(r.parent), r.place);
        }
}

// --- menus: buttons, captions and their order from the top ---

struct Stack {
    const char* parent;
    Place place;
    std::vector<std::pair<const char*, const char*>> buttons;  // top to bottom: name, caption
};

const std::vector<Stack>& Stacks() {
    static const std::vector<Stack> stacks = {
        {"Panel1",
         Place::Direct,
         {{"Button93", "Деревня"},
          {"Button135", "Задания"},
          {"Button11", "Владения Фурие"},
          {"Button10", "Владения Черные Земли"},
          {"Button13", "Владения Байрон"},
          {"Button14", "Владения Роден"}}},
        {"Panel2",
         Place::Direct,
         {{"Button9", "Лес Гремлинов"},
          {"Button22", "Поле Гоблинов"},
          {"Button21", "Оплот Гноллов"},
          {"Button20", "Берег Тритонов"},
          {"Button19", "Лагерь Орков"},
          {"Button18", "Темные Пещеры"},
          {"Button17", "Башня Огня"},
          {"Button16", "Подземелье Валлефора"},
          {"Button15", "Руины Полнолуния"}}},
        {"Panel4",
         Place::Direct,
         {{"Button29", "Второй уровень"}, {"Button31", "Третий уровень"}, {"Button30", "Четвертый уровень"}}},
        {"Panel5",
         Place::Direct,
         {{"Button32", "Второй уровень"}, {"Button34", "Третий уровень"}, {"Button33", "Четвертый уровень"}}},
        {"Panel14",
         Place::Direct,
         {{"Button65", "Храм раздора"},
          {"Button70", "Подземелье нежити"},
          {"Button69", "Гнездовье Гарпий"},
          {"Button68", "Болото Черного Дракона"},
          {"Button67", "Гробница Короля"},
          {"Button66", "Храм Метеоса"},
          {"Button71", "Мертвый город"},
          {"Button121", "Мистические земли"}}},
        {"Panel15",
         Place::Direct,
         {{"Button72", "Первый уровень"}, {"Button74", "Второй уровень"}, {"Button73", "Третий уровень"}}},
        {"Panel16", Place::Direct, {{"Button75", "Внешний уровень"}, {"Button76", "Внутренний уровень"}}},
        {"Panel17",
         Place::Direct,
         {{"Button77", "Внешний уровень"},
          {"Button80", "Первый уровень"},
          {"Button79", "Второй уровень"},
          {"Button78", "Третий уровень"}}},
        {"Panel18",
         Place::Direct,
         {{"Button81", "Внешний уровень"},
          {"Button83", "Внутренний уровень"},
          {"Button82", "Башня Метеоса"}}},
        {"Panel19",
         Place::Direct,
         {{"Button84", "Первый уровень"}, {"Button86", "Второй уровень"}, {"Button85", "Четвертый уровень"}}},
        {"Panel20", Place::Direct, {{"Button87", "Внешний уровень"}, {"Button88", "Внутренний уровень"}}},
        {"Panel23",
         Place::Direct,
         {{"Button122", "Первый уровень"}, {"Button123", "Второй уровень"}, {"Button124", "Третий уровень"}}},
        {"Panel9",
         Place::Direct,
         {{"Button48", "Логово Жуков"},
          {"Button54", "Подводная пещера Эгира"},
          {"Button53", "Холм Эльфов"},
          {"Button52", "Каменный молот"},
          {"Button51", "Пещера древних пиратов"},
          {"Button50", "Пристанище еретиков"}}},
        {"Panel10",
         Place::Direct,
         {{"Button49", "Внешний уровень"},
          {"Button59", "Первый уровень"},
          {"Button58", "Второй уровень"},
          {"Button57", "Третий уровень"}}},
        {"Panel11",
         Place::Direct,
         {{"Button55", "Внешний уровень"}, {"Button61", "Второй уровень"}, {"Button60", "Третий уровень"}}},
        {"Panel12", Place::Direct, {{"Button56", "Первый уровень"}, {"Button63", "Второй уровень"}}},
        {"Panel13", Place::Direct, {{"Button62", "Внешний уровень"}, {"Button64", "Внутренний уровень"}}},
        {"Panel6",
         Place::Direct,
         {{"Button35", "Аллея Джаратан"},
          {"Button43", "Заброшенная деревня"},
          {"Button42", "Безымянная пещера"},
          {"Button41", "Лестница Древних"},
          {"Button40", "Святые земли Иллюмина"},
          {"Button39", "Забытая равнина"},
          {"Button38", "Холмы Ада"}}},
        {"Panel7",
         Place::Direct,
         {{"Button36", "Первый уровень"}, {"Button44", "Второй уровень"}, {"Button37", "Третий уровень"}}},
        {"Panel8",
         Place::Direct,
         {{"Button45", "Внешний уровень"},
          {"Button47", "Внутренний уровень"},
          {"Button46", "АД"},
          {"Button133", "Высший круг"},
          {"Button275", "Чистилище"}}},
        {"Panel31",
         Place::Direct,
         {{"Button136", "Лабиринт тьмы"},
          {"Button137", "Огненная аллея"},
          {"Button138", "Руины древних Богов"},
          {"Button139", "Потерянный некрополь"},
          {"Button140", "Сумрачный портал"},
          {"Button141", "Башня Крумы"},
          {"Button142", "Владения Аида"}}},
        {"Panel32",
         Place::Direct,
         {{"Button143", "Вход"}, {"Button144", "1 уровень"}, {"Button145", "2 уровень"}}},
        {"Panel33",
         Place::Direct,
         {{"Button147", "Вход"}, {"Button148", "1 уровень"}, {"Button149", "2 уровень"}}},
        {"Panel34",
         Place::Direct,
         {{"Button151", "Вход"}, {"Button152", "1 уровень"}, {"Button153", "2 уровень"}}},
        {"Panel35",
         Place::Direct,
         {{"Button155", "Вход"}, {"Button156", "1 уровень"}, {"Button157", "2 уровень"}}},
        {"Panel36",
         Place::Direct,
         {{"Button159", "Вход"}, {"Button160", "1 уровень"}, {"Button161", "2 уровень"}}},
        {"Panel37",
         Place::Direct,
         {{"Button163", "Вход"}, {"Button164", "1 уровень"}, {"Button165", "2 уровень"}}},
        {"Panel38",
         Place::Direct,
         {{"Button167", "Вход"}, {"Button168", "1 уровень"}, {"Button169", "2 уровень"}}},
        {"VillageMenu",
         Place::Within,
         {{"Button89", "Торговая лавка"},
          {"Button92", "Хранилище"},
          {"Button112", "Аукцион"},
          {"Button202", "Кузница"},
          {"Button106", "Магазин"}}},
        {"TradeShopMenu", Place::Within, {{"Button200", "Зелья"}, {"Button201", "Экипировка"}}},
        {"KuznicaMenu",
         Place::Within,
         {{"Button203", "Сферы"},
          {"Button204", "Кольца"},
          {"Button207", "Ремни"},
          {"Button206", "Ожерелья"},
          {"Button205", "Руны"}}},
        {"VertScrollBox8",
         Place::Direct,
         {{"Button208", "Сфера разрушения Ур.2"}, {"Button212", "Сфера защиты Ур.2"},
          {"Button209", "Сфера мастерства Ур.2"}, {"Button211", "Сфера души Ур.2"},
          {"Button210", "Сфера жизни Ур.2"},      {"Button233", "Сфера разрушения Ур.3"},
          {"Button237", "Сфера защиты Ур.3"},     {"Button234", "Сфера мастерства Ур.3"},
          {"Button236", "Сфера души Ур.3"},       {"Button235", "Сфера жизни Ур.3"},
          {"Button238", "Сфера разрушения Ур.4"}, {"Button242", "Сфера защиты Ур.4"},
          {"Button239", "Сфера мастерства Ур.4"}, {"Button241", "Сфера души Ур.4"},
          {"Button240", "Сфера жизни Ур.4"},      {"Button243", "Сфера разрушения Ур.5"},
          {"Button247", "Сфера защиты Ур.5"},     {"Button244", "Сфера мастерства Ур.5"},
          {"Button246", "Сфера души Ур.5"},       {"Button245", "Сфера жизни Ур.5"},
          {"Button268", "Сфера разрушения Ур.6"}, {"Button272", "Сфера защиты Ур.6"},
          {"Button269", "Сфера мастерства Ур.6"}, {"Button271", "Сфера души Ур.6"},
          {"Button270", "Сфера жизни Ур.6"}}},
        {"VertScrollBox12",
         Place::Direct,
         {{"Button249", "Бронзовое кольцо"},
          {"Button253", "Кольцо защиты от паралича"},
          {"Button250", "Кольцо смелости"},
          {"Button252", "Кольцо разрушения"},
          {"Button251", "Кольцо великана"},
          {"Button254", "Кольцо защиты от пауков"},
          {"Button255", "Кольцо меткости"},
          {"Button257", "Кольцо смертельной атаки"},
          {"Button256", "Светящееся кольцо ловкости"},
          {"Button258", "Блестящее кольцо ловкости"},
          {"Button259", "Кольцо высокой ловкости"},
          {"Button260", "Светящееся кольцо силы"},
          {"Button266", "Блестящее кольцо силы"},
          {"Button265", "Кольцо высокой силы"},
          {"Button264", "Кольцо интеллекта Эскулануса"},
          {"Button263", "Кольцо ловкости Эскулануса"},
          {"Button262", "Кольцо силы Эскулануса"},
          {"Button261", "Кольцо гнева"},
          {"Button267", "Кольцо атаки"}}},
        {"VertScrollBox11",
         Place::Direct,
         {{"Button219", "Светящийся ремень силы"},
          {"Button223", "Блестящий ремень силы"},
          {"Button220", "Ремень высокой силы"},
          {"Button222", "Светящийся ремень ловкости"},
          {"Button221", "Блестящий ремень ловкости"},
          {"Button248", "Ремень высокой ловкости"},
          {"Button224", "Улучшенный ремень восстановления"},
          {"Button226", "Усиленный ремень восстановления"},
          {"Button225", "Кольчужный ремень"},
          {"Button227", "Стальной ремень"}}},
        {"VertScrollBox10",
         Place::Direct,
         {{"Button213", "Светящееся ожерелье ловкости"},
          {"Button217", "Блестящее ожерелье ловкости"},
          {"Button214", "Ожерелье высокой ловкости"},
          {"Button216", "Светящееся ожерелье силы"},
          {"Button215", "Блестящее ожерелье силы"},
          {"Button218", "Ожерелье высокой силы"}}},
        {"VertScrollBox9",
         Place::Direct,
         {{"Button228", "Руна Ур.2"},
          {"Button232", "Руна Ур.3"},
          {"Button229", "Руна Ур.4"},
          {"Button231", "Руна Ур.5"},
          {"Button230", "Руна Ур.6"}}},
    };
    return stacks;
}

TEST_F(FormTree, MenuButtonsCarryTheirCaptionsStackedFromTheTop) {
    for (const Stack& s : Stacks()) {
        SCOPED_TRACE(s.parent);
        float previousTop = -1e9f;
        for (const auto& [name, caption] : s.buttons) {
            auto* b = dynamic_cast<TButton*>(
                Expect(QString::fromUtf8(name), CLS(TButton), QString::fromUtf8(s.parent), s.place));
            if (!b) continue;
            EXPECT_EQ(S(b->Text()), caption) << name;
            const float top = float(b->AbsoluteRect().top());
            EXPECT_GT(top, previousTop) << name << " does not lie below the button before it";
            previousTop = top;
        }
    }
    // The drawer's bottom row: two rows of two, in the grid.
    const std::pair<const char*, const char*> bottom[] = {{"Button8", "Инвентарь"},
                                                          {"Button97", "Квесты"},
                                                          {"Button125", "Выйти"},
                                                          {"Button5", "Настройки"},
                                                          {"Button186", "Назад"}};
    for (const auto& [name, caption] : bottom) {
        auto* b = dynamic_cast<TButton*>(Find(QString::fromUtf8(name)));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(S(b->Text()), caption) << name;
    }
}

TEST_F(FormTree, PotionQuantityBoxesTakeOneToTwoHundred) {
    for (const QString& name : Names("NumberBox1..7")) {
        auto* box = dynamic_cast<TNumberBox*>(Find(name));
        ASSERT_NE(box, nullptr) << S(name);
        EXPECT_EQ(box->Min(), 1) << S(name);
        EXPECT_EQ(box->Max(), 200) << S(name);
        EXPECT_EQ(box->Value(), 1) << S(name);
        EXPECT_EQ(box->HorzIncrement(), 1) << S(name);
        EXPECT_EQ(S(box->Text()), "1") << S(name);
    }
}

// --- actions, timers, the whole ---

TEST_F(FormTree, TheActionListHoldsTheHundredAndOneActions) {
    QStringList names = Names(
        "GoToVillage GoToHran GoToTradeShop GoToInventory GoToQuests GoToAuc GoToAuctionMenu "
        "GoToAuctionBuyMenu "
        "GoToDonateShop GoToTradeShopHeal GoToTradeShopEquipment GoToKuznica GoToKuznicaSpheri "
        "GoToKuznicaKolca "
        "GoToKuznicaRemni GoToKuznicaOzherelia GoToKuznicaRuni GoToSettings GoToLogin GoToRegister");
    for (const LocationRow& r : kLocations) names << QStringLiteral("GoTo") + QString::fromUtf8(r.screen);
    ASSERT_EQ(names.size(), 101);
    auto* list = dynamic_cast<TActionList*>(Find(QStringLiteral("ActionList1")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ActionCount(), 101);
    for (const QString& name : names) {
        auto* action = dynamic_cast<TAction*>(Find(name));
        ASSERT_NE(action, nullptr) << S(name) << " is missing or not an action";
        EXPECT_EQ(action->ActionList(), list) << S(name);
    }
}

TEST_F(FormTree, TimersHaveTheirIntervalsAndStartStates) {
    struct Row {
        const char* name;
        int interval;
        bool enabled;
    };
    // The receive pump and the start-up tick run from the start; the status refresh only while connected.
    const Row rows[] = {{"Timer1", 1, true}, {"Timer2", 100, false}, {"Timer4", 1, true}};
    for (const Row& r : rows) {
        const auto it = Timers().find(QString::fromLatin1(r.name));
        ASSERT_NE(it, Timers().end()) << r.name;
        EXPECT_EQ(it->second.Interval, r.interval) << r.name;
        EXPECT_EQ(it->second.Enabled, r.enabled) << r.name;
    }
}

TEST_F(FormTree, TheFormHoldsAboutEighteenHundredFiftyComponents) {
    // The form's design has 1,852; unnamed captions and row layouts make up the part the game never
    // names. Far fewer means screens are missing, far more means runaway decoration.
    const int count = form->ComponentCount();
    EXPECT_GE(count, 1750);
    EXPECT_LE(count, 2200);
    EXPECT_TRUE(Reported().isEmpty()) << S(Reported().join(QLatin1Char('\n')));
}

}  // namespace
