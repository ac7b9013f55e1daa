/*
 * Drives the engine by two clocks: advance() moves time by a given number of milliseconds, while
 * runDueSteps() takes timestamps as a real loop would pass them. Listeners write into locals they
 * capture by reference, and the tests read those locals once the stepping call has returned. The
 * documents folder test needs no engine and works on the process environment instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;

class EngineTest : public testing_support::GameFixture {};

TEST_F(EngineTest, AFrameRunsInputTimersTweensListenersHooksInThatOrder) {
    std::vector<std::string> order;
    auto box = display::makeRect(nullptr, 100, 100, 40, 40);
    box->setTouchListener([&](TouchEvent&) {
        order.push_back("input");
        return true;
    });
    advance(20);
    // Queued, not delivered on the spot, so the touch waits for the same step that serves the
    // other callbacks.
    engine().input().queueTouch(TouchPhase::Began, 100, 100);
    // The timer and the tween last 1 ms, less than a step, so both fall due within the single
    // advance(kStepMs) below.
    timer::schedule(1, [&](const TimerEvent&) { order.push_back("timer"); });
    tween::to(box, {.x = 101, .time = 1, .onComplete = [&] { order.push_back("tween"); }});
    const auto frameId = loop::addFrameListener([&](double) { order.push_back("frameListener"); });
    const auto hookId = engine().addStepHook([&](double dt) {
        order.push_back("hook");
        EXPECT_NEAR(dt, kStepMs, 1e-6);
    });
    advance(kStepMs);
    // Both callbacks refer to the local vector, so they are unregistered before it goes out of
    // scope.
    loop::removeFrameListener(frameId);
    engine().removeStepHook(hookId);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "tween", "frameListener", "hook"}));
}

TEST_F(EngineTest, RemovedObjectsStayUsableUntilTheEndOfTheFrame) {
    auto box = display::makeRect(nullptr, 100, 100, 40, 40);
    std::weak_ptr<DisplayObject> weak = box;
    box->setTapListener([&](TapEvent& e) {
        e.target->detach();
        e.target->x = 5;  // still ours to touch inside the handler
        return true;
    });
    // Gives up the test's own reference; while it was held, the weak pointer could not expire
    // whatever the engine did.
    box.reset();
    tap(100, 100, 1);
    EXPECT_FALSE(weak.expired());
    advance(kStepMs);
    EXPECT_TRUE(weak.expired());
}

TEST(DocumentsFolder, FollowsXdgDataHomeThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. From here on xdg
    // only tells whether the variable was set.
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(system::defaultDocumentsDirectory("Tibbleroo"), "/tmp/xdg-here/tibbleroo");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(system::defaultDocumentsDirectory("Tibbleroo"), std::string(home) + "/.local/share/tibbleroo");
    }
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST_F(EngineTest, TheRealLoopRunsOnTheStepGridAndATimerWaitedOutWhileIdleFallsDueOnTime) {
    // The real clock's origin is wherever the window started it.
    engine().runDueSteps(5000);
    const auto first = engine().stepCount();
    const double start = engine().now();
    double firedAt = -1;
    timer::schedule(1000, [&](const TimerEvent&) { firedAt = engine().now(); });
    // Frames come faster than steps: only the due ones run.
    for (double t = 5000; t < 5100; t += 1000.0 / 144) engine().runDueSteps(t);
    EXPECT_EQ(engine().stepCount() - first, 5u);  // the steps at 16.7 .. 83.3 ms
    EXPECT_TRUE(engine().idle());
    // Nothing moves: the loop sleeps to the timer, and the grid jumps there in one step.
    EXPECT_EQ(engine().runDueSteps(6000), 1);
    EXPECT_NEAR(firedAt, start + 1000, 1e-3);
    // 1000 ms is 60 whole steps, so the jump lands on the grid exactly at the timer's due time and
    // both readings agree.
    EXPECT_NEAR(engine().now(), start + 1000, 1e-3);
}

TEST_F(EngineTest, ATouchThatWakesTheIdleLoopArrivesAtTheTimeItCame) {
    auto box = display::makeRect(nullptr, 100, 100, 40, 40);
    double touchedAt = -1;
    box->setTouchListener([&](TouchEvent& e) {
        touchedAt = e.time;
        return true;
    });
    engine().runDueSteps(0);
    const double start = engine().now();
    // Queued before the clock hears of the three seconds, so a time stamped here would read about
    // start, not start + 3000.
    engine().input().queueTouch(TouchPhase::Began, 100, 100);
    engine().runDueSteps(3000);  // three seconds of nothing, then the touch
    EXPECT_NEAR(touchedAt, start + 3000, kStepMs);
}
