/*
 * Drives FrameTimer with explicit millisecond timestamps, so step lengths and measured rates are
 * exact and do not depend on a real clock. Each test configures a timer, resets it to a start time
 * and then ticks it forward.
 */
#include "engine/canvas/frame_timer.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

FrameTimer timerAt(int8_t mode, int rate, int period, uint32_t start) {
    FrameTimer timer;
    timer.mode = mode;
    timer.targetFrameRate = rate;
    timer.measurementPeriod = period;
    timer.resetAt(start);
    return timer;
}

TEST(FrameTimer, FixedModeCapsTheStepAtOneTargetFrame) {
    FrameTimer fixed = timerAt(FrameTimer::MODE_FIXED, 10, 2000, 1000);
    fixed.tickAt(1300);
    // The 300 ms gap is cut to 1000 / 10 = 100 ms, while free mode reports the full 0.3 s.
    EXPECT_FLOAT_EQ(fixed.frameTime, 0.1f);
    EXPECT_EQ(fixed.elapsed, 100);
    EXPECT_EQ(fixed.targetFrameTime, 100);

    FrameTimer free = timerAt(FrameTimer::MODE_FREE, 10, 2000, 1000);
    free.tickAt(1300);
    EXPECT_FLOAT_EQ(free.frameTime, 0.3f);
}

TEST(FrameTimer, TwoTicksInOneMillisecondNeverGiveZero) {
    FrameTimer timer = timerAt(FrameTimer::MODE_FREE, 30, 2000, 500);
    timer.tickAt(500);
    // A zero gap becomes a tiny positive step, so dividing by frameTime stays possible.
    EXPECT_FLOAT_EQ(timer.frameTime, 1e-10f);
    EXPECT_GT(timer.frameTime, 0.0f);
}

TEST(FrameTimer, MeasurementCompletesOnlyPastThePeriod) {
    FrameTimer timer = timerAt(FrameTimer::MODE_FREE, 30, 2000, 0);
    EXPECT_FALSE(timer.tickAt(1000));
    EXPECT_FALSE(timer.tickAt(2000)); // exactly the period is not enough
    EXPECT_EQ(timer.framesCounted, 2);
    EXPECT_TRUE(timer.tickAt(2001));
    EXPECT_EQ(timer.framesCounted, 0);
    EXPECT_EQ(timer.accumulatedTime, 0);
    // Three frames in 2001 ms give about 1.499, which the integer field holds as 1.
    EXPECT_NEAR(timer.measuredRateExact, 3 * 1000.0f / 2001.0f, 1e-4);
    EXPECT_EQ(timer.measuredRate, 1);
}

TEST(FrameTimer, FixedModeMeasuresTheCappedTime) {
    // Menu pages: rate 10, period 200 ms; three slow frames count 300 ms of game time.
    FrameTimer timer = timerAt(FrameTimer::MODE_FIXED, 10, 200, 0);
    // Each 500 ms gap counts as 100, so the sum runs 100, 200, 300 and passes 200 on the third
    // tick.
    EXPECT_FALSE(timer.tickAt(500));
    EXPECT_FALSE(timer.tickAt(1000));
    EXPECT_TRUE(timer.tickAt(1500));
    EXPECT_EQ(timer.measuredRate, 10);
}

TEST(FrameTimer, ResetRestartsTheMeasurement) {
    FrameTimer timer = timerAt(FrameTimer::MODE_FREE, 30, 2000, 0);
    timer.tickAt(1500);
    timer.resetAt(5000);
    EXPECT_EQ(timer.accumulatedTime, 0);
    timer.tickAt(5020);
    // The step counts from the reset at 5000, not from the tick at 1500.
    EXPECT_EQ(timer.elapsed, 20);
}

} // namespace
} // namespace qn
