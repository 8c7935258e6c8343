#include "ui/timer.h"

#include "platform/mainthread.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    Update();
}

void TTimer::SetInterval(int ms) {
    if (ms == FInterval) return;
    FInterval = ms;
    Update();
}

void TTimer::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    Update();
}

void TTimer::SetIdle(bool idle) {
    if (idle == FIdle) return;
    FIdle = idle;
    if (!idle && FTimer.isActive()) return;
    Update();
}

void TTimer::Update() {
    if (FEnabled && !FIdle && FInterval > 0)
        FTimer.start(FInterval);
    else
        FTimer.stop();
}

void TTimer::Tick() {
    // A copy: the handler may free this timer.
    if (OnTimer) MainThread::Guard("TTimer.OnTimer", [this, h = OnTimer] { h(this); });
}
