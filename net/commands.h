#pragma once
// Every command the client sends, built in one place from typed values: the keyword, then each
// field followed by "|". Handlers call a builder and SendCommand; nothing else joins bars.
// Chat lines (a channel prefix followed by the text) are the one shape without bars.
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace Commands {

// "KEYWORD|" followed by each field and its bar: Join(u"A", {"x", ""}) is "A|x||".
QString Join(QStringView keyword, std::initializer_list<QString> fields = {});

QString Login(const QString& login, const QString& password);
// classNumber: 1 knight ... 5 mage.
QString Registration(const QString& login, int classNumber, const QString& password, const QString& email,
                     const QString& inviter);

// A switch in the settings line: "10" / "0" for a volume, "-1" / "0" for a flag.
QString BoolToVolume(bool on);
QString BoolToFlag(bool on);

// The five switches the server keeps, in their fields of the eleven.
struct TSettingsLine {
    bool Music = false;
    bool Sounds = false;
    bool RefuseGroups = false;
    bool NoAnimation = false;
    bool RefuseTrades = false;
};
QString Settings(const TSettingsLine& s);

// A place in the world as "Location|" gives it: the region, then up to three numbers (the place
// within the region, then its level or part). Written as {4, 0, 1}; more than four do not compile.
struct TLocation {
    static constexpr int kMaxNumbers = 4;
    std::array<int, kMaxNumbers> Numbers{};
    int Count = 0;
    constexpr TLocation(std::initializer_list<int> numbers) {
        if (numbers.size() < 1 || numbers.size() > kMaxNumbers) throw "a location has one to four numbers";
        for (int n : numbers) Numbers[static_cast<size_t>(Count++)] = n;
    }
};
QString Location(const TLocation& where);

// Makes a monster or a boss of the current location the character's target; the name exactly as
// the server knows it.
enum class TTargetKind { Mob, Boss };
QString Target(const QString& name, TTargetKind kind);

QString ExitTrade();
QString TradeStart(const QString& nick);
QString AcceptTrade();
// The own silver offer; the whole sum each time, not a change.
QString AddSilverToTrade(int64_t amount);
// cell: an own trade cell 1..12.
QString RemoveFromTrade(int cell);
QString EnterToGroup(const QString& inviter);
QString GetQuestDescription(const QString& quest);
// The answer to the server's count prompt: its own prefix, then "ENTERCOUNT|".
QString EnterCount(const QString& prefix);
// slot is sent as the server gave it; it has been checked to name a slot holding the item.
QString ChangeNick(const QString& slot, const QString& nick);
QString ChangeClass(const QString& slot, const QString& classNumber);

// Item commands of the slots; slots are the server's numbers 1..373, counts and prices whole
// numbers of at least 0, all written in decimal.
QString UnDres(int slot);
QString AddToTrade(int slot, int tradeCell, int64_t count);
QString Enchant(int sourceSlot, int targetSlot);
QString ExchangeItems(int fromSlot, int toSlot);
QString UnHran(int storageSlot);
QString InHran(int bagSlot);
QString UseSlot(int slot);
// A single item goes without a count; a stack with the count chosen.
QString SellNpc(int slot, std::optional<int64_t> count = std::nullopt);
QString DeleteItem(int slot, std::optional<int64_t> count = std::nullopt);
QString AddToAuction(int slot, int64_t price, int64_t count);

// The auction's two sides: offers for sale and the players' buy orders.
enum class TAuctionSide { Offers, Orders };
// A side's list: every entry, the player's own, or a search; the values are the game's list modes.
enum class TAuctionList : int32_t { All = 1, Own = 2, Search = 4 };
// A search as its panel stands: the typed text and the five boxes' captions exactly as shown,
// control characters included.
struct TAuctionFilter {
    QString Text, Class, Kind, Level, Enchant, Sort;
};
// One page of a list; the filter goes only with a search.
QString AuctionList(TAuctionSide side, TAuctionList list, int page, const TAuctionFilter& filter = {});
// One row of a list as its row message gave it: what the row shows, and the six values its action
// sends back.
struct TAuctionEntry {
    QString Seller, Name;
    int32_t Id = 0, Enchant = 0, Count = 0;
    int64_t Price = 0;
    QString Description;
    bool operator==(const TAuctionEntry&) const = default;
};
// A row's action: buying an offer or selling into an order from the list of all entries or a search,
// taking back an own entry from the own list. The entry's seller, name, id, enchant, count and price
// go back, each with its bar; the count chosen follows them.
QString AuctionRowAction(TAuctionSide side, TAuctionList list, const TAuctionEntry& entry,
                         std::optional<int64_t> count = std::nullopt);
QString AllItemNames();
// Asks the server to end the player-versus-player fight.
QString StopPVP();
// A purchase from the village's shops: the item id and how many, in decimal.
QString BuyNpc(int32_t item, int64_t count);
// Asks the forge to check the recipe (the product's id).
QString CheckCraft(int32_t recipe);
// A new buy order: every field as typed, empty ones too; the price without its "," separators.
QString AddToAuctionBuy(const QString& name, const QString& enchant, const QString& count,
                        const QString& price);

// A chat line: the channel's prefix, then the text exactly as typed (no bar follows). On the
// personal channel the text begins with the addressee's nick in double quotes.
enum class TChatChannel { Global, Trade, Group, Personal };
QString ChatLine(TChatChannel channel, const QString& text);
// The quests, the dungeon entrances, the players and the group. A quest goes by its name as the
// list shows it, a dungeon by its entrance's key ("LabirintTimati"), a player by his nick.
QString TryToCompleteQuest();
QString AcceptQuest(const QString& quest);
QString DeclineQuest();
QString EnterToQuest(const QString& dungeon);
QString TargetPvp(const QString& nick);
QString SendTrade(const QString& nick);
QString InviteToGroup(const QString& nick);
QString DismissFromGroup(const QString& nick);
QString LeaveFromGroup(const QString& leader);

}  // namespace Commands
