#pragma once
// TStrings: the runtime's list-of-lines interface that memos, list boxes and the game's own
// string lists share; TStringList: the plain implementation. Text is the lines joined by line
// feeds (no trailing break); SetText splits at CR LF, LF or CR, and a final break adds no line.
#include <QString>
#include <QStringList>

class TStrings {
public:
    virtual ~TStrings() = default;
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    virtual int Count() const = 0;
    // Out-of-range indexes raise EArgumentOutOfRangeException.
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s) = 0;
    virtual void Insert(int index, const QString& s) = 0;  // 0 <= index <= Count
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // First index whose line equals s (exact by default), -1 when none.
    virtual int IndexOf(const QString& s) const;
    // Bracket many changes; views repaint once at the end.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    QString Strings(int index) const { return Get(index); }
    QString operator[](int index) const { return Get(index); }
    int Add(const QString& s);  // appends as the last line; returns its index
    void AddStrings(const QStringList& lines);
    virtual QString Text() const;
    virtual void SetText(const QString& text);
    QStringList ToStringList() const;
    void Assign(const QStringList& lines);

protected:
    // Raises when index is outside [0, Count + extra).
    void CheckIndex(int index, int extra = 0) const;
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(const QStringList& lines) : FItems(lines) {}

    int Count() const override { return int(FItems.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    void Insert(int index, const QString& s) override;
    void Delete(int index) override;
    void Clear() override { FItems.clear(); }
    // Case-insensitive (Unicode), as the runtime's list is by default.
    int IndexOf(const QString& s) const override;
    QString Text() const override { return FItems.join(QLatin1Char('\n')); }

    const QStringList& List() const { return FItems; }

private:
    QStringList FItems;
};

namespace StringsText {
// Lines of a text: breaks are CR LF, LF or CR; a final break adds no empty line; "" has none.
QStringList SplitLines(const QString& text);
// Equal when the texts differ at most in the case of the ASCII letters a-z.
bool SameTextAscii(const QString& a, const QString& b);
// The text as a control shows it: at most `most` characters, a longer one cut and ended with
// "…" (a pair of surrogates is never split); most <= 0 leaves it whole.
QString Bounded(const QString& text, qsizetype most);
// The same of a piece of a text: only what is kept is copied.
QString Bounded(QStringView text, qsizetype most);
}  // namespace StringsText

// The most characters a control shows of a text it is given; a server's text may be megabytes,
// and the rest is cut with "…" (StringsText::Bounded). A caption or a name takes a line or two,
// a description, a notice or a chat line a page. Every text control starts with Caption.
namespace ShownLength {
constexpr int Caption = 200;
constexpr int Description = 4000;
}  // namespace ShownLength
