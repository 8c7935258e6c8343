#include "ui/edit.h"

#include "ui/strings.h"
#include "ui/style.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>

#include <algorithm>

// Drops characters the rules refuse and keeps the text within MaxLength. Runs inside the line
// edit before it reports a change, so refused characters are never seen by any handler. A text
// that is too long loses the characters just before the caret: the ones that were inserted.
class TEdit::Filter : public QValidator {
public:
    Filter(const TEdit* edit, QObject* parent) : QValidator(parent), FOwner(edit) {}
    State validate(QString& input, int& pos) const override {
        QString out;
        out.reserve(input.size());
        int caret = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (FOwner->Accepts(input.at(i)))
                out.append(input.at(i));
            else if (i < pos)
                --caret;
        }
        int max = FOwner->MaxLength();
        if (max > 0 && out.size() > max) {
            int cut = std::min(int(out.size()) - max, caret);
            out.remove(caret - cut, cut);
            caret -= cut;
            if (out.size() > max) out.truncate(max);
            caret = std::min(caret, max);
        }
        input = out;
        pos = std::clamp(caret, 0, int(out.size()));
        return Acceptable;
    }

private:
    const TEdit* FOwner;
};

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner), FEdit(new QLineEdit(this)) {
    SetBounds(0, 0, 100, 22);
    FEdit->setFrame(false);
    FEdit->setValidator(new Filter(this, FEdit));
    FEdit->installEventFilter(this);
    setFocusProxy(FEdit);
    SetCanFocus(true);
    FSettings.SetHorzAlign(TTextAlign::Leading);
    FSettings.SetFontColor(Style::Text);
    FSettings.Font().SetSize(14);
    FSettings.OnChanged = [this] { ApplySettings(); };
    ApplySettings();
    QObject::connect(FEdit, &QLineEdit::textEdited, FEdit, [this](const QString& t) { TextEdited(t); });
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this](const QString& t) { TextChanged(t); });
    QObject::connect(FEdit, &QLineEdit::editingFinished, FEdit, [this] { EditingFinished(); });
    Resized();
}

TEdit::~TEdit() {
    // The line edit goes first, while the handlers its signals reach still exist.
    FEdit->removeEventFilter(this);
    delete FEdit;
}

QString TEdit::Text() const {
    return FEdit->text();
}

void TEdit::SetText(const QString& text) {
    // Qt reads the string again after it has raised the change, and a change handler may free the
    // caller's string (a list item's text when it clears the list): it gets a copy of its own.
    // A page of what the program puts in shows, the rest cut with "…"; a password is never cut
    // with a mark, which would change it (Qt's own limit holds there).
    const QString own = FPassword ? text : StringsText::Bounded(text, ShownLength::Description);
    FEdit->setText(own);
}

void TEdit::SetPassword(bool v) {
    FPassword = v;
    FEdit->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
}

bool TEdit::Accepts(QChar c) const {
    if (!FFilterChar.isEmpty() && !FFilterChar.contains(c)) return false;
    return !FExcludeChars.contains(c);
}

void TEdit::SetFilterChar(const QString& allowed) {
    FFilterChar = allowed;
    Revalidate();
}

void TEdit::SetExcludeChars(const QString& denied) {
    FExcludeChars = denied;
    Revalidate();
}

void TEdit::SetMaxLength(int n) {
    FMaxLength = std::max(0, n);
    Revalidate();
}

// New rules apply to the text already there.
void TEdit::Revalidate() {
    QString t = FEdit->text();
    int pos = t.size();
    Filter(this, nullptr).validate(t, pos);
    if (t != FEdit->text()) FEdit->setText(t);
}

bool TEdit::ReadOnly() const {
    return FEdit->isReadOnly();
}
void TEdit::SetReadOnly(bool v) {
    FEdit->setReadOnly(v);
}
QString TEdit::TextPrompt() const {
    return FEdit->placeholderText();
}
void TEdit::SetTextPrompt(const QString& prompt) {
    FEdit->setPlaceholderText(prompt);
}

void TEdit::SetKeyboardType(TVirtualKeyboardType t) {
    FKeyboardType = t;
    Qt::InputMethodHints h = Qt::ImhNone;
    if (t == TVirtualKeyboardType::NumberPad || t == TVirtualKeyboardType::DecimalNumberPad)
        h = Qt::ImhDigitsOnly;
    else if (t == TVirtualKeyboardType::EmailAddress)
        h = Qt::ImhEmailCharactersOnly;
    FEdit->setInputMethodHints(h);
}

int TEdit::CaretPosition() const {
    return FEdit->cursorPosition();
}

void TEdit::SetCaretPosition(int pos) {
    FEdit->setCursorPosition(std::clamp(pos, 0, int(FEdit->text().size())));
}

void TEdit::GoToTextEnd() {
    FEdit->end(false);
}

void TEdit::SelectAll() {
    FEdit->selectAll();
}

void TEdit::SetFocus() {
    if (CanFocus()) FEdit->setFocus(Qt::OtherFocusReason);
}

void TEdit::ResetFocus() {
    FEdit->clearFocus();
}

bool TEdit::IsFocused() const {
    return FEdit->hasFocus();
}

void TEdit::ApplySettings() {
    FEdit->setFont(FSettings.Font().ToQFont());
    QPalette pal = FEdit->palette();
    QColor text = ToQColor(FSettings.FontColor());
    QColor prompt = text;
    prompt.setAlphaF(0.5f);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::PlaceholderText, prompt);
    pal.setColor(QPalette::Base, Qt::transparent);
    FEdit->setPalette(pal);
    Qt::Alignment h = FSettings.HorzAlign() == TTextAlign::Center     ? Qt::AlignHCenter
                      : FSettings.HorzAlign() == TTextAlign::Trailing ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
    FEdit->setAlignment(h | Qt::AlignVCenter);
}

void TEdit::Resized() {
    FEdit->setGeometry(rect().adjusted(4, 1, -4, -1));
}

void TEdit::TextEdited(const QString& text) {
    // textChanged follows at once; OnTyping fires there, after OnChangeTracking.
    if (text != FLastText) {
        FEditedSinceChange = true;
        FTypingPending = true;
    }
}

void TEdit::TextChanged(const QString& text) {
    bool typed = FTypingPending;
    FTypingPending = false;
    if (text == FLastText) return;  // a refused character leaves the text as it was
    FLastText = text;
    Fire(OnChangeTracking, this);
    if (typed) Fire(OnTyping, this);
}

void TEdit::EditingFinished() {
    if (!FEditedSinceChange) return;
    FEditedSinceChange = false;
    Fire(OnChange, this);
}

bool TEdit::TakesTyping() const {
    return !ReadOnly() && FFocusReason != Qt::ActiveWindowFocusReason;
}

bool TEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEdit && event->type() == QEvent::FocusIn)
        FFocusReason = static_cast<QFocusEvent*>(event)->reason();
    if (watched == FEdit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return TControl::eventFilter(watched, event);
}

void TEdit::Paint(QPainter& p) {
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ToQColor(FEdit->hasFocus() ? Style::Gold : Style::GoldDark), Style::BorderWidth));
    p.setBrush(ToQColor(Style::Track));
    p.drawRoundedRect(r, Style::Radius, Style::Radius);
}
