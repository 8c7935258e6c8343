#include "ui/effects.h"

#include "ui/control.h"

#include <QGraphicsDropShadowEffect>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Softness 0..1 (and above) as a blur radius in pixels.
qreal BlurOf(float softness) {
    return std::isfinite(softness) ? std::clamp(double(softness), 0.0, 9.0) * 20.0 : 0;
}

QColor WithOpacity(TAlphaColor c, float opacity) {
    QColor q = ToQColor(c);
    double o = std::isfinite(opacity) ? std::clamp(double(opacity), 0.0, 1.0) : 1.0;
    q.setAlphaF(float(q.alphaF() * o));
    return q;
}
}  // namespace

TEffect::~TEffect() {
    Uninstall();
}

QGraphicsDropShadowEffect* TEffect::Installed() const {
    return FQt.data();
}

void TEffect::Uninstall() {
    // The widget deletes its effect; one that went first took it along (the pointer is then null).
    if (FWidget && FQt && FWidget->graphicsEffect() == FQt.data())
        FWidget->setGraphicsEffect(nullptr);
    else if (FQt)
        delete FQt.data();
    FQt = nullptr;
    FWidget = nullptr;
}

void TEffect::ParentChanged() {
    Uninstall();
    auto* c = dynamic_cast<TControl*>(Parent());
    if (!c || !FEnabled) return;
    auto* e = new QGraphicsDropShadowEffect;
    Configure(*e);
    FQt = e;
    FWidget = c;
    c->setGraphicsEffect(e);  // the widget owns it now; an earlier effect of the widget goes
}

void TEffect::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    ParentChanged();
}

void TEffect::Refresh() {
    if (FQt) Configure(*FQt);
}

// Qt draws the parent through its effect on every repaint the parent asks for, and the effect's
// setters repaint when a value changes: a repaint here would only draw the same picture again, and
// the status refresh asks ten times a second.
void TEffect::UpdateParentEffects() {
    Refresh();
}

void TGlowEffect::Configure(QGraphicsDropShadowEffect& e) const {
    e.setOffset(0, 0);
    e.setBlurRadius(BlurOf(FSoftness));
    e.setColor(WithOpacity(FColor, FOpacity));
}

void TShadowEffect::Configure(QGraphicsDropShadowEffect& e) const {
    double a = FDirection * std::numbers::pi / 180;
    QPointF offset(FDistance * std::cos(a), FDistance * std::sin(a));
    e.setOffset(std::isfinite(offset.x()) && std::isfinite(offset.y()) ? offset : QPointF());
    e.setBlurRadius(BlurOf(FSoftness));
    e.setColor(WithOpacity(FColor, FOpacity));
}
