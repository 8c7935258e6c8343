#pragma once
// The texts and sizes that the status refresh and the game start derive from the character's
// values. Pure functions of their arguments (the locale aside).
#include <QString>

#include <cstdint>

// The system line of a chat ban of that many seconds, with its star markers; empty when none.
QString ChatBanLine(int64_t seconds);
// "level / percent%": the percent of expNeed reached, three decimals after rounding to five
// significant digits, the locale's decimal separator. expNeed must not be 0.
QString LevelText(int64_t level, int64_t exp, int64_t expNeed);
// A whole amount in the locale's currency format with that symbol: with none (as from the start of
// play on), the digit grouping alone.
QString MoneyText(int64_t amount, const QString& currencySymbol);
// A chat tab's caption with its unread count: none at 0 or less, "(n)" up to 9, "(9+)" above.
QString UnreadCaption(const QString& caption, int64_t unread);
// Width of a status bar filled to value of maximum on a window formWidth wide: full spans the
// window less 14. Halves round to even; never below 0 nor wider than the window. maximum must not
// be 0.
float BarWidth(int64_t value, int64_t maximum, int formWidth);
