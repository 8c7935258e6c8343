#pragma once
// Running effects: their 50 timers, the 28 icons that show them, and the slots' cooldowns. Timer
// and icon positions count from 1; 0 means none. Main thread only.
#include <QString>

class TForm1;

#include <cstdint>

// The timer of that id, else the first free one, else 0.
int FindEffectTimer(int32_t id);
// Timer of id (or a free one) becomes (id, secs), or free when secs is 0 or less; none left: nothing.
void SetEffectTimer(int32_t id, int32_t secs);
// The icon showing that id, else the first free icon, else 0.
int FindEffectSlot(int32_t id);
// The effect id of a server name; 0 for a name outside the effect table.
int32_t EffectIdByName(const QString& name);
// Shows id with secs left on icon k; id 0 or secs 0 or less clears it and frees id's timer.
// Nothing when icon k is not bound. Raises when the icon's picture does not load.
void UpdateEffectSlot(int k, int32_t id, int32_t secs);
// Moves the used icons to the front, keeping their order.
void CompactEffectSlots();
// Icons from the timers: finished and lost timers clear their icons, new ones take free icons.
void RefreshEffectSlots();
// text: a name and a number of seconds, each ended by "|". Errors inside are dropped silently.
void ApplyEffect(TForm1& f, const QString& text, bool withSound);
// text: effect names, each ended by "|"; each known one writes its end line and frees its timer.
void EndEffects(TForm1& f, const QString& text);
// Frees every effect icon (picture and time text emptied) and every effect timer.
void ClearEffects();
// Slot k's cooldown overlay from its seconds left: the time shown while above 0, else hidden.
void ShowSlotCooldown(int k);
// No slot cools down any more; every overlay hidden.
void ClearCooldowns();
