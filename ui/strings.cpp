/*
 * Implements the shared TStrings operations on top of the abstract Count, Get, Insert and Clear,
 * along with the TStringList storage and the StringsText helpers. Whole-list changes insert line
 * by line inside BeginUpdate and EndUpdate. SetText splits with SplitLines and replaces everything
 * through Assign.
 */
#include "ui/strings.h"

#include "platform/exceptions.h"

// An extra of 1 lets Insert take index == Count, the append position.
void TStrings::CheckIndex(int index, int extra) const {
    if (index < 0 || index >= Count() + extra)
        throw EArgumentOutOfRangeException(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Compares exactly; TStringList overrides this to ignore case.
int TStrings::IndexOf(const QString& s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (Get(i) == s) return i;
    return -1;
}

int TStrings::Add(const QString& s) {
    Insert(Count(), s);
    return Count() - 1;
}

void TStrings::AddStrings(const QStringList& lines) {
    BeginUpdate();
    for (const QString& s : lines) Insert(Count(), s);
    EndUpdate();
}

QString TStrings::Text() const {
    return ToStringList().join(QLatin1Char('\n'));
}

void TStrings::SetText(const QString& text) {
    Assign(StringsText::SplitLines(text));
}

QStringList TStrings::ToStringList() const {
    QStringList out;
    out.reserve(Count());
    for (int i = 0, n = Count(); i < n; ++i) out.append(Get(i));
    return out;
}

void TStrings::Assign(const QStringList& lines) {
    BeginUpdate();
    // Clearing inside the bracket means a view never repaints the empty list on its own;
    // SetText("") ends here with no lines.
    Clear();
    for (const QString& s : lines) Insert(Count(), s);
    EndUpdate();
}

// ---------------------------------------------------------------------------------------------

QString TStringList::Get(int index) const {
    CheckIndex(index);
    return FItems.at(index);
}

void TStringList::Put(int index, const QString& s) {
    CheckIndex(index);
    FItems[index] = s;
}

void TStringList::Insert(int index, const QString& s) {
    CheckIndex(index, 1);
    FItems.insert(index, s);
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    FItems.removeAt(index);
}

int TStringList::IndexOf(const QString& s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (FItems.at(i).compare(s, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------

QStringList StringsText::SplitLines(const QString& text) {
    QStringList out;
    qsizetype start = 0, n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        out.append(text.mid(start, i - start));
        // A CR followed by an LF is one break. Example: "a\r\nb\n" gives "a" and "b", because
        // start reaches n; "a\n\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < n) out.append(text.mid(start));
    return out;
}

bool StringsText::SameTextAscii(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        // Only A-Z fold, by adding 32; every other character must match exactly, whatever the
        // locale.
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

QString StringsText::Bounded(const QString& text, qsizetype most) {
    if (most <= 0 || text.size() <= most) return text;
    return Bounded(QStringView(text), most);
}

QString StringsText::Bounded(QStringView text, qsizetype most) {
    if (most <= 0 || text.size() <= most) return text.toString();
    qsizetype keep = most - 1;
    // One unit of the budget goes to the ellipsis, and a high surrogate at the cut is dropped
    // along with its pair. Example: most 5 keeps 4 units, or 3 when the fourth is a high
    // surrogate.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    QString cut;
    cut.reserve(keep + 1);
    return cut.append(text.left(keep)).append(QChar(0x2026));
}
