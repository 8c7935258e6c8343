#pragma once
// The handlers of the server's keyword messages. Each receives the form from the dispatcher and the
// whole payload (keyword, bar and fields), and reads its fields with TFieldReader. Main thread only.
#include <QString>

class TForm1;

// Account, group, quests and prompts.
// The login screen with the notice of a refused login's code; an unknown code changes nothing.
void ShowLoginRefusal(TForm1& f, const QString& code);
void HandleLogin(TForm1& f, const QString& payload);
void HandleRegister(TForm1& f, const QString& payload);
void HandleSystemText(TForm1& f, const QString& payload);  // "NEWS", "SYSTEMMESSAGE", "ERROR"
void HandlePlayersInGroup(TForm1& f, const QString& payload);
void HandleInviteToGroup(TForm1& f, const QString& payload);
void HandleQuestsAvailable(TForm1& f, const QString& payload);
void HandleQuestDescription(TForm1& f, const QString& payload);
void HandleCurrentQuest(TForm1& f, const QString& payload);
void HandleEnterCount(TForm1& f, const QString& payload);
void HandleChangeNick(TForm1& f, const QString& payload);
void HandleChangeClass(TForm1& f, const QString& payload);

// Game start and character values.
void HandleGameStart(TForm1& f, const QString& payload);  // "STATS"
void HandleHP(TForm1& f, const QString& payload);
void HandleMP(TForm1& f, const QString& payload);
void HandleAllStats(TForm1& f, const QString& payload);
void HandleSilver(TForm1& f, const QString& payload);
void HandleShop(TForm1& f, const QString& payload);
void HandleDonate(TForm1& f, const QString& payload);
void HandleEnableShop(TForm1& f, const QString& payload);

// World and combat.
void HandlePlayerOnLocation(TForm1& f, const QString& payload);
void HandleBossKill(TForm1& f, const QString& payload);
void HandleBossRespawn(TForm1& f, const QString& payload);
void HandleBossKillSound(TForm1& f, const QString& payload);
void HandleTeleport(TForm1& f, const QString& payload);
void HandleLock(TForm1& f, const QString& payload);
void HandleUnlock(TForm1& f, const QString& payload);
void HandleMobHpMax(TForm1& f, const QString& payload);
void HandleMobHp(TForm1& f, const QString& payload);
void HandleDead(TForm1& f, const QString& payload);
void HandleHitAnimate(TForm1& f, const QString& payload);
void HandleMissAnimate(TForm1& f, const QString& payload);
void HandleCritAnimate(TForm1& f, const QString& payload);
void HandleBiffAnimate(TForm1& f, const QString& payload);
void HandleCritical(TForm1& f, const QString& payload);
void HandleHitSound(TForm1& f, const QString& payload);
void HandleCritSound(TForm1& f, const QString& payload);
void HandleBiffSound(TForm1& f, const QString& payload);
void HandleMissSound(TForm1& f, const QString& payload);
void HandleKillMob(TForm1& f, const QString& payload);
void HandleGiveExpGold(TForm1& f, const QString& payload);

// Items and trade.
void HandleExchangeItems(TForm1& f, const QString& payload);
void HandleReadyToEnchant(TForm1& f, const QString& payload);
void HandleCount(TForm1& f, const QString& payload);  // "COUNT", "COUNTITEM"
void HandleDeleteItem(TForm1& f, const QString& payload);
void HandleUpdateHint(TForm1& f, const QString& payload);
void HandleSellNpc(TForm1& f, const QString& payload);
void HandleUpdateSlot(TForm1& f, const QString& payload);
void HandleGiveDrop(TForm1& f, const QString& payload);
void HandleEnchant(TForm1& f, const QString& payload);
void HandleGiveItem(TForm1& f, const QString& payload);
void HandleTradeStart(TForm1& f, const QString& payload);
void HandleRemoveFromTrade(TForm1& f, const QString& payload);
void HandleAddToTrade(TForm1& f, const QString& payload);
void HandleAcceptTrade(TForm1& f, const QString& payload);
void HandleDeclineTrade(TForm1& f, const QString& payload);
void HandleAddSilverToTrade(TForm1& f, const QString& payload);
void HandleSendTrade(TForm1& f, const QString& payload);
void HandleExitTrade(TForm1& f, const QString& payload);

// Auction.
void HandleAuctionItem(TForm1& f, const QString& payload);     // "AUCTIONITEM", "MYAUCTIONITEM"
void HandleAuctionBuyItem(TForm1& f, const QString& payload);  // "AUCTIONBUYITEM", "MYAUCTIONBUYITEM"
void HandleAllItemNames(TForm1& f, const QString& payload);

// Effects and cooldowns.
void HandleUseSkill(TForm1& f, const QString& payload);
void HandleTimes(TForm1& f, const QString& payload);
void HandleTimeOff(TForm1& f, const QString& payload);
void HandleTime(TForm1& f, const QString& payload);
void HandleCooldown(TForm1& f, const QString& payload);
