// Effects and cooldowns. Effect messages are routed here and do not change the state yet.
#include "game/effects.h"

#include "game/fields.h"
#include "game/messages.h"
#include "game/state.h"
#include "ui/image.h"
#include "ui/text.h"

void ApplyEffect(const QString&, bool) {}
void EndEffects(const QString&) {}

void ClearEffects() {
    for (TBuffVisual& icon : Hero.BuffVisual) {
        if (icon.Image) icon.Image->Bitmap().Clear();
        if (icon.TimeLabel) icon.TimeLabel->SetText(QString());
        icon.ID = 0;
        icon.Secs = 0;
    }
    for (TBuff& timer : Hero.Buff) timer = TBuff();
}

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
