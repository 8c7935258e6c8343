#pragma once
// Running effects: their timers, icons and cooldowns.
#include <QString>

// text: a name and a number of seconds, each ended by "|".
void ApplyEffect(const QString& text, bool withSound);
// text: effect names, each ended by "|".
void EndEffects(const QString& text);
// Frees every effect icon (picture and time text emptied) and every effect timer.
void ClearEffects();
