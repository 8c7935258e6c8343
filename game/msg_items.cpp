// Items and trade messages. These keywords are routed here and do not change the state yet.
#include "game/messages.h"

void HandleExchangeItems(const QString&) {}
void HandleReadyToEnchant(const QString&) {}
void HandleCount(const QString&) {}
void HandleDeleteItem(const QString&) {}
void HandleUpdateHint(const QString&) {}
void HandleSellNpc(const QString&) {}
void HandleUpdateSlot(const QString&) {}
void HandleGiveDrop(const QString&) {}
void HandleEnchant(const QString&) {}
void HandleGiveItem(const QString&) {}
void HandleTradeStart(const QString&) {}
void HandleRemoveFromTrade(const QString&) {}
void HandleAddToTrade(const QString&) {}
void HandleAcceptTrade(const QString&) {}
void HandleDeclineTrade(const QString&) {}
void HandleAddSilverToTrade(const QString&) {}
void HandleSendTrade(const QString&) {}
void HandleExitTrade(const QString&) {}
