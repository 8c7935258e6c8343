#pragma once
// The handlers of the server's keyword messages. Each receives the whole payload (keyword, bar and
// fields) and reads its fields with TFieldReader. Main thread only; called by the dispatcher.
#include <QString>

// Account, group, quests and prompts.
// The login screen with the notice of a refused login's code; an unknown code changes nothing.
void ShowLoginRefusal(const QString& code);
void HandleLogin(const QString& payload);
void HandleRegister(const QString& payload);
void HandleSystemText(const QString& payload);  // "NEWS", "SYSTEMMESSAGE", "ERROR"
void HandlePlayersInGroup(const QString& payload);
void HandleInviteToGroup(const QString& payload);
void HandleQuestsAvailable(const QString& payload);
void HandleQuestDescription(const QString& payload);
void HandleCurrentQuest(const QString& payload);
void HandleEnterCount(const QString& payload);
void HandleChangeNick(const QString& payload);
void HandleChangeClass(const QString& payload);

// Game start and character values.
void HandleGameStart(const QString& payload);  // "STATS"
void HandleHP(const QString& payload);
void HandleMP(const QString& payload);
void HandleAllStats(const QString& payload);
void HandleSilver(const QString& payload);
void HandleShop(const QString& payload);
void HandleDonate(const QString& payload);
void HandleEnableShop(const QString& payload);
class TFmxObject;
// Applies the style lookup again to every styled control from object down, in child order.
void ApplyStylesRecursive(TFmxObject* object);

// World and combat.
void HandlePlayerOnLocation(const QString& payload);
void HandleBossKill(const QString& payload);
void HandleBossRespawn(const QString& payload);
void HandleBossKillSound(const QString& payload);
void HandleTeleport(const QString& payload);
void HandleLock(const QString& payload);
void HandleUnlock(const QString& payload);
void HandleMobHpMax(const QString& payload);
void HandleMobHp(const QString& payload);
void HandleDead(const QString& payload);
void HandleHitAnimate(const QString& payload);
void HandleMissAnimate(const QString& payload);
void HandleCritAnimate(const QString& payload);
void HandleBiffAnimate(const QString& payload);
void HandleCritical(const QString& payload);
void HandleHitSound(const QString& payload);
void HandleCritSound(const QString& payload);
void HandleBiffSound(const QString& payload);
void HandleMissSound(const QString& payload);
void HandleKillMob(const QString& payload);
void HandleGiveExpGold(const QString& payload);

// Items and trade.
void HandleExchangeItems(const QString& payload);
void HandleReadyToEnchant(const QString& payload);
void HandleCount(const QString& payload);  // "COUNT", "COUNTITEM"
void HandleDeleteItem(const QString& payload);
void HandleUpdateHint(const QString& payload);
void HandleSellNpc(const QString& payload);
void HandleUpdateSlot(const QString& payload);
void HandleGiveDrop(const QString& payload);
void HandleEnchant(const QString& payload);
void HandleGiveItem(const QString& payload);
void HandleTradeStart(const QString& payload);
void HandleRemoveFromTrade(const QString& payload);
void HandleAddToTrade(const QString& payload);
void HandleAcceptTrade(const QString& payload);
void HandleDeclineTrade(const QString& payload);
void HandleAddSilverToTrade(const QString& payload);
void HandleSendTrade(const QString& payload);
void HandleExitTrade(const QString& payload);

// Auction.
void HandleAuctionItem(const QString& payload);     // "AUCTIONITEM", "MYAUCTIONITEM"
void HandleAuctionBuyItem(const QString& payload);  // "AUCTIONBUYITEM", "MYAUCTIONBUYITEM"
void HandleAllItemNames(const QString& payload);

// Effects and cooldowns.
void HandleUseSkill(const QString& payload);
void HandleTimes(const QString& payload);
void HandleTimeOff(const QString& payload);
void HandleTime(const QString& payload);
void HandleCooldown(const QString& payload);
