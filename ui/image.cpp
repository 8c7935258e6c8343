#include "ui/image.h"

#include "ui/shapes.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {
    FBitmap.OnChange = [this] { update(); };
}

bool TImage::SetBitmapFile(const QString& file) {
    return FBitmap.LoadDesignFile(DesignPicturePath(file));
}

void TImage::SetWrapMode(TImageWrapMode m) {
    if (m == FWrapMode) return;
    FWrapMode = m;
    update();
}

QRectF TImage::PlaceImage(TImageWrapMode mode, const QRectF& rect, QSizeF img) {
    if (img.isEmpty() || rect.isEmpty()) return {};
    auto centred = [&](QSizeF s) {
        return QRectF(rect.center() - QPointF(s.width() / 2, s.height() / 2), s);
    };
    auto fitted = [&] {
        double k = std::min(rect.width() / img.width(), rect.height() / img.height());
        return centred(img * k);
    };
    switch (mode) {
        case TImageWrapMode::Original:
        case TImageWrapMode::Tile:
            return {rect.topLeft(), img};
        case TImageWrapMode::Fit:
            return fitted();
        case TImageWrapMode::Stretch:
            return rect;
        case TImageWrapMode::Center:
            return centred(img);
        case TImageWrapMode::Place:
            // Fitted when larger than the control, else at its own size in the middle.
            return img.width() > rect.width() || img.height() > rect.height() ? fitted() : centred(img);
    }
    return rect;
}

void TImage::PaintBitmap(QPainter& p) {
    if (FBitmap.IsEmpty()) return;
    const QPixmap& pm = FBitmap.Pixmap();
    QRectF r = LocalRect();
    if (FWrapMode == TImageWrapMode::Tile) {
        p.drawTiledPixmap(r, pm);
        return;
    }
    QRectF target = PlaceImage(FWrapMode, r, QSizeF(pm.size()));
    if (!target.isEmpty()) p.drawPixmap(target, pm, QRectF(pm.rect()));
}

void TImage::Paint(QPainter& p) {
    PaintBitmap(p);
}

void TMaskedImage::SetCornerRadius(float r) {
    if (r == FRadius) return;
    FRadius = std::max(0.f, r);
    update();
}

void TMaskedImage::Paint(QPainter& p) {
    QPainterPath clip;
    float r = std::min({FRadius, Width() / 2, Height() / 2});
    clip.addRoundedRect(LocalRect(), r, r);
    p.setClipPath(clip);
    PaintBitmap(p);
}
