#pragma once
// TMemo: multi-line text in a QPlainTextEdit inside a thin control; read-only, word-wrapped and
// unfocusable by default (the chat and description memos). Lines() is a TStrings view whose
// lines are the memo's paragraphs. A mouse click places the caret at the clicked point and then
// raises OnClick and OnTap (the desktop's tap), so a tap handler reads the tapped line.
// Qt's layout takes time quadratic in the length of a word wider than the line: a read-only
// memo shows a line with a word of thousands of characters in several blocks of its document,
// cut at line ends (LineBreak::Parts), and cuts it again when its width or font changes. Lines(),
// the caret and a copied selection still count it as one line.
#include "ui/control.h"
#include "ui/strings.h"
#include "ui/text.h"

#include <QFont>
#include <QList>

class QPlainTextEdit;

struct TCaretPosition {
    int Line = 0;  // paragraph, from 0
    int Pos = 0;   // character in the paragraph, from 0
    bool operator==(const TCaretPosition&) const = default;
};

class TMemo : public TControl {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    QString ClassName() const override { return QStringLiteral("TMemo"); }

    TStrings& Lines();
    // Adds the text's lines at the end as if one by one, each removing the first line when the
    // memo already holds maxLines or more. Only the lines that stay reach the document, in one
    // edit: a text of thousands of lines costs no more than maxLines of them. A line longer than
    // maxLineLength (MaxLength when 0) is kept cut, ended with "…".
    void AddLinesCapped(const QString& text, int maxLines, int maxLineLength = 0);
    // The most characters the memo shows of a text it is given whole (Text, Lines().Text) or of a
    // line added to it; the rest is cut with "…". A page unless set.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int n);  // <= 0: a page
    // What AddLinesCapped(text, maxLines, maxLineLength) can add of the text, as LastLinesCut
    // gives it for the lines that may stay in this memo.
    QString CappedLines(QStringView text, int maxLines, int maxLineLength) const;
    // The text's last `lines` lines (breaks CR LF, LF, CR and the paragraph separator), each cut
    // to maxLineLength (> 0) with "…", the breaks as they are: one scan back for the breaks, and
    // only what is kept is copied, however long the text.
    static QString LastLinesCut(QStringView text, qsizetype lines, int maxLineLength);
    // The lines joined by line feeds (no trailing break), as Lines().Text().
    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    bool TakesTyping() const override { return !ReadOnly(); }
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool v);
    // Word wrap and alignment come from the text settings (wrap on by default).
    TTextSettings& TextSettings() { return FSettings; }
    const TTextSettings& TextSettings() const { return FSettings; }
    bool WordWrap() const { return FSettings.WordWrap(); }
    void SetWordWrap(bool v) { FSettings.SetWordWrap(v); }

    TCaretPosition CaretPosition() const;
    void SetCaretPosition(TCaretPosition pos);  // clamped to the text
    // Caret and view to the end of the text.
    void GoToTextEnd();
    // The laid-out text at the memo's current width (margins included), top-left at 0, 0.
    QRectF ContentBounds() const;

    QPlainTextEdit* Editor() const { return FEdit; }

protected:
    void Paint(QPainter& p) override;
    void Resized() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class LinesView;
    class Edit;
    friend class LinesView;
    friend class Edit;
    QPlainTextEdit* FEdit;
    LinesView* FLines;
    QStringList FMirror;            // the paragraphs, kept in step with the document
    QList<QList<qsizetype>> FCuts;  // per paragraph: where its text goes on in a block of its own
    qsizetype FCutCount = 0;        // of all paragraphs
    qreal FCutWidth = 0;            // the line width the cuts are made for; 0: none are made
    QFont FCutFont;
    int FViewportWidth = 0;  // the editor's text width as last laid out; 0 before it is shown
    TTextSettings FSettings;
    int FMaxLength = ShownLength::Description;
    bool FShowScrollBars = true, FSyncing = false, FPressed = false;
    void ApplySettings();
    void Resync();
    void InsertLine(int index, const QString& s);
    void DeleteLine(int index);
    void DeleteFirstLines(int n);
    float TextWidth() const;
    qreal ViewportWidth() const;
    void Recut(qreal viewportWidth);
    QList<qsizetype> CutsOf(const QString& line) const;
    QString CutAndJoin(const QStringList& lines);
    void ReplaceLine(int index, QList<qsizetype> cuts);
    int FirstBlock(int line) const;
    TCaretPosition LineAt(int position) const;
    int PositionOf(TCaretPosition at) const;
};
