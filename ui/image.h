#pragma once
// TImage: a control that shows a bitmap per wrap mode. It may hold a bitmap without a parent
// (templates). Its child controls (count labels, overlays) are drawn above it.
#include "ui/bitmap.h"
#include "ui/control.h"

enum class TImageWrapMode { Original, Fit, Stretch, Tile, Center, Place };

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TImage"); }

    TBitmap& Bitmap() { return FBitmap; }
    const TBitmap& Bitmap() const { return FBitmap; }
    // Raises as TBitmap::LoadFromFile does.
    void LoadFromFile(const QString& path) { FBitmap.LoadFromFile(path); }
    // For the form's design-time pictures: see TRectangle::SetFillBitmapFile.
    bool SetBitmapFile(const QString& file);

    TImageWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TImageWrapMode m);
    // Stored for the program's own passes; the margins are not drawn differently.
    TImageWrapMode MarginWrapMode() const { return FMarginWrapMode; }
    void SetMarginWrapMode(TImageWrapMode m) { FMarginWrapMode = m; }

    // Where the picture goes in rect for a wrap mode (Tile: the first tile).
    static QRectF PlaceImage(TImageWrapMode mode, const QRectF& rect, QSizeF image);

protected:
    void Paint(QPainter& p) override;
    void PaintBitmap(QPainter& p);

private:
    TBitmap FBitmap;
    TImageWrapMode FWrapMode = TImageWrapMode::Fit, FMarginWrapMode = TImageWrapMode::Fit;
};

// An image drawn with rounded corners (the login pictures).
class TMaskedImage : public TImage {
public:
    explicit TMaskedImage(TComponent* AOwner) : TImage(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TMaskedImage"); }
    float CornerRadius() const { return FRadius; }
    void SetCornerRadius(float r);

protected:
    void Paint(QPainter& p) override;

private:
    float FRadius = 12;
};
