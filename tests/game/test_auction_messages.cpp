// The auction messages: row messages decoded and applied to both grids (pages started by row 1,
// rows outside the page, fields that are no number, missing pictures), the price under two
// locales, the page count, and the item names of the buy-order form.
#include "game/auction.h"
#include "platform/documents.h"
#include "tests/game/game_fixture.h"
#include "tests/support/game_start.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/strings.h"
#include "ui/text.h"

#include <QFile>
#include <QLocale>

#include <array>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// ---- Decoding -----------------------------------------------------------------------------------

struct AuctionDecodeCase {
    // The whole message, keyword included, exactly as it reaches the decoder.
    const char16_t* payload;
    int32_t row;
    // None when the row lies outside the page, or when a field the entry needs is no number.
    std::optional<TAuctionEntry> entry;
    // None when the total field is bad or missing, or when decoding stopped before it.
    std::optional<int32_t> total;
    bool ends;  // a strict field that is no number ended the message
};

// gtest prints a case's parameter through this, so a failing case is named by its payload rather
// than by raw bytes.
void PrintTo(const AuctionDecodeCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.payload).toStdString();
}

// Arguments follow the message's own field order after the row (seller, name, id, enchant, count,
// price, description), so each expectation reads like its payload.
TAuctionEntry Entry(const char16_t* seller, const char16_t* name, int32_t id, int32_t enchant, int32_t count,
                    int64_t price, const char16_t* description) {
    return {QString::fromUtf16(seller),     QString::fromUtf16(name), id, enchant, count, price,
            QString::fromUtf16(description)};
}

// The entry that the first decode case's payload carries; the action test and the grid cases reuse
// it as their expectation.
const TAuctionEntry kSword = Entry(u"Alpha", u"Sword", 12, 3, 1, 1500, u"Sharp");

class AuctionRowFields : public testing::TestWithParam<AuctionDecodeCase> {};

// Decodes one payload and compares the row, the entry, the total and whether an error text was
// set; the error text is printed when that last check fails.
TEST_P(AuctionRowFields, ReadUpToTheFirstFieldThatIsNoNumber) {
    const AuctionDecodeCase& c = GetParam();
    const TAuctionRowMessage m = DecodeAuctionRow(QString::fromUtf16(c.payload));
    EXPECT_EQ(m.Row, c.row);
    EXPECT_EQ(m.Entry, c.entry);
    EXPECT_EQ(m.Total, c.total);
    EXPECT_EQ(!m.Error.isEmpty(), c.ends) << m.Error.toStdString();
}

// A row of 1 to 5 reads an entry and then the total. Rows 0, 6 and -1 skip the entry, so "6|17|"
// yields a total of 17. Row 0 still ends, because "Alpha" is then read as the total. A row of "x"
// ends with row 0. The id 2147483648 overflows 32 bits and ends the message, while the same digits
// as a price fit 64 bits and are read.
INSTANTIATE_TEST_SUITE_P(
    Messages, AuctionRowFields,
    testing::Values(
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12|3|1|1500|Sharp|5|", 1, kSword, 5, false},
        // Leading zeros, a negative enchant, the largest price, text after the ninth field.
        AuctionDecodeCase{u"AUCTIONBUYITEM|5|B|Bow|007|-1|4|9223372036854775807|d|12|more|", 5,
                          Entry(u"B", u"Bow", 7, -1, 4, INT64_MAX, u"d"), 12, false},
        // Outside the page the seller is read as the total.
        AuctionDecodeCase{u"AUCTIONITEM|0|Alpha|Sword|12|3|1|1500|Sharp|5|", 0, {}, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|6|17|Sword|12|3|1|1500|Sharp|5|", 6, {}, 17, false},
        AuctionDecodeCase{u"AUCTIONITEM|-1|3|", -1, {}, 3, false},
        AuctionDecodeCase{u"AUCTIONITEM|x|Alpha|Sword|12|3|1|1500|Sharp|5|", 0, {}, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|", 0, {}, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|1x|3|1|1500|Sharp|5|", 1, {}, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12||1|1500|Sharp|5|", 1, {}, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12|3|1.5|1500|Sharp|5|", 1, {}, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12|3|1|15 00|Sharp|5|", 1, {}, {}, true},
        // The id is 32-bit, the price 64-bit.
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|2147483648|3|1|1500|Sharp|5|", 1, {}, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12|3|1|2147483648|Sharp|5|", 1,
                          Entry(u"Alpha", u"Sword", 12, 3, 1, 2147483648LL, u"Sharp"), 5, false},
        // A bad or missing total leaves the row read.
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12|3|1|1500|Sharp|five|", 1, kSword, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12|3|1|1500|Sharp|5", 1, kSword, {}, true},
        AuctionDecodeCase{u"AUCTIONITEM|1|Alpha|Sword|12|3|1|1500|",
                          1,
                          Entry(u"Alpha", u"Sword", 12, 3, 1, 1500, u""),
                          {},
                          true}));

// Pages are the total divided by 5 and rounded up: 6 gives 2, 11 gives 3. Totals of 0 or below
// give 0. INT32_MAX, 2147483647 / 5 = 429496729.4, gives 429496730, which checks that rounding up
// does not overflow.
TEST(AuctionPages, AreTheTotalInFivesRoundedUp) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {0, 0},        {1, 1},  {4, 1},  {5, 1},   {6, 2},  {10, 2}, {11, 3},
        {15, 3},       {25, 5}, {45, 9}, {50, 10}, {-1, 0}, {-6, 0}, {INT32_MAX, 429496730},
        {INT32_MIN, 0}};
    for (const auto& [total, pages] : cases) EXPECT_EQ(AuctionPageCountOf(total), pages) << total;
}

// The enchant shows as a "+n " prefix only above 0. The action line lists seller, name, id,
// enchant, count and price, each followed by "|", and leaves out the description. INT64_MIN is
// written in full.
TEST(AuctionRows, NameAndRowAction) {
    EXPECT_EQ(AuctionNameText(QStringLiteral("Sword"), 3), QStringLiteral("+3 Sword"));
    EXPECT_EQ(AuctionNameText(QStringLiteral("Sword"), 0), QStringLiteral("Sword"));
    EXPECT_EQ(AuctionNameText(QStringLiteral("Sword"), -1), QStringLiteral("Sword"));
    using Commands::TAuctionList;
    EXPECT_EQ(Commands::AuctionRowAction(TAuctionSide::Offers, TAuctionList::All, kSword),
              QStringLiteral("BUYFROMAUCTION|Alpha|Sword|12|3|1|1500|"));
    EXPECT_EQ(Commands::AuctionRowAction(TAuctionSide::Orders, TAuctionList::Own,
                                         Entry(u"Б", u"Лук", 7, -1, 4, INT64_MIN, u"d")),
              QStringLiteral("PICKUPFROMAUCTIONBUY|Б|Лук|7|-1|4|-9223372036854775808|"));
}

// Empty fields are dropped while order and duplicates are kept. A message with no field at all, or
// only empty ones, gives an empty list.
TEST(ItemNameList, KeepsTheOrderAndDuplicatesWithoutEmptyNames) {
    const std::vector<std::pair<const char16_t*, QStringList>> cases = {
        {u"ALLITEMNAMES|A||B|C", {QStringLiteral("A"), QStringLiteral("B")}},
        {u"ALLITEMNAMES|Меч|Лук|Меч|", {QStringLiteral("Меч"), QStringLiteral("Лук"), QStringLiteral("Меч")}},
        {u"ALLITEMNAMES|", {}},
        {u"ALLITEMNAMES", {}},
        {u"ALLITEMNAMES|||", {}},
    };
    for (const auto& [payload, names] : cases)
        EXPECT_EQ(DecodeItemNames(QString::fromUtf16(payload)), names)
            << QString::fromUtf16(payload).toStdString();
}

// ---- The grids ----------------------------------------------------------------------------------

// What one row of a grid shows; a hidden row shows nothing and holds no hints.
struct RowShown {
    // True only when all six of the row's controls are visible.
    bool visible = false;
    QString name, player, count, price, description;
    // Compared in full, so the action must send the very entry that was shown.
    std::optional<TAuctionEntry> entry;  // what the row's action sends
    // Width of the loaded bitmap, so an expected width also proves which picture was loaded.
    int pictureWidth = 0;                // 0: no picture
    bool operator==(const RowShown&) const = default;
};

// Lets gtest print a RowShown in EXPECT_EQ failures. A hidden row prints as one word, because its
// other fields must be empty anyway.
std::ostream& operator<<(std::ostream& os, const RowShown& r) {
    if (!r.visible) return os << "(hidden)";
    return os << QStringList{r.name,
                             r.player,
                             r.count,
                             r.price,
                             r.description,
                             r.entry ? r.entry->Seller + u'|' + r.entry->Name : QStringLiteral("(no entry)")}
                     .join(u" / ")
                     .toStdString()
              << " picture " << r.pictureWidth;
}

// The row an entry should produce. The name carries the enchant, the seller shows as the player,
// the count gets an "шт." suffix, and the price uses an empty sign, as SetUp leaves
// CurrencyString. The description is read back from the picture's hint.
RowShown Filled(const TAuctionEntry& e, int pictureWidth) {
    return {true,
            AuctionNameText(e.Name, e.Enchant),
            e.Seller,
            QString::number(e.Count) + QStringLiteral("шт."),
            AuctionPriceText(e.Price, QString()),
            e.Description,
            e,
            pictureWidth};
}

// Reads a row through the grid's member pointers: the controls are found through Form1 and the
// entry through Game. It counts which of the picture, the action button and the four texts are
// visible.
RowShown ShownIn(TAuctionSide side, int index) {
    const TAuctionRow& row = AuctionGrid(side).Rows[static_cast<size_t>(index)];
    const std::optional<TAuctionEntry>& entry = (Game.*AuctionGrid(side).Entries)[static_cast<size_t>(index)];
    TText* texts[] = {Form1->*row.Name, Form1->*row.Player, Form1->*row.Count, Form1->*row.Price};
    TImage* picture = Form1->*row.Picture;
    TButton* action = Form1->*row.Action;
    int visible = picture->Visible() + action->Visible();
    for (TText* t : texts) visible += t->Visible();
    // A row only equals kHidden when nothing shows and no hint or entry is left behind, so
    // leftovers of an earlier fill fail the comparison.
    if (visible == 0 && picture->Hint().isEmpty() && !entry) return {};
    // A row half shown compares unequal to any expectation.
    return {visible == 6,
            texts[0]->Text(),
            texts[1]->Text(),
            texts[2]->Text(),
            texts[3]->Text(),
            picture->Hint(),
            entry,
            picture->Bitmap().IsEmpty() ? 0 : picture->Bitmap().Width()};
}

// SetUp removes the picture file for kNoFile and writes bytes that are no image under kUnreadable.
constexpr int32_t kNoFile = 999, kUnreadable = 13;

// Both grids hidden, the locale fixed to one with grouping and its sign before the amount, and the
// sign emptied as the start of play does.
class AuctionGrids : public GameTest {
protected:
    // The pictures for ids 7, 12 and 21 are written because the cases and FillPage show those
    // items. Both grids start empty.
    void SetUp() override {
        GameTest::SetUp();
        // The default locale is saved, because tests change it and TearDown must put it back for
        // later suites.
        Saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CurrencyString.clear();
        for (int id : {7, 12, 21}) ASSERT_TRUE(WriteItemPicture(id));
        QFile::remove(Documents::PathOf(QStringLiteral("999.jpg")));
        QFile bad(Documents::PathOf(QStringLiteral("13.jpg")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("no picture");
        bad.close();
        for (TAuctionSide side : {TAuctionSide::Offers, TAuctionSide::Orders}) ClearAuctionGrid(*form, side);
    }
    void TearDown() override {
        QLocale::setDefault(Saved);
        GameTest::TearDown();
    }
    // A snapshot of every row of one side, taken before and after a message for comparison.
    static std::array<RowShown, kAuctionRows> Shown(TAuctionSide side) {
        std::array<RowShown, kAuctionRows> rows;
        for (int r = 0; r < kAuctionRows; ++r) rows[r] = ShownIn(side, r);
        return rows;
    }
    // The side's page count, read from Game through the grid's member pointer.
    static int32_t Pages(TAuctionSide side) { return Game.*AuctionGrid(side).PageCount; }
    // A whole page of 25 entries on the grid of keyword.
    void FillPage(const QString& keyword, const QString& seller) {
        // Row r gets "Item r", id 21, and enchant, count and price all equal to r. Each message
        // carries a total of 25, so the side ends on 5 pages.
        for (int r = 1; r <= kAuctionRows; ++r)
            Receive(keyword + QStringLiteral("|%1|%2|Item%1|21|%1|%1|%1|About%1|25|").arg(r).arg(seller));
        // The fill must raise nothing, or the baseline the cases compare against would already be
        // off.
        ASSERT_EQ(Reported, QStringList());
    }
    QLocale Saved;
};

struct GridCase {
    const char16_t* fields;                                  // after the keyword
    std::array<std::optional<RowShown>, kAuctionRows> rows;  // none: as before
    std::optional<int32_t> pages;                            // none: as before
    // When set, exactly one report is expected; otherwise none.
    bool raises = false;
};

// Expected when a row must end up empty.
const RowShown kHidden{};
// Expected when a row must stay exactly as it was before the message.
const std::optional<RowShown> kKept;

TEST_F(AuctionGrids, RowMessagesBuildTheirSidesPage) {
    const TAuctionEntry bow = Entry(u"B", u"Bow", 7, -1, 4, INT64_MAX, u"d");
    const TAuctionEntry blunt = Entry(u"Alpha", u"Club", kNoFile, 0, 2, 10, u"Blunt");
    const TAuctionEntry bad = Entry(u"Alpha", u"Club", kUnreadable, 0, 2, 10, u"Bad");
    const RowShown sword = Filled(kSword, ItemPictureWidth(12));
    // Row 1 starts a new page, hiding rows 2 to 5, and this holds even when a later field of the
    // message fails. A failure in a message for row 2 changes nothing. Row 6 with total 17 only
    // sets the pages to 4, since 17 / 5 rounded up is 4.
    const std::vector<GridCase> cases = {
        {u"1|Alpha|Sword|12|3|1|1500|Sharp|5|", {sword, kHidden, kHidden, kHidden, kHidden}, 1},
        {u"3|Alpha|Sword|12|3|1|1500|Sharp|5|", {kKept, kKept, sword, kKept, kKept}, 1},
        {u"4|B|Bow|007|-1|4|9223372036854775807|d|12|",
         {kKept, kKept, kKept, Filled(bow, ItemPictureWidth(7)), kKept},
         3},
        // A row without its picture is filled all the same, the old picture gone; the picture is
        // reported.
        {u"2|Alpha|Club|999|0|2|10|Blunt|5|", {kKept, Filled(blunt, 0), kKept, kKept, kKept}, 1, true},
        {u"5|Alpha|Club|13|0|2|10|Bad|5|", {kKept, kKept, kKept, kKept, Filled(bad, 0)}, 1, true},
        // Outside the page no control changes.
        {u"0|Alpha|Sword|12|3|1|1500|Sharp|5|", {}, {}, true},
        {u"6|17|Sword|12|3|1|1500|Sharp|5|", {}, 4},
        // What was done before a field that is no number stays.
        {u"1|Alpha|Sword|x|3|1|1500|Sharp|5|", {kHidden, kHidden, kHidden, kHidden, kHidden}, {}, true},
        {u"2|Alpha|Sword|12|3|1|cheap|Sharp|5|", {}, {}, true},
        {u"1|Alpha|Sword|12|3|1|1500|Sharp|five|", {sword, kHidden, kHidden, kHidden, kHidden}, {}, true},
        {u"x|Alpha|Sword|12|3|1|1500|Sharp|5|", {}, {}, true},
    };
    // The MY keywords fill the same grid as the plain ones on their side.
    const std::vector<std::pair<QString, TAuctionSide>> keywords = {
        {QStringLiteral("AUCTIONITEM"), TAuctionSide::Offers},
        {QStringLiteral("MYAUCTIONITEM"), TAuctionSide::Offers},
        {QStringLiteral("AUCTIONBUYITEM"), TAuctionSide::Orders},
        {QStringLiteral("MYAUCTIONBUYITEM"), TAuctionSide::Orders}};
    for (const auto& [keyword, side] : keywords) {
        // The opposite side is filled with seller "Other", so any message that spilled onto it
        // would show up as a difference.
        const TAuctionSide other = side == TAuctionSide::Offers ? TAuctionSide::Orders : TAuctionSide::Offers;
        const QString otherKeyword =
            other == TAuctionSide::Offers ? QStringLiteral("AUCTIONITEM") : QStringLiteral("AUCTIONBUYITEM");
        for (const GridCase& c : cases) {
            const QString payload = keyword + u'|' + QString::fromUtf16(c.fields);
            SCOPED_TRACE(payload.toStdString());
            // Both sides are refilled before each case, so every case starts from a full page of 5
            // pages rather than from the last case's result.
            FillPage(otherKeyword, QStringLiteral("Other"));
            FillPage(keyword, QStringLiteral("Seller"));
            const auto before = Shown(side);
            const auto otherBefore = Shown(other);
            const int32_t pagesBefore = Pages(side), otherPages = Pages(other);

            Receive(payload);

            // Errors raised while the pump handles the message reach the fixture's OnException
            // handler, one text each.
            EXPECT_EQ(Reported.size(), c.raises ? 1 : 0) << Reported.join(u'\n').toStdString();
            const auto after = Shown(side);
            for (int r = 0; r < kAuctionRows; ++r)
                EXPECT_EQ(after[r], c.rows[r].value_or(before[r])) << "row " << r + 1;
            EXPECT_EQ(Pages(side), c.pages.value_or(pagesBefore));
            EXPECT_EQ(Shown(other), otherBefore);
            EXPECT_EQ(Pages(other), otherPages);
            // Cleared so that the next case counts only its own reports.
            Reported.clear();
        }
    }
}

// Id 999 has no picture file, yet the row is still filled, and its button keeps the caption set
// before.
TEST_F(AuctionGrids, TheRowButtonKeepsItsCaption) {
    form->Button107->SetText(QStringLiteral("Забрать"));
    Receive(QStringLiteral("AUCTIONITEM|1|Alpha|Sword|999|3|1|1500|Sharp|5|"));
    EXPECT_EQ(form->Button107->Text(), QStringLiteral("Забрать"));
    EXPECT_TRUE(form->Button107->Visible());
    // The entry for row 1 is stored even though its picture is missing.
    EXPECT_EQ(Game.AuctionEntries[0], Entry(u"Alpha", u"Sword", 999, 3, 1, 1500, u"Sharp"));
    // The form lives for the whole suite, so the caption is set back for later tests.
    form->Button107->SetText(QStringLiteral("Купить"));
}

TEST_F(AuctionGrids, PricesFollowTheLocalesCurrencyLayout) {
    const QChar nbsp(0x00A0);
    // The Russian group separator is taken from Qt rather than written out, so the expectation
    // follows the locale data in use.
    const QString ruGap = QLocale(QLocale::Russian, QLocale::Russia).groupSeparator();
    // The amount is grouped by the locale. "с." sits where the locale puts its currency sign:
    // straight after the amount under en_US, after a no-break space under ru_RU.
    const std::vector<std::tuple<QLocale, const char16_t*, QString>> cases = {
        // The sign before the amount: "с." straight after it.
        {QLocale(QLocale::English, QLocale::UnitedStates), u"1234567", QStringLiteral("1,234,567с.")},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"9223372036854775807",
         QStringLiteral("9,223,372,036,854,775,807с.")},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"5", QStringLiteral("5с.")},
        // The sign after the amount with a gap: the same gap before "с.".
        {QLocale(QLocale::Russian, QLocale::Russia), u"1234567",
         QStringLiteral("1") + ruGap + QStringLiteral("234") + ruGap + QStringLiteral("567") + nbsp +
             QStringLiteral("с.")},
        {QLocale(QLocale::Russian, QLocale::Russia), u"5", QStringLiteral("5") + nbsp + QStringLiteral("с.")},
    };
    for (const auto& [locale, price, shown] : cases) {
        // This applies to the next Receive only; TearDown restores the saved locale.
        QLocale::setDefault(locale);
        Receive(QStringLiteral("AUCTIONBUYITEM|2|A|B|12|0|1|%1|d|5|").arg(QString::fromUtf16(price)));
        EXPECT_EQ(form->Text110->Text(), shown) << locale.name().toStdString();
    }
    EXPECT_EQ(Reported, QStringList());
}

TEST_F(AuctionGrids, ItemNamesAreReplacedThenFiltered) {
    // The handler that was bound is kept and set back at the end, because the form outlives this
    // test.
    const TNotifyEvent bound = form->Edit11->OnChangeTracking;
    std::vector<QStringList> filtered;  // ItemNames as the filter found them
    // Records the list as the filter sees it, showing whether the filter ran after the
    // replacement.
    form->Edit11->OnChangeTracking = [&](TObject*) { filtered.push_back(ItemNames->ToStringList()); };
    // A stale name is placed in the list first, so a merge rather than a replacement would show.
    ItemNames->Assign({QStringLiteral("Old")});

    Receive(QStringLiteral("ALLITEMNAMES|A||B|C"));
    EXPECT_EQ(ItemNames->ToStringList(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    Receive(QStringLiteral("ALLITEMNAMES|"));
    EXPECT_EQ(ItemNames->Count(), 0);

    // The filter ran once per message, each time on the already replaced list. The empty message
    // gave it an empty list.
    EXPECT_EQ(filtered, std::vector<QStringList>({{QStringLiteral("A"), QStringLiteral("B")}, {}}));
    EXPECT_EQ(Reported, QStringList());
    form->Edit11->OnChangeTracking = bound;
}

}  // namespace
