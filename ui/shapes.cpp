#include "ui/shapes.h"

#include "platform/documents.h"
#include "ui/style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TBrush::TBrush(TBrushKind kind, TAlphaColor color) : FKind(kind), FColor(color) {
    FBitmap.OnChange = [this] { Changed(); };
}

void TBrush::SetKind(TBrushKind k) {
    if (k == FKind) return;
    FKind = k;
    Changed();
}

void TBrush::SetColor(TAlphaColor c) {
    if (c == FColor) return;
    FColor = c;
    Changed();
}

void TBrush::SetWrapMode(TWrapMode m) {
    if (m == FWrapMode) return;
    FWrapMode = m;
    Changed();
}

void TStrokeBrush::SetKind(TBrushKind k) {
    if (k == FKind) return;
    FKind = k;
    Changed();
}

void TStrokeBrush::SetColor(TAlphaColor c) {
    if (c == FColor) return;
    FColor = c;
    Changed();
}

void TStrokeBrush::SetThickness(float t) {
    if (!(t >= 0) || t == FThickness) return;  // refuses negative and NaN
    FThickness = t;
    Changed();
}

QString DesignPicturePath(const QString& file) {
    return Documents::IsSafeName(file) ? Documents::PathOf(file) : file;
}

void PaintShape(QPainter& p, const QRectF& rect, const TBrush& fill, const TStrokeBrush& stroke, float xr,
                float yr) {
    bool stroked = stroke.Kind() != TBrushKind::None && stroke.Thickness() > 0;
    float half = stroked ? stroke.Thickness() / 2 : 0;
    QRectF r = rect.adjusted(half, half, -half, -half);
    if (r.width() <= 0 || r.height() <= 0) return;
    QPainterPath path;
    if (xr > 0 || yr > 0)
        path.addRoundedRect(r, std::max(0.f, xr), std::max(0.f, yr));
    else
        path.addRect(r);

    switch (fill.Kind()) {
        case TBrushKind::None:
            break;
        case TBrushKind::Solid:
            p.fillPath(path, ToQColor(fill.Color()));
            break;
        case TBrushKind::Bitmap: {
            const TBitmap& bmp = fill.Bitmap();
            if (bmp.IsEmpty()) break;
            p.save();
            p.setClipPath(path, Qt::IntersectClip);
            switch (fill.WrapMode()) {
                case TWrapMode::Tile:
                    p.drawTiledPixmap(r, bmp.Pixmap());
                    break;
                case TWrapMode::TileOriginal:
                    p.drawPixmap(r.topLeft(), bmp.Pixmap());
                    break;
                case TWrapMode::TileStretch:
                    p.drawPixmap(r, bmp.Pixmap(), QRectF(bmp.Pixmap().rect()));
                    break;
            }
            p.restore();
            break;
        }
    }
    if (stroked) {
        QPen pen(ToQColor(stroke.Color()), stroke.Thickness());
        pen.setJoinStyle(Qt::MiterJoin);
        p.strokePath(path, pen);
    }
}

// ---------------------------------------------------------------------------------------------

// The defaults: a light grey fill and a thin black outline.
TRectangle::TRectangle(TComponent* AOwner) : TControl(AOwner), FFill(TBrushKind::Solid, 0xFFE0E0E0) {
    FFill.OnChanged = [this] { update(); };
    FStroke.OnChanged = [this] { update(); };
}

void TRectangle::SetXRadius(float r) {
    if (r == FXRadius) return;
    FXRadius = r;
    update();
}

void TRectangle::SetYRadius(float r) {
    if (r == FYRadius) return;
    FYRadius = r;
    update();
}

bool TRectangle::SetFillBitmapFile(const QString& file) {
    return FFill.Bitmap().LoadDesignFile(DesignPicturePath(file));
}

void TRectangle::Paint(QPainter& p) {
    PaintShape(p, LocalRect(), FFill, FStroke, FXRadius, FYRadius);
}

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner) {}

void TPanel::Paint(QPainter& p) {
    QRectF r = LocalRect().adjusted(Style::BorderWidth / 2, Style::BorderWidth / 2, -Style::BorderWidth / 2,
                                    -Style::BorderWidth / 2);
    if (r.width() <= 0 || r.height() <= 0) return;
    p.setPen(QPen(ToQColor(Style::Gold), Style::BorderWidth));
    p.setBrush(ToQColor(Style::PanelFill));
    p.drawRoundedRect(r, Style::Radius, Style::Radius);
}
