#pragma once
// Drawn shapes: TRectangle (fill, stroke, rounded corners; the fill may be a tiled picture) and
// TPanel (a rectangle in the default style). Child controls are clipped to their parent's
// rectangle, as plain widgets are.
#include "ui/bitmap.h"
#include "ui/control.h"

class QPainter;

enum class TBrushKind { None, Solid, Bitmap };
// How a bitmap fill covers the shape: repeated, once at its own size, or stretched.
enum class TWrapMode { Tile, TileOriginal, TileStretch };

// The fill of a shape. A change tells the shape (OnChanged).
class TBrush {
public:
    TBrush(TBrushKind kind, TAlphaColor color);
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    TBrushKind Kind() const { return FKind; }
    void SetKind(TBrushKind k);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor c);
    TBitmap& Bitmap() { return FBitmap; }
    const TBitmap& Bitmap() const { return FBitmap; }
    TWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TWrapMode m);

    std::function<void()> OnChanged;

private:
    TBrushKind FKind;
    TAlphaColor FColor;
    TBitmap FBitmap;
    TWrapMode FWrapMode = TWrapMode::Tile;
    void Changed() {
        if (OnChanged) OnChanged();
    }
};

// The outline of a shape: drawn inside the shape's rectangle.
class TStrokeBrush {
public:
    TStrokeBrush(const TStrokeBrush&) = delete;
    TStrokeBrush& operator=(const TStrokeBrush&) = delete;
    TStrokeBrush() = default;

    TBrushKind Kind() const { return FKind; }
    void SetKind(TBrushKind k);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor c);
    float Thickness() const { return FThickness; }
    void SetThickness(float t);

    std::function<void()> OnChanged;

private:
    TBrushKind FKind = TBrushKind::Solid;
    TAlphaColor FColor = TAlphaColors::Black;
    float FThickness = 1;
    void Changed() {
        if (OnChanged) OnChanged();
    }
};

class TRectangle : public TControl {
public:
    explicit TRectangle(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TRectangle"); }

    TBrush& Fill() { return FFill; }
    const TBrush& Fill() const { return FFill; }
    TStrokeBrush& Stroke() { return FStroke; }
    const TStrokeBrush& Stroke() const { return FStroke; }
    float XRadius() const { return FXRadius; }
    void SetXRadius(float r);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float r);

    // A picture fill from a file: a bare name is taken from the Documents folder. Meant for the
    // form's design-time pictures: a file that cannot be loaded leaves the fill without a picture
    // (and reported nowhere), because the content may not have been downloaded yet; the form
    // loads it again after the content check (TForm::ReloadDesignPictures). Returns whether the
    // picture was loaded. Code that must know uses Fill().Bitmap().LoadFromFile.
    bool SetFillBitmapFile(const QString& file);

protected:
    void Paint(QPainter& p) override;

private:
    TBrush FFill;
    TStrokeBrush FStroke;
    float FXRadius = 0, FYRadius = 0;
};

class TPanel : public TControl {
public:
    explicit TPanel(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TPanel"); }

protected:
    void Paint(QPainter& p) override;
};

// Paints a rectangle with the given fill and stroke (shared by the shapes and the button).
void PaintShape(QPainter& p, const QRectF& rect, const TBrush& fill, const TStrokeBrush& stroke, float xr,
                float yr);

// A path for a design-time picture: a bare name lies in the Documents folder, any other path is
// taken as given.
QString DesignPicturePath(const QString& file);
