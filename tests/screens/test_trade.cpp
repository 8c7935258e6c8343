// The trade window: a whole trade from its opening to its closing with the own nick in other
// letter case, both sides' cells, marks and silver; the own cells' taps (pick, move aside, take
// out), the quantities the player types, and the commands byte for byte on the wire.
#include "form/form1.h"
#include "game/messages.h"
#include "game/trade.h"
#include "platform/documents.h"
#include "platform/exceptions.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/command_sink.h"
#include "tests/support/game_start.h"
#include "tests/support/input_query.h"
#include "tests/support/local_game_server.h"
#include "tests/support/memory_credential_store.h"
#include "ui/animation.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/multiview.h"
#include "ui/scrollbox.h"
#include "ui/switch.h"
#include "ui/text.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The accept marks each of its own width, so that the mark shown can be told.
constexpr int kYesWidth = 30, kNoWidth = 31;
constexpr int kEmptyWidth = 4;  // "0.jpg" of the game start pictures
// Slots of the character: a stack of potions, a single enchanted sword, an empty slot.
constexpr int kStackSlot = 9, kSingleSlot = 10, kEmptySlot = 11;
constexpr int kPotion = 15, kSword = 7;

bool WriteMark(const QString& file, int width) {
    QImage picture(width, 4, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    return picture.save(Documents::PathOf(file));
}

class TradeWindow : public GameTest {
protected:
    static void SetUpTestSuite() {
        CreateForm(BindScreens);
        ASSERT_TRUE(WriteGameStartPictures({kPotion, kSword}));
        ASSERT_TRUE(WriteMark(QStringLiteral("Yes.png"), kYesWidth));
        ASSERT_TRUE(WriteMark(QStringLiteral("No.png"), kNoWidth));
    }
    void SetUp() override {
        GameTest::SetUp();
        form->Trade->SetVisible(false);
        form->Inventory->SetVisible(false);
        form->Switch3->SetIsChecked(false);
    }
    void TearDown() override {
        form->SetVisible(false);
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // A game start as the login typed (the own nick), with the slots' pictures; the window shown
    // with its drawers closed, so that taps reach the trade window.
    void StartGame(const QString& login) {
        form->Edit1->SetText(login);
        {
            InstalledCredentialStore store;
            Receive(StatsMessage()
                        .SetSlot(kStackSlot, "Зелье", kPotion, 7, 0, "")
                        .SetSlot(kSingleSlot, "Меч", kSword, 1, 3, "")
                        .Payload());
        }
        ASSERT_EQ(Reported, QStringList());
        form->Timer2->SetEnabled(false);
        form->SetClientWidth(400);
        form->SetClientHeight(700);
        form->SetVisible(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        for (TMultiView* m : {form->LeftMenu, form->RightMenu}) {
            m->SetDuration(0);  // no slide: the drawer is out of the way at once
            m->HideMaster();
        }
        QCoreApplication::sendPostedEvents();
        Sent->Take();
    }
    // Opens the window as the server does, the player's own nick first.
    void Open() {
        Receive(QStringLiteral("TRADESTART|") + Hero.NickName + QStringLiteral("|Торговец|"));
        QCoreApplication::sendPostedEvents();
    }

    // An ended application runs no prompt's close procedure, and its end cannot be undone (the
    // second-copy test of this binary ends it when it runs first).
    static bool PromptsAnswered() { return !Application->Terminated(); }

    static TImage* Picture(const TTradeCell& c) { return form->*c.Picture; }
    static TText* Label(const TTradeCell& c) { return form->*c.Label; }
    // A tap where the platform delivers it: the window finds the control at the point.
    static void TapOn(const TControl* c) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, c->AbsoluteRect().center().toPoint());
    }
    static void Type(const char* keys) { QTest::keyClicks(form->Edit4->Editor(), QString::fromLatin1(keys)); }

    // One side's cells as pictures' widths, labels and hints, for comparing whole sides.
    struct Cells {
        QList<int> widths;
        QStringList labels, hints;
        bool operator==(const Cells&) const = default;
    };
    static Cells SideOf(const std::array<TTradeCell, kTradeCells>& side) {
        Cells out;
        for (const TTradeCell& c : side) {
            out.widths << Picture(c)->Bitmap().Width();
            out.labels << Label(c)->Text();
            out.hints << Picture(c)->Hint();
        }
        return out;
    }
    static Cells Empty(const QString& label) {
        return {QList<int>(kTradeCells, kEmptyWidth), QStringList(kTradeCells, label),
                QStringList(kTradeCells, QString())};
    }
    static std::pair<int, int> Marks() {
        return {form->Image190->Bitmap().Width(), form->Image191->Bitmap().Width()};
    }
    // Where the centred window stands in the main layout.
    static float CentredY() {
        const TControl* parent = form->Trade->ParentControl();
        return (parent->Height() - form->Trade->Height()) / 2;
    }

    // The commands sent, unframed; the online test sends through the socket instead.
    std::unique_ptr<CommandSink> Sent = std::make_unique<CommandSink>();
};

// ---- the server's messages --------------------------------------------------------------------

// The player logged in as "игрок"; the server writes the nick as it keeps it, "Игрок", or in
// capitals. Every message puts the own nick's items and acceptance on the own side.
TEST_F(TradeWindow, AWholeTradeWithTheOwnNickInOtherLetterCase) {
    StartGame(QStringLiteral("игрок"));
    // Left over from an earlier trade: the opening clears all of it.
    form->Text35->SetText(QStringLiteral("9"));
    form->Text23->SetText(QStringLiteral("9"));
    form->Image204->SetHint(QStringLiteral("старый"));
    form->Edit3->SetText(QStringLiteral("77"));

    Receive(QStringLiteral("TRADESTART|Игрок|Торговец|"));
    EXPECT_EQ(form->Text18->Text(), u"Вы получаете от Торговец");
    EXPECT_EQ(form->Text22->Text(), u"Вы отдаете Торговец");
    EXPECT_TRUE(form->Trade->Visible());
    EXPECT_EQ(form->Trade->Align(), TAlignLayout::Center);
    EXPECT_EQ(SideOf(PartnerTradeCells), Empty(QString()));
    EXPECT_EQ(SideOf(OwnTradeCells), Empty(QStringLiteral("+")));
    EXPECT_EQ(Marks(), std::pair(kNoWidth, kNoWidth));
    EXPECT_EQ(form->Edit3->Text(), u"0");
    EXPECT_EQ(form->Edit4->Text(), u"0");

    Receive(QStringLiteral("ADDTOTRADE|Игрок|15|0|20|Зелье лечения|4|"));
    Receive(QStringLiteral("ADDTOTRADE|ИГРОК|7|3|1|Меч +3|1|"));
    Receive(QStringLiteral("ADDTOTRADE|Торговец|7|1|1|Меч +1|12|"));
    // Cell fields that name no cell.
    Receive(QStringLiteral("ADDTOTRADE|Торговец|15|0|5|Зелье|04|"));
    Receive(QStringLiteral("ADDTOTRADE|Торговец|15|0|5|Зелье|13|"));
    Cells own = Empty(QStringLiteral("+"));
    own.widths[0] = ItemPictureWidth(kSword), own.labels[0] = "+3", own.hints[0] = "Меч +3";
    own.widths[3] = ItemPictureWidth(kPotion), own.labels[3] = "20", own.hints[3] = "Зелье лечения";
    Cells partner = Empty(QString());
    partner.widths[11] = ItemPictureWidth(kSword), partner.labels[11] = "+1", partner.hints[11] = "Меч +1";
    EXPECT_EQ(SideOf(OwnTradeCells), own);
    EXPECT_EQ(SideOf(PartnerTradeCells), partner);

    // The partner's silver as the server writes it; the own offer as the player types it.
    Receive(QStringLiteral("ADDSILVERTOTRADE|1500|"));
    EXPECT_EQ(form->Edit3->Text(), u"1500");
    form->Edit4->Editor()->selectAll();
    QTest::keyClick(form->Edit4->Editor(), Qt::Key_Backspace);
    Type("25");
    EXPECT_EQ(Sent->Take(), QStringList({"AddSilverToTrade|2|", "AddSilverToTrade|25|"}));

    Receive(QStringLiteral("ACCEPTTRADE|Торговец|"));
    EXPECT_EQ(Marks(), std::pair(kYesWidth, kNoWidth));
    form->Button99->Click();
    EXPECT_EQ(Sent->Take(), QStringList{"AcceptTrade|"});
    EXPECT_EQ(Marks(), std::pair(kYesWidth, kNoWidth)) << "the mark waits for the server";
    Receive(QStringLiteral("ACCEPTTRADE|ИГРОК|"));
    EXPECT_EQ(Marks(), std::pair(kYesWidth, kYesWidth));
    Receive(QStringLiteral("DECLINETRADE|"));
    EXPECT_EQ(Marks(), std::pair(kNoWidth, kNoWidth));

    Receive(QStringLiteral("REMOVEFROMTRADE|Игрок|4|"));
    Receive(QStringLiteral("REMOVEFROMTRADE|Торговец|12|"));
    Receive(QStringLiteral("REMOVEFROMTRADE|Торговец|012|"));
    own.widths[3] = kEmptyWidth, own.labels[3] = "+", own.hints[3] = "";
    EXPECT_EQ(SideOf(OwnTradeCells), own);
    EXPECT_EQ(SideOf(PartnerTradeCells), Empty(QString()));

    form->Button98->Click();
    EXPECT_EQ(Sent->Take(), QStringList{"ExitTrade|"});
    EXPECT_TRUE(form->Trade->Visible()) << "the window waits for the server";
    Receive(QStringLiteral("EXITTRADE|"));
    EXPECT_FALSE(form->Trade->Visible());
    EXPECT_EQ(SideOf(OwnTradeCells), own) << "the cells keep their contents while hidden";
    EXPECT_EQ(Sent->Take(), QStringList());
}

TEST_F(TradeWindow, ThePartnerIsTheOtherNickWhicheverComesFirst) {
    StartGame(QStringLiteral("Игрок"));
    struct Case {
        const char* message;
        const char* partner;
    } cases[] = {
        {"TRADESTART|Игрок|Торговец|", "Торговец"},
        {"TRADESTART|ИГРОК|Торговец|", "Торговец"},
        {"TRADESTART|Торговец|игрок|", "Торговец"},
        {"TRADESTART|Торговец|Гость|", "Торговец"},
    };
    for (const Case& c : cases) {
        Receive(QString::fromUtf8(c.message));
        EXPECT_EQ(form->Text18->Text(), QStringLiteral("Вы получаете от ") + QString::fromUtf8(c.partner))
            << c.message;
        EXPECT_EQ(form->Text22->Text(), QStringLiteral("Вы отдаете ") + QString::fromUtf8(c.partner))
            << c.message;
    }
}

TEST_F(TradeWindow, AnOfferIsAskedUnlessTradesAreRefused) {
    StartGame(QStringLiteral("Игрок"));
    Receive(QStringLiteral("SENDTRADE|Гость|"));
    EXPECT_TRUE(form->Areyousure->Visible());
    EXPECT_EQ(form->Text55->Text(), u"Гость предлагает вам обмен, вы согласны?");
    EXPECT_FALSE(form->Trade->Visible()) << "the window opens with the server's answer";
    form->Button102->Click();
    EXPECT_EQ(Sent->Take(), QStringList{"TradeStart|Гость|"});

    form->Switch3->SetIsChecked(true);
    Receive(QStringLiteral("SENDTRADE|Гость|"));
    EXPECT_FALSE(form->Areyousure->Visible());
    EXPECT_EQ(form->SystemChatMemo->Lines().ToStringList().last(), u"Вам предлагали обмен.");
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Sent->Take().filter(QStringLiteral("TradeStart")), QStringList());
    // The switch's own settings line goes out before the next test.
    form->Switch3->SetIsChecked(false);
    EXPECT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    QCoreApplication::sendPostedEvents();
}

// A field that is no number leaves the message without effect.
TEST_F(TradeWindow, AnItemFieldThatIsNoNumberChangesNoCell) {
    StartGame(QStringLiteral("Игрок"));
    Open();
    const Cells before = SideOf(OwnTradeCells);
    for (const char* message :
         {"ADDTOTRADE|Игрок|x|0|1|h|1|", "ADDTOTRADE|Игрок|15|x|1|h|1|", "ADDTOTRADE|Игрок|15|0|x|h|1|"}) {
        Receive(QString::fromUtf8(message));
        EXPECT_EQ(SideOf(OwnTradeCells), before) << message;
        EXPECT_EQ(Reported.size(), 1) << message << ": the conversion error is reported";
        Reported.clear();
    }
}

// An item id that marks no item shows the empty picture, as an empty slot does.
TEST_F(TradeWindow, AnEmptyItemIdShowsTheEmptyPicture) {
    StartGame(QStringLiteral("Игрок"));
    Open();
    QFile::remove(Documents::PathOf(QStringLiteral("-1.jpg")));
    for (const char* id : {"-1", "0"}) {
        SCOPED_TRACE(id);
        Receive(QStringLiteral("ADDTOTRADE|Игрок|7|3|1|Меч +3|2|"));
        Receive(QStringLiteral("ADDTOTRADE|Торговец|7|3|1|Меч +3|5|"));
        ASSERT_EQ(Picture(OwnTradeCells[1])->Bitmap().Width(), ItemPictureWidth(kSword));
        Receive(QStringLiteral("ADDTOTRADE|Игрок|%1|0|1|пусто|2|").arg(QLatin1String(id)));
        Receive(QStringLiteral("ADDTOTRADE|Торговец|%1|0|1|пусто|5|").arg(QLatin1String(id)));
        for (const TTradeCell& cell : {OwnTradeCells[1], PartnerTradeCells[4]}) {
            EXPECT_EQ(Picture(cell)->Bitmap().Width(), kEmptyWidth);
            EXPECT_EQ(Picture(cell)->Hint(), QStringLiteral("пусто"));
            EXPECT_EQ(Label(cell)->Text(), QStringLiteral("1"));
        }
        EXPECT_EQ(Reported, QStringList());
    }
}

struct ItemCase {
    const char* payload;
    TTradeItem item;
};

TTradeItem Traded(const char* nick, int32_t id, int32_t enchant, int32_t count, const char* hint, int cell) {
    TTradeItem item;
    item.Nick = QString::fromLatin1(nick);
    item.Item = id;
    item.Enchant = enchant;
    item.Count = count;
    item.Hint = QString::fromLatin1(hint);
    item.Cell = cell;
    return item;
}

TEST(TradeMessages, AnItemDecodesToItsCellAndLabel) {
    const ItemCase cases[] = {
        {"ADDTOTRADE|Beta|15|0|20|descr|4|", Traded("Beta", 15, 0, 20, "descr", 4)},
        {"ADDTOTRADE|Beta|7|3|1||12|", Traded("Beta", 7, 3, 1, "", 12)},
        {"ADDTOTRADE|Beta|7|3|1|h|04|", Traded("Beta", 7, 3, 1, "h", 0)},
        {"ADDTOTRADE|Beta|7|3|1|h|13|", Traded("Beta", 7, 3, 1, "h", 0)},
        {"ADDTOTRADE|Beta|7|3|1|h|", Traded("Beta", 7, 3, 1, "h", 0)},
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(DecodeAddToTrade(QString::fromLatin1(c.payload)), c.item) << c.payload;
    EXPECT_THROW(DecodeAddToTrade(QStringLiteral("ADDTOTRADE|Beta|7|3||h|1|")), EConvertError);

    const struct {
        int32_t count, enchant;
        const char* label;
    } labels[] = {{20, 0, "20"}, {1, 3, "+3"}, {1, 1, "+1"}, {1, 0, "1"}, {5, 5, "+5"}, {6, 5, "6"}};
    for (const auto& l : labels)
        EXPECT_EQ(TradeCellLabel(l.count, l.enchant), QLatin1String(l.label)) << l.count << " " << l.enchant;
}

// ---- the own cells ----------------------------------------------------------------------------

// A tap on a free cell picks it: the window slides down to the bottom of the main view and the
// bag opens; the next slot tap fills it and centres the window again.
TEST_F(TradeWindow, APickedCellMovesTheWindowAsideUntilTheSlotTapFillsIt) {
    StartGame(QStringLiteral("Игрок"));
    Open();
    const float centred = form->Trade->Position().y();
    ASSERT_NEAR(centred, CentredY(), 1);

    TapOn(form->Image206);
    EXPECT_EQ(TradePickSlot, 3);
    EXPECT_EQ(Sent->Take(), QStringList()) << "a pick is not sent";
    EXPECT_TRUE(form->Inventory->Visible());
    EXPECT_EQ(form->Trade->Align(), TAlignLayout::None);
    const float aside = form->Stats->Height() + form->ActionView->Height();
    // The slide runs on the real clock: on a slow machine the tap's own events may see it end.
    EXPECT_TRUE(form->FloatAnimation7->Running() || form->Trade->Position().y() == aside);
    EXPECT_EQ(form->FloatAnimation7->StartValue(), centred);
    EXPECT_EQ(form->FloatAnimation7->StopValue(), aside);
    ASSERT_TRUE(WaitFor([] { return !form->FloatAnimation7->Running(); }));
    EXPECT_EQ(form->Trade->Position().y(), aside);

    FillPickedTradeCell(*form, kSingleSlot);
    EXPECT_EQ(Sent->Take(), QStringList{"AddToTrade|10|3|1|"});
    EXPECT_EQ(TradePickSlot, -1);
    EXPECT_EQ(form->Trade->Align(), TAlignLayout::Center);
    EXPECT_NEAR(form->Trade->Position().y(), centred, 1);

    // Neither the slot nor its item is tested: an empty slot goes with count 1 too.
    TapOn(form->Text46);
    FillPickedTradeCell(*form, kEmptySlot);
    EXPECT_EQ(Sent->Take(), QStringList{"AddToTrade|11|12|1|"});
}

// With a cell picked, a tap on any own cell takes that cell's item out and ends the pick; a cell
// tapped twice quickly comes out with the window centred even while it was still sliding.
TEST_F(TradeWindow, ATapWhileACellWaitsRemovesTheTappedCell) {
    StartGame(QStringLiteral("Игрок"));
    Open();
    const float centred = form->Trade->Position().y();
    struct Case {
        TControl* first;
        TControl* second;
        const char* sent;
        bool slid;  // the slide ended before the second tap
    } cases[] = {
        {form->Image206, form->Image208, "RemoveFromTrade|5|", true},
        {form->Image206, form->Image206, "RemoveFromTrade|3|", false},
        {form->Text41, form->Text35, "RemoveFromTrade|1|", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        TapOn(c.first);
        if (c.slid) {
            ASSERT_TRUE(WaitFor([] { return !form->FloatAnimation7->Running(); }));
        }
        TapOn(c.second);
        EXPECT_EQ(Sent->Take(), QStringList{QString::fromLatin1(c.sent)});
        EXPECT_EQ(TradePickSlot, -1);
        EXPECT_FALSE(form->FloatAnimation7->Running());
        EXPECT_EQ(form->Trade->Align(), TAlignLayout::Center);
        EXPECT_NEAR(form->Trade->Position().y(), centred, 1);
        // Longer than a slide: a slide left running would have carried the window away.
        if (!c.slid) {
            EXPECT_FALSE(WaitFor([&] { return std::abs(form->Trade->Position().y() - centred) > 1; }, 400));
        }
    }
}

// Each own cell: its picture and its label pick it; the partner's side and silver take no tap.
TEST_F(TradeWindow, EveryOwnCellTakesATapThePartnersSideNone) {
    StartGame(QStringLiteral("Игрок"));
    Open();
    for (int c = 1; c <= kTradeCells; ++c) {
        const TTradeCell& cell = OwnTradeCells[size_t(c - 1)];
        for (TControl* control :
             {static_cast<TControl*>(Picture(cell)), static_cast<TControl*>(Label(cell))}) {
            control->Click();
            EXPECT_EQ(TradePickSlot, c) << control->Name().toStdString();
            DropTradePick(*form);
        }
        TapOn(Picture(cell));
        EXPECT_EQ(TradePickSlot, c) << "tap on cell " << c;
        DropTradePick(*form);
    }
    for (const TTradeCell& cell : PartnerTradeCells) TapOn(Picture(cell));
    TapOn(form->Edit3);
    EXPECT_EQ(TradePickSlot, -1);
    EXPECT_EQ(Sent->Take(), QStringList());
}

// The window's closing gives up a pick: the next slot tap is an ordinary one, not a trade.
TEST_F(TradeWindow, ClosingTheWindowDropsThePick) {
    StartGame(QStringLiteral("Игрок"));
    Open();
    TapOn(form->Image209);
    ASSERT_EQ(TradePickSlot, 6);
    Receive(QStringLiteral("EXITTRADE|"));
    EXPECT_FALSE(form->Trade->Visible());
    EXPECT_EQ(TradePickSlot, -1);
    Hero.Slot[kSingleSlot].Image->Click();
    Hero.Slot[kSingleSlot].Image->Click();
    EXPECT_EQ(Sent->Take().filter(QStringLiteral("AddToTrade|")), QStringList());

    // The next opening is centred, and also drops a pick.
    Open();
    TapOn(form->Image209);
    Open();
    EXPECT_EQ(TradePickSlot, -1);
    EXPECT_EQ(form->Trade->Align(), TAlignLayout::Center);
}

// ---- quantities -------------------------------------------------------------------------------

// A stack asks how many; the typed text is read as a number and that number is sent.
TEST_F(TradeWindow, TheQuantityOfAStackIsTheNumberTyped) {
    if (!PromptsAnswered()) GTEST_SKIP() << "the application was terminated before";
    StartGame(QStringLiteral("Игрок"));
    Open();
    struct Case {
        const char* typed;
        bool ok;
        const char* sent;  // empty: nothing
    } cases[] = {
        {"3", true, "AddToTrade|9|4|3|"},
        {"03", true, "AddToTrade|9|4|3|"},
        {"7", true, "AddToTrade|9|4|7|"},
        {"0", true, "AddToTrade|9|4|0|"},
        {"100", true, "AddToTrade|9|4|100|"},
        {"", true, ""},
        {"abc", true, ""},
        {"3x", true, ""},
        {"-2", true, ""},
        {"99999999999999999999", true, ""},
        {"3", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.ok ? " OK" : " Cancel"));
        InputQueryAnswer answer(QString::fromLatin1(c.typed), c.ok);
        int pickWhileOpen = 0;
        answer.WhileOpen = [&] { pickWhileOpen = TradePickSlot; };
        form->Image207->Click();
        ASSERT_EQ(TradePickSlot, 4);
        FillPickedTradeCell(*form, kStackSlot);
        EXPECT_EQ(answer.Opened, 1);
        EXPECT_EQ(answer.Caption, u"Введите количество предметов:");
        EXPECT_TRUE(answer.Labels.contains(QStringLiteral("Кол-во:")));
        EXPECT_EQ(answer.Default, QString());
        EXPECT_EQ(pickWhileOpen, -1) << "the pick is over when the prompt opens";
        EXPECT_EQ(Sent->Take(), *c.sent ? QStringList{QString::fromLatin1(c.sent)} : QStringList());
        EXPECT_EQ(form->Trade->Align(), TAlignLayout::Center);
        EXPECT_EQ(TradePickSlot, -1);
    }
}

// The own silver on every change the player makes, as the number the field reads.
TEST_F(TradeWindow, TheSilverOfferIsTheNumberTypedOnEveryChange) {
    StartGame(QStringLiteral("Игрок"));
    Open();
    struct Case {
        const char* before;  // set by code: sends nothing
        const char* typed;   // key by key
        QStringList sent;
    } cases[] = {
        {"", "150", {"AddSilverToTrade|1|", "AddSilverToTrade|15|", "AddSilverToTrade|150|"}},
        {"0", "5", {"AddSilverToTrade|5|"}},
        {"0", "05", {"AddSilverToTrade|0|", "AddSilverToTrade|5|"}},
        {"12", "a|-", {}},
        {"922337203685477580", "70", {"AddSilverToTrade|9223372036854775807|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + c.typed);
        form->Edit4->SetText(QString::fromLatin1(c.before));
        form->Edit4->GoToTextEnd();
        Type(c.typed);
        EXPECT_EQ(Sent->Take(), c.sent);
    }
    // Emptying the field offers nothing.
    form->Edit4->SetText(QStringLiteral("40"));
    form->Edit4->GoToTextEnd();
    QTest::keyClick(form->Edit4->Editor(), Qt::Key_Backspace);
    QTest::keyClick(form->Edit4->Editor(), Qt::Key_Backspace);
    EXPECT_EQ(Sent->Take(), QStringList{"AddSilverToTrade|4|"});
}

// ---- on the wire ------------------------------------------------------------------------------

class TradeOnline : public TradeWindow {
protected:
    void SetUp() override {
        TradeWindow::SetUp();
        Sent.reset();
    }
    void TearDown() override {
        EXPECT_TRUE(EndConnection());
        TradeWindow::TearDown();
    }
};

TEST_F(TradeOnline, EveryTradeCommandLeavesByteForByte) {
    if (!PromptsAnswered()) GTEST_SKIP() << "the application was terminated before";
    LocalGameServer server;
    ASSERT_TRUE(LogInTo(server, "travel.txt"));
    const qsizetype seen = server.Received().size();
    Hero.Slot[kStackSlot].Count = 7;
    Hero.Slot[kSingleSlot].Count = 1;

    form->Button99->Click();
    form->Edit4->SetText(QStringLiteral("1"));
    form->Edit4->GoToTextEnd();
    Type("5");
    form->Text41->Click();
    form->Image208->Click();
    form->Image205->Click();
    FillPickedTradeCell(*form, kSingleSlot);
    {
        InputQueryAnswer answer(QStringLiteral("20"), true);
        form->Text38->Click();
        FillPickedTradeCell(*form, kStackSlot);
    }
    form->Button98->Click();

    const QStringList expected = {
        SentFrame(QStringLiteral("AcceptTrade|")),       SentFrame(QStringLiteral("AddSilverToTrade|15|")),
        SentFrame(QStringLiteral("RemoveFromTrade|5|")), SentFrame(QStringLiteral("AddToTrade|10|2|1|")),
        SentFrame(QStringLiteral("AddToTrade|9|4|20|")), SentFrame(QStringLiteral("ExitTrade|")),
    };
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= seen + expected.size(); }));
    EXPECT_EQ(server.Received().mid(seen), expected);
}

}  // namespace

// ---- the window on low screens ------------------------------------------------------------------

struct TradeScreen {
    int width, height;
};

// The window is no higher than the screen; on a low one its rows scroll, and "Отказаться" at their
// end, scrolled into view, lies inside the window and takes the tap.
TEST_F(TradeWindow, TheDeclineButtonCanBeReachedOnEveryScreen) {
    StartGame(QStringLiteral("Игрок"));
    const TradeScreen screens[] = {{356, 599}, {640, 380}, {700, 300}, {800, 450}};
    for (const TradeScreen& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        form->SetClientWidth(s.width);
        form->SetClientHeight(s.height);
        Open();
        form->Timer2Timer(form->Timer2);
        QCoreApplication::sendPostedEvents();
        const QRectF screen(0, 0, s.width, s.height);
        const QRectF window = form->Trade->AbsoluteRect();
        EXPECT_TRUE(screen.contains(window)) << "window " << window.y() << "+" << window.height();
        // As high as the rows where the screen has room for them.
        if (s.height >= 408) {
            EXPECT_EQ(form->Trade->Height(), 408.f);
        }

        form->TradeScroll->SetViewportPosition({0, form->TradeScroll->MaxScroll()});
        QCoreApplication::sendPostedEvents();
        const QRectF view = form->TradeScroll->AbsoluteRect();
        for (const TButton* b : {form->Button98, form->Button99})
            EXPECT_TRUE(view.contains(b->AbsoluteRect()))
                << b->Text().toStdString() << " at " << b->AbsoluteRect().y() << ", view " << view.y() << "+"
                << view.height();
        Sent->Take();
        TapOn(form->Button98);
        EXPECT_EQ(Sent->Take(), QStringList{"ExitTrade|"});
        form->TradeScroll->SetViewportPosition({0, 0});
    }
    form->SetClientWidth(400);
    form->SetClientHeight(700);
}
