// Game start and character values: handlers that the coming work fills; until then each message is taken and
// changes nothing.
#include "game/messages.h"

void HandleGameStart(const QString&) {}
void HandleHP(const QString&) {}
void HandleMP(const QString&) {}
void HandleAllStats(const QString&) {}
void HandleSilver(const QString&) {}
void HandleShop(const QString&) {}
void HandleDonate(const QString&) {}
void HandleEnableShop(const QString&) {}
