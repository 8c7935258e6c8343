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

    // Runs one tick now (tests; the tick is the same code path the timer takes).
    void Tick();

private:
    QTimer FTimer;
    int FInterval = 1000;
    bool FEnabled = true;
    void Update();
};
