#pragma once
// TFloatAnimation: animates a float property of its parent control by path ("Position.Y",
// "Opacity", "Width", "RotationAngle", "Value", ...), driven by one shared main-thread ticker.
#include "ui/component.h"

#include <memory>

// The shared ticker: a ~16 ms main-thread timer that runs only while someone is subscribed.
// Subscribers are called in subscription order; one may subscribe or unsubscribe any other (or
// itself) from inside its call.
namespace AnimationTicker {
using TickFn = std::function<void()>;
void Subscribe(const void* key, TickFn fn);  // replaces an earlier subscription of key
void Unsubscribe(const void* key);
bool IsSubscribed(const void* key);
bool Active();        // the timer runs
double NowSeconds();  // monotonic clock of the ticker
constexpr int IntervalMs = 16;
// A manual clock starts at zero and stands still until Advance moves it, so that a picture of the
// form shows animations at a chosen point of their run whatever the real time (the screenshot
// tool, tests). The timer does not run meanwhile; the real clock, once back, goes on from the
// manual clock's time.
void SetManualClock(bool manual);
bool ManualClock();
// Moves the manual clock on by ms in ticks of IntervalMs (the last one shorter), running the
// subscribers after each tick as the timer would. Nothing happens on the real clock.
void Advance(int ms);
}  // namespace AnimationTicker

enum class TInterpolationType {
    Linear,
    Quadratic,
    Cubic,
    Quartic,
    Quintic,
    Sinusoidal,
    Exponential,
    Circular,
    Elastic,
    Back,
    Bounce
};
enum class TAnimationType { In, Out, InOut };

// Eased progress for a normalised time t in [0, 1]: 0 at 0 and 1 at 1.
float Interpolate(TInterpolationType type, TAnimationType kind, float t);

class TControl;

class TFloatAnimation : public TFmxObject {
public:
    explicit TFloatAnimation(TComponent* AOwner);
    ~TFloatAnimation() override;
    QString ClassName() const override { return QStringLiteral("TFloatAnimation"); }

    const QString& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const QString& p) { FPropertyName = p; }
    float StartValue() const { return FStartValue; }
    void SetStartValue(float v) { FStartValue = v; }
    float StopValue() const { return FStopValue; }
    void SetStopValue(float v) { FStopValue = v; }
    // Seconds per pass (an auto-reverse run takes two passes).
    float Duration() const { return FDuration; }
    void SetDuration(float s) { FDuration = s >= 0 ? s : 0; }
    float Delay() const { return FDelay; }
    void SetDelay(float s) { FDelay = s >= 0 ? s : 0; }
    bool AutoReverse() const { return FAutoReverse; }
    void SetAutoReverse(bool v) { FAutoReverse = v; }
    bool Loop() const { return FLoop; }
    void SetLoop(bool v) { FLoop = v; }
    // Runs from the stop value to the start value.
    bool Inverse() const { return FInverse; }
    void SetInverse(bool v) { FInverse = v; }
    TInterpolationType Interpolation() const { return FInterpolation; }
    void SetInterpolation(TInterpolationType t) { FInterpolation = t; }
    TAnimationType AnimationType() const { return FAnimationType; }
    void SetAnimationType(TAnimationType t) { FAnimationType = t; }
    // Start takes the property's current value as the start value.
    bool StartFromCurrent() const { return FStartFromCurrent; }
    void SetStartFromCurrent(bool v) { FStartFromCurrent = v; }
    // Setting true starts the animation (once it has a parent); setting false stops it.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);

    bool Running() const { return FRunning; }
    // Starts from the start value; on a running animation, starts again (no OnFinish for the
    // interrupted run). With no duration the end value is set and OnFinish fires at once.
    void Start();
    // Sets the end value (the stop value, or the start value when Inverse) and fires OnFinish.
    void Stop();
    // Ends where it is and fires OnFinish.
    void StopAtCurrent();

    // The control being animated: the parent, when it is a control.
    TControl* Target() const;

    TNotifyEvent OnProcess, OnFinish;

protected:
    void ParentChanged() override;

private:
    QString FPropertyName;
    float FStartValue = 0, FStopValue = 0, FDuration = 0.2f, FDelay = 0;
    bool FAutoReverse = false, FLoop = false, FInverse = false, FStartFromCurrent = false;
    bool FEnabled = false, FStartWhenParented = false;
    TInterpolationType FInterpolation = TInterpolationType::Linear;
    TAnimationType FAnimationType = TAnimationType::In;

    bool FRunning = false, FReversing = false;
    unsigned FRun = 0;  // counts starts and ends: a handler's restart or stop is seen
    double FTime = 0, FDelayLeft = 0, FLast = 0;
    std::shared_ptr<int> FLife = std::make_shared<int>(0);  // expires with the object

    void Tick();
    void Apply(double passTime);
    void Finish();
    void Fire(const TNotifyEvent& e, const char* where);
};
