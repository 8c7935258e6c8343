#pragma once
// The time left of an effect or a cooldown as the icons and slots show it. A pure function.
#include <QString>

#include <cstdint>

// Whole hours ("1ч." from 3600 on, minutes dropped), else whole minutes ("59м."), else seconds
// ("0с."); empty for a negative time.
QString FormatSeconds(int64_t secs);
