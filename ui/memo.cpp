#include "ui/memo.h"

#include "ui/scrollbox.h"
#include "ui/style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr int kInset = 2;  // between the memo's border and the text area

// Characters the text document would take as paragraph or frame breaks: they are turned into
// plain line breaks (or a replacement) so that lines and paragraphs stay one to one.
QStringList NormalizedLines(const QString& s) {
    QString t = s;
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar(0xFDD0), QChar::ReplacementCharacter).replace(QChar(0xFDD1), QChar::ReplacementCharacter);
    QStringList parts = StringsText::SplitLines(t);
    if (parts.isEmpty() || t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        parts.append(QString());
    return parts;
}

// Where the last `lines` lines of s begin, the breaks counted as NormalizedLines splits at them
// (0 when s has no more lines than that).
qsizetype StartOfLastLines(const QString& s, qsizetype lines) {
    qsizetype breaks = 0;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::ParagraphSeparator) continue;
        if (++breaks == lines) return i + 1;
        if (c != QLatin1Char('\r') && i > 0 && s.at(i - 1) == QLatin1Char('\r')) --i;  // CR LF is one break
    }
    return 0;
}
}  // namespace

// The memo's lines as a TStrings: reads come from the mirror, writes edit the document in place
// (an appended or removed line does not re-lay the whole text out).
class TMemo::LinesView : public TStrings {
public:
    explicit LinesView(TMemo* m) : FMemo(m) {}
    int Count() const override { return int(FMemo->FMirror.size()); }
    QString Get(int index) const override {
        CheckIndex(index);
        return FMemo->FMirror.at(index);
    }
    void Put(int index, const QString& s) override {
        CheckIndex(index);
        FMemo->DeleteLine(index);
        Insert(index, s);
    }
    void Insert(int index, const QString& s) override {
        CheckIndex(index, 1);
        for (const QString& part : NormalizedLines(s)) FMemo->InsertLine(index++, part);
    }
    void Delete(int index) override {
        CheckIndex(index);
        FMemo->DeleteLine(index);
    }
    void Clear() override { FMemo->SetText(QString()); }
    QString Text() const override { return FMemo->Text(); }
    void SetText(const QString& text) override { FMemo->SetText(text); }

private:
    TMemo* FMemo;
};

TMemo::TMemo(TComponent* AOwner)
    : TControl(AOwner), FEdit(new QPlainTextEdit(this)), FLines(new LinesView(this)) {
    SetBounds(0, 0, 200, 100);
    FEdit->setFrameShape(QFrame::NoFrame);
    FEdit->setReadOnly(true);
    FEdit->setUndoRedoEnabled(false);
    FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEdit->viewport()->setAutoFillBackground(false);
    FEdit->viewport()->installEventFilter(this);
    StyleThinScrollBar(FEdit->verticalScrollBar());
    setFocusProxy(FEdit);
    SetCanFocus(false);
    FSettings.SetHorzAlign(TTextAlign::Leading);
    FSettings.SetFontColor(Style::Text);
    FSettings.SetWordWrap(true);
    FSettings.Font().SetSize(14);
    FSettings.OnChanged = [this] { ApplySettings(); };
    ApplySettings();
    QObject::connect(FEdit->document(), &QTextDocument::contentsChanged, FEdit, [this] { Resync(); });
    Resized();
}

TMemo::~TMemo() {
    FEdit->viewport()->removeEventFilter(this);
    delete FEdit;
    delete FLines;
}

TStrings& TMemo::Lines() {
    return *FLines;
}

QString TMemo::Text() const {
    return FMirror.join(QLatin1Char('\n'));
}

void TMemo::SetText(const QString& text) {
    QStringList lines = StringsText::SplitLines(text);
    QStringList normal;
    for (const QString& l : lines) normal += NormalizedLines(l);
    FSyncing = true;
    FEdit->setPlainText(normal.join(QLatin1Char('\n')));
    FSyncing = false;
    FMirror = normal;
}

bool TMemo::ReadOnly() const {
    return FEdit->isReadOnly();
}
void TMemo::SetReadOnly(bool v) {
    FEdit->setReadOnly(v);
}

void TMemo::SetShowScrollBars(bool v) {
    FShowScrollBars = v;
    FEdit->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// A player's edit of an editable memo: read the paragraphs back.
void TMemo::Resync() {
    if (FSyncing || FEdit->isReadOnly()) return;
    FMirror.clear();
    QTextDocument* doc = FEdit->document();
    if (doc->isEmpty()) return;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) FMirror.append(b.text());
}

void TMemo::AddLinesCapped(const QString& text, int maxLines) {
    const qsizetype count = FMirror.size();
    // At most this many lines stay, so only the text's last ones are ever split off.
    const qsizetype room = std::max<qsizetype>(count, maxLines);
    const QStringList added = NormalizedLines(text.mid(StartOfLastLines(text, room)));
    const qsizetype kept = count < maxLines ? std::min<qsizetype>(maxLines, count + added.size()) : count;
    const qsizetype shown = std::min(added.size(), kept);
    if (shown == 0) return;
    DeleteFirstLines(int(count + shown - kept));
    QTextCursor c(FEdit->document());
    c.movePosition(QTextCursor::End);
    FSyncing = true;
    if (!FMirror.isEmpty()) c.insertBlock();
    // One insertion: each line feed of it becomes a paragraph of the document.
    const QStringList stay = added.mid(added.size() - shown);
    c.insertText(stay.join(QLatin1Char('\n')));
    FSyncing = false;
    FMirror += stay;
}

void TMemo::DeleteFirstLines(int n) {
    if (n <= 0) return;
    if (n >= FMirror.size()) {
        SetText(QString());
        return;
    }
    QTextDocument* doc = FEdit->document();
    QTextCursor c(doc);
    c.setPosition(doc->findBlockByNumber(n).position(), QTextCursor::KeepAnchor);
    FSyncing = true;
    c.removeSelectedText();
    FSyncing = false;
    FMirror.remove(0, n);
}

void TMemo::InsertLine(int index, const QString& s) {
    QTextDocument* doc = FEdit->document();
    QTextCursor c(doc);
    int n = int(FMirror.size());
    FSyncing = true;
    if (n == 0) {
        c.insertText(s);
    } else if (index >= n) {
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertText(s);
    } else {
        c.setPosition(doc->findBlockByNumber(index).position());
        c.insertText(s);
        c.insertBlock();
    }
    FSyncing = false;
    FMirror.insert(index, s);
}

void TMemo::DeleteLine(int index) {
    QTextDocument* doc = FEdit->document();
    QTextCursor c(doc);
    int n = int(FMirror.size());
    FSyncing = true;
    if (n == 1) {
        c.select(QTextCursor::Document);
    } else if (index < n - 1) {
        c.setPosition(doc->findBlockByNumber(index).position());
        c.setPosition(doc->findBlockByNumber(index + 1).position(), QTextCursor::KeepAnchor);
    } else {
        c.setPosition(doc->findBlockByNumber(index).position() - 1);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    FSyncing = false;
    FMirror.removeAt(index);
}

TCaretPosition TMemo::CaretPosition() const {
    QTextCursor c = FEdit->textCursor();
    return {c.blockNumber(), c.positionInBlock()};
}

void TMemo::SetCaretPosition(TCaretPosition pos) {
    QTextDocument* doc = FEdit->document();
    QTextBlock b = doc->findBlockByNumber(std::clamp(pos.Line, 0, std::max(0, doc->blockCount() - 1)));
    QTextCursor c(b);
    c.setPosition(b.position() + std::clamp(pos.Pos, 0, b.length() - 1));
    FEdit->setTextCursor(c);
}

void TMemo::GoToTextEnd() {
    FEdit->moveCursor(QTextCursor::End);
    FEdit->ensureCursorVisible();
    FEdit->verticalScrollBar()->setValue(FEdit->verticalScrollBar()->maximum());
}

float TMemo::TextWidth() const {
    return std::max(1.f, Width() - 2 * kInset);
}

QRectF TMemo::ContentBounds() const {
    // Laid out apart from the editor, line by line as its plain-text layout does: the result
    // does not wait for the memo to be shown or resized on screen.
    QFont font = FEdit->font();
    QTextOption opt = FEdit->document()->defaultTextOption();
    qreal margin = FEdit->document()->documentMargin();
    qreal width = FSettings.WordWrap() ? std::max(1.0, qreal(TextWidth()) - 2 * margin) : qreal(INT_MAX);
    qreal h = 2 * margin;
    for (const QString& line : FMirror.isEmpty() ? QStringList{QString()} : FMirror) {
        QTextLayout tl(line, font);
        tl.setTextOption(opt);
        tl.beginLayout();
        for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
            l.setLeadingIncluded(true);
            l.setLineWidth(width);
            h += l.height();
            if (l.leading() < 0) h += std::ceil(l.leading());
        }
        tl.endLayout();
    }
    return {0, 0, TextWidth(), h};
}

void TMemo::ApplySettings() {
    FEdit->setFont(FSettings.Font().ToQFont());
    QPalette pal = FEdit->palette();
    pal.setColor(QPalette::Text, ToQColor(FSettings.FontColor()));
    pal.setColor(QPalette::Base, Qt::transparent);
    FEdit->setPalette(pal);
    FEdit->setLineWrapMode(FSettings.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    QTextOption opt = FEdit->document()->defaultTextOption();
    opt.setAlignment(FSettings.HorzAlign() == TTextAlign::Center     ? Qt::AlignHCenter
                     : FSettings.HorzAlign() == TTextAlign::Trailing ? Qt::AlignRight
                                                                     : Qt::AlignLeft);
    opt.setWrapMode(FSettings.WordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    FEdit->document()->setDefaultTextOption(opt);
}

void TMemo::Resized() {
    FEdit->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
}

bool TMemo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEdit->viewport()) return TControl::eventFilter(watched, event);
    auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    QPointF local = FEdit->viewport()->mapTo(this, me->position().toPoint());
    QPointF pos = me->position();
    TMouseButton button = me->button() == Qt::RightButton    ? TMouseButton::Right
                          : me->button() == Qt::MiddleButton ? TMouseButton::Middle
                                                             : TMouseButton::Left;
    TShiftState shift = ShiftFromQt(me->modifiers(), me->buttons());
    if (!AbsoluteEnabled()) return true;
    if (type == QEvent::MouseButtonPress) {
        // The caret stands on the tapped line before any tap handler runs.
        if (me->button() == Qt::LeftButton) {
            FEdit->setTextCursor(FEdit->cursorForPosition(pos.toPoint()));
            FPressed = true;
        }
        Fire(OnMouseDown, this, button, shift, float(local.x()), float(local.y()));
    } else if (type == QEvent::MouseButtonDblClick) {
        if (me->button() == Qt::LeftButton) FPressed = true;
        Fire(OnDblClick, this);
    } else {
        bool click =
            FPressed && me->button() == Qt::LeftButton && FEdit->viewport()->rect().contains(pos.toPoint());
        FPressed = false;
        Fire(OnMouseUp, this, button, shift, float(local.x()), float(local.y()));
        if (click) {
            Fire(OnClick, this);
            Fire(OnTap, this, local);
        }
    }
    return false;
}

void TMemo::Paint(QPainter& p) {
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ToQColor(Style::GoldDark), Style::BorderWidth));
    p.setBrush(ToQColor(Style::Track));
    p.drawRoundedRect(r, Style::Radius, Style::Radius);
}
