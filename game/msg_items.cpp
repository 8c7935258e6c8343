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
