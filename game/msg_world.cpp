// World and combat messages. These keywords are routed here and do not change the state yet.
#include "game/messages.h"

void HandlePlayerOnLocation(const QString&) {}
void HandleBossKill(const QString&) {}
void HandleBossRespawn(const QString&) {}
void HandleBossKillSound(const QString&) {}
void HandleTeleport(const QString&) {}
void HandleLock(const QString&) {}
void HandleUnlock(const QString&) {}
void HandleMobHpMax(const QString&) {}
void HandleMobHp(const QString&) {}
void HandleDead(const QString&) {}
void HandleHitAnimate(const QString&) {}
void HandleMissAnimate(const QString&) {}
void HandleCritAnimate(const QString&) {}
void HandleBiffAnimate(const QString&) {}
void HandleCritical(const QString&) {}
void HandleHitSound(const QString&) {}
void HandleCritSound(const QString&) {}
void HandleBiffSound(const QString&) {}
void HandleMissSound(const QString&) {}
void HandleKillMob(const QString&) {}
void HandleGiveExpGold(const QString&) {}

#include "form/form1.h"
#include "ui/animation.h"

void TForm1::AnimationOnFinish(TObject* Sender) {
    if (auto* animation = dynamic_cast<TFloatAnimation*>(Sender))
        if (auto* image = animation->Target()) image->SetVisible(false);
}
