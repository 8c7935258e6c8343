// Auction: handlers that the coming work fills; until then each message is taken and
// changes nothing.
#include "game/messages.h"

void HandleAuctionItem(const QString&) {}
void HandleAuctionBuyItem(const QString&) {}
void HandleAllItemNames(const QString&) {}
