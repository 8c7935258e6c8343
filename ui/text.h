#pragma once
// Text settings and the text controls: TText (a drawn text that may size itself to its text)
// and TLabel (a static caption). The layout helpers are shared with the button.
#include "ui/control.h"
#include "ui/strings.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <optional>

class QFontMetricsF;
class QPainter;

enum class TFontStyle { Regular, Bold, Italic, BoldItalic };

// Font of a text: family, size in pixels (so that layout does not depend on the screen), style.
class TFont {
public:
    const QString& Family() const { return FFamily; }
    void SetFamily(const QString& f);
    float Size() const { return FSize; }
    void SetSize(float s);
    TFontStyle Style() const { return FStyle; }
    void SetStyle(TFontStyle s);
    bool Bold() const { return FStyle == TFontStyle::Bold || FStyle == TFontStyle::BoldItalic; }
    bool Italic() const { return FStyle == TFontStyle::Italic || FStyle == TFontStyle::BoldItalic; }
    void SetBold(bool b);
    void SetItalic(bool i);
    QFont ToQFont() const;

    std::function<void()> OnChanged;

private:
    QString FFamily;
    float FSize = 12;
    TFontStyle FStyle = TFontStyle::Regular;
    void Changed() {
        if (OnChanged) OnChanged();
    }
};

class TTextSettings {
public:
    TTextSettings();
    TTextSettings(const TTextSettings&) = delete;
    TTextSettings& operator=(const TTextSettings&) = delete;
    void Assign(const TTextSettings& other);  // copies the values, keeps the callback

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TAlphaColor FontColor() const { return FFontColor; }
    void SetFontColor(TAlphaColor c);
    TTextAlign HorzAlign() const { return FHorzAlign; }
    void SetHorzAlign(TTextAlign a);
    TTextAlign VertAlign() const { return FVertAlign; }
    void SetVertAlign(TTextAlign a);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool w);
    TTextTrimming Trimming() const { return FTrimming; }
    void SetTrimming(TTextTrimming t);

    std::function<void()> OnChanged;

private:
    TFont FFont;
    TAlphaColor FFontColor = TAlphaColors::Black;
    TTextAlign FHorzAlign = TTextAlign::Center, FVertAlign = TTextAlign::Center;
    bool FWordWrap = false;
    TTextTrimming FTrimming = TTextTrimming::None;
    void Changed() {
        if (OnChanged) OnChanged();
    }
};

namespace TextLayout {
// The lines of the laid-out text, trailing blanks of a wrapped line left out; maxWidth <= 0
// means no limit (lines break only at line ends). Time linear in the text's length.
QStringList Lines(const QString& text, const TTextSettings& s, float maxWidth);
// Size of the laid-out text.
QSizeF Measure(const QString& text, const TTextSettings& s, float maxWidth);
// Draws the text inside rect with the settings' alignment, wrapping and trimming.
void Draw(QPainter& p, const QRectF& rect, const QString& text, const TTextSettings& s);
// The rectangle the text takes inside rect.
QRectF Bounds(const QRectF& rect, const QString& text, const TTextSettings& s);

// A text broken into lines at one width.
struct TLaid {
    QStringList Lines;
    qreal LineHeight = 0;
    qreal Width = 0;  // of the widest line
    QSizeF Size() const;
};
TLaid LayOut(const QString& text, const TTextSettings& s, qreal maxWidth);
// What Draw shows of a laid-out text in a rectangle of this size: the lines that fit its height
// under the settings' trimming, each trimmed to its width, with their advances.
struct TShown {
    QStringList Lines;
    QList<qreal> Widths;
    qreal LineHeight = 0;
};
TShown Shape(const TLaid& laid, const TTextSettings& s, QSizeF size);
void Draw(QPainter& p, const QRectF& rect, const TShown& shown, const TTextSettings& s);
// One line cut to a width with the trimming's mark, in time bounded by the width, not by the
// line's length.
QString Trimmed(const QString& line, const QFontMetricsF& fm, qreal width, TTextTrimming how);
// How many texts have been broken into lines so far (main thread): a paint should add none.
quint64 LayoutCount();
}  // namespace TextLayout

// A text as a control shows it: at most MaxLength characters of what it is given, the rest cut
// with "…", laid out once per text, settings and width (the last few widths asked: the unwrapped
// one and the control's), and shaped once per size painted. What was given is not kept.
class TShownText {
public:
    explicit TShownText(const TTextSettings& s) : FSettings(s) {}
    const QString& Text() const { return FText; }
    bool Set(const QString& t);  // false when the shown text stays as it was
    int MaxLength() const { return FMaxLength; }
    bool SetMaxLength(int n);  // <= 0: a caption's length
    void SettingsChanged();
    const TextLayout::TLaid& Laid(qreal width) const;
    void Draw(QPainter& p, const QRectF& rect) const;

private:
    const TTextSettings& FSettings;
    QString FText;
    int FMaxLength = ShownLength::Caption;
    mutable QList<std::pair<qreal, TextLayout::TLaid>> FLaid;
    mutable std::optional<std::pair<QSizeF, TextLayout::TShown>> FShown;
};

class TText : public TControl {
public:
    explicit TText(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TText"); }

    const QString& Text() const { return FText.Text(); }
    // A text longer than MaxLength is kept cut, ended with "…".
    void SetText(const QString& t);
    int MaxLength() const { return FText.MaxLength(); }
    void SetMaxLength(int n);  // <= 0: a caption's length
    TTextSettings& TextSettings() { return FSettings; }
    const TTextSettings& TextSettings() const { return FSettings; }
    // Sizes the control to its text: with word wrap and an alignment that fixes the width only
    // the height follows; otherwise both follow (an axis the alignment fixes stays).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);

    // Shorthands of the text settings.
    TFont& Font() { return FSettings.Font(); }
    TAlphaColor Color() const { return FSettings.FontColor(); }
    void SetColor(TAlphaColor c) { FSettings.SetFontColor(c); }
    bool WordWrap() const { return FSettings.WordWrap(); }
    void SetWordWrap(bool w) { FSettings.SetWordWrap(w); }

    // The control less its padding: where the text goes.
    QRectF ContentRect() const;
    float TextWidth() const { return float(FText.Laid(0).Size().width()); }

protected:
    void Paint(QPainter& p) override;
    void Resized() override;

private:
    TTextSettings FSettings;
    TShownText FText{FSettings};
    bool FAutoSize = false, FAdjusting = false;
    void Relayout();
    void SettingsChanged();
    void AdjustSize();
};

// A static caption: no taps by default, white in the default style.
class TLabel : public TText {
public:
    explicit TLabel(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TLabel"); }
};
