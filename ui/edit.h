#pragma once
// TEdit: a single-line text field, a QLineEdit inside a thin control. The character rules
// (FilterChar allow-list, ExcludeChars deny-list, MaxLength) hold for every way text enters:
// typing, pasting, dropping and setting Text from code, so the text always satisfies them.
// Events: OnChangeTracking on every change of the text, from code too; OnTyping only on the
// player's edits; OnChange when the player ends an edit (Return or focus loss) after changing
// the text. Keys reach OnKeyDown/OnKeyUp through the form's key routing: the focus sits on the
// inner line edit, whose first TControl ancestor is this edit.
#include "ui/control.h"
#include "ui/text.h"

class QLineEdit;

// Stored only: a desktop has no on-screen keyboard to configure.
enum class TVirtualKeyboardType {
    Default,
    NumbersAndPunctuation,
    NumberPad,
    PhonePad,
    Alphabet,
    URL,
    NamePhonePad,
    EmailAddress,
    DecimalNumberPad
};
enum class TReturnKeyType { Default, Done, Go, Next, Search, Send };

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;
    QString ClassName() const override { return QStringLiteral("TEdit"); }

    QString Text() const;
    void SetText(const QString& text);
    bool Password() const { return FPassword; }
    void SetPassword(bool v);
    const QString& FilterChar() const { return FFilterChar; }
    void SetFilterChar(const QString& allowed);  // empty: every character allowed
    const QString& ExcludeChars() const { return FExcludeChars; }
    void SetExcludeChars(const QString& denied);
    int MaxLength() const { return FMaxLength; }  // 0: no limit
    void SetMaxLength(int n);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    QString TextPrompt() const;
    void SetTextPrompt(const QString& prompt);
    TVirtualKeyboardType KeyboardType() const { return FKeyboardType; }
    void SetKeyboardType(TVirtualKeyboardType t);
    TReturnKeyType ReturnKeyType() const { return FReturnKeyType; }
    void SetReturnKeyType(TReturnKeyType t) { FReturnKeyType = t; }
    TTextSettings& TextSettings() { return FSettings; }
    const TTextSettings& TextSettings() const { return FSettings; }

    int CaretPosition() const;
    void SetCaretPosition(int pos);  // clamped to the text
    void GoToTextEnd();
    void SelectAll();

    void SetFocus() override;
    void ResetFocus() override;
    bool IsFocused() const override;
    // Not when the focus only came with the window's activation: the player has not picked the edit.
    bool TakesTyping() const override;

    TNotifyEvent OnTyping, OnChangeTracking, OnChange;

    // The inner line edit (tests drive it with real key events).
    QLineEdit* Editor() const { return FEdit; }
    // Whether c may enter the text under the current rules.
    bool Accepts(QChar c) const;

protected:
    void Paint(QPainter& p) override;
    void Resized() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Filter;
    QLineEdit* FEdit;
    Qt::FocusReason FFocusReason = Qt::OtherFocusReason;
    TTextSettings FSettings;
    QString FFilterChar, FExcludeChars, FLastText;
    int FMaxLength = 0;
    bool FPassword = false, FEditedSinceChange = false, FTypingPending = false;
    TVirtualKeyboardType FKeyboardType = TVirtualKeyboardType::Default;
    TReturnKeyType FReturnKeyType = TReturnKeyType::Default;
    void ApplySettings();
    void Revalidate();
    void TextEdited(const QString& text);
    void TextChanged(const QString& text);
    void EditingFinished();
};
