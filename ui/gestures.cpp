#include "ui/gestures.h"

#include "ui/control.h"
#include "ui/form.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <set>

namespace {
std::set<const TGestureManager*>& LiveManagers() {
    static std::set<const TGestureManager*> live;
    return live;
}

float Distance(QPointF a, QPointF b) {
    return float(std::hypot(a.x() - b.x(), a.y() - b.y()));
}
}  // namespace

// ---------------------------------------------------------------------------------------------

TGestureManager::TGestureManager(TComponent* AOwner) : TComponent(AOwner) {
    LiveManagers().insert(this);
    TGestureRecogniser::Instance();
}

TGestureManager::~TGestureManager() {
    LiveManagers().erase(this);
}

void TGestureManager::SetSensitivity(int v) {
    FSensitivity = std::clamp(v, 0, 100);
}

float TGestureManager::SwipeDistance() const {
    return 20.f + float(100 - FSensitivity) * 2.f;
}

bool TGestureManager::IsLive(const TGestureManager* m) {
    return m && LiveManagers().count(m) > 0;
}

// ---------------------------------------------------------------------------------------------

TGestureRecogniser* TGestureRecogniser::Instance() {
    static QPointer<TGestureRecogniser> instance;
    if (!instance) {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app) return nullptr;
        instance = new TGestureRecogniser(app);
        app->installEventFilter(instance);
    }
    return instance;
}

TGestureRecogniser::TGestureRecogniser(QObject* parent) : QObject(parent) {
    FHold.setSingleShot(true);
    connect(&FHold, &QTimer::timeout, this, [this] { FireLongTap(); });
}

bool TGestureRecogniser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    if (!watched->isWidgetType()) return false;
    // An event a child ignored travels on to its parents and is seen again here, for the parent:
    // taking it again only restarts the same press.
    auto* me = static_cast<QMouseEvent*>(event);

    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (me->button() == Qt::LeftButton) Press(static_cast<QWidget*>(watched), me->globalPosition());
            break;
        case QEvent::MouseMove:
            if (me->buttons() & Qt::LeftButton) Move(me->globalPosition());
            break;
        default:
            if (me->button() == Qt::LeftButton) Release(me->globalPosition());
            break;
    }
    return false;
}

TControl* TGestureRecogniser::LongTapTarget(QWidget* pressed) {
    for (QWidget* w = pressed; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        auto* c = dynamic_cast<TControl*>(w);
        if (c && c->Touch().LongTap && TGestureManager::IsLive(c->Touch().GestureManager))
            return c->AbsoluteEnabled() ? c : nullptr;
    }
    return nullptr;
}

void TGestureRecogniser::Press(QWidget* receiver, QPointF global) {
    FTracking = true;
    FLongTapFired = false;
    FPressWidget = receiver;
    FPressGlobal = global;
    FTarget = LongTapTarget(receiver);
    if (FTarget)
        FHold.start(FHoldMs);
    else
        FHold.stop();
}

void TGestureRecogniser::Move(QPointF global) {
    if (FTracking && FHold.isActive() && Distance(global, FPressGlobal) > HoldSlop) FHold.stop();
}

void TGestureRecogniser::Release(QPointF global) {
    if (!FTracking) return;
    FTracking = false;
    FHold.stop();
    if (FLongTapFired || !FPressWidget) return;

    auto* form = dynamic_cast<TForm*>(FPressWidget->window());
    if (!form) return;
    const TTouchManager& touch = form->Touch();
    if (!TGestureManager::IsLive(touch.GestureManager)) return;
    const float dx = float(global.x() - FPressGlobal.x()), dy = float(global.y() - FPressGlobal.y());
    if (std::abs(dx) < touch.GestureManager->SwipeDistance() || std::abs(dx) <= 2 * std::abs(dy)) return;
    const int id = dx < 0 ? gesture::Left : gesture::Right;
    if ((id == gesture::Left && !touch.StandardLeft) || (id == gesture::Right && !touch.StandardRight))
        return;

    CancelClicks(form);
    // Delivered after the release has been handled: the handler may change the tree freely.
    QPointer<TForm> target(form);
    QPointF at = form->mapFromGlobal(global);
    QMetaObject::invokeMethod(
        this,
        [target, id, at] {
            if (target) target->DoGesture({id, at});
        },
        Qt::QueuedConnection);
}

bool TGestureRecogniser::FireLongTapNow() {
    if (!FHold.isActive()) return false;
    FHold.stop();
    FireLongTap();
    return true;
}

void TGestureRecogniser::CancelPress() {
    FTracking = false;
    FHold.stop();
}

void TGestureRecogniser::FireLongTap() {
    auto* target = dynamic_cast<TControl*>(FTarget.data());
    if (!FTracking || !target || !FPressWidget) return;
    // The control may have changed since the press.
    if (!target->Touch().LongTap || !TGestureManager::IsLive(target->Touch().GestureManager)) return;
    FLongTapFired = true;
    CancelClicks(target);
    target->DoGesture({gesture::LongTap, target->mapFromGlobal(FPressGlobal)});
}

void TGestureRecogniser::CancelClicks(QWidget* upTo) {
    for (QWidget* w = FPressWidget; w; w = w->parentWidget()) {
        if (auto* c = dynamic_cast<TControl*>(w)) c->CancelPendingClick();
        if (w == upTo || w->isWindow()) break;
    }
}
