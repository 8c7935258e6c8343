// An idle timer keeps its Enabled flag but does not tick until woken.
#include "tests/support/test_env.h"
#include "ui/timer.h"

#include <gtest/gtest.h>

TEST(TimerIdle, RestsWhileIdleAndTicksAgainWhenWoken) {
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    ASSERT_TRUE(WaitFor([&] { return ticks > 0; }));

    timer.SetIdle(true);
    EXPECT_TRUE(timer.Enabled());
    const int before = ticks;
    // A second timer proves time passed: the idle one must not have ticked meanwhile.
    TTimer probe(nullptr);
    probe.SetInterval(1);
    int probeTicks = 0;
    probe.OnTimer = [&](TObject*) { ++probeTicks; };
    ASSERT_TRUE(WaitFor([&] { return probeTicks >= 20; }));
    EXPECT_EQ(ticks, before);

    timer.SetIdle(false);
    EXPECT_TRUE(WaitFor([&] { return ticks > before; }));

    // Disabled and woken: still no ticks.
    timer.SetEnabled(false);
    timer.SetIdle(false);
    const int stopped = ticks;
    probeTicks = 0;
    ASSERT_TRUE(WaitFor([&] { return probeTicks >= 20; }));
    EXPECT_EQ(ticks, stopped);
}
