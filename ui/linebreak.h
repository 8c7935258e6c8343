#pragma once
// Line breaking of the drawn texts: at line ends and, when wrapping, at word boundaries or
// anywhere inside a word wider than the line. Time linear in the text's length.
#include <QFont>
#include <QList>
#include <QStringList>
#include <QStringView>

class QFontMetricsF;

struct TBrokenText {
    QStringList Lines;  // trailing blanks of a wrapped line left out
    qreal Widest = 0;   // advance of the widest line
};

namespace LineBreak {
// Without wrap, or with a width <= 0, lines break only at line ends (CR LF, LF or CR).
TBrokenText Break(const QString& text, const QFont& font, bool wrap, qreal width);

// The advance of a line of any length: a line of thousands of characters is measured a piece at a
// time (Qt's measure of a whole line of millions overflows), and one far wider than any screen
// counts as kWidest, so that its cost stays that of a line across a few screens.
qreal Advance(QStringView line, const QFontMetricsF& fm);
constexpr qreal kWidest = 100000;

// A word longer than this many characters is cut into parts about as long.
constexpr qsizetype kPartLength = 1024;

// Where a paragraph (no line ends in it) is cut so that Qt's own layout, given each part as a
// paragraph of its own at this width, shows the paragraph's lines in time linear in its length:
// each word longer than kPartLength and wider than the line starts a part and is cut at its line
// ends into parts of about kPartLength characters. A part's last line is cut shorter where it
// would not fit without the characters after it (kerning, joining). Ascending; empty when
// nothing is cut.
QList<qsizetype> Parts(const QString& para, const QFont& font, qreal width);
}  // namespace LineBreak
