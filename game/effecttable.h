#pragma once
// The timed effects the server names: id (also the icon's picture number), start sound, the system
// line written when the effect ends and the icon's description. Data, one row per effect.
#include <QString>
#include <QStringView>

#include <cstdint>

struct TEffectRow {
    const char16_t* Name;  // as the server sends it; matched exactly, letter case included
    int32_t Id;
    const char16_t* Sound;  // played by name on a skill's use; nullptr: none
    const char16_t* EndLine;
    const char16_t* Description;  // its lines joined by CR LF
};

constexpr int kEffectRowCount = 40;
extern const TEffectRow kEffectTable[kEffectRowCount];

// The row of that name, or of that id; nullptr when the table has none.
const TEffectRow* FindEffect(QStringView name);
const TEffectRow* FindEffect(int32_t id);
