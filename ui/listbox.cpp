/*
 * Keeps a list of owned items in a vector of unique pointers, with the selection held as a pointer
 * to an item rather than an index. Every change goes through Changed(), which recomputes the
 * scroll range and repaints unless a BeginUpdate is open. ItemsView exposes the texts as a
 * TStrings and forwards edits to InsertItem and DeleteItem. The pixel scroll offset and the thin
 * scroll bar follow each other, and the bar's signals are blocked whenever the list writes to it.
 * Paint draws only the rows that reach the visible area.
 */
#include "ui/listbox.h"

#include "ui/form.h"
#include "ui/scrollbox.h"
#include "ui/style.h"
#include "ui/stylebook.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Gap in pixels between a row's edges and its text, used on both the left and the right.
constexpr float kTextInset = 6;
const QString kTransparentStyle = QStringLiteral("transparentlistboxstyle");

// Whether a text colour is too dark to read on the lists' dark face by itself (a nick in pure
// blue, say): its relative luminance, from linearised channels.
bool IsDarkText(const QColor& c) {
    // A power of 2.2 approximates sRGB linearisation. Pure blue gives 0.0722, below 0.12, so it
    // counts as dark; pure green gives 0.7152, so it does not.
    const auto linear = [](double v) { return std::pow(v, 2.2); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF()) < 0.12;
}

// The text left-aligned and centred in rect; a dark colour gets a light halo so that it reads.
void DrawItemText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                  const QColor& colour) {
    p.setFont(font);
    if (IsDarkText(colour)) {
        const QFontMetricsF fm(font);
        QPainterPath path;
        // The baseline sits at the centre plus half of (ascent - descent), so the outline lines up
        // with the AlignVCenter text drawn below.
        path.addText(rect.left(), rect.center().y() + (fm.ascent() - fm.descent()) / 2, font, text);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // A 3 px stroke is drawn before the text, so only a rim shows around the glyphs; save and
        // restore keep the antialiasing hint out of later drawing.
        p.strokePath(path, QPen(QColor(235, 228, 215, 170), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.restore();
    }
    p.setPen(colour);
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Items

TListBoxItem::TListBoxItem(TListBox* list, const QString& text)
    : TComponent(nullptr),
      FList(list),
      FText(text),
      FShown(StringsText::Bounded(text, ShownLength::Caption)) {
    FSettings.SetFontColor(Style::Text);
    // Any change to an item's own settings repaints the whole list.
    FSettings.OnChanged = [this] { FList->Changed(); };
}

void TListBoxItem::SetText(const QString& t) {
    // Equal text is ignored, so the shown copy is not bounded again and no repaint happens.
    if (t == FText) return;
    FText = t;
    FShown = StringsText::Bounded(t, ShownLength::Caption);
    FList->Changed();
}

void TListBoxItem::SetStyleLookup(const QString& s) {
    if (s == FStyleLookup) return;
    FStyleLookup = s;
    FList->Changed();
}

void TListBoxItem::SetStyledSettings(TStyledSettings s) {
    if (s == FStyled) return;
    FStyled = s;
    FList->Changed();
}

int TListBoxItem::Index() const {
    // Linear search over the list's items; -1 when this item is not found.
    const auto& v = FList->FItems;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return int(i);
    return -1;
}

bool TListBoxItem::IsSelected() const {
    return FList->FSelected == this;
}

// The list's texts as a TStrings.
class TListBox::ItemsView : public TStrings {
public:
    explicit ItemsView(TListBox* l) : FList(l) {}
    int Count() const override { return FList->Count(); }
    QString Get(int index) const override {
        CheckIndex(index);
        return FList->FItems[size_t(index)]->Text();
    }
    void Put(int index, const QString& s) override {
        CheckIndex(index);
        FList->FItems[size_t(index)]->SetText(s);
    }
    void Insert(int index, const QString& s) override {
        // InsertItem clamps the index to 0..Count anyway.
        CheckIndex(index, 1);
        FList->InsertItem(index, s);
    }
    void Delete(int index) override {
        CheckIndex(index);
        FList->DeleteItem(index);
    }
    void Clear() override { FList->Clear(); }
    int IndexOf(const QString& s) const override {
        // The first match wins, comparing ASCII letters without regard to case.
        for (int i = 0, n = Count(); i < n; ++i)
            if (StringsText::SameTextAscii(FList->FItems[size_t(i)]->Text(), s)) return i;
        return -1;
    }
    void BeginUpdate() override { FList->BeginUpdate(); }
    void EndUpdate() override { FList->EndUpdate(); }

private:
    TListBox* FList;
};

// ---------------------------------------------------------------------------------------------
// The list

TListBox::TListBox(TComponent* AOwner)
    : TControl(AOwner), FView(std::make_unique<ItemsView>(this)), FBar(new QScrollBar(Qt::Vertical, this)) {
    StyleThinScrollBar(FBar);
    FBar->hide();
    // Moving the bar scrolls the list. SetScrollOffset writes back with the bar's signals blocked,
    // so this does not loop.
    QObject::connect(FBar, &QScrollBar::valueChanged, FBar, [this](int v) { SetScrollOffset(float(v)); });
    FSettings.SetFontColor(Style::Text);
    FSettings.SetHorzAlign(TTextAlign::Leading);
    FSettings.Font().SetSize(14);
    FSettings.OnChanged = [this] { Changed(); };
    SetBounds(0, 0, 200, 200);
}

TListBox::~TListBox() {
    // FSelected is cleared before the items are destroyed, so it never points at a freed item.
    delete FBar;
    FSelected = nullptr;
    FItems.clear();
}

TStrings& TListBox::Items() {
    return *FView;
}

void TListBox::SetItems(const QStringList& texts) {
    FView->Assign(texts);
}

TListBoxItem* TListBox::ItemByIndex(int index) const {
    return index >= 0 && index < Count() ? FItems[size_t(index)].get() : nullptr;
}

TListBoxItem* TListBox::InsertItem(int index, const QString& text) {
    // With 3 items, -5 becomes 0 and 100 becomes 3, which appends.
    index = std::clamp(index, 0, Count());
    auto* item = new TListBoxItem(this, text);
    FItems.insert(FItems.begin() + index, std::unique_ptr<TListBoxItem>(item));
    Changed();
    return item;
}

void TListBox::DeleteItem(int index) {
    if (index < 0 || index >= Count()) return;
    // The selection is dropped before the erase; Select also fires OnChange.
    if (FSelected == FItems[size_t(index)].get()) Select(nullptr);
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TListBox::Clear() {
    // An empty list returns early and raises no OnChange; otherwise the offset goes back to the
    // top.
    if (FItems.empty()) return;
    Select(nullptr);
    FItems.clear();
    FOffset = 0;
    Changed();
}

void TListBox::BeginUpdate() {
    ++FUpdating;
}

void TListBox::EndUpdate() {
    // An unbalanced EndUpdate is ignored. Only the outermost one calls Changed, once.
    if (FUpdating == 0) return;
    if (--FUpdating == 0) Changed();
}

int TListBox::ItemIndex() const {
    return FSelected ? FSelected->Index() : -1;
}

void TListBox::SetItemIndex(int index) {
    Select(ItemByIndex(index));
}

void TListBox::Select(TListBoxItem* item) {
    if (item == FSelected) return;
    FSelected = item;
    Changed();
    // Fires even inside BeginUpdate, although the repaint waits.
    Fire(OnChange, this);
}

void TListBox::SetItemHeight(float h) {
    // The negated test also rejects NaN, as well as zero and negative heights.
    if (!(h > 0) || h == FItemHeight) return;
    FItemHeight = h;
    Changed();
}

bool TListBox::Transparent() const {
    return FTransparent || StyleLookup().compare(kTransparentStyle, Qt::CaseInsensitive) == 0;
}

void TListBox::SetTransparent(bool v) {
    FTransparent = v;
    Changed();
}

void TListBox::Changed() {
    if (FUpdating > 0) return;
    UpdateRange();
    update();
}

void TListBox::UpdateRange() {
    // Example: 10 items of 24 in a 200-high list give max = 40, so the range is 0..40 and the bar
    // shows.
    float max = std::max(0.f, Count() * FItemHeight - Height());
    {
        // Blocked so that the range's own clamping of the bar value does not re-enter
        // SetScrollOffset.
        QSignalBlocker block(FBar);
        FBar->setRange(0, int(std::ceil(max)));
        FBar->setPageStep(std::max(1, int(Height())));
    }
    FBar->setVisible(max > 0);
    FBar->setGeometry(width() - kThinScrollBarWidth, 0, kThinScrollBarWidth, height());
    // Re-clamps the current offset after the range has shrunk.
    SetScrollOffset(FOffset);
}

void TListBox::SetScrollOffset(float y) {
    // The clamp never goes below 0, even when the items are shorter than the box.
    y = std::clamp(y, 0.f, std::max(0.f, Count() * FItemHeight - Height()));
    if (y != FOffset) {
        FOffset = y;
        update();
    }
    QSignalBlocker block(FBar);
    FBar->setValue(int(std::lround(FOffset)));
}

QRectF TListBox::ItemRect(int index) const {
    return {0, index * FItemHeight - FOffset, Width(), FItemHeight};
}

TListBoxItem* TListBox::ItemAt(QPointF p) const {
    if (p.x() < 0 || p.x() >= Width() || p.y() < 0 || p.y() >= Height()) return nullptr;
    // Offset 30, height 24 and y 10 give floor(40/24) = 1, the second item. A point below the last
    // item gives nullptr.
    int i = int(std::floor((p.y() + FOffset) / FItemHeight));
    return ItemByIndex(i);
}

void TListBox::ApplyStyleLookup() {
    // The style book is reloaded so that items' StyleLookup names find changed styles.
    if (TForm* f = Root(); f && f->StyleBook()) f->StyleBook()->Reload();
    Changed();
}

void TListBox::Resized() {
    UpdateRange();
}

void TListBox::mousePressEvent(QMouseEvent* e) {
    // The selection changes on the press, before the base handler sees it.
    if (e->button() == Qt::LeftButton && AbsoluteEnabled())
        if (TListBoxItem* item = ItemAt(e->position())) Select(item);
    TControl::mousePressEvent(e);
}

void TListBox::mouseReleaseEvent(QMouseEvent* e) {
    // The release point is held only while the base handler runs and is cleared afterwards; a
    // Click at any other time finds no point.
    FClickPos = e->position();
    TControl::mouseReleaseEvent(e);
    FClickPos.reset();
}

void TListBox::Click() {
    std::optional<QPointF> at = FClickPos;
    TListBoxItem* item = at ? ItemAt(*at) : nullptr;
    const bool onItem = item != nullptr;
    // The handler may clear the list: the item is not looked at after it.
    if (onItem) Fire(OnItemClick, this, item);
    Fire(OnClick, this);
    // Without a release point, the tap is reported at the list's centre.
    if (!onItem) Fire(OnTap, this, at.value_or(QPointF(Width() / 2, Height() / 2)));
}

void TListBox::wheelEvent(QWheelEvent* e) {
    int delta = e->angleDelta().y();
    float max = std::max(0.f, Count() * FItemHeight - Height());
    // Ignored when nothing can scroll, so the event reaches the parent.
    if (delta == 0 || max <= 0) return e->ignore();
    // One notch of 120 moves two items: with a height of 24, a delta of 120 subtracts 48.
    SetScrollOffset(FOffset - delta / 120.f * FItemHeight * 2);
    e->accept();
}

void TListBox::Paint(QPainter& p) {
    QRectF all = LocalRect();
    if (!Transparent()) {
        p.setPen(QPen(ToQColor(Style::GoldDark), Style::BorderWidth));
        p.setBrush(ToQColor(Style::Track));
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), Style::Radius, Style::Radius);
    }
    p.setClipRect(all);
    const TStyleBook* book = Root() ? Root()->StyleBook() : nullptr;
    QFont listFont = FSettings.Font().ToQFont();
    // Offset 50 with height 24 starts at row 2; the loop stops at the first row whose top reaches
    // the bottom.
    int first = std::max(0, int(FOffset / FItemHeight));
    for (int i = first; i < Count(); ++i) {
        QRectF r = ItemRect(i);
        if (r.top() >= all.bottom()) break;
        const TListBoxItem& item = *FItems[size_t(i)];
        // Inset by 1 px so that the highlight leaves the frame's sides visible.
        if (&item == FSelected) p.fillRect(r.adjusted(1, 0, -1, 0), QColor(212, 175, 55, 70));
        const TListItemStyle* style =
            book && !item.StyleLookup().isEmpty() ? book->Find(item.StyleLookup()) : nullptr;
        float x = kTextInset;
        if (style && !style->Picture().isNull()) {
            // The picture fits a square 4 px shorter than the row, keeping its aspect ratio; the
            // text starts 4 px past that square.
            float side = float(r.height()) - 4;
            QSizeF s = QSizeF(style->Picture().size()).scaled(side, side, Qt::KeepAspectRatio);
            p.drawImage(QRectF(x, r.top() + (r.height() - s.height()) / 2, s.width(), s.height()),
                        style->Picture());
            x += side + 4;
        }
        TStyledSettings st = item.StyledSettings();
        TAlphaColor styled = style ? style->TextColor : FSettings.FontColor();
        // Styled items take the style's colour, or the list's when no style is found; otherwise
        // they use their own colour.
        TAlphaColor color = st.Contains(TStyledSetting::FontColor) ? styled : item.TextSettings().FontColor();
        // The list's font is used only when size, family and style are all styled; otherwise the
        // item's whole font is used.
        bool ownFont = !st.Contains(TStyledSetting::Size) || !st.Contains(TStyledSetting::Family) ||
                       !st.Contains(TStyledSetting::Style);
        QFont font = ownFont ? item.TextSettings().Font().ToQFont() : listFont;
        // The width is never negative, and the text is cut character by character to fit it.
        QRectF tr(x, r.top(), std::max(0.0, r.width() - x - kTextInset), r.height());
        DrawItemText(
            p, tr,
            TextLayout::Trimmed(item.ShownText(), QFontMetricsF(font), tr.width(), TTextTrimming::Character),
            font, ToQColor(color));
    }
}
