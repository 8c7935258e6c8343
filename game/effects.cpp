// Effects and cooldowns. Effect messages are routed here and do not change the state yet.
#include "game/effects.h"

#include "game/fields.h"
#include "game/messages.h"

void ApplyEffect(const QString&, bool) {}
void EndEffects(const QString&) {}

void HandleUseSkill(const QString& payload) {
    ApplyEffect(TFieldReader(payload).Rest(), true);
}
void HandleTimes(const QString& payload) {
    ApplyEffect(TFieldReader(payload).Rest(), false);
}
void HandleTimeOff(const QString& payload) {
    EndEffects(TFieldReader(payload).Rest());
}
void HandleTime(const QString&) {}
void HandleCooldown(const QString&) {}
