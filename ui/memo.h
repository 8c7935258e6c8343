#pragma once
// TMemo: multi-line text in a QPlainTextEdit inside a thin control; read-only, word-wrapped and
// unfocusable by default (the chat and description memos). Lines() is a TStrings view whose
// lines are the memo's paragraphs. A mouse click places the caret at the clicked point and then
// raises OnClick and OnTap (the desktop's tap), so a tap handler reads the tapped line.
#include "ui/control.h"
#include "ui/strings.h"
#include "ui/text.h"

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
    // edit: a text of thousands of lines costs no more than maxLines of them.
    void AddLinesCapped(const QString& text, int maxLines);
    // The lines joined by line feeds (no trailing break), as Lines().Text().
    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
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
    friend class LinesView;
    QPlainTextEdit* FEdit;
    LinesView* FLines;
    QStringList FMirror;  // the paragraphs, kept in step with the document
    TTextSettings FSettings;
    bool FShowScrollBars = true, FSyncing = false, FPressed = false;
    void ApplySettings();
    void Resync();
    void InsertLine(int index, const QString& s);
    void DeleteLine(int index);
    void DeleteFirstLines(int n);
    float TextWidth() const;
};
