#include "ui/linebreak.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

// A line as Qt's layout makes it: where it starts in the laid-out text and how long it is.
struct Span {
    qsizetype start, length;
};

QList<Span> QtLines(const QString& text, const QFont& font, QTextOption::WrapMode mode, qreal width) {
    QTextLayout layout(text, font);
    QTextOption opt;
    opt.setWrapMode(mode);
    layout.setTextOption(opt);
    QList<Span> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return spans;
}

// Characters whose advances add up to the width of their run: no shaping joins, reorders or
// stacks them.
bool Plain(QChar c) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) return true;  // printable ASCII, the most of it
    if (c.isSurrogate()) return false;
    switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
        case QChar::Other_Control:
            return false;
        default:
            break;
    }
    switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            return true;
        default:
            return false;
    }
}

// Qt's own wrapping measures all the rest of a word wider than the line again for every line it
// cuts from it, which takes time quadratic in the word's length. Such words are cut here, where
// Qt would cut them: a word of plain characters by adding up their advances, any other by Qt a
// slice at a time. All other text is laid out by Qt as it comes. Given cuts, the breaker finds
// where to cut a paragraph into parts (LineBreak::Parts) instead of making its lines.
class Breaker {
public:
    Breaker(const QFont& font, qreal width, QList<qsizetype>* cuts = nullptr)
        : FFont(font), FMetrics(font), FWidth(width), FCuts(cuts) {}

    void Unwrapped(const QString& line) { Add(line, LineBreak::Advance(line, FMetrics)); }
    void Paragraph(const QString& para);
    TBrokenText Result() { return std::move(FOut); }

private:
    QFont FFont;
    QFontMetricsF FMetrics;
    qreal FWidth;
    struct Metrics {
        qreal advance, overhang;
    };
    QHash<char16_t, Metrics> FCharacters;
    QHash<quint32, qreal> FPairs;  // kerning, by the pair's two characters
    TBrokenText FOut;
    QList<qsizetype>* FCuts;
    qsizetype FPartStart = 0;

    void Add(const QString& line, qreal width) {
        FOut.Lines << line;
        FOut.Widest = std::max(FOut.Widest, width);
    }
    void AddTrimmed(QString line) {
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        Unwrapped(line);
    }
    void Wrapped(const QString& para, qsizetype from, qsizetype to);
    bool WiderThanTheLine(const QString& para, qsizetype from, qsizetype to) const;
    qsizetype CutPlain(const QString& para, qsizetype from, qsizetype to);
    const Metrics& Of(QChar c);
    qreal Kerning(QChar a, QChar b);
    qsizetype CutShaped(const QString& para, qsizetype from, qsizetype to);
    qsizetype EndPart(const QString& para, qsizetype check, qsizetype lineStart, qsizetype end);
    void Cut(qsizetype at) {
        FCuts->append(at);
        FPartStart = at;
    }
};

// The lines of para[from, to) at word boundaries (or anywhere, for a word longer than the width).
void Breaker::Wrapped(const QString& para, qsizetype from, qsizetype to) {
    if (FCuts) {
        if (to < para.size()) Cut(to);  // a long word starts the next part
        return;
    }
    const QString part = para.mid(from, to - from);
    for (Span s : QtLines(part, FFont, QTextOption::WrapAtWordBoundaryOrAnywhere, FWidth))
        AddTrimmed(part.mid(s.start, s.length));
}

bool Breaker::WiderThanTheLine(const QString& para, qsizetype from, qsizetype to) const {
    // A prefix that is already too wide settles it: a long word is not measured whole.
    for (qsizetype n = 64;; n *= 2) {
        n = std::min(n, to - from);
        if (FMetrics.horizontalAdvance(para.mid(from, n)) > FWidth) return true;
        if (n == to - from) return false;
    }
}

// Cuts para[from, to), plain characters only, into lines as full as the width allows. A
// character takes its advance plus its kerning with the next one, as shaping the whole text
// would give it. Returns where its last line starts: that line goes on with the following text.
qsizetype Breaker::CutPlain(const QString& para, qsizetype from, qsizetype to) {
    qreal width = 0;
    for (qsizetype i = from; i < to;) {
        const Metrics m = Of(para.at(i));  // a copy: Kerning may grow the table
        const qreal advance = m.advance + (i + 1 < para.size() ? Kerning(para.at(i), para.at(i + 1)) : 0);
        // As Qt's layout: the part of the last character beyond its advance must fit too.
        if (i > from && width + advance + m.overhang > FWidth) {
            if (!FCuts)
                Add(para.mid(from, i - from), width);
            else if (i - FPartStart >= LineBreak::kPartLength)
                i = EndPart(para, from, from, i);  // plain characters: the line alone tells
            from = i;
            width = 0;
            continue;  // the line's first character is measured again
        }
        width += advance;
        ++i;
    }
    return from;
}

const Breaker::Metrics& Breaker::Of(QChar c) {
    auto it = FCharacters.find(c.unicode());
    if (it == FCharacters.end())
        it = FCharacters.insert(c.unicode(),
                                {FMetrics.horizontalAdvance(c), std::max(-FMetrics.rightBearing(c), 0.0)});
    return *it;
}

qreal Breaker::Kerning(QChar a, QChar b) {
    const quint32 key = quint32(a.unicode()) << 16 | b.unicode();
    auto it = FPairs.find(key);
    if (it == FPairs.end())
        it = FPairs.insert(key, FMetrics.horizontalAdvance(QString(a) + b) - Of(a).advance - Of(b).advance);
    return *it;
}

// Cuts para[from, to) into lines anywhere between characters as Qt does, one slice at a time.
// Returns where its last line starts. Cutting parts, a slice is a part but its last line, laid
// out as the memo's layout will: shaping joins characters across lines, so the next part is laid
// out anew from its own start.
qsizetype Breaker::CutShaped(const QString& para, qsizetype from, qsizetype to) {
    const auto mode = FCuts ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere;
    for (qsizetype slice = LineBreak::kPartLength;;) {
        const qsizetype end = std::min(to, from + slice);
        const QString part = para.mid(from, end - from);
        const QList<Span> lines = QtLines(part, FFont, mode, FWidth);
        if (lines.size() < 2) {
            if (end == to) return from;
            slice *= 2;  // characters too narrow to fill two lines
            continue;
        }
        if (FCuts) {
            if (end == to) return from + lines.last().start;
            from = EndPart(para, from, from + lines[lines.size() - 2].start, from + lines.last().start);
            continue;
        }
        // The slice's last line may have been cut short by the slice's end: it is laid out again.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            AddTrimmed(part.mid(lines[i].start, lines[i].length));
        from += lines.last().start;
        if (end == to) return from;
    }
}

// Ends the part that Qt lays out from para[check] with the line para[lineStart, end): at end, or
// a character or more before it where the line does not fit without what follows it.
qsizetype Breaker::EndPart(const QString& para, qsizetype check, qsizetype lineStart, qsizetype end) {
    for (;;) {
        const QList<Span> lines =
            QtLines(para.mid(check, end - check), FFont, QTextOption::WrapAtWordBoundaryOrAnywhere, FWidth);
        if (lines.last().start <= lineStart - check) break;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, para.mid(lineStart, end - lineStart));
        graphemes.toEnd();
        const qsizetype shorter = graphemes.toPreviousBoundary();
        if (shorter <= 0) break;
        end = lineStart + shorter;
    }
    Cut(end);
    return end;
}

void Breaker::Paragraph(const QString& para) {
    // A word of no more characters than this fits the line whatever they are.
    const qsizetype surelyFits = qsizetype(FWidth / std::max(FMetrics.maxWidth(), qreal(1)));
    // Qt lays a word no longer than a part out quickly enough: no part starts with it.
    const qsizetype shortest = FCuts ? std::max(surelyFits, LineBreak::kPartLength) : surelyFits;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, para);
    qsizetype from = 0;  // where the text not yet laid out starts
    for (qsizetype start = 0; start < para.size();) {
        qsizetype end = breaks.toNextBoundary();
        if (end <= start) end = para.size();
        qsizetype wordEnd = end;
        while (wordEnd > start && para.at(wordEnd - 1).isSpace()) --wordEnd;
        if (wordEnd - start > shortest && WiderThanTheLine(para, start, wordEnd)) {
            // Blanks alone before the word go with it rather than make a line of their own.
            bool blanksOnly = true;
            for (qsizetype i = from; i < start && blanksOnly; ++i) blanksOnly = para.at(i).isSpace();
            if (!blanksOnly) {
                Wrapped(para, from, start);
                from = start;
            }
            const bool plain = std::all_of(para.begin() + from, para.begin() + wordEnd, Plain);
            from = plain ? CutPlain(para, from, wordEnd) : CutShaped(para, from, wordEnd);
        }
        start = end;
    }
    Wrapped(para, from, para.size());
}

}  // namespace

qreal LineBreak::Advance(QStringView line, const QFontMetricsF& fm) {
    if (line.size() <= kPartLength) return fm.horizontalAdvance(line.toString());
    qreal sum = 0;
    for (qsizetype at = 0; at < line.size() && sum <= kWidest; at += kPartLength)
        sum += fm.horizontalAdvance(line.mid(at, kPartLength).toString());
    return std::min(sum, kWidest);
}

TBrokenText LineBreak::Break(const QString& text, const QFont& font, bool wrap, qreal width) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Breaker breaker(font, width);
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        if (!wrap || width <= 0 || para.isEmpty())
            breaker.Unwrapped(para);
        else
            breaker.Paragraph(para);
    }
    return breaker.Result();
}

QList<qsizetype> LineBreak::Parts(const QString& para, const QFont& font, qreal width) {
    QList<qsizetype> cuts;
    if (para.size() <= kPartLength || width <= 0) return cuts;
    Breaker breaker(font, width, &cuts);
    breaker.Paragraph(para);
    return cuts;
}
