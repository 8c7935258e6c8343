// Routing of every server payload: chat lines by their tag, everything else by its keyword.
#include "game/dispatch.h"

#include "form/form1.h"
#include "game/chat.h"
#include "game/messages.h"
#include "game/state.h"
#include "ui/memo.h"
#include "ui/shapes.h"

namespace {

// A payload's keyword matches one entry whole, its ASCII letters in any case: the order does not
// count.
const TServerRoute kRoutes[] = {
    {u"EXCHANGEITEMS", HandleExchangeItems},
    {u"ALLITEMNAMES", HandleAllItemNames},
    {u"PLAYERONLOCATION", HandlePlayerOnLocation},
    {u"PLAYERSINGROUP", HandlePlayersInGroup},
    {u"INVITETOGROUP", HandleInviteToGroup},
    {u"ENTERCOUNT", HandleEnterCount},
    {u"CHANGENICK", HandleChangeNick},
    {u"CHANGECLASS", HandleChangeClass},
    {u"BOSSKILL", HandleBossKill},
    {u"BOSSRESPAWN", HandleBossRespawn},
    {u"BOSSKILLSOUND", HandleBossKillSound},
    {u"REGISTER", HandleRegister},
    {u"QUESTSAVAILABLE", HandleQuestsAvailable},
    {u"QUESTDESCRIPTION", HandleQuestDescription},
    {u"CURRENTQUEST", HandleCurrentQuest},
    {u"USESKILL", HandleUseSkill},
    {u"TIMES", HandleTimes},
    {u"TIMEOFF", HandleTimeOff},
    {u"NEWS", HandleSystemText},
    {u"SYSTEMMESSAGE", HandleSystemText},
    {u"ERROR", HandleSystemText},
    {u"HITANIMATE", HandleHitAnimate},
    {u"MISSANIMATE", HandleMissAnimate},
    {u"CRITANIMATE", HandleCritAnimate},
    {u"BIFFANIMATE", HandleBiffAnimate},
    {u"CRITICAL", HandleCritical},
    {u"HITSOUND", HandleHitSound},
    {u"CRITSOUND", HandleCritSound},
    {u"BIFFSOUND", HandleBiffSound},
    {u"MISSSOUND", HandleMissSound},
    {u"LOCK", HandleLock},
    {u"UNLOCK", HandleUnlock},
    {u"MOBHPMAX", HandleMobHpMax},
    {u"MOBHP", HandleMobHp},
    {u"DEAD", HandleDead},
    {u"TIME", HandleTime},
    {u"TELEPORT", HandleTeleport},
    {u"DONATE", HandleDonate},
    {u"SHOP", HandleShop},
    {u"LOGIN", HandleLogin},
    {u"HP", HandleHP},
    {u"MP", HandleMP},
    {u"ALLSTATS", HandleAllStats},
    {u"KILLMOB", HandleKillMob},
    {u"READYTOENCHANT", HandleReadyToEnchant},
    {u"SILVER", HandleSilver},
    {u"GIVEEXPGOLD", HandleGiveExpGold},
    {u"COUNT", HandleCount},
    {u"COUNTITEM", HandleCount},
    {u"DELETEITEM", HandleDeleteItem},
    {u"UPDATEHINT", HandleUpdateHint},
    {u"SELLNPC", HandleSellNpc},
    {u"UPDATESLOT", HandleUpdateSlot},
    {u"AUCTIONBUYITEM", HandleAuctionBuyItem},
    {u"MYAUCTIONBUYITEM", HandleAuctionBuyItem},
    {u"AUCTIONITEM", HandleAuctionItem},
    {u"MYAUCTIONITEM", HandleAuctionItem},
    {u"GIVEDROP", HandleGiveDrop},
    {u"TRADESTART", HandleTradeStart},
    {u"REMOVEFROMTRADE", HandleRemoveFromTrade},
    {u"ADDTOTRADE", HandleAddToTrade},
    {u"ACCEPTTRADE", HandleAcceptTrade},
    {u"DECLINETRADE", HandleDeclineTrade},
    {u"ADDSILVERTOTRADE", HandleAddSilverToTrade},
    {u"SENDTRADE", HandleSendTrade},
    {u"EXITTRADE", HandleExitTrade},
    {u"ENCHANT", HandleEnchant},
    {u"GIVEITEM", HandleGiveItem},
    {u"COOLDOWN", HandleCooldown},
    {u"ENABLESHOP", HandleEnableShop},
    {u"STATS", HandleGameStart},
};
static_assert(std::size(kRoutes) == 71);

// ASCII letters only: a Cyrillic keyword is no keyword.
QString UpperAscii(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        out[i] = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
    }
    return out;
}

// A line from one of the chat channels: tag, the counter of its hidden page, its memo.
bool RouteChatLine(TForm1& f, const QString& payload) {
    if (payload.size() < 2 || payload[0] != u'#') return false;
    // What the line can show, before anything looks at it: the line may be megabytes.
    const QString text = ChatField(QStringView(payload).mid(2));
    switch (payload[1].unicode()) {
        case u'M':
            if (!f.GlobalChat->Visible()) ++UnreadGlobal;
            AddChatLine(f.GlobalChatMemo, text);
            return true;
        case u'W':
            if (!f.GroupChat->Visible()) ++UnreadGroup;
            AddChatLine(f.GroupChatMemo, text);
            return true;
        case u'T':
            if (!f.TradeChat->Visible()) ++UnreadTrade;
            AddChatLine(f.TradeChatMemo, text);
            return true;
        case u'G':
            PlayGameSound(QStringLiteral("Announce"));
            AddChatLine(f.SystemChatMemo, text);
            return true;
        case u'P':
            PlayGameSound(QStringLiteral("Announce"));
            // Only a received message counts, not the echo of one sent. Compared without an
            // upper-case copy of the line.
            if (!f.PersonalChat->Visible() && text.contains(QStringLiteral("ПОЛУЧЕНО"), Qt::CaseInsensitive))
                ++UnreadPersonal;
            AddChatLine(f.PersonalChatMemo, text);
            return true;
        default:
            return false;
    }
}

}  // namespace

std::span<const TServerRoute> ServerRoutes() {
    return kRoutes;
}

void TForm1::HandleServerMessage(const QString& payload) {
    if (RouteChatLine(*this, payload)) return;
    const qsizetype bar = payload.indexOf(u'|');
    if (bar <= 0) return;  // no bar, or an empty keyword
    const QString keyword = UpperAscii(QStringView(payload).left(bar));
    for (const TServerRoute& route : kRoutes) {
        if (keyword == QStringView(route.Keyword)) {
            route.Handler(*this, payload);
            return;
        }
    }
}
