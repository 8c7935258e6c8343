// Auction messages. These keywords are routed here and do not change the state yet.
#include "game/messages.h"

void HandleAuctionItem(const QString&) {}
void HandleAuctionBuyItem(const QString&) {}
void HandleAllItemNames(const QString&) {}
