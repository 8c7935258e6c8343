#include "ui/memo.h"

#include "ui/linebreak.h"
#include "ui/scrollbox.h"
#include "ui/style.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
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

bool IsBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// The paragraph as the document holds it: a block break where each of its parts starts.
QString Shown(const QString& line, const QList<qsizetype>& cuts) {
    if (cuts.isEmpty()) return line;
    QString s;
    s.reserve(line.size() + cuts.size());
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        s.append(QStringView(line).mid(from, cut - from)).append(QLatin1Char('\n'));
        from = cut;
    }
    return s.append(QStringView(line).mid(from));
}

// The height QPlainTextDocumentLayout gives a block of this text.
qreal BlockHeight(const QString& text, const QFont& font, const QTextOption& opt, qreal width) {
    QTextLayout tl(text, font);
    tl.setTextOption(opt);
    qreal h = 0;
    tl.beginLayout();
    for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
        l.setLeadingIncluded(true);
        l.setLineWidth(width);
        h += l.height();
        if (l.leading() < 0) h += std::ceil(l.leading());
    }
    tl.endLayout();
    return h;
}
}  // namespace

// The memo's editor: a copied selection keeps a paragraph shown in several blocks in one line.
class TMemo::Edit : public QPlainTextEdit {
public:
    explicit Edit(TMemo* memo) : QPlainTextEdit(memo), FMemo(memo) {}

protected:
    QMimeData* createMimeDataFromSelection() const override {
        QMimeData* data = QPlainTextEdit::createMimeDataFromSelection();
        if (FMemo->FCutCount == 0) return data;
        const QTextCursor c = textCursor();
        QString text = data->text();  // a character for each position of the selection
        delete data;
        // From the end, the breaks before blocks that go on with a paragraph.
        for (QTextBlock b = document()->findBlock(c.selectionEnd());
             b.isValid() && b.position() > c.selectionStart(); b = b.previous())
            if (FMemo->LineAt(b.position()).Pos > 0) text.remove(b.position() - 1 - c.selectionStart(), 1);
        auto* plain = new QMimeData;
        plain->setText(text);
        return plain;
    }

private:
    TMemo* FMemo;
};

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
        const QString shown = StringsText::Bounded(s, FMemo->FMaxLength);
        for (const QString& part : NormalizedLines(shown)) FMemo->InsertLine(index++, part);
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

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner), FEdit(new Edit(this)), FLines(new LinesView(this)) {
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

void TMemo::SetMaxLength(int n) {
    FMaxLength = n > 0 ? n : ShownLength::Description;
}

void TMemo::SetText(const QString& text) {
    QStringList lines = StringsText::SplitLines(StringsText::Bounded(text, FMaxLength));
    QStringList normal;
    for (const QString& l : lines) normal += NormalizedLines(l);
    FCuts.clear();
    FCutCount = 0;
    const QString shown = CutAndJoin(normal);
    FSyncing = true;
    FEdit->setPlainText(shown);
    FSyncing = false;
    FMirror = normal;
}

bool TMemo::ReadOnly() const {
    return FEdit->isReadOnly();
}
void TMemo::SetReadOnly(bool v) {
    FEdit->setReadOnly(v);
    Recut(ViewportWidth());  // an edited paragraph is a single block
}

void TMemo::SetShowScrollBars(bool v) {
    FShowScrollBars = v;
    FEdit->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// A player's edit of an editable memo: read the paragraphs back.
void TMemo::Resync() {
    if (FSyncing || FEdit->isReadOnly()) return;
    FMirror.clear();
    FCuts.clear();
    FCutCount = 0;
    QTextDocument* doc = FEdit->document();
    if (doc->isEmpty()) return;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) FMirror.append(b.text());
    FCuts.resize(FMirror.size());
}

QString TMemo::LastLinesCut(QStringView text, qsizetype lines, int maxLineLength) {
    // The breaks of the lines kept, the last first; the lines' breaks are counted as
    // NormalizedLines splits at them (CR LF is one).
    QList<qsizetype> breaks;
    qsizetype start = 0, counted = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (!IsBreak(c)) continue;
        if (++counted == lines) {
            start = i + 1;
            break;
        }
        breaks.append(i);
        if (c != QLatin1Char('\r') && i > 0 && text.at(i - 1) == QLatin1Char('\r')) breaks.append(--i);
    }
    QString kept;
    qsizetype from = start;
    for (auto at = breaks.crbegin(); at != breaks.crend(); ++at) {
        kept += StringsText::Bounded(text.mid(from, *at - from), maxLineLength);
        kept += text.at(*at);
        from = *at + 1;
    }
    return kept + StringsText::Bounded(text.mid(from), maxLineLength);
}

QString TMemo::CappedLines(QStringView text, int maxLines, int maxLineLength) const {
    // At most this many lines stay, so only the text's last ones are ever split off.
    return LastLinesCut(text, std::max<qsizetype>(FMirror.size(), maxLines), maxLineLength);
}

void TMemo::AddLinesCapped(const QString& text, int maxLines, int maxLineLength) {
    const qsizetype count = FMirror.size();
    const QStringList added =
        NormalizedLines(CappedLines(text, maxLines, maxLineLength > 0 ? maxLineLength : FMaxLength));
    const qsizetype kept = count < maxLines ? std::min<qsizetype>(maxLines, count + added.size()) : count;
    const qsizetype shown = std::min(added.size(), kept);
    if (shown == 0) return;
    const int drop = int(count + shown - kept);
    if (drop > 0 && drop >= count) SetText(QString());
    const QStringList stay = added.mid(added.size() - shown);
    const QString blocks = CutAndJoin(stay);
    QTextCursor c(FEdit->document());
    FSyncing = true;
    // One edit: the document lays out and compacts its text once (a long text is copied whole).
    c.beginEditBlock();
    if (drop < count) DeleteFirstLines(drop);
    c.movePosition(QTextCursor::End);
    if (!FMirror.isEmpty()) c.insertBlock();
    c.insertText(blocks);  // each line feed of it becomes a block of the document
    c.endEditBlock();
    FSyncing = false;
    FMirror += stay;
}

// Fewer than all of the lines; inside the caller's edit.
void TMemo::DeleteFirstLines(int n) {
    if (n <= 0) return;
    QTextDocument* doc = FEdit->document();
    QTextCursor c(doc);
    c.setPosition(doc->findBlockByNumber(FirstBlock(n)).position(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    FMirror.remove(0, n);
    for (int i = 0; i < n; ++i) FCutCount -= FCuts.at(i).size();
    FCuts.remove(0, n);
}

void TMemo::InsertLine(int index, const QString& s) {
    QList<qsizetype> cuts = CutsOf(s);
    const QString shown = Shown(s, cuts);
    QTextDocument* doc = FEdit->document();
    QTextCursor c(doc);
    int n = int(FMirror.size());
    FSyncing = true;
    if (n == 0) {
        c.insertText(shown);
    } else if (index >= n) {
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertText(shown);
    } else {
        c.setPosition(doc->findBlockByNumber(FirstBlock(index)).position());
        c.insertText(shown);
        c.insertBlock();
    }
    FSyncing = false;
    FMirror.insert(index, s);
    FCutCount += cuts.size();
    FCuts.insert(index, std::move(cuts));
}

void TMemo::DeleteLine(int index) {
    QTextDocument* doc = FEdit->document();
    QTextCursor c(doc);
    int n = int(FMirror.size());
    FSyncing = true;
    if (n == 1) {
        c.select(QTextCursor::Document);
    } else if (index < n - 1) {
        c.setPosition(doc->findBlockByNumber(FirstBlock(index)).position());
        c.setPosition(doc->findBlockByNumber(FirstBlock(index + 1)).position(), QTextCursor::KeepAnchor);
    } else {
        c.setPosition(doc->findBlockByNumber(FirstBlock(index)).position() - 1);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    FSyncing = false;
    FMirror.removeAt(index);
    FCutCount -= FCuts.at(index).size();
    FCuts.removeAt(index);
}

// The paragraph's blocks again, cut anew; inside the caller's edit.
void TMemo::ReplaceLine(int index, QList<qsizetype> cuts) {
    QTextDocument* doc = FEdit->document();
    const int first = FirstBlock(index);
    const QTextBlock last = doc->findBlockByNumber(first + int(FCuts.at(index).size()));
    QTextCursor c(doc);
    c.setPosition(doc->findBlockByNumber(first).position());
    c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    c.insertText(Shown(FMirror.at(index), cuts));
    FCutCount += cuts.size() - FCuts.at(index).size();
    FCuts[index] = std::move(cuts);
}

qreal TMemo::ViewportWidth() const {
    // Before the editor is first shown its layout does not wrap; the memo's width stands in.
    return FViewportWidth > 0 ? FViewportWidth : TextWidth();
}

// Cuts the paragraphs again for the editor's line width and font. The caret and selection stay
// on their characters (and the view where it is, unless they were in a paragraph cut anew).
void TMemo::Recut(qreal viewportWidth) {
    const qreal width = FEdit->isReadOnly() && FSettings.WordWrap()
                            ? std::max(1.0, viewportWidth - 2 * FEdit->document()->documentMargin())
                            : 0;
    if (width == FCutWidth && FEdit->font() == FCutFont) return;
    FCutWidth = width;
    FCutFont = FEdit->font();
    const QTextCursor old = FEdit->textCursor();
    const TCaretPosition anchor = LineAt(old.anchor()), caret = LineAt(old.position());
    bool moved = false;
    QTextCursor edit(FEdit->document());
    FSyncing = true;
    edit.beginEditBlock();  // one edit: the document lays out and compacts its text once
    for (int i = 0; i < FMirror.size(); ++i) {
        QList<qsizetype> cuts = CutsOf(FMirror.at(i));
        if (cuts == FCuts.at(i)) continue;
        ReplaceLine(i, std::move(cuts));
        moved = moved || i == anchor.Line || i == caret.Line;
    }
    edit.endEditBlock();
    FSyncing = false;
    if (!moved) return;
    QTextCursor c(FEdit->document());
    c.setPosition(PositionOf(anchor));
    c.setPosition(PositionOf(caret), QTextCursor::KeepAnchor);
    FEdit->setTextCursor(c);
}

QList<qsizetype> TMemo::CutsOf(const QString& line) const {
    return FCutWidth > 0 ? LineBreak::Parts(line, FCutFont, FCutWidth) : QList<qsizetype>();
}

// The lines as the document shows them, joined by block breaks; their cuts go to FCuts.
QString TMemo::CutAndJoin(const QStringList& lines) {
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines) {
        FCuts.append(CutsOf(line));
        FCutCount += FCuts.last().size();
        shown.append(Shown(line, FCuts.last()));
    }
    // A single line, it may be long, is not copied again.
    return shown.size() == 1 ? shown.first() : shown.join(QLatin1Char('\n'));
}

int TMemo::FirstBlock(int line) const {
    int block = line;
    if (FCutCount > 0)
        for (int i = 0; i < line; ++i) block += int(FCuts.at(i).size());
    return block;
}

// The paragraph and the character in it at a position of the document.
TCaretPosition TMemo::LineAt(int position) const {
    const QTextBlock b = FEdit->document()->findBlock(position);
    int block = b.blockNumber();
    const int inBlock = position - b.position();
    if (FCutCount > 0)
        for (int line = 0; line < FCuts.size(); ++line) {
            const QList<qsizetype>& cuts = FCuts.at(line);
            if (block <= cuts.size()) return {line, int(block > 0 ? cuts.at(block - 1) : 0) + inBlock};
            block -= int(cuts.size()) + 1;
        }
    return {block, inBlock};
}

// The position of the document of a character of a paragraph (both within the text).
int TMemo::PositionOf(TCaretPosition at) const {
    const QList<qsizetype>& cuts = FCuts.at(at.Line);
    const auto part = std::upper_bound(cuts.begin(), cuts.end(), qsizetype(at.Pos)) - cuts.begin();
    const QTextBlock b = FEdit->document()->findBlockByNumber(FirstBlock(at.Line) + int(part));
    return b.position() + at.Pos - int(part > 0 ? cuts.at(part - 1) : 0);
}

TCaretPosition TMemo::CaretPosition() const {
    return LineAt(FEdit->textCursor().position());
}

void TMemo::SetCaretPosition(TCaretPosition pos) {
    QTextCursor c(FEdit->document());
    if (!FMirror.isEmpty()) {
        const int line = std::clamp(pos.Line, 0, int(FMirror.size()) - 1);
        c.setPosition(PositionOf({line, std::clamp(pos.Pos, 0, int(FMirror.at(line).size()))}));
    }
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
        // In the parts a shown memo's document holds: the same lines, without Qt's slow wrapping.
        const QList<qsizetype> cuts =
            FSettings.WordWrap() ? LineBreak::Parts(line, font, width) : QList<qsizetype>();
        qsizetype from = 0;
        for (qsizetype i = 0; i <= cuts.size(); ++i) {
            const qsizetype to = i < cuts.size() ? cuts.at(i) : line.size();
            h += BlockHeight(line.mid(from, to - from), font, opt, width);
            from = to;
        }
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
    Recut(ViewportWidth());
}

void TMemo::Resized() {
    FEdit->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
}

bool TMemo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEdit->viewport()) return TControl::eventFilter(watched, event);
    auto type = event->type();
    if (type == QEvent::Resize) {
        // Before the editor lays its text out at the new width.
        const auto* resize = static_cast<QResizeEvent*>(event);
        FViewportWidth = resize->size().width();
        if (FViewportWidth != resize->oldSize().width()) Recut(FViewportWidth);
        return false;
    }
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
