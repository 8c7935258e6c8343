// Every command builder byte for byte: the keyword, each field and its bar, and typed values in
// their protocol form.
#include "net/commands.h"

#include <gtest/gtest.h>

namespace {

using namespace Commands;

// Builds an auction row from UTF-16 literals, with the last text member left empty. The commands
// expected below write seller, name, id, enchant, count and price in this order and never that
// last member.
TAuctionEntry Row(const char16_t* seller, const char16_t* name, int32_t id, int32_t enchant, int32_t count,
                  int64_t price) {
    // The brace list relies on the order in which TAuctionEntry takes its values; reordering them
    // would misplace fields without a compile error wherever the types still convert.
    return {QString::fromUtf16(seller), QString::fromUtf16(name), id, enchant, count, price, QString()};
}

// One builder check: the command a builder produced, paired with the exact text the server is
// expected to receive.
struct CommandCase {
    // Becomes the suffix of the generated test name, so each one must be unique and made only of
    // letters, digits and underscores.
    const char* name;
    // Computed when the parameters are generated, not inside the test body. Typed text goes in
    // unescaped: Registration with "a|b" yields an extra bar, and AddToAuctionBuy drops commas
    // from the price, so "1,500" becomes "1500" and "," becomes empty.
    QString built;
    // Written out in full: the keyword, then every field followed by a bar, the last one included,
    // and empty fields keep their bars. For example, Join(u"A", {"", "x", ""}) gives "A||x||".
    // Chat lines are the exception: a channel prefix followed by the text with no bar.
    QString expected;
};

// Holds no state; each CommandCase is one parameter run through IsExact.
class CommandText : public testing::TestWithParam<CommandCase> {};

// An exact QString comparison, so a missing bar, a changed letter case or a stray space fails.
TEST_P(CommandText, IsExact) {
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// All five flags on. Settings writes eleven fields: Music and Sounds become 10 when on, while
// RefuseGroups, NoAnimation and RefuseTrades become -1 when on, in fields five, seven and eight.
// Every off flag becomes 0, and the other fields stay empty. For example, Music plus NoAnimation
// gives "Settings|10|0|||0||-1|0||||".
const TSettingsLine kAllOn{true, true, true, true, true};
// Empty braces value-initialise the line; the expected text shows every flag written as 0.
const TSettingsLine kAllOff{};

// Each case is named by its name field. The auction keyword depends on side and list. For lists,
// Offers give GIVEMEAUCTION, GIVEMEMYAUCTIONITEMS or FINDMEAUCTION, and Orders give the matching
// BUY forms; only a search writes the six filter texts. For row actions, Offers in All or Search
// give BUYFROMAUCTION, Orders in Search give SELLTOAUCTIONBUY, and Own gives PICKUPFROMAUCTION or
// PICKUPFROMAUCTIONBUY. A count is appended only when one is passed, and 0 is kept. Silver and
// prices are written as full 64-bit numbers.
INSTANTIATE_TEST_SUITE_P(
    Builders, CommandText,
    testing::Values(
        CommandCase{"JoinNoFields", Join(u"ExitTrade"), QStringLiteral("ExitTrade|")},
        CommandCase{"JoinEmptyFieldsKeepTheirBars", Join(u"A", {QString(), QStringLiteral("x"), QString()}),
                    QStringLiteral("A||x||")},
        CommandCase{"Login", Login(QStringLiteral("login"), QStringLiteral("pass")),
                    QStringLiteral("Login||1.0.2|login|pass|")},
        CommandCase{"Registration",
                    Registration(QStringLiteral("Вася"), 3, QStringLiteral("pw"), QStringLiteral("a@b.c"),
                                 QStringLiteral("Друг")),
                    QStringLiteral("CREATEACCOUNTFROMSITE|Вася|3|pw|a@b.c|Друг|")},
        // The inviter may be empty: two bars at the end. The server expects typed text as typed.
        CommandCase{"RegistrationEmptyInviter",
                    Registration(QStringLiteral("a|b"), 1, QStringLiteral("p"), QStringLiteral("e"), {}),
                    QStringLiteral("CREATEACCOUNTFROMSITE|a|b|1|p|e||")},
        CommandCase{"SettingsAllOn", Settings(kAllOn), QStringLiteral("Settings|10|10|||-1||-1|-1||||")},
        CommandCase{"SettingsAllOff", Settings(kAllOff), QStringLiteral("Settings|0|0|||0||0|0||||")},
        CommandCase{"SettingsEachField",
                    Settings({.Music = true,
                              .Sounds = false,
                              .RefuseGroups = false,
                              .NoAnimation = true,
                              .RefuseTrades = false}),
                    QStringLiteral("Settings|10|0|||0||-1|0||||")},
        CommandCase{"SettingsTradesOnly", Settings({.RefuseTrades = true}),
                    QStringLiteral("Settings|0|0|||0||0|-1||||")},
        CommandCase{"SettingsGroupsOnly", Settings({.RefuseGroups = true}),
                    QStringLiteral("Settings|0|0|||-1||0|0||||")},
        CommandCase{"LocationRegionOnly", Location({2}), QStringLiteral("Location|2|")},
        // A 0 place is sent, not dropped: the server tells it from the region alone.
        CommandCase{"LocationZeroPlace", Location({4, 0, 1}), QStringLiteral("Location|4|0|1|")},
        CommandCase{"LocationFourNumbers", Location({3, 5, 2, 1}), QStringLiteral("Location|3|5|2|1|")},
        CommandCase{"TargetMob", Target(QStringLiteral("Хобгремлин"), TTargetKind::Mob),
                    QStringLiteral("Target|Хобгремлин|MOB|")},
        CommandCase{"TargetBoss", Target(QStringLiteral("Чабон"), TTargetKind::Boss),
                    QStringLiteral("Target|Чабон|BOSS|")},
        CommandCase{"ExitTrade", ExitTrade(), QStringLiteral("ExitTrade|")},
        CommandCase{"TradeStart", TradeStart(QStringLiteral("Гость")), QStringLiteral("TradeStart|Гость|")},
        CommandCase{"AcceptTrade", AcceptTrade(), QStringLiteral("AcceptTrade|")},
        CommandCase{"AddSilverToTrade", AddSilverToTrade(150), QStringLiteral("AddSilverToTrade|150|")},
        CommandCase{"AddSilverToTradeNothing", AddSilverToTrade(0), QStringLiteral("AddSilverToTrade|0|")},
        // Beyond 32 bits: a sum of silver is a 64-bit number.
        CommandCase{"AddSilverToTradeLarge", AddSilverToTrade(9000000000),
                    QStringLiteral("AddSilverToTrade|9000000000|")},
        CommandCase{"RemoveFromTrade", RemoveFromTrade(12), QStringLiteral("RemoveFromTrade|12|")},
        CommandCase{"AddToTrade", AddToTrade(3, 5, 20), QStringLiteral("AddToTrade|3|5|20|")},
        CommandCase{"AddToTradeSingleItem", AddToTrade(10, 4, 1), QStringLiteral("AddToTrade|10|4|1|")},
        CommandCase{"EnterToGroup", EnterToGroup(QStringLiteral("Лидер")),
                    QStringLiteral("EnterToGroup|Лидер|")},
        CommandCase{"GetQuestDescription", GetQuestDescription(QStringLiteral("Волки")),
                    QStringLiteral("GetQuestDescription|Волки|")},
        CommandCase{"EnterCountWithPrefix", EnterCount(QStringLiteral("Buy|7|")),
                    QStringLiteral("Buy|7|ENTERCOUNT|")},
        CommandCase{"EnterCountNoPrefix", EnterCount(QString()), QStringLiteral("ENTERCOUNT|")},
        CommandCase{"ChangeNick", ChangeNick(QStringLiteral("12"), QStringLiteral("Новый")),
                    QStringLiteral("ChangeNick|12|Новый|")},
        CommandCase{"ChangeClass", ChangeClass(QStringLiteral("7"), QStringLiteral("3")),
                    QStringLiteral("ChangeClass|7|3|")},
        CommandCase{"BuyNpcOne", BuyNpc(180, 1), QStringLiteral("BuyNPC|180|1|")},
        CommandCase{"BuyNpcPack", BuyNpc(392, 5000), QStringLiteral("BuyNPC|392|5000|")},
        CommandCase{"CheckCraft", CheckCraft(530), QStringLiteral("CheckCraft|530|")},
        CommandCase{"UnDres", UnDres(43), QStringLiteral("UnDres|43|")},
        CommandCase{"AddToTradeZero", AddToTrade(10, 12, 0), QStringLiteral("AddToTrade|10|12|0|")},
        CommandCase{"Enchant", Enchant(5, 121), QStringLiteral("Enchant|5|121|")},
        CommandCase{"ExchangeItems", ExchangeItems(5, 373), QStringLiteral("ExchangeItems|5|373|")},
        CommandCase{"UnHran", UnHran(60), QStringLiteral("UnHran|60|")},
        CommandCase{"InHran", InHran(5), QStringLiteral("InHran|5|")},
        CommandCase{"UseSlot", UseSlot(54), QStringLiteral("UseSlot|54|")},
        // A single item has no count field at all; a stack's count may be 0, the server judges it.
        CommandCase{"SellSingle", SellNpc(7), QStringLiteral("SellNPC|7|")},
        CommandCase{"SellStack", SellNpc(7, 0), QStringLiteral("SellNPC|7|0|")},
        CommandCase{"DeleteSingle", DeleteItem(1), QStringLiteral("DeleteItem|1|")},
        CommandCase{"DeleteStack", DeleteItem(1, 42), QStringLiteral("DeleteItem|1|42|")},
        // Price before count; both as large as the field allows.
        CommandCase{"AddToAuction", AddToAuction(8, 500, 1), QStringLiteral("ADDTOAUCTION|8|500|1|")},
        CommandCase{"AddToAuctionLarge", AddToAuction(8, 9223372036854775807LL, 20),
                    QStringLiteral("ADDTOAUCTION|8|9223372036854775807|20|")},
        CommandCase{"AuctionAllOffers", AuctionList(TAuctionSide::Offers, TAuctionList::All, 1),
                    QStringLiteral("GIVEMEAUCTION|1|")},
        CommandCase{"AuctionOwnOffers", AuctionList(TAuctionSide::Offers, TAuctionList::Own, 3),
                    QStringLiteral("GIVEMEMYAUCTIONITEMS|3|")},
        CommandCase{"AuctionAllOrders", AuctionList(TAuctionSide::Orders, TAuctionList::All, 12),
                    QStringLiteral("GIVEMEAUCTIONBUY|12|")},
        CommandCase{"AuctionOwnOrders", AuctionList(TAuctionSide::Orders, TAuctionList::Own, 1),
                    QStringLiteral("GIVEMEMYAUCTIONBUYITEMS|1|")},
        // Only a search carries the filter; an empty text keeps its field, a caption its vertical tab.
        CommandCase{"AuctionListIgnoresTheFilter",
                    AuctionList(TAuctionSide::Offers, TAuctionList::All, 2,
                                {QStringLiteral("x"), QStringLiteral("Маг"), QStringLiteral("a"),
                                 QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}),
                    QStringLiteral("GIVEMEAUCTION|2|")},
        CommandCase{
            "AuctionSearchOffers",
            AuctionList(TAuctionSide::Offers, TAuctionList::Search, 1,
                        {QString(), QStringLiteral("Маг"), QStringLiteral("Кольца"), QStringLiteral("50+"),
                         QStringLiteral("+15\v"), QStringLiteral("По цене (по убыванию)")}),
            QStringLiteral("FINDMEAUCTION|1||Маг|Кольца|50+|+15\v|По цене (по убыванию)|")},
        CommandCase{"AuctionSearchOrders",
                    AuctionList(TAuctionSide::Orders, TAuctionList::Search, 2,
                                {QStringLiteral("Меч"), QStringLiteral("a"), QStringLiteral("b"),
                                 QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}),
                    QStringLiteral("FINDMEAUCTIONBUY|2|Меч|a|b|c|d|e|")},
        // The entry's six values go back in the server's order; a count follows them only when one
        // was chosen.
        CommandCase{"AuctionBuyOfferWithCount",
                    AuctionRowAction(TAuctionSide::Offers, TAuctionList::All,
                                     Row(u"Alpha", u"Sword", 12, 0, 5, 100), 2),
                    QStringLiteral("BUYFROMAUCTION|Alpha|Sword|12|0|5|100|2|")},
        CommandCase{"AuctionBuyOfferNoCount",
                    AuctionRowAction(TAuctionSide::Offers, TAuctionList::Search,
                                     Row(u"Alpha", u"Sword", 12, 0, 1, 100)),
                    QStringLiteral("BUYFROMAUCTION|Alpha|Sword|12|0|1|100|")},
        CommandCase{"AuctionSellToOrderZero",
                    AuctionRowAction(TAuctionSide::Orders, TAuctionList::Search,
                                     Row(u"Beta", u"Shield", 7, -1, 5, 9), 0),
                    QStringLiteral("SELLTOAUCTIONBUY|Beta|Shield|7|-1|5|9|0|")},
        CommandCase{"AuctionTakeBackOffer",
                    AuctionRowAction(TAuctionSide::Offers, TAuctionList::Own, Row(u"A", u"B", 1, 0, 5, 2)),
                    QStringLiteral("PICKUPFROMAUCTION|A|B|1|0|5|2|")},
        CommandCase{"AuctionWithdrawOrder",
                    AuctionRowAction(TAuctionSide::Orders, TAuctionList::Own, Row(u"A", u"B", 1, 0, 5, 2)),
                    QStringLiteral("PICKUPFROMAUCTIONBUY|A|B|1|0|5|2|")},
        CommandCase{"AllItemNames", AllItemNames(), QStringLiteral("GIVEMEALLITEMNAMES|")},
        CommandCase{"StopPVP", StopPVP(), QStringLiteral("StopPVP|")},
        CommandCase{"AddToAuctionBuy",
                    AddToAuctionBuy(QStringLiteral("Меч"), QStringLiteral("+3"), QStringLiteral("2"),
                                    QStringLiteral("1,500")),
                    QStringLiteral("ADDTOAUCTIONBUY|Меч|+3|2|1500|")},
        CommandCase{"AddToAuctionBuyEmptyFields",
                    AddToAuctionBuy({}, QStringLiteral("+0"), {}, QStringLiteral(",")),
                    QStringLiteral("ADDTOAUCTIONBUY||+0|||")},
        // Chat lines: the prefix and the text as typed, spaces kept, no bar after it.
        CommandCase{"ChatGlobal", ChatLine(TChatChannel::Global, QStringLiteral(" Всем привет ")),
                    QStringLiteral("#M Всем привет ")},
        CommandCase{"ChatTrade", ChatLine(TChatChannel::Trade, QStringLiteral("Продам меч")),
                    QStringLiteral("#T!Продам меч")},
        CommandCase{"ChatGroup", ChatLine(TChatChannel::Group, QStringLiteral("   ")),
                    QStringLiteral("#W#   ")},
        CommandCase{"ChatPersonal", ChatLine(TChatChannel::Personal, QStringLiteral("\"Маша\" привет")),
                    QStringLiteral("#P\"Маша\" привет")},
        CommandCase{"TryToCompleteQuest", TryToCompleteQuest(), QStringLiteral("TryToCompleteQuest|")},
        // The quest's name as the list shows it, spaces and all.
        CommandCase{"AcceptQuest", AcceptQuest(QStringLiteral("Крысы в подвале")),
                    QStringLiteral("AcceptQuest|Крысы в подвале|")},
        CommandCase{"DeclineQuest", DeclineQuest(), QStringLiteral("DeclineQuest|")},
        CommandCase{"EnterToQuest", EnterToQuest(QStringLiteral("LabirintTimati")),
                    QStringLiteral("EnterToQuest|LabirintTimati|")},
        CommandCase{"TargetPvp", TargetPvp(QStringLiteral("Вася")), QStringLiteral("TARGETPVP|Вася|")},
        CommandCase{"SendTrade", SendTrade(QStringLiteral("Маша")), QStringLiteral("SendTrade|Маша|")},
        CommandCase{"InviteToGroup", InviteToGroup(QStringLiteral("Гоша")),
                    QStringLiteral("InviteToGroup|Гоша|")},
        CommandCase{"DismissFromGroup", DismissFromGroup(QStringLiteral("Вася")),
                    QStringLiteral("DismissFromGroup|Вася|")},
        CommandCase{"LeaveFromGroup", LeaveFromGroup(QStringLiteral("Лидер")),
                    QStringLiteral("LeaveFromGroup|Лидер|")}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
