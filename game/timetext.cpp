#include "game/timetext.h"

QString FormatSeconds(int64_t secs) {
    // Any negative time is none: the remainders alone would give "0с." for -60 or -3600.
    if (secs < 0) return {};
    const int64_t h = secs / 3600;
    const int64_t m = (secs - 3600 * h) / 60;
    const int64_t s = secs - 3600 * h - 60 * m;
    if (h > 0) return QString::number(h) + QStringLiteral("ч.");
    if (m > 0) return QString::number(m) + QStringLiteral("м.");
    return QString::number(s) + QStringLiteral("с.");
}
