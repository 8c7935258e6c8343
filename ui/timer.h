#pragma once
// TTimer: interval in milliseconds (1 ms served as closely as the platform allows), enabled flag,
// OnTimer run inside the error boundary. Ticks go on inside modal dialogs and ProcessMessages.
#include "ui/component.h"

#include <QTimer>

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TTimer"); }

    int Interval() const { return FInterval; }
    void SetInterval(int ms);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    TNotifyEvent OnTimer;

    // An idle timer stays Enabled but does not tick until it is woken: a 1 ms timer with nothing
    // to do costs no processor time then. Waking a running timer leaves its rhythm alone.
    bool Idle() const { return FIdle; }
    void SetIdle(bool idle);

    // Runs one tick now (tests; the tick is the same code path the timer takes).
    void Tick();

private:
    QTimer FTimer;
    int FInterval = 1000;
    bool FEnabled = true;
    bool FIdle = false;
    void Update();
};
