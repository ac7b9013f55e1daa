/*
 * Checks how tweens move an object's properties over time and when onComplete is called. Each
 * TweenTest case starts from the small rectangle made by box(), advances the time and reads the
 * property back. Values in mid-run are compared with a tolerance or with bounds, because they
 * depend on where the frames fall, while end values must be exact.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;

class TweenTest : public testing_support::GameFixture {
protected:
    // Starts at x = 0 and y = 0, which the expected values below count on.
    std::shared_ptr<Shape> box() { return display::makeRect(nullptr, 0, 0, 10, 10); }
};

TEST_F(TweenTest, DefaultsAreHalfASecondLinear) {
    auto o = box();
    tween::to(o, {.x = 100});
    advance(250);
    // One 16.7 ms frame is a thirtieth of the 500 ms default, so x may be 100 / 30 = 3.3 off the
    // middle.
    EXPECT_NEAR(o->x, 50, 100.0 / 30);  // within one frame
    advance(300);
    EXPECT_DOUBLE_EQ(o->x, 100);
}

TEST_F(TweenTest, ToTakesItsStartValuesWhenTheDelayEnds) {
    auto o = box();
    bool done = false;
    tween::to(o, {.x = 100, .time = 100, .delay = 200, .onComplete = [&] { done = true; }});
    advance(100);
    o->x = 50;  // moved by someone else during the delay
    advance(150);
    // At 250 ms the tween is 50 ms into its 100, about halfway from 50 to 100. Had it kept the 0
    // from the time of the call, x would be near 50 instead.
    EXPECT_GT(o->x, 50);
    EXPECT_LT(o->x, 100);
    advance(200);
    EXPECT_DOUBLE_EQ(o->x, 100);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, FromJumpsAtOnceHoldsThroughTheDelayAndReturns) {
    auto o = box();
    o->alpha = 1;
    o->y = 40;
    tween::from(o, {.y = -100, .alpha = 0, .time = 100, .delay = 300});
    // Read before any time has passed: from() sets the given values during the call itself.
    EXPECT_DOUBLE_EQ(o->y, -100);
    EXPECT_DOUBLE_EQ(o->alpha, 0);
    advance(290);
    EXPECT_DOUBLE_EQ(o->y, -100);
    // 490 ms in all, past the 300 of delay and the 100 of movement.
    advance(200);
    EXPECT_DOUBLE_EQ(o->y, 40);
    EXPECT_DOUBLE_EQ(o->alpha, 1);
}

TEST_F(TweenTest, DeltaAddsToTheStartValue) {
    auto o = box();
    o->rotation = 30;
    tween::to(o, {.rotation = 90, .time = 100, .delta = true});
    advance(200);
    // 30 + 90; without delta the 90 would be the target itself.
    EXPECT_DOUBLE_EQ(o->rotation, 120);
}

TEST_F(TweenTest, CancelledTweenStopsWhereItIsAndNeverCompletes) {
    auto o = box();
    bool done = false;
    auto h = tween::to(o, {.x = 100, .time = 1000, .onComplete = [&] { done = true; }});
    advance(500);
    h.cancel();
    // Taken from the object after the cancel, so the test does not depend on the exact value
    // reached.
    const double at = o->x;
    advance(1000);
    EXPECT_DOUBLE_EQ(o->x, at);
    EXPECT_FALSE(done);
    h.cancel();  // again: harmless
}

TEST_F(TweenTest, OfTwoTweensOnOnePropertyTheNewerWins) {
    auto o = box();
    tween::to(o, {.x = 100, .time = 1000});
    tween::to(o, {.x = -100, .time = 1000});
    advance(1100);
    EXPECT_DOUBLE_EQ(o->x, -100);
}

TEST_F(TweenTest, TweenOnARemovedObjectEndsSilently) {
    auto o = box();
    bool done = false;
    tween::to(o, {.x = 100, .time = 100, .onComplete = [&] { done = true; }});
    o->detach();
    advance(500);
    EXPECT_FALSE(done);
    // The tween is dropped from the active list as well, not just kept from calling back.
    EXPECT_EQ(engine().tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ChainStartedFromOnCompleteKeepsGoing) {
    auto o = box();
    int steps = 0;
    // The function captures itself by reference to start its successor. The copies given to
    // onComplete still refer to this local, so it has to outlive the whole chain.
    std::function<void()> step = [&] {
        ++steps;
        if (steps < 4) tween::to(o, {.x = o->x + 10, .time = 50, .onComplete = step});
    };
    tween::to(o, {.x = 10, .time = 50, .onComplete = step});
    advance(1000);
    EXPECT_EQ(steps, 4);
    // The first tween goes to 10, and completions 1 to 3 start those to 20, 30 and 40; the fourth
    // starts nothing.
    EXPECT_DOUBLE_EQ(o->x, 40);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    for (Easing e : {easing::linear, easing::inQuad, easing::outQuad, easing::inOutQuad, easing::inOutBack,
                     easing::outBounce, easing::outExpo}) {
        EXPECT_NEAR(e(0), 0, 1e-9);
        EXPECT_NEAR(e(1), 1, 1e-9);
    }
    EXPECT_LT(easing::inOutBack(0.1), 0);  // the overshoot
    EXPECT_LT(easing::inQuad(0.5), 0.5);
    EXPECT_GT(easing::outQuad(0.5), 0.5);
}

TEST_F(TweenTest, ChainOfTweensKeepsTimeWithoutFrameDrift) {
    auto o = box();
    int steps = 0;
    double endedAt = 0;
    std::function<void()> step = [&] {
        if (++steps == 20) {
            endedAt = engine().now();
            return;
        }
        tween::to(o, {.x = double(steps), .time = 100, .onComplete = step});
    };
    // Goes from 0 to 0, yet still takes its 100 ms and completes, which makes it the first of the
    // twenty.
    tween::to(o, {.x = 0, .time = 100, .onComplete = step});
    advance(2100);
    EXPECT_EQ(steps, 20);
    // If each successor started a frame late, nineteen delays of 16.7 ms would add about 317 ms,
    // and the chain would not end within the 2100 ms allowed.
    EXPECT_NEAR(endedAt, 2000, 1e-6);  // twenty 100 ms steps, not twenty frames late
}
