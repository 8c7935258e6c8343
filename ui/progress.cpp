#include "ui/progress.h"

#include "ui/animation.h"
#include "ui/style.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

TProgressBar::TProgressBar(TComponent* AOwner) : TControl(AOwner) {}

void TProgressBar::SetMin(float v) {
    if (std::isnan(v)) return;
    FMin = v;
    if (FMax < FMin) FMax = FMin;
    Clamp();
    update();
}

void TProgressBar::SetMax(float v) {
    if (std::isnan(v)) return;
    FMax = v;
    if (FMin > FMax) FMin = FMax;
    Clamp();
    update();
}

void TProgressBar::SetValue(float v) {
    if (std::isnan(v)) return;
    float old = FValue;
    FValue = v;
    Clamp();
    if (FValue != old) update();
}

void TProgressBar::SetOrientation(TOrientation o) {
    if (o == FOrientation) return;
    FOrientation = o;
    update();
}

void TProgressBar::Clamp() {
    FValue = std::clamp(FValue, FMin, FMax);
}

bool TProgressBar::GetFloatProperty(const QString& path, float& v) const {
    if (path == u"Value")
        v = FValue;
    else if (path == u"Min")
        v = FMin;
    else if (path == u"Max")
        v = FMax;
    else
        return TControl::GetFloatProperty(path, v);
    return true;
}

bool TProgressBar::SetFloatProperty(const QString& path, float v) {
    if (path == u"Value")
        SetValue(v);
    else if (path == u"Min")
        SetMin(v);
    else if (path == u"Max")
        SetMax(v);
    else
        return TControl::SetFloatProperty(path, v);
    return true;
}

void TProgressBar::Paint(QPainter& p) {
    const float b = Style::BorderWidth;
    QRectF track = LocalRect().adjusted(b / 2, b / 2, -b / 2, -b / 2);
    if (track.width() <= 0 || track.height() <= 0) return;
    float radius = std::min({Style::Radius, float(track.width()) / 2, float(track.height()) / 2});
    p.setPen(QPen(ToQColor(Style::GoldDark), b));
    p.setBrush(ToQColor(Style::Track));
    p.drawRoundedRect(track, radius, radius);

    double k = FMax > FMin ? (FValue - FMin) / (FMax - FMin) : 0;
    QRectF inner = track.adjusted(b, b, -b, -b);
    if (k <= 0 || inner.isEmpty()) return;
    QRectF bar = inner;
    QLinearGradient g;
    if (FOrientation == TOrientation::Horizontal) {
        bar.setWidth(inner.width() * k);
        g = QLinearGradient(bar.topLeft(), bar.bottomLeft());
    } else {
        bar.setTop(inner.bottom() - inner.height() * k);
        g = QLinearGradient(bar.topLeft(), bar.topRight());
    }
    g.setColorAt(0, ToQColor(Style::Gold).lighter(120));
    g.setColorAt(1, ToQColor(Style::GoldDark));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    float r = std::max(0.f, radius - b);
    p.drawRoundedRect(bar, r, r);
}

// ---------------------------------------------------------------------------------------------

TAniIndicator::TAniIndicator(TComponent* AOwner) : TControl(AOwner) {
    SetEnabled(false);
}

TAniIndicator::~TAniIndicator() {
    AnimationTicker::Unsubscribe(this);
}

void TAniIndicator::UpdateSpinning() {
    bool spin = isEnabled() && isVisible();
    if (spin == FSpinning) return;
    FSpinning = spin;
    if (spin)
        AnimationTicker::Subscribe(this, [this] { update(); });
    else
        AnimationTicker::Unsubscribe(this);
    update();
}

void TAniIndicator::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) UpdateSpinning();
    TControl::changeEvent(e);
}

void TAniIndicator::showEvent(QShowEvent* e) {
    TControl::showEvent(e);
    UpdateSpinning();
}

void TAniIndicator::hideEvent(QHideEvent* e) {
    TControl::hideEvent(e);
    UpdateSpinning();
}

void TAniIndicator::Paint(QPainter& p) {
    float side = std::min(Width(), Height());
    if (side <= 4) return;
    float pen = std::max(2.f, side / 10);
    QRectF r(Width() / 2 - side / 2 + pen, Height() / 2 - side / 2 + pen, side - 2 * pen, side - 2 * pen);
    // One turn per second; a still arc when not spinning.
    double turn = FSpinning ? std::fmod(AnimationTicker::NowSeconds(), 1.0) : 0;
    int start = int(-turn * 360 * 16);
    QPen arc(ToQColor(FSpinning ? Style::Gold : Style::Disabled), pen, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    p.drawArc(r, start, 270 * 16);
}
