/*
 * Holds text settings that report each change, the layout pipeline, and the TText and TLabel
 * controls built on it. LayOut breaks text into lines at a width. Shape fits those lines to a box
 * by dropping lines past its height and trimming each line to its width. Draw paints them line by
 * line, skipping lines outside the device. TShownText caches up to three layouts by width and one
 * shaped result by size, and a text or settings change clears both; TText with AutoSize sizes
 * itself from the cached layout.
 */
#include "ui/text.h"

#include "ui/linebreak.h"
#include "ui/strings.h"
#include "ui/style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Settings

void TFont::SetFamily(const QString& f) {
    if (f == FFamily) return;
    FFamily = f;
    Changed();
}

void TFont::SetSize(float s) {
    // A size of zero or below is ignored as well, and the old size is kept.
    if (!(s > 0) || s == FSize) return;  // also refuses NaN
    FSize = s;
    Changed();
}

void TFont::SetStyle(TFontStyle s) {
    if (s == FStyle) return;
    FStyle = s;
    Changed();
}

void TFont::SetBold(bool b) {
    // The italic half is kept: setting bold on an italic font gives BoldItalic.
    bool i = Italic();
    SetStyle(b ? (i ? TFontStyle::BoldItalic : TFontStyle::Bold)
               : (i ? TFontStyle::Italic : TFontStyle::Regular));
}

void TFont::SetItalic(bool i) {
    bool b = Bold();
    SetStyle(i ? (b ? TFontStyle::BoldItalic : TFontStyle::Italic)
               : (b ? TFontStyle::Bold : TFontStyle::Regular));
}

QFont TFont::ToQFont() const {
    // An empty family falls back to the style's font; the size is rounded to whole pixels, with a
    // minimum of 1.
    QFont f(FFamily.isEmpty() ? QString::fromLatin1(Style::FontFamily()) : FFamily);
    f.setPixelSize(std::max(1, int(std::lround(FSize))));
    f.setBold(Bold());
    f.setItalic(Italic());
    return f;
}

TTextSettings::TTextSettings() {
    FFont.OnChanged = [this] { Changed(); };
}

void TTextSettings::Assign(const TTextSettings& o) {
    if (&o == this) return;
    // The callback is moved out while the fields are copied, so the font setters' changes are
    // reported once, by the Changed call at the end; a self-assignment notifies nothing.
    auto cb = std::move(OnChanged);
    OnChanged = nullptr;
    FFont.SetFamily(o.FFont.Family());
    FFont.SetSize(o.FFont.Size());
    FFont.SetStyle(o.FFont.Style());
    FFontColor = o.FFontColor;
    FHorzAlign = o.FHorzAlign;
    FVertAlign = o.FVertAlign;
    FWordWrap = o.FWordWrap;
    FTrimming = o.FTrimming;
    OnChanged = std::move(cb);
    Changed();
}

void TTextSettings::SetFontColor(TAlphaColor c) {
    if (c == FFontColor) return;
    FFontColor = c;
    Changed();
}

void TTextSettings::SetHorzAlign(TTextAlign a) {
    if (a == FHorzAlign) return;
    FHorzAlign = a;
    Changed();
}

void TTextSettings::SetVertAlign(TTextAlign a) {
    if (a == FVertAlign) return;
    FVertAlign = a;
    Changed();
}

void TTextSettings::SetWordWrap(bool w) {
    if (w == FWordWrap) return;
    FWordWrap = w;
    Changed();
}

void TTextSettings::SetTrimming(TTextTrimming t) {
    if (t == FTrimming) return;
    FTrimming = t;
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

// Counts layouts of non-empty text, read by LayoutCount; Lines, and Measure of an empty text, do
// not count.
quint64 gLayouts = 0;

const QString kEllipsis = QString(QChar(0x2026));

// A prefix of the text that holds all that can show in the width, and no more than about that:
// a character narrower than a pixel is rare, so width + 2 characters pass it. A line of millions
// then trims in the time of a short one.
QString Visible(const QString& text, qreal width) {
    // Clamped to LineBreak::kWidest so that a huge width cannot overflow the count. Example: a
    // width of 100 keeps at most 102 characters.
    const qsizetype most = qsizetype(std::clamp(width, 0.0, LineBreak::kWidest)) + 2;
    return text.size() <= most ? text : text.left(most);
}

// The part of the painter's device (within its clip) in the painter's coordinates. The device
// gives its size in logical pixels, the painter's transform maps to device pixels: on a scaled
// screen the two differ by the device's pixel ratio.
QRectF ShownArea(const QPainter& p) {
    bool invertible = false;
    const QTransform toLogical = p.combinedTransform().inverted(&invertible);
    if (!invertible || !p.device()) return {};
    const qreal ratio = p.device()->devicePixelRatioF();
    QRectF area = toLogical.mapRect(QRectF(0, 0, p.device()->width() * ratio, p.device()->height() * ratio));
    return p.hasClipping() ? area & p.clipBoundingRect() : area;
}

// The room is the free space: Leading puts none of it before the text, Center half and Trailing
// all of it. A negative room starts the text before the box.
qreal AlignOffset(TTextAlign a, qreal room) {
    switch (a) {
        case TTextAlign::Leading:
            return 0;
        case TTextAlign::Center:
            return room / 2;
        case TTextAlign::Trailing:
            return room;
    }
    return 0;
}

}  // namespace

namespace TextLayout {

QSizeF TLaid::Size() const {
    return {std::ceil(Width), std::ceil(LineHeight * Lines.size())};
}

TLaid LayOut(const QString& text, const TTextSettings& s, qreal maxWidth) {
    TLaid r;
    QFont font = s.Font().ToQFont();
    // Taken before breaking, so an empty text still has a line height.
    r.LineHeight = QFontMetricsF(font).lineSpacing();
    if (!text.isEmpty()) ++gLayouts;
    TBrokenText broken = LineBreak::Break(text, font, s.WordWrap(), maxWidth);
    r.Lines = std::move(broken.Lines);
    r.Width = broken.Widest;
    return r;
}

QString Trimmed(const QString& text, const QFontMetricsF& fm, qreal width, TTextTrimming how) {
    if (how == TTextTrimming::None) return text;
    const QString head = Visible(text, width);
    const bool cut = head.size() < text.size();
    // A head that fits is the whole text or, when the head was cut, the head with its last
    // character replaced by "…". Otherwise Word mode keeps the whole words that fit with the
    // ellipsis. Any other case, or a first word wider than the width, falls through to Qt's right
    // elision of the head.
    if (fm.horizontalAdvance(head) <= width) return cut ? head.chopped(1) + kEllipsis : text;
    if (how == TTextTrimming::Word) {
        // Whole words while they fit with the ellipsis; a first word too long falls back to characters.
        // The head's last word is whole only where the text ends or a blank follows it.
        QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // text.at(head.size()) is in range, because cut means the text is longer than the head.
        if (cut && !words.isEmpty() && text.at(head.size()) != QLatin1Char(' ') && !head.endsWith(u' '))
            words.removeLast();
        QString kept;
        for (const QString& w : words) {
            QString next = kept.isEmpty() ? w : kept + QLatin1Char(' ') + w;
            if (fm.horizontalAdvance(next + kEllipsis) > width) break;
            kept = next;
        }
        if (!kept.isEmpty()) return kept + kEllipsis;
    }
    return fm.elidedText(head, Qt::ElideRight, width);
}

quint64 LayoutCount() {
    return gLayouts;
}

QStringList Lines(const QString& text, const TTextSettings& s, float maxWidth) {
    return LineBreak::Break(text, s.Font().ToQFont(), s.WordWrap(), maxWidth).Lines;
}

QSizeF Measure(const QString& text, const TTextSettings& s, float maxWidth) {
    // An empty text measures zero wide and one line high, so an empty control keeps a line's
    // height.
    if (text.isEmpty()) return {0, QFontMetricsF(s.Font().ToQFont()).lineSpacing()};
    return LayOut(text, s, maxWidth).Size();
}

QRectF Bounds(const QRectF& rect, const QString& text, const TTextSettings& s) {
    TLaid l = LayOut(text, s, rect.width());
    // Clamped to the rectangle, then placed by the alignments: a text larger than the box gets the
    // box's own size and origin.
    qreal h = std::min(rect.height(), l.LineHeight * l.Lines.size());
    qreal w = std::min(rect.width(), l.Width);
    return {rect.x() + AlignOffset(s.HorzAlign(), rect.width() - w),
            rect.y() + AlignOffset(s.VertAlign(), rect.height() - h), w, h};
}

TShown Shape(const TLaid& l, const TTextSettings& s, QSizeF size) {
    TShown r;
    r.LineHeight = l.LineHeight;
    r.Lines = l.Lines;
    // Trimming: lines that do not fit the height go, and the last kept line carries the rest.
    if (s.Trimming() != TTextTrimming::None && r.Lines.size() > 1) {
        int fit = std::max(1, int(std::floor(size.height() / l.LineHeight + 1e-6)));
        if (fit < r.Lines.size()) {
            QString rest = r.Lines.mid(fit - 1).join(QLatin1Char(' '));
            r.Lines = r.Lines.mid(0, fit - 1);
            r.Lines << rest;
        }
    }
    const QFontMetricsF fm(s.Font().ToQFont());
    r.Widths.reserve(r.Lines.size());
    for (QString& line : r.Lines) {
        line = Trimmed(line, fm, size.width(), s.Trimming());
        r.Widths << LineBreak::Advance(line, fm);
    }
    return r;
}

void Draw(QPainter& p, const QRectF& rect, const TShown& shown, const TTextSettings& s) {
    QFont font = s.Font().ToQFont();
    QFontMetricsF fm(font);
    const qreal lineHeight = shown.LineHeight;
    // The vertical alignment counts every line, including those not drawn.
    qreal y = rect.y() + AlignOffset(s.VertAlign(), rect.height() - lineHeight * shown.Lines.size());
    p.setFont(font);
    p.setPen(ToQColor(s.FontColor()));
    // Lines off the device are not drawn: a long text shows a few of its thousands.
    const QRectF area = ShownArea(p);
    for (qsizetype i = 0; i < shown.Lines.size(); ++i) {
        // Only lines overlapping the shown area are painted, but y advances for every line.
        if (y < area.bottom() && y + lineHeight > area.top()) {
            qreal x = rect.x() + AlignOffset(s.HorzAlign(), rect.width() - shown.Widths.at(i));
            // The baseline sits at the ascent plus half the leading, which centres the glyphs in
            // the line height.
            p.drawText(QPointF(x, y + fm.ascent() + (lineHeight - fm.height()) / 2), shown.Lines.at(i));
        }
        y += lineHeight;
    }
}

void Draw(QPainter& p, const QRectF& rect, const QString& text, const TTextSettings& s) {
    if (text.isEmpty()) return;
    Draw(p, rect, Shape(LayOut(text, s, rect.width()), s, rect.size()), s);
}

}  // namespace TextLayout

// ---------------------------------------------------------------------------------------------
// Controls

TText::TText(TComponent* AOwner) : TControl(AOwner) {
    FSettings.SetWordWrap(true);
    FSettings.OnChanged = [this] { SettingsChanged(); };
}

bool TShownText::Set(const QString& t) {
    // The comparison is made after the cut, so giving a long text again whose shown part is
    // unchanged costs no relayout.
    QString shown = StringsText::Bounded(t, FMaxLength);
    if (shown == FText) return false;
    FText = std::move(shown);
    SettingsChanged();
    return true;
}

bool TShownText::SetMaxLength(int n) {
    // Zero or below restores the caption limit.
    n = n > 0 ? n : ShownLength::Caption;
    if (n == FMaxLength) return false;
    FMaxLength = n;
    // A text cut before stays cut: what was given is not kept.
    return FText.size() > FMaxLength && Set(FText);
}

void TShownText::SettingsChanged() {
    FLaid.clear();
    FShown.reset();
}

const TextLayout::TLaid& TShownText::Laid(qreal width) const {
    // The three most recent widths are kept, and the oldest is dropped for a fourth. Use the
    // returned reference before the next call with a new width or a settings change.
    for (const auto& [w, laid] : FLaid)
        if (w == width) return laid;
    if (FLaid.size() >= 3) FLaid.removeFirst();
    FLaid.append({width, TextLayout::LayOut(FText, FSettings, width)});
    return FLaid.last().second;
}

void TShownText::Draw(QPainter& p, const QRectF& rect) const {
    if (FText.isEmpty()) return;
    // Shaping is redone only when the box size changes; the layout comes from the width cache.
    if (!FShown || FShown->first != rect.size())
        FShown.emplace(rect.size(), TextLayout::Shape(Laid(rect.width()), FSettings, rect.size()));
    TextLayout::Draw(p, rect, FShown->second, FSettings);
}

void TText::SetText(const QString& t) {
    if (FText.Set(t)) Relayout();
}

void TText::SetMaxLength(int n) {
    if (FText.SetMaxLength(n)) Relayout();
}

void TText::Relayout() {
    FText.SettingsChanged();
    // The caches are cleared first, so AdjustSize measures the new text before the repaint.
    AdjustSize();
    update();
}

void TText::SetAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    AdjustSize();
}

void TText::SettingsChanged() {
    Relayout();
}

void TText::Resized() {
    // A new width changes where wrapped lines break.
    if (FSettings.WordWrap()) AdjustSize();
}

namespace {
// Alignments for which AdjustSize keeps the current width, wrapping the text inside it when
// WordWrap is on.
bool FixesWidth(TAlignLayout a) {
    switch (a) {
        case TAlignLayout::Top:
        case TAlignLayout::Bottom:
        case TAlignLayout::MostTop:
        case TAlignLayout::MostBottom:
        case TAlignLayout::Client:
        case TAlignLayout::Contents:
        case TAlignLayout::VertCenter:
        case TAlignLayout::Horizontal:
        case TAlignLayout::Scale:
        case TAlignLayout::Fit:
            return true;
        default:
            return false;
    }
}
// Alignments for which AdjustSize keeps the current height.
bool FixesHeight(TAlignLayout a) {
    switch (a) {
        case TAlignLayout::Left:
        case TAlignLayout::Right:
        case TAlignLayout::MostLeft:
        case TAlignLayout::MostRight:
        case TAlignLayout::Client:
        case TAlignLayout::Contents:
        case TAlignLayout::HorzCenter:
        case TAlignLayout::Vertical:
        case TAlignLayout::Scale:
        case TAlignLayout::Fit:
            return true;
        default:
            return false;
    }
}
}  // namespace

void TText::AdjustSize() {
    if (!FAutoSize || FAdjusting) return;
    // Guards against re-entry: SetSize may resize the control, and Resized calls AdjustSize again.
    FAdjusting = true;
    bool fixedW = FixesWidth(Align()), fixedH = FixesHeight(Align());
    // The padding is space around the text inside the control, counted in its size.
    const TBounds& pad = Padding();
    // The padded width limits wrapping only when the width is fixed; otherwise 0 is passed.
    // Example: a width of 120 with 4 px padding on each side, Top alignment and wrapping on makes
    // the lines break within 112.
    float limit = FSettings.WordWrap() && fixedW ? std::max(1.f, Width() - pad.Left - pad.Right) : 0;
    const TextLayout::TLaid& laid = FText.Laid(limit);
    QSizeF s = FText.Text().isEmpty() ? QSizeF(0, laid.LineHeight) : laid.Size();
    // Example: a Left-aligned label with a 30x15 layout and 2 px padding becomes 34 wide and keeps
    // its height.
    SetSize(QSizeF(fixedW ? Width() : s.width() + pad.Left + pad.Right,
                   fixedH ? Height() : s.height() + pad.Top + pad.Bottom));
    FAdjusting = false;
}

QRectF TText::ContentRect() const {
    const TBounds& pad = Padding();
    return LocalRect().adjusted(pad.Left, pad.Top, -pad.Right, -pad.Bottom);
}

void TText::Paint(QPainter& p) {
    FText.Draw(p, ContentRect());
}

TLabel::TLabel(TComponent* AOwner) : TText(AOwner) {
    SetHitTest(false);
    TextSettings().SetFontColor(Style::Text);
    TextSettings().SetHorzAlign(TTextAlign::Leading);
}
