#include "net/commands.h"

#include "net/frames.h"

namespace Commands {

QString Join(QStringView keyword, std::initializer_list<QString> fields) {
    qsizetype size = keyword.size() + 1;
    for (const QString& f : fields) size += f.size() + 1;
    QString out;
    out.reserve(size);
    out += keyword;
    out += u'|';
    for (const QString& f : fields) {
        out += f;
        out += u'|';
    }
    return out;
}

QString Login(const QString& login, const QString& password) {
    return Join(u"Login", {QString(), Frames::ClientVersion, login, password});
}

QString Registration(const QString& login, int classNumber, const QString& password, const QString& email,
                     const QString& inviter) {
    return Join(u"CREATEACCOUNTFROMSITE", {login, QString::number(classNumber), password, email, inviter});
}

QString BoolToVolume(bool on) {
    return on ? QStringLiteral("10") : QStringLiteral("0");
}
QString BoolToFlag(bool on) {
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

QString Settings(const TSettingsLine& s) {
    const QString none;
    return Join(u"Settings",
                {BoolToVolume(s.Music), BoolToVolume(s.Sounds), none, none, BoolToFlag(s.RefuseGroups), none,
                 BoolToFlag(s.NoAnimation), BoolToFlag(s.RefuseTrades), none, none, none});
}

QString Location(const TLocation& where) {
    QString out = QStringLiteral("Location|");
    for (int i = 0; i < where.Count; ++i)
        out += QString::number(where.Numbers[static_cast<size_t>(i)]) + u'|';
    return out;
}

QString Target(const QString& name, TTargetKind kind) {
    return Join(u"Target",
                {name, kind == TTargetKind::Boss ? QStringLiteral("BOSS") : QStringLiteral("MOB")});
}

QString ExitTrade() {
    return Join(u"ExitTrade");
}
QString TradeStart(const QString& nick) {
    return Join(u"TradeStart", {nick});
}
QString AcceptTrade() {
    return Join(u"AcceptTrade");
}
QString AddSilverToTrade(int64_t amount) {
    return Join(u"AddSilverToTrade", {QString::number(amount)});
}
QString RemoveFromTrade(int cell) {
    return Join(u"RemoveFromTrade", {QString::number(cell)});
}
QString EnterToGroup(const QString& inviter) {
    return Join(u"EnterToGroup", {inviter});
}
QString GetQuestDescription(const QString& quest) {
    return Join(u"GetQuestDescription", {quest});
}
QString EnterCount(const QString& prefix) {
    return prefix + Join(u"ENTERCOUNT");
}
QString ChangeNick(const QString& slot, const QString& nick) {
    return Join(u"ChangeNick", {slot, nick});
}
QString ChangeClass(const QString& slot, const QString& classNumber) {
    return Join(u"ChangeClass", {slot, classNumber});
}

namespace {
QString N(int64_t n) {
    return QString::number(n);
}
QString SlotAndCount(QStringView keyword, int slot, std::optional<int64_t> count) {
    return count ? Join(keyword, {N(slot), N(*count)}) : Join(keyword, {N(slot)});
}
}  // namespace

QString UnDres(int slot) {
    return Join(u"UnDres", {N(slot)});
}
QString AddToTrade(int slot, int tradeCell, int64_t count) {
    return Join(u"AddToTrade", {N(slot), N(tradeCell), N(count)});
}
QString Enchant(int sourceSlot, int targetSlot) {
    return Join(u"Enchant", {N(sourceSlot), N(targetSlot)});
}
QString ExchangeItems(int fromSlot, int toSlot) {
    return Join(u"ExchangeItems", {N(fromSlot), N(toSlot)});
}
QString UnHran(int storageSlot) {
    return Join(u"UnHran", {N(storageSlot)});
}
QString InHran(int bagSlot) {
    return Join(u"InHran", {N(bagSlot)});
}
QString UseSlot(int slot) {
    return Join(u"UseSlot", {N(slot)});
}
QString SellNpc(int slot, std::optional<int64_t> count) {
    return SlotAndCount(u"SellNPC", slot, count);
}
QString DeleteItem(int slot, std::optional<int64_t> count) {
    return SlotAndCount(u"DeleteItem", slot, count);
}
QString AddToAuction(int slot, int64_t price, int64_t count) {
    return Join(u"ADDTOAUCTION", {N(slot), N(price), N(count)});
}

QString AuctionList(TAuctionSide side, TAuctionList list, int page, const TAuctionFilter& filter) {
    const bool offers = side == TAuctionSide::Offers;
    switch (list) {
        case TAuctionList::Own:
            return Join(offers ? u"GIVEMEMYAUCTIONITEMS" : u"GIVEMEMYAUCTIONBUYITEMS", {N(page)});
        case TAuctionList::Search:
            return Join(
                offers ? u"FINDMEAUCTION" : u"FINDMEAUCTIONBUY",
                {N(page), filter.Text, filter.Class, filter.Kind, filter.Level, filter.Enchant, filter.Sort});
        case TAuctionList::All:
            break;
    }
    return Join(offers ? u"GIVEMEAUCTION" : u"GIVEMEAUCTIONBUY", {N(page)});
}

QString AuctionRowAction(TAuctionSide side, TAuctionList list, const TAuctionEntry& e,
                         std::optional<int64_t> count) {
    const bool offers = side == TAuctionSide::Offers;
    const QStringView keyword = list == TAuctionList::Own
                                    ? (offers ? u"PICKUPFROMAUCTION" : u"PICKUPFROMAUCTIONBUY")
                                    : (offers ? u"BUYFROMAUCTION" : u"SELLTOAUCTIONBUY");
    QString out = Join(keyword, {e.Seller, e.Name, N(e.Id), N(e.Enchant), N(e.Count), N(e.Price)});
    if (count) out += N(*count) + u'|';
    return out;
}

QString AllItemNames() {
    return Join(u"GIVEMEALLITEMNAMES");
}

QString StopPVP() {
    return Join(u"StopPVP");
}

QString BuyNpc(int32_t item, int64_t count) {
    return Join(u"BuyNPC", {N(item), N(count)});
}

QString CheckCraft(int32_t recipe) {
    return Join(u"CheckCraft", {N(recipe)});
}

QString AddToAuctionBuy(const QString& name, const QString& enchant, const QString& count,
                        const QString& price) {
    return Join(u"ADDTOAUCTIONBUY", {name, enchant, count, QString(price).remove(u',')});
}

QString ChatLine(TChatChannel channel, const QString& text) {
    switch (channel) {
        case TChatChannel::Global:
            return QStringLiteral("#M") + text;
        case TChatChannel::Trade:
            return QStringLiteral("#T!") + text;
        case TChatChannel::Group:
            return QStringLiteral("#W#") + text;
        case TChatChannel::Personal:
            return QStringLiteral("#P") + text;
    }
    return text;
}

QString TryToCompleteQuest() {
    return Join(u"TryToCompleteQuest");
}
QString AcceptQuest(const QString& quest) {
    return Join(u"AcceptQuest", {quest});
}
QString DeclineQuest() {
    return Join(u"DeclineQuest");
}
QString EnterToQuest(const QString& dungeon) {
    return Join(u"EnterToQuest", {dungeon});
}
QString TargetPvp(const QString& nick) {
    return Join(u"TARGETPVP", {nick});
}
QString SendTrade(const QString& nick) {
    return Join(u"SendTrade", {nick});
}
QString InviteToGroup(const QString& nick) {
    return Join(u"InviteToGroup", {nick});
}
QString DismissFromGroup(const QString& nick) {
    return Join(u"DismissFromGroup", {nick});
}
QString LeaveFromGroup(const QString& leader) {
    return Join(u"LeaveFromGroup", {leader});
}

}  // namespace Commands
