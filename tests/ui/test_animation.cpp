// Float animations on the shared ticker: easing, start/stop/restart, auto-reverse, loops,
// re-targeting, freeing while running, errors in their handlers, and the manual clock.
#include "platform/exceptions.h"
#include "tests/support/test_env.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/control.h"
#include "ui/progress.h"

#include <gtest/gtest.h>
#include <QScopeGuard>

#include <vector>

namespace {

constexpr int kBoundMs = 5000;

float Prop(const TControl* c, const char* path) {
    float v = NAN;
    c->GetFloatProperty(QString::fromLatin1(path), v);
    return v;
}

// A host layout with two controls to animate; every animation counts its finishes.
class Animations : public ::testing::Test {
protected:
    void SetUp() override {
        host = new TLayout(nullptr);
        host->SetBounds(0, 0, 400, 400);
        a = Child();
        b = Child();
    }
    void TearDown() override { delete host; }

    TLayout* Child() {
        auto* c = new TLayout(host);
        c->SetParent(host);
        c->SetBounds(0, 0, 50, 50);
        return c;
    }
    TFloatAnimation* Make(TControl* parent, const char* path, float from, float to, float seconds) {
        auto* anim = new TFloatAnimation(host);
        anim->SetParent(parent);
        anim->SetPropertyName(QString::fromLatin1(path));
        anim->SetStartValue(from);
        anim->SetStopValue(to);
        anim->SetDuration(seconds);
        anim->OnFinish = [this](TObject*) { ++finishes; };
        return anim;
    }
    static bool Ends(TFloatAnimation* anim) {
        return WaitFor([&] { return !anim->Running(); }, kBoundMs);
    }

    TLayout* host = nullptr;
    TLayout *a = nullptr, *b = nullptr;
    int finishes = 0;
};

}  // namespace

TEST(Interpolation, CurvesHaveTheirShape) {
    using I = TInterpolationType;
    using K = TAnimationType;
    struct Case {
        I type;
        K kind;
        float t, expected;
    } cases[] = {
        {I::Linear, K::In, 0.25f, 0.25f},
        {I::Linear, K::InOut, 0.7f, 0.7f},
        {I::Quadratic, K::In, 0.5f, 0.25f},
        {I::Quadratic, K::Out, 0.5f, 0.75f},
        {I::Quadratic, K::InOut, 0.25f, 0.125f},
        {I::Quadratic, K::InOut, 0.75f, 0.875f},
        {I::Cubic, K::In, 0.5f, 0.125f},
        {I::Sinusoidal, K::InOut, 0.5f, 0.5f},
        {I::Exponential, K::In, 0.5f, 0.03125f},
        {I::Linear, K::In, -1, 0},
        {I::Linear, K::In, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.kind) << " at " << c.t);
        EXPECT_NEAR(Interpolate(c.type, c.kind, c.t), c.expected, 1e-4);
    }
    for (int type = 0; type <= int(I::Bounce); ++type)
        for (K kind : {K::In, K::Out, K::InOut}) {
            SCOPED_TRACE(testing::Message() << type << "/" << int(kind));
            EXPECT_NEAR(Interpolate(I(type), kind, 0), 0, 1e-4);
            EXPECT_NEAR(Interpolate(I(type), kind, 1), 1, 1e-4);
        }
}

TEST_F(Animations, RunsFromStartToStopAndFinishesOnce) {
    auto* anim = Make(a, "Position.X", 10, 100, 0.05f);
    int processed = 0;
    anim->OnProcess = [&](TObject*) { ++processed; };
    anim->Start();
    EXPECT_TRUE(anim->Running());
    EXPECT_EQ(a->X(), 10);  // the start value at once
    ASSERT_TRUE(Ends(anim));
    EXPECT_EQ(a->X(), 100);
    EXPECT_EQ(finishes, 1);
    EXPECT_GE(processed, 2);
    EXPECT_FALSE(AnimationTicker::Active());  // idle again
}

TEST_F(Animations, EachPropertyPathReachesItsStopValue) {
    auto* bar = new TProgressBar(host);
    bar->SetParent(host);
    struct Case {
        TControl* target;
        const char* path;
        float from, to;
    } cases[] = {
        {a, "Position.Y", -30, 0}, {a, "Opacity", 1, 0},        {a, "Width", 10, 120},
        {a, "Height", 5, 44},      {a, "RotationAngle", -5, 5}, {bar, "Value", 0, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto* anim = Make(c.target, c.path, c.from, c.to, 0.02f);
        anim->Start();
        EXPECT_FLOAT_EQ(Prop(c.target, c.path), c.from);
        ASSERT_TRUE(Ends(anim));
        EXPECT_FLOAT_EQ(Prop(c.target, c.path), c.to);
    }
    EXPECT_EQ(finishes, 6);
}

TEST_F(Animations, NoDurationEndsAtOnce) {
    auto* anim = Make(a, "Position.X", 0, 42, 0);
    anim->Start();
    EXPECT_FALSE(anim->Running());
    EXPECT_EQ(a->X(), 42);
    EXPECT_EQ(finishes, 1);
}

TEST_F(Animations, StopJumpsToTheEndAndFinishesOnce) {
    struct Case {
        bool inverse;
        float end;
    } cases[] = {{false, 100}, {true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverse);
        finishes = 0;
        auto* anim = Make(a, "Position.X", 10, 100, 30);
        anim->SetInverse(c.inverse);
        anim->Start();
        EXPECT_EQ(a->X(), c.inverse ? 100 : 10);  // inverse runs from the stop value
        anim->Stop();
        EXPECT_FALSE(anim->Running());
        EXPECT_EQ(a->X(), c.end);
        anim->Stop();
        anim->StopAtCurrent();
        EXPECT_EQ(finishes, 1);
    }
}

TEST_F(Animations, StopAtCurrentKeepsTheValue) {
    auto* anim = Make(a, "Position.X", 10, 100, 30);
    anim->Start();
    a->SetX(33);
    anim->StopAtCurrent();
    EXPECT_EQ(a->X(), 33);
    EXPECT_EQ(finishes, 1);
}

// The health bar: restarted from the current value before the previous run ended.
TEST_F(Animations, StartingARunningAnimationRestartsFromTheNewStartValue) {
    auto* anim = Make(a, "Width", 0, 100, 30);
    anim->Start();
    anim->SetStartValue(50);
    anim->SetStopValue(60);
    anim->Start();
    EXPECT_TRUE(anim->Running());
    EXPECT_EQ(a->Width(), 50);
    EXPECT_EQ(finishes, 0);  // the interrupted run does not finish
    anim->SetDuration(0.02f);
    anim->Start();
    ASSERT_TRUE(Ends(anim));
    EXPECT_EQ(a->Width(), 60);
    EXPECT_EQ(finishes, 1);
}

// The slot wiggle: -5 to 5 and back; OnFinish once, at the very end, back at the start value.
TEST_F(Animations, AutoReverseFinishesOnceBackAtTheStart) {
    auto* anim = Make(a, "RotationAngle", -5, 5, 0.03f);
    anim->SetAutoReverse(true);
    float atFinish = 0;
    bool runningAtFinish = true;
    anim->OnFinish = [&](TObject* sender) {
        ++finishes;
        auto* self = static_cast<TFloatAnimation*>(sender);
        runningAtFinish = self->Running();
        atFinish = Prop(self->Target(), "RotationAngle");
    };
    anim->Start();
    ASSERT_TRUE(Ends(anim));
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(runningAtFinish);
    EXPECT_EQ(atFinish, -5);
}

TEST_F(Animations, LoopRunsUntilStopped) {
    auto* anim = Make(a, "Position.X", 0, 10, 0.02f);
    anim->SetLoop(true);
    anim->SetAutoReverse(true);
    int processed = 0;
    anim->OnProcess = [&](TObject*) { ++processed; };
    anim->Start();
    ASSERT_TRUE(WaitFor([&] { return processed >= 8; }, kBoundMs));  // several passes
    EXPECT_TRUE(anim->Running());
    EXPECT_EQ(finishes, 0);
    anim->Stop();
    EXPECT_EQ(finishes, 1);
}

TEST_F(Animations, DelayHoldsTheStart) {
    a->SetX(7);
    auto* anim = Make(a, "Position.X", 0, 20, 0.01f);
    anim->SetDelay(0.05f);
    anim->Start();
    EXPECT_EQ(a->X(), 7);
    ASSERT_TRUE(Ends(anim));
    EXPECT_EQ(a->X(), 20);
}

TEST_F(Animations, StartFromCurrentTakesThePropertyValue) {
    a->SetY(30);
    auto* anim = Make(a, "Position.Y", 0, 90, 30);
    anim->SetStartFromCurrent(true);
    anim->Start();
    EXPECT_EQ(anim->StartValue(), 30);
    EXPECT_EQ(a->Y(), 30);
    anim->Stop();
}

// The slide-in animation moves to the sub-panel being opened: the next run animates that one.
TEST_F(Animations, ReparentingRetargets) {
    auto* anim = Make(a, "Position.Y", -50, 0, 0.02f);
    anim->Start();
    ASSERT_TRUE(Ends(anim));
    a->SetY(12);
    anim->SetParent(b);
    EXPECT_EQ(anim->Target(), b);
    anim->SetStartValue(-80);
    anim->Start();
    EXPECT_EQ(b->Y(), -80);
    ASSERT_TRUE(Ends(anim));
    EXPECT_EQ(b->Y(), 0);
    EXPECT_EQ(a->Y(), 12);
}

TEST_F(Animations, EnabledStartsOnceThereIsAParent) {
    auto* anim = new TFloatAnimation(host);
    anim->SetPropertyName(QStringLiteral("Position.X"));
    anim->SetStopValue(5);
    anim->SetDuration(30);
    anim->OnFinish = [this](TObject*) { ++finishes; };
    anim->SetEnabled(true);
    EXPECT_FALSE(anim->Running());
    anim->SetParent(a);
    EXPECT_TRUE(anim->Running());
    anim->SetEnabled(false);  // stops, at the end
    EXPECT_FALSE(anim->Running());
    EXPECT_EQ(a->X(), 5);
    EXPECT_EQ(finishes, 1);
}

// Freeing a running animation, its parent, or the animation from inside its own handlers; the
// ticker keeps serving the others (a second animation measures that ticks went on).
TEST_F(Animations, FreeingWhileRunningIsSafe) {
    enum Way { Animation, Parent, InsideOnProcess, ParentInsideOnFinish };
    for (Way way : {Animation, Parent, InsideOnProcess, ParentInsideOnFinish}) {
        SCOPED_TRACE(int(way));
        TLayout* victim = Child();
        auto* doomed = Make(victim, "Position.X", 0, 10, way == ParentInsideOnFinish ? 0.02f : 30);
        int doomedFinishes = 0;
        doomed->OnFinish = [&](TObject*) {
            ++doomedFinishes;
            if (way == ParentInsideOnFinish) delete victim;
        };
        if (way == InsideOnProcess)
            doomed->OnProcess = [&](TObject*) {
                if (doomed->Running()) delete doomed;
            };
        auto* witness = Make(b, "Position.Y", 0, 10, 0.05f);
        doomed->Start();
        witness->Start();
        if (way == Animation) delete doomed;
        if (way == Parent) delete victim;
        ASSERT_TRUE(Ends(witness));
        ASSERT_TRUE(WaitFor([&] { return !AnimationTicker::Active(); }, kBoundMs));
        EXPECT_EQ(doomedFinishes, way == ParentInsideOnFinish ? 1 : 0);
        if (way == Animation || way == InsideOnProcess) delete victim;
    }
}

TEST_F(Animations, AnErrorInAHandlerIsReportedAndTheAnimationEnds) {
    QStringList reports;
    auto saved = Application->OnException;
    Application->OnException = [&](const QString& text) { reports << text; };
    auto* anim = Make(a, "Position.X", 0, 10, 0.02f);
    anim->OnFinish = [](TObject*) { throw EInvalidOperation(QStringLiteral("finish failed")); };
    auto* other = Make(b, "Position.X", 0, 10, 0.04f);
    anim->Start();
    other->Start();
    ASSERT_TRUE(WaitFor([&] { return !reports.isEmpty(); }, kBoundMs));
    ASSERT_TRUE(Ends(other));  // the ticker went on
    Application->OnException = saved;
    EXPECT_FALSE(anim->Running());
    EXPECT_EQ(reports, QStringList{QStringLiteral("EInvalidOperation: finish failed")});
    EXPECT_EQ(b->X(), 10);
}

// The manual clock: animations stand where the advanced time puts them, eased, reversed and
// finished as on the real clock, with the timer idle; the real clock goes on from there.
TEST_F(Animations, TheManualClockMovesOnlyWhenAdvanced) {
    using I = TInterpolationType;
    struct Case {
        const char* name;
        I interpolation;
        bool autoReverse;
        std::vector<int> steps;  // ms advanced, one after another
        float x;
        bool running;
    } cases[] = {
        {"nothing advanced: at the start", I::Linear, false, {}, 0, true},
        {"half the run", I::Linear, false, {100}, 50, true},
        {"in odd steps", I::Linear, false, {7, 33, 10, 50}, 50, true},
        {"eased", I::Quadratic, false, {100}, 25, true},
        {"the whole run ends it", I::Linear, false, {200}, 100, false},
        {"past the end", I::Linear, false, {1000}, 100, false},
        {"on its way back", I::Linear, true, {300}, 50, true},
    };
    AnimationTicker::SetManualClock(true);
    const auto realAgain = qScopeGuard([] { AnimationTicker::SetManualClock(false); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finishes = 0;
        auto* anim = Make(a, "Position.X", 0, 100, 0.2f);
        anim->SetInterpolation(c.interpolation);
        anim->SetAutoReverse(c.autoReverse);
        anim->Start();
        for (int ms : c.steps) AnimationTicker::Advance(ms);
        EXPECT_FALSE(AnimationTicker::Active());
        EXPECT_NEAR(a->X(), c.x, 1e-3);
        EXPECT_EQ(anim->Running(), c.running);
        EXPECT_EQ(finishes, c.running ? 0 : 1);
        delete anim;
    }
    const double manual = AnimationTicker::NowSeconds();
    AnimationTicker::SetManualClock(false);
    EXPECT_FALSE(AnimationTicker::ManualClock());
    EXPECT_GE(AnimationTicker::NowSeconds(), manual);
    auto* anim = Make(a, "Position.X", 0, 100, 0.02f);
    anim->Start();
    ASSERT_TRUE(Ends(anim));
}
