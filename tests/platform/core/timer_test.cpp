/*
 * Checks timers by advancing the time and recording what their listeners see. Inside a listener
 * now() reads the timer's own due time and not the end of the frame, which lets the tests compare
 * exact values. The handle returned by schedule() pauses, resumes and cancels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;

class TimerTest : public testing_support::GameFixture {};

TEST_F(TimerTest, RepeatingTicksAreEachDeliveredAtTheirOwnDueTimeWithoutDrift) {
    std::vector<std::pair<int, double>> ticks;
    // 10 ms is shorter than a frame: several ticks fall due in one frame, all delivered in order.
    timer::schedule(10, [&](const TimerEvent& e) { ticks.emplace_back(e.count, engine().now()); }, 5);
    advance(100);
    ASSERT_EQ(ticks.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ticks[static_cast<std::size_t>(i)].first, i + 1);
        EXPECT_DOUBLE_EQ(ticks[static_cast<std::size_t>(i)].second, 10.0 * (i + 1));
    }
}

TEST_F(TimerTest, EndlessTimerRunsUntilCancelledAndIterationsZeroOrMinusOneMeanEndless) {
    for (int iterations : {0, -1}) {
        int n = 0;
        auto h = timer::schedule(100, [&](const TimerEvent&) { ++n; }, iterations);
        // The tick due exactly at 1000 ms still belongs to this advance: 100, 200 .. 1000 makes
        // ten.
        advance(1000);
        EXPECT_EQ(n, 10) << iterations;
        // The listener refers to n, which ends with this pass of the loop, so the endless timer
        // has to be stopped before that.
        h.cancel();
        advance(1000);
        EXPECT_EQ(n, 10) << iterations;
        h.cancel();  // cancelling again does nothing
    }
}

TEST_F(TimerTest, TimersDueAtOnceFireInDueOrderAndListenersSeeTheirDueTime) {
    std::vector<std::string> order;
    // Scheduled first but due last: the order follows due times, not the order of the calls. 20,
    // 25 and 30 ms all lie within one frame (16.7 .. 33.3).
    timer::schedule(30, [&](const TimerEvent&) { order.push_back("b@" + std::to_string(int(engine().now()))); });
    timer::schedule(20, [&](const TimerEvent&) {
        order.push_back("a@" + std::to_string(int(engine().now())));
        // A timer made inside a listener counts from the listener's due time.
        timer::schedule(5, [&](const TimerEvent&) { order.push_back("c@" + std::to_string(int(engine().now()))); });
    });
    advance(40);
    EXPECT_EQ(order, (std::vector<std::string>{"a@20", "c@25", "b@30"}));
}

TEST_F(TimerTest, PauseKeepsTheRestOfTheIntervalAndResumeWaitsItOut) {
    double firedAt = -1;
    auto h = timer::schedule(1000, [&](const TimerEvent&) { firedAt = engine().now(); });
    advance(400);
    h.pause();
    advance(5000);
    EXPECT_LT(firedAt, 0);
    h.resume();  // 600 ms left
    advance(599);
    EXPECT_LT(firedAt, 0);
    advance(2);
    // 400 ms run, 5000 paused and the 600 left over add up to 6000.
    EXPECT_NEAR(firedAt, 6000, 1e-6);
    EXPECT_FALSE(h.isActive());
    h.pause();  // on a finished timer: harmless
    h.resume();
}

TEST_F(TimerTest, CancellingItselfInsideItsListenerStopsFurtherTicks) {
    int n = 0;
    // Declared ahead so that the listener can capture it by reference; it is assigned by the time
    // the first tick comes during advance().
    TimerHandle h;
    h = timer::schedule(10, [&](const TimerEvent& e) {
        ++n;
        if (e.count == 3) h.cancel();
    }, 0);
    advance(200);
    EXPECT_EQ(n, 3);
}
