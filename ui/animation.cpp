#include "ui/animation.h"

#include "platform/mainthread.h"
#include "ui/control.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// ---------------------------------------------------------------------------------------------
// The shared ticker

namespace AnimationTicker {
namespace {

struct Entry {
    const void* key;
    std::shared_ptr<TickFn> fn;
};

// Never destroyed: a subscriber may leave after static destruction has begun.
std::vector<Entry>& Entries() {
    static auto* e = new std::vector<Entry>;
    return *e;
}

// The manual clock: its time while on, and what the real clock is off by once it is back, so that
// time never jumps or runs back.
struct Clock {
    bool Manual = false;
    double ManualNow = 0, Offset = 0;
};

Clock& TheClock() {
    static Clock c;
    return c;
}

double RealSeconds() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return double(clock.nsecsElapsed()) / 1e9;
}

QPointer<QTimer>& Timer() {
    static QPointer<QTimer> t;
    return t;
}

std::vector<Entry>::iterator Find(const void* key) {
    auto& e = Entries();
    return std::find_if(e.begin(), e.end(), [key](const Entry& x) { return x.key == key; });
}

void UpdateTimer();

void TickAll() {
    std::vector<const void*> keys;
    keys.reserve(Entries().size());
    for (const Entry& e : Entries()) keys.push_back(e.key);
    for (const void* k : keys) {
        auto it = Find(k);
        if (it == Entries().end()) continue;  // left during this tick
        std::shared_ptr<TickFn> fn = it->fn;  // kept alive while it runs
        MainThread::Guard("animation", *fn);
    }
    UpdateTimer();
}

void UpdateTimer() {
    QPointer<QTimer>& t = Timer();
    if (Entries().empty() || TheClock().Manual) {
        if (t) t->stop();
        return;
    }
    if (!t) {
        // Owned by the application object, so it goes before the event loop does.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        t = new QTimer(app);
        t->setInterval(IntervalMs);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t.data(), &QTimer::timeout, [] { TickAll(); });
    }
    if (!t->isActive()) t->start();
}

}  // namespace

void Subscribe(const void* key, TickFn fn) {
    auto f = std::make_shared<TickFn>(std::move(fn));
    auto it = Find(key);
    if (it != Entries().end())
        it->fn = std::move(f);
    else
        Entries().push_back({key, std::move(f)});
    UpdateTimer();
}

void Unsubscribe(const void* key) {
    auto it = Find(key);
    if (it == Entries().end()) return;
    Entries().erase(it);
    UpdateTimer();
}

bool IsSubscribed(const void* key) {
    return Find(key) != Entries().end();
}

bool Active() {
    return Timer() && Timer()->isActive();
}

double NowSeconds() {
    const Clock& c = TheClock();
    return c.Manual ? c.ManualNow : RealSeconds() + c.Offset;
}

void SetManualClock(bool manual) {
    Clock& c = TheClock();
    if (manual == c.Manual) return;
    // From zero, so that a spinner stands at the same angle in every picture; an animation then
    // running sees no time pass (its steps never go below zero) and goes on from where it stands.
    if (manual)
        c.ManualNow = 0;
    else
        c.Offset = c.ManualNow - RealSeconds();
    c.Manual = manual;
    UpdateTimer();
}

bool ManualClock() {
    return TheClock().Manual;
}

void Advance(int ms) {
    Clock& c = TheClock();
    if (!c.Manual) return;
    // Whole milliseconds from a fixed base, so that the steps add up to exactly the time asked.
    const double base = c.ManualNow;
    for (int done = 0; done < ms;) {
        done = std::min(ms, done + IntervalMs);
        c.ManualNow = base + done / 1000.0;
        if (Entries().empty()) continue;
        TickAll();
    }
}

}  // namespace AnimationTicker

// ---------------------------------------------------------------------------------------------
// Easing

namespace {

double BounceOut(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5 / d, n * t * t + 0.75;
    if (t < 2.5 / d) return t -= 2.25 / d, n * t * t + 0.9375;
    return t -= 2.625 / d, n * t * t + 0.984375;
}

// The accelerating half of each curve; Out and InOut are built from it.
double EaseIn(TInterpolationType type, double t) {
    constexpr double pi = std::numbers::pi;
    constexpr double back = 1.70158;
    switch (type) {
        case TInterpolationType::Linear:
            return t;
        case TInterpolationType::Quadratic:
            return t * t;
        case TInterpolationType::Cubic:
            return t * t * t;
        case TInterpolationType::Quartic:
            return t * t * t * t;
        case TInterpolationType::Quintic:
            return t * t * t * t * t;
        case TInterpolationType::Sinusoidal:
            return 1 - std::cos(t * pi / 2);
        case TInterpolationType::Exponential:
            return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
        case TInterpolationType::Circular:
            return 1 - std::sqrt(std::max(0.0, 1 - t * t));
        case TInterpolationType::Elastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * (2 * pi / 3));
        case TInterpolationType::Back:
            return (back + 1) * t * t * t - back * t * t;
        case TInterpolationType::Bounce:
            return 1 - BounceOut(1 - t);
    }
    return t;
}

}  // namespace

float Interpolate(TInterpolationType type, TAnimationType kind, float time) {
    double t = std::clamp(double(time), 0.0, 1.0);
    if (std::isnan(time)) t = 0;
    switch (kind) {
        case TAnimationType::In:
            return float(EaseIn(type, t));
        case TAnimationType::Out:
            return float(1 - EaseIn(type, 1 - t));
        case TAnimationType::InOut:
            return float(t < 0.5 ? EaseIn(type, 2 * t) / 2 : 1 - EaseIn(type, 2 - 2 * t) / 2);
    }
    return float(t);
}

// ---------------------------------------------------------------------------------------------
// The animation

TFloatAnimation::TFloatAnimation(TComponent* AOwner) : TFmxObject(AOwner) {}

TFloatAnimation::~TFloatAnimation() {
    AnimationTicker::Unsubscribe(this);
}

TControl* TFloatAnimation::Target() const {
    return dynamic_cast<TControl*>(Parent());
}

void TFloatAnimation::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    FStartWhenParented = false;
    if (!v) return Stop();
    if (Target())
        Start();
    else
        FStartWhenParented = true;
}

void TFloatAnimation::ParentChanged() {
    if (FStartWhenParented && Target()) {
        FStartWhenParented = false;
        Start();
    }
}

void TFloatAnimation::Start() {
    TControl* t = Target();
    if (!t) return;
    if (FStartFromCurrent) {
        float v;
        if (t->GetFloatProperty(FPropertyName, v)) FStartValue = v;
    }
    ++FRun;
    FRunning = true;
    FReversing = false;
    FTime = 0;
    FDelayLeft = FDelay;
    FLast = AnimationTicker::NowSeconds();
    if (FDuration < 0.001f && FDelay <= 0) {
        // Nothing to animate: the run's end at once.
        FReversing = FAutoReverse;
        std::weak_ptr<int> life = FLife;
        unsigned run = FRun;
        Apply(FDuration);
        if (!life.expired() && run == FRun) Finish();
        return;
    }
    AnimationTicker::Subscribe(this, [this] { Tick(); });
    if (FDelayLeft <= 0) {
        std::weak_ptr<int> life = FLife;
        unsigned run = FRun;
        Apply(0);
        if (!life.expired() && run == FRun) Fire(OnProcess, "TFloatAnimation.OnProcess");
    }
}

void TFloatAnimation::Stop() {
    if (!FRunning) return;
    ++FRun;
    FRunning = false;
    AnimationTicker::Unsubscribe(this);
    // The stop value (the start value when inverse), also after a reverse.
    FReversing = false;
    FTime = FDuration;
    std::weak_ptr<int> life = FLife;
    Apply(FDuration);
    if (!life.expired()) Fire(OnFinish, "TFloatAnimation.OnFinish");
}

void TFloatAnimation::StopAtCurrent() {
    if (!FRunning) return;
    ++FRun;
    FRunning = false;
    AnimationTicker::Unsubscribe(this);
    Fire(OnFinish, "TFloatAnimation.OnFinish");
}

void TFloatAnimation::Finish() {
    ++FRun;
    FRunning = false;
    AnimationTicker::Unsubscribe(this);
    Fire(OnFinish, "TFloatAnimation.OnFinish");
}

void TFloatAnimation::Tick() {
    if (!FRunning) return AnimationTicker::Unsubscribe(this);
    double now = AnimationTicker::NowSeconds();
    double dt = std::max(0.0, now - FLast);
    FLast = now;
    if (FDelayLeft > 0) {
        FDelayLeft -= dt;
        if (FDelayLeft > 0) return;
        dt = -FDelayLeft;
        FDelayLeft = 0;
    }
    FTime += dt;
    bool done = false;
    // Within a microsecond counts as the end: a float duration is a little off its decimal value,
    // and the manual clock's steps add up to that value exactly.
    if (FTime + 1e-6 >= FDuration) {
        double over = std::clamp(FTime - FDuration, 0.0, double(FDuration));
        if (FAutoReverse && !FReversing) {
            FReversing = true;
            FTime = over;
        } else if (FLoop) {
            FReversing = false;
            FTime = over < FDuration ? over : 0;
        } else {
            FTime = FDuration;
            done = true;
        }
    }
    // A handler may stop, restart or free this animation: look again after each call out.
    std::weak_ptr<int> life = FLife;
    unsigned run = FRun;
    Apply(FTime);
    if (life.expired() || run != FRun) return;
    Fire(OnProcess, "TFloatAnimation.OnProcess");
    if (life.expired() || run != FRun) return;
    if (done) Finish();
}

void TFloatAnimation::Apply(double passTime) {
    TControl* t = Target();
    if (!t || FPropertyName.isEmpty()) return;
    double p = FDuration > 0 ? std::clamp(passTime / FDuration, 0.0, 1.0) : 1.0;
    bool towardStop = FInverse == FReversing;
    float n = float(towardStop ? p : 1 - p);
    float k = Interpolate(FInterpolation, FAnimationType, n);
    float v = FStartValue + (FStopValue - FStartValue) * k;
    if (std::isfinite(v)) t->SetFloatProperty(FPropertyName, v);  // a bad value is not passed on
}

void TFloatAnimation::Fire(const TNotifyEvent& e, const char* where) {
    if (!e) return;
    TNotifyEvent handler = e;  // the handler may replace the event or free this animation
    MainThread::Guard(where, [&] { handler(this); });
}
