// The auction screens: every request byte for byte on the wire (the side menus, the list modes,
// the searches with their captions, paging at both ends, each row action with its count prompt and
// the new buy order), the rows hidden until the server answers, the row descriptions and the
// buy-order form's name filter.
#include "form/form1.h"
#include "game/auction.h"
#include "net/commands.h"
#include "net/connection.h"
#include "screens/screens.h"
#include "tests/game/game_fixture.h"
#include "tests/support/input_query.h"
#include "tests/support/local_game_server.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/listbox.h"
#include "ui/popupbox.h"
#include "ui/strings.h"
#include "ui/text.h"

#include <array>
#include <functional>
#include <optional>

namespace {

// Fixture for the auction screens: one form is built for the whole suite, so each test first hides
// the four auction dialogs, puts every search and enchant box back on its first item and empties
// both search edits. The teardown then requires the connection to end cleanly and nothing to have
// been reported.
class Auction : public GameTest {
protected:
    // The form is created once with the screens bound and shared by every test, which is why SetUp
    // resets the controls the tests read rather than rebuilding them.
    static void SetUpTestSuite() { CreateForm(BindScreens); }
    void SetUp() override {
        GameTest::SetUp();
        // Hidden so that a visibility check after an action sees only what that action opened, not
        // a dialog left open by an earlier test or case.
        for (TControl* c :
             {static_cast<TControl*>(form->AucFilter), static_cast<TControl*>(form->AucBuyFilter),
              static_cast<TControl*>(form->AddToAuc), static_cast<TControl*>(form->SlotDialog)})
            c->Hide();
        // Item 0 of every box gives the default fields the expected requests assume, such as the
        // "Все классы|Все предметы|Все уровни" run in kSearch and in the order-search request.
        for (TPopupBox* b :
             {form->PopupBox2, form->PopupBox3, form->PopupBox4, form->PopupBox5, form->PopupBox6,
              form->PopupBox7, form->PopupBox8, form->PopupBox9, form->PopupBox10, form->PopupBox11})
            b->SetItemIndex(0);
        // An empty search edit gives an empty text field, as in the offer search request
        // "FINDMEAUCTION|1||Маг|…" with its two bars after the page.
        form->Edit12->SetText(QString());
        form->Edit13->SetText(QString());
    }
    void TearDown() override {
        // Fails the test if the connection cannot end cleanly. The reported lines are joined so a
        // failure shows all of them at once.
        EXPECT_TRUE(EndConnection());
        EXPECT_TRUE(Reported.isEmpty()) << Reported.join(u'\n').toStdString();
        GameTest::TearDown();
    }

    // Runs act, then sends a marker; the frames that reached the server before the marker.
    QStringList SentBy(LocalGameServer& server, const std::function<void()>& act) {
        // The marker has a new number on every call, so waiting for it to arrive means the frames
        // act sent are already in the server's list ahead of it.
        act();
        const QString marker = Commands::Join(u"MARK", {QString::number(++marks)});
        Net::SendCommand(marker);
        EXPECT_TRUE(WaitFor([&] { return server.Received().contains(SentFrame(marker)); }));
        const QStringList all = server.Received();
        // Slices from the first unseen frame up to the marker, leaving out the marker itself.
        // Example: seen = 3 and received [a, b, c, d, e, MARK|1] gives indexOf 5 and mid(3, 2) =
        // [d, e]. Seen then becomes 6, so the next call starts after this marker.
        const QStringList out = all.mid(seen, all.indexOf(SentFrame(marker)) - seen);
        seen = all.size();
        return out;
    }
    // The frames as the server's log writes them: a backslash doubled, a vertical tab as "\x0B".
    static QStringList Frames(const QStringList& commands) {
        // Each command passes through SentFrame and is then escaped, so the result compares equal
        // to the entries of server.Received(). For example, "+15\v" inside a frame is matched by
        // the text "+15\x0B".
        QStringList out;
        for (const QString& c : commands)
            out << SentFrame(c)
                       .replace(u'\\', QStringLiteral("\\\\"))
                       .replace(u'\v', QStringLiteral("\\x0B"));
        return out;
    }
    bool LogIn(LocalGameServer& server) {
        // Logs in with the named script. Then seen skips every frame the login sent, so the first
        // SentBy returns only what its action sent.
        if (!LogInTo(server, "travel.txt")) return false;
        seen = server.Received().size();
        return true;
    }
    static void Choose(TPopupBox* box, const QString& caption) {
        // An absent caption gives indexOf −1. The ASSERT then catches that the box text does not
        // match, but being a gtest assertion inside a void helper it returns only from Choose and
        // not from the test.
        box->SetItemIndex(int(box->Items().indexOf(caption)));
        ASSERT_EQ(box->Text(), caption);
    }

    // How many of the server's received frames are already accounted for; SentBy advances it past
    // each marker.
    qsizetype seen = 0;
    // Counter that keeps each marker distinct, so indexOf finds this call's marker and not an
    // earlier one.
    int marks = 0;
};

// An enchant caption ending in a vertical tab. It checks that the control character goes out
// inside its field, and it is shown as "\x0B" once Frames escapes it.
const QString kPlusFifteen = QStringLiteral("+15\v");

// ---- the menus, the list modes, the searches and the new buy order --------------------------------

struct RequestCase {
    // The name shown by SCOPED_TRACE when a case fails.
    const char* name;
    // Clicks or fills controls. The whole lambda runs inside SentBy, so every frame it causes is
    // compared.
    std::function<void()> act;
    // The exact commands expected, in order and before escaping; empty means the action must send
    // nothing.
    QStringList commands;
    const char* shown;    // the screen shown inside Auction, or the panel shown
    const char* hidden;   // a panel the action hides; empty for none
    const char* caption;  // the row buttons' caption after the action; empty: not checked
};

// The cases run in order on one connection and one form, so each relies on the screen the one
// before it left. For example, OfferSearch clicks the button inside the AucFilter panel that
// OfferSearchOpens showed.
TEST_F(Auction, EveryMenuListAndSearchRequestLeavesByteForByte) {
    const RequestCase cases[] = {
        {"VillageButton", [] { form->Button112->Click(); }, {}, "AuctionChoose", "", ""},
        {"Offers",
         [] { form->Button181->Click(); },
         {QStringLiteral("Location|0|4|")},
         "AuctionMenu",
         "",
         ""},
        {"Orders",
         [] { form->Button182->Click(); },
         {QStringLiteral("Location|0|4|1|")},
         "AuctionBuyMenu",
         "",
         ""},
        {"AllOffers",
         [] { form->Button115->Click(); },
         {QStringLiteral("GIVEMEAUCTION|1|")},
         "Items",
         "",
         "Купить"},
        {"OwnOffers",
         [] { form->Button116->Click(); },
         {QStringLiteral("GIVEMEMYAUCTIONITEMS|1|")},
         "Items",
         "",
         "Забрать"},
        {"AllOrders",
         [] { form->Button170->Click(); },
         {QStringLiteral("GIVEMEAUCTIONBUY|1|")},
         "ItemsBuy",
         "",
         "Продать"},
        {"OwnOrders",
         [] { form->Button171->Click(); },
         {QStringLiteral("GIVEMEMYAUCTIONBUYITEMS|1|")},
         "ItemsBuy",
         "",
         "Отменить"},
        {"OfferSearchOpens", [] { form->Button118->Click(); }, {}, "AucFilter", "", ""},
        {"OfferSearch",
         [] {
             // The offer request's fields follow the page, the Edit13 text and then PopupBox2 to
             // PopupBox6 in order. PopupBox5 is left on item 0, which gives the "Все усиления"
             // field between "50+" and the sort caption.
             Choose(form->PopupBox2, QStringLiteral("Маг"));
             Choose(form->PopupBox3, QStringLiteral("Кольца"));
             Choose(form->PopupBox4, QStringLiteral("50+"));
             Choose(form->PopupBox6, QStringLiteral("По цене (по убыванию)"));
             // Confirms the search. The expected effect is the request, the Items list shown,
             // AucFilter hidden and the row buttons captioned "Купить".
             form->Button103->Click();
         },
         {QStringLiteral("FINDMEAUCTION|1||Маг|Кольца|50+|Все усиления|По цене (по убыванию)|")},
         "Items",
         "AucFilter",
         "Купить"},
        {"OrderSearchOpens", [] { form->Button173->Click(); }, {}, "AucBuyFilter", "", ""},
        // The vertical tab of the enchant caption goes out inside its field.
        {"OrderSearchWithAnEnchant",
         [] {
             // The order search puts the Edit12 text first after the page, then the order boxes.
             // Only the enchant box is changed here, so the class, item and level fields keep
             // their defaults.
             form->Edit12->SetText(QStringLiteral("Меч"));
             Choose(form->PopupBox10, kPlusFifteen);
             form->Button183->Click();
         },
         {QStringLiteral(
             "FINDMEAUCTIONBUY|1|Меч|Все классы|Все предметы|Все уровни|+15\v|По цене (по возрастанию)|")},
         "ItemsBuy",
         "AucBuyFilter",
         "Продать"},
        {"NewOrderForm",
         [] { form->Button184->Click(); },
         {QStringLiteral("GIVEMEALLITEMNAMES|")},
         "AddToAuc",
         "",
         ""},
        {"NewOrder",
         [] {
             // The new order's fields go out in the order name, enchant, count, price:
             // "ADDTOAUCTIONBUY|Меч|+3|2|1500|". The AddToAuc form is expected to close
             // afterwards.
             form->Edit11->SetText(QStringLiteral("Меч"));
             Choose(form->PopupBox12, QStringLiteral("+3"));
             form->Edit8->SetText(QStringLiteral("2"));
             form->Edit10->SetText(QStringLiteral("1500"));
             form->Button185->Click();
         },
         {QStringLiteral("ADDTOAUCTIONBUY|Меч|+3|2|1500|")},
         "",
         "AddToAuc",
         ""},
    };
    // One server and one login serve every case, since each case depends on the screen the
    // previous one left.
    LocalGameServer server;
    ASSERT_TRUE(LogIn(server));
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Left from an earlier list: a request starts from page 1 with no rows.
        form->Text85->SetText(QStringLiteral("3"));
        form->Text102->SetText(QStringLiteral("3"));
        // Every row holds an entry with seller "old", so the nullopt check below proves that the
        // request cleared all the rows, not just some.
        TAuctionEntry old;
        old.Seller = QStringLiteral("old");
        Game.AuctionEntries.fill(old);
        Game.AuctionBuyEntries.fill(old);
        // Compares byte for byte, after escaping, what the action sent before the marker.
        EXPECT_EQ(SentBy(server, c.act), Frames(c.commands));
        // An empty name skips the check. Named looks the control up by its name.
        if (*c.shown) {
            EXPECT_TRUE(Named(QString::fromLatin1(c.shown))->Visible());
        }
        if (*c.hidden) {
            EXPECT_FALSE(Named(QString::fromLatin1(c.hidden))->Visible());
        }
        if (*c.caption) {
            // Which list the action opened decides whether the offer or the order page label, page
            // count, row buttons and entries are checked.
            const bool offers = form->Items->Visible();
            EXPECT_TRUE(form->Village->Visible() && form->Auction->Visible());
            EXPECT_EQ((offers ? form->Text85 : form->Text102)->Text(), QStringLiteral("1"));
            // The page count stays 0 until the server answers, which is also what makes ">>" send
            // nothing in the paging cases.
            EXPECT_EQ((offers ? AuctionPageCount : AuctionBuyPageCount), 0);
            using TButtons = std::array<TButton*, 2>;
            // Two of each list's row buttons: they must already carry the mode's caption and stay
            // hidden until rows arrive.
            const TButtons buttons = offers ? TButtons{form->Button107, form->Button111}
                                            : TButtons{form->Button174, form->Button178};
            for (TButton* b : buttons) {
                EXPECT_EQ(b->Text(), QString::fromUtf8(c.caption));
                EXPECT_FALSE(b->Visible());
            }
            for (const auto& entry : offers ? Game.AuctionEntries : Game.AuctionBuyEntries)
                EXPECT_EQ(entry, std::nullopt);
        }
    }
    // Checked after all the cases. The offer search went out with an empty Edit13, so its saved
    // text is empty; the order search saved "Меч". The last list request on each side was a
    // search, so both modes end at 4.
    EXPECT_EQ(AuctionSearchText, QString());
    EXPECT_EQ(AuctionBuySearchText, QStringLiteral("Меч"));
    EXPECT_EQ(AuctionMode, 4);
    EXPECT_EQ(AuctionBuyMode, 4);
}

// ---- paging -------------------------------------------------------------------------------------

struct PageCase {
    // Shown by SCOPED_TRACE.
    const char* name;
    // True for the offer list (Text85, Button113/114, PopupBox5, Edit13); false for the orders
    // (Text102, Button179/180, PopupBox10, Edit12).
    bool offers;
    // The list mode set before the click. In the table, 1 asks the full list, 2 one's own and 4
    // the search.
    int mode;
    const char* page;  // the label before
    // The page count set before the click.
    int pageCount;
    bool next;            // ">>", else "<<"
    const char* shown;    // the label after
    const char* command;  // empty: nothing sent
};

// Worked examples. "<<" on page 1 sends nothing and page 3 goes to 2. ">>" with no pages yet sends
// nothing. Page 1 of 1 and page 4 of 4 request the same page again. A label of 5 with 3 pages is
// brought back to 3 and requests page 3.
const PageCase kPages[] = {
    {"FirstPageBack", true, 1, "1", 4, false, "1", ""},
    {"ThirdPageBack", true, 1, "3", 4, false, "2", "GIVEMEAUCTION|2|"},
    {"OwnOrdersBack", false, 2, "2", 4, false, "1", "GIVEMEMYAUCTIONBUYITEMS|1|"},
    {"NoRowsYet", true, 1, "1", 0, true, "1", ""},
    {"SinglePageAgain", false, 1, "1", 1, true, "1", "GIVEMEAUCTIONBUY|1|"},
    {"OnToTheNext", true, 2, "2", 4, true, "3", "GIVEMEMYAUCTIONITEMS|3|"},
    {"LastPageAgain", true, 1, "4", 4, true, "4", "GIVEMEAUCTION|4|"},
    {"BeyondTheLastPage", false, 2, "5", 3, true, "3", "GIVEMEMYAUCTIONBUYITEMS|3|"},
    // A search pages with its confirmed text and the boxes as they stand now.
    {"SearchForward", true, 4, "1", 2, true, "2",
     "FINDMEAUCTION|2|Меч|Все классы|Все предметы|Все уровни|+15\v|По цене (по возрастанию)|"},
    {"SearchBack", false, 4, "2", 2, false, "1",
     "FINDMEAUCTIONBUY|1|Меч|Все классы|Все предметы|Все уровни|+15\v|По цене (по возрастанию)|"},
};

// Each case sets the mode, page count, saved search text, an unconfirmed edit text, the enchant
// box and the page label, then clicks one arrow. It checks the one request and the new label.
TEST_F(Auction, PagingStopsAtBothEndsAndAsksInTheListMode) {
    LocalGameServer server;
    ASSERT_TRUE(LogIn(server));
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        // The page label is read as the current page and rewritten by the arrow.
        TText* label = c.offers ? form->Text85 : form->Text102;
        (c.offers ? AuctionMode : AuctionBuyMode) = c.mode;
        (c.offers ? AuctionPageCount : AuctionBuyPageCount) = c.pageCount;
        (c.offers ? AuctionSearchText : AuctionBuySearchText) = QStringLiteral("Меч");
        (c.offers ? form->Edit13 : form->Edit12)->SetText(QStringLiteral("не подтверждено"));
        // The box is read at the click: "+15\v" appears in the search requests, while the text
        // field carries the saved "Меч" and not the edit's "не подтверждено".
        Choose(c.offers ? form->PopupBox5 : form->PopupBox10, kPlusFifteen);
        label->SetText(QString::fromLatin1(c.page));
        TButton* button = c.offers ? (c.next ? form->Button113 : form->Button114)
                                   : (c.next ? form->Button179 : form->Button180);
        // An empty command in the table means the click must send nothing at all.
        const QString command = QString::fromUtf8(c.command);
        EXPECT_EQ(SentBy(server, [&] { button->Click(); }),
                  command.isEmpty() ? QStringList() : Frames({command}));
        EXPECT_EQ(label->Text(), QString::fromLatin1(c.shown));
    }
}

// ---- row actions ----------------------------------------------------------------------------------

struct RowCase {
    // Shown by SCOPED_TRACE.
    const char* name;
    bool offers;
    int mode;
    // The row's fields as the server sends them, after "AUCTIONITEM|3|". The fifth field is the
    // count: "x" there fills no row.
    const char* rowText;
    std::optional<const char*> typed;  // the count prompt opens and gets this; none: no prompt
    // Whether the prompt is answered OK; false stands for Cancel.
    bool ok;
    // The expected frames. A row action is followed by the list request for the page shown at the
    // tap.
    QStringList commands;
    // Whether the row's button, name, picture hint and entry are cleared after the tap.
    bool rowsHidden;
};

// The default search fields after the saved text, as the mode 4 cases' list requests end.
const QString kSearch =
    QStringLiteral("Меч|Все классы|Все предметы|Все уровни|Все усиления|По цене (по возрастанию)|");

// Worked examples. A count of 1 buys at once with the row text; a count of 5 prompts and appends
// the answer, "2|". Own rows are picked up without a prompt. " 3 " goes out as "3" and "0" is
// accepted. Cancel sends only the list request, page 2. "два", "-3" and "0x10" send nothing and
// leave the row as it was.
const RowCase kAuctionRows[] = {
    {"SingleOfferBoughtAtOnce",
     true,
     1,
     "Alpha|Sword|12|3|1|1500|",
     std::nullopt,
     true,
     {QStringLiteral("BUYFROMAUCTION|Alpha|Sword|12|3|1|1500|"), QStringLiteral("GIVEMEAUCTION|2|")},
     true},
    {"StackOfferAsksItsCount",
     true,
     1,
     "Alpha|Sword|12|0|5|100|",
     "2",
     true,
     {QStringLiteral("BUYFROMAUCTION|Alpha|Sword|12|0|5|100|2|"), QStringLiteral("GIVEMEAUCTION|2|")},
     true},
    {"OwnOfferNeverAsks",
     true,
     2,
     "Alpha|Sword|12|0|5|100|",
     std::nullopt,
     true,
     {QStringLiteral("PICKUPFROMAUCTION|Alpha|Sword|12|0|5|100|"), QStringLiteral("GIVEMEMYAUCTIONITEMS|2|")},
     true},
    {"SearchedOfferWithZero",
     true,
     4,
     "Alpha|Sword|12|0|5|100|",
     "0",
     true,
     {QStringLiteral("BUYFROMAUCTION|Alpha|Sword|12|0|5|100|0|"),
      QStringLiteral("FINDMEAUCTION|2|") + kSearch},
     true},
    {"OrderSoldWithACount",
     false,
     1,
     "Beta|Shield|7|-1|5|9|",
     " 3 ",
     true,
     {QStringLiteral("SELLTOAUCTIONBUY|Beta|Shield|7|-1|5|9|3|"), QStringLiteral("GIVEMEAUCTIONBUY|2|")},
     true},
    {"SearchedOrder",
     false,
     4,
     "Beta|Shield|7|-1|5|9|",
     "4",
     true,
     {QStringLiteral("SELLTOAUCTIONBUY|Beta|Shield|7|-1|5|9|4|"),
      QStringLiteral("FINDMEAUCTIONBUY|2|") + kSearch},
     true},
    {"OwnOrderWithdrawn",
     false,
     2,
     "Beta|Shield|7|-1|5|9|",
     std::nullopt,
     true,
     {QStringLiteral("PICKUPFROMAUCTIONBUY|Beta|Shield|7|-1|5|9|"),
      QStringLiteral("GIVEMEMYAUCTIONBUYITEMS|2|")},
     true},
    // A count that is no number fills no row: its button sends nothing.
    {"CountNoNumberFillsNoRow", true, 1, "Alpha|Sword|12|0|x|100|", std::nullopt, true, {}, false},
    {"CancelOnlyAsksTheListAgain",
     false,
     1,
     "Beta|Shield|7|-1|5|9|",
     "2",
     false,
     {QStringLiteral("GIVEMEAUCTIONBUY|2|")},
     true},
    {"TextIsNoCount", true, 1, "Alpha|Sword|12|0|5|100|", "два", true, {}, false},
    {"NegativeIsNoCount", true, 4, "Alpha|Sword|12|0|5|100|", "-3", true, {}, false},
    {"HexadecimalIsNoCount", false, 1, "Beta|Shield|7|-1|5|9|", "0x10", true, {}, false},
};

TEST_F(Auction, EveryRowActionSendsTheRowTextAndAsksTheListAgain) {
    // Skips, rather than fails, when an earlier test has already terminated the application.
    if (Application->Terminated()) GTEST_SKIP() << "the application was terminated before";
    LocalGameServer server;
    ASSERT_TRUE(LogIn(server));
    for (const RowCase& c : kAuctionRows) {
        SCOPED_TRACE(c.name);
        (c.offers ? AuctionMode : AuctionBuyMode) = c.mode;
        (c.offers ? AuctionSearchText : AuctionBuySearchText) = QStringLiteral("Меч");
        TText* label = c.offers ? form->Text85 : form->Text102;
        // The page at the tap. The follow-up list request repeats it, for example
        // "GIVEMEAUCTION|2|".
        label->SetText(QStringLiteral("2"));
        // Row 3 filled as the server's row message fills it.
        TButton* button = c.offers ? form->Button109 : form->Button176;
        TText* name = c.offers ? form->Text83 : form->Text111;
        TImage* picture = c.offers ? form->Image249 : form->Image407;
        for (TControl* control :
             {static_cast<TControl*>(button), static_cast<TControl*>(name), static_cast<TControl*>(picture)})
            control->Show();
        auto& entries = c.offers ? Game.AuctionEntries : Game.AuctionBuyEntries;
        // Decodes the row as a server message would, with the description "Острый" and "25" after
        // the row text. For the "x" count the decode gives no entry, so the row is empty and its
        // button has nothing to send.
        const std::optional<TAuctionEntry> entry =
            DecodeAuctionRow(QStringLiteral("AUCTIONITEM|3|") + QString::fromUtf8(c.rowText) +
                             QStringLiteral("Острый|25|"))
                .Entry;
        // Row 3 is index 2 of the entries.
        entries[2] = entry;
        // The description as the picture's hint; an emptied hint is how a cleared row shows.
        picture->SetHint(QStringLiteral("Острый"));

        // Scripts the next input prompt to answer with the typed text and the OK flag. With no
        // prompt expected, the empty text is never used.
        InputQueryAnswer answer(QString::fromUtf8(c.typed.value_or("")), c.ok);
        // What the prompt's answer sends was taken at the tap.
        answer.WhileOpen = [&] {
            label->SetText(QStringLiteral("7"));
            (c.offers ? AuctionSearchText : AuctionBuySearchText) = QStringLiteral("другое");
        };
        EXPECT_EQ(SentBy(server, [&] { button->Click(); }), Frames(c.commands));
        // The prompt opens exactly once for the cases that type a count, and never for the others.
        EXPECT_EQ(answer.Opened, c.typed ? 1 : 0);
        if (c.typed) {
            EXPECT_EQ(answer.Caption, QStringLiteral("Введите количество предметов:"));
            EXPECT_EQ(answer.Default, QString());
        }
        // All three of the row's controls follow rowsHidden; the hint stands in for the picture.
        EXPECT_EQ(button->Visible(), !c.rowsHidden);
        EXPECT_EQ(name->Visible(), !c.rowsHidden);
        EXPECT_EQ(picture->Hint().isEmpty(), c.rowsHidden);
        // A hidden row also loses its entry. In the "x" case both sides are nullopt, so it
        // compares equal and rowsHidden is false.
        EXPECT_EQ(entries[2] == entry, !c.rowsHidden);
        // The tap leaves the caption as it was, equal to the first row button's caption for the
        // same list.
        EXPECT_EQ(button->Text(), c.offers ? form->Button107->Text() : form->Button174->Text())
            << "captions stay";
    }
}

// ---- descriptions and the name filter -------------------------------------------------------------

TEST_F(Auction, ARowsCellsDescribeItsItemAndAnEmptyDescriptionOpensNothing) {
    // An empty hint means there is no description: the click opens nothing and keeps selection 5.
    SelectedId = 5;
    form->Image248->SetHint(QString());
    form->Text80->Click();
    EXPECT_FALSE(form->SlotDialog->Visible());
    EXPECT_EQ(SelectedId, 5);

    // The first offer row's picture and its four texts each open the slot dialog with the
    // picture's hint, whichever cell is clicked.
    for (TControl* cell : {static_cast<TControl*>(form->Image248), static_cast<TControl*>(form->Text79),
                           static_cast<TControl*>(form->Text80), static_cast<TControl*>(form->Text81),
                           static_cast<TControl*>(form->Text82)}) {
        SCOPED_TRACE(cell->Name().toStdString());
        form->SlotDialog->Hide();
        // Shown first, so finding it hidden afterwards proves the click hid it.
        form->Button3->Show();
        form->Image248->SetHint(QStringLiteral("Острый меч\nУрон 5"));
        cell->Click();
        EXPECT_TRUE(form->SlotDialog->Visible());
        EXPECT_EQ(form->Memo1->Text(), QStringLiteral("Острый меч\nУрон 5"));
        // The click clears the slot selection to 0.
        EXPECT_EQ(SelectedId, 0);
        for (TButton* b : {form->Button3, form->Button4, form->Button7, form->Button105})
            EXPECT_FALSE(b->Visible());
    }
    // Another row's cells read that row's own picture, not the first row's.
    form->Image409->SetHint(QStringLiteral("Щит"));
    form->Text122->Click();
    EXPECT_EQ(form->Memo1->Text(), QStringLiteral("Щит"));
}

// The item texts of ListBox2 in display order.
QStringList ListedNames() {
    QStringList out;
    for (int i = 0; i < Form1->ListBox2->Count(); ++i) out << Form1->ListBox2->ItemByIndex(i)->Text();
    return out;
}

TEST_F(Auction, TheNameListMatchesInEitherLetterCase) {
    // "Щит" appears twice. The "щ" case expects both, so the filter keeps duplicates and the list
    // order.
    ItemNames->AddStrings({QStringLiteral("Меч Света"), QStringLiteral("Щит"), QStringLiteral("Длинный МЕЧ"),
                           QStringLiteral("Sword"), QStringLiteral("old sword"), QStringLiteral("Щит")});
    const struct {
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"меч", {QStringLiteral("Меч Света"), QStringLiteral("Длинный МЕЧ")}},
        {"SWORD", {QStringLiteral("Sword"), QStringLiteral("old sword")}},
        {"щ", {QStringLiteral("Щит"), QStringLiteral("Щит")}},
        {"топор", {}},
        {"", ItemNames->List()},
    };
    // Each case a change of the text, whatever an earlier test left in the edit.
    form->Edit11->SetText(QStringLiteral("?"));
    // Matching ignores letter case for both Cyrillic and Latin: "меч" finds "Меч Света" and
    // "Длинный МЕЧ". An empty text lists every name in ItemNames order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->Edit11->SetText(QString::fromUtf8(c.typed));
        EXPECT_EQ(ListedNames(), c.listed);
    }
    // A picked name fills the edit, and the list narrows to it.
    form->Edit11->SetText(QString());
    // With the edit empty the full list is shown, so index 4 is "old sword" in the order of
    // AddStrings.
    form->ListBox2->OnItemClick(form->ListBox2, form->ListBox2->ItemByIndex(4));
    EXPECT_EQ(form->Edit11->Text(), QStringLiteral("old sword"));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("old sword")});
}

}  // namespace
