#pragma once
// Line breaking of the drawn texts: at line ends and, when wrapping, at word boundaries or
// anywhere inside a word wider than the line. Time linear in the text's length.
#include <QFont>
#include <QStringList>

struct TBrokenText {
    QStringList Lines;  // trailing blanks of a wrapped line left out
    qreal Widest = 0;   // advance of the widest line
};

namespace LineBreak {
// Without wrap, or with a width <= 0, lines break only at line ends (CR LF, LF or CR).
TBrokenText Break(const QString& text, const QFont& font, bool wrap, qreal width);
}  // namespace LineBreak
