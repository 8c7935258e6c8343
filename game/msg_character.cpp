// Game start and character values messages. These keywords are routed here and do not change the state yet.
#include "game/messages.h"

void HandleGameStart(const QString&) {}
void HandleHP(const QString&) {}
void HandleMP(const QString&) {}
void HandleAllStats(const QString&) {}
void HandleSilver(const QString&) {}
void HandleShop(const QString&) {}
void HandleDonate(const QString&) {}
void HandleEnableShop(const QString&) {}
