// The timer and tween registries.
#include "app/Globals.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using app::g;

namespace {

class RegistryTest : public testing_support::GameFixture {
  protected:
    // Counts firings in n, which is held by reference and must outlive the timer. The handle is
    // returned so that the caller chooses whether to register it.
    platform::TimerHandle count(int& n, double ms, int iterations = 1) {
        return platform::timer::schedule(
            ms, [&n](const platform::TimerEvent&) { ++n; }, iterations);
    }
};

}  // namespace

TEST_F(RegistryTest, CancelOfAllStopsWhatIsRegisteredAndStartsAfresh) {
    app::cancelAllTimers();
    app::cancelAllTransitions();
    app::cancelAllTimers();  // twice on empty registries: still empty, no harm
    EXPECT_TRUE(g().timerStash.empty());
    EXPECT_TRUE(g().transitionStash.empty());

    int registered = 0, unregistered = 0, fired = 0;
    g().timerStash["a"] = count(registered, 100);
    g().timerStash["done"] = count(fired, 10);
    count(unregistered, 100);  // never stored: untouched by a cancel of all
    auto box = platform::display::makeRect(nullptr, 0, 0, 10, 10);
    bool tweenDone = false;
    g().transitionStash["slide"] =
        platform::tween::to(box, {.x = 100, .time = 200, .onComplete = [&] { tweenDone = true; }});
    // At 50 ms the 10 ms timer has fired, the 100 ms timers are pending and the 200 ms tween is
    // under way.
    advance(50);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(g().timerStash.count("done"));  // an entry outlives its timer

    app::cancelAllTimers();
    app::cancelAllTransitions();
    const double stoppedAt = box->x;
    EXPECT_TRUE(g().timerStash.empty());
    EXPECT_TRUE(g().transitionStash.empty());

    int later = 0;
    g().timerStash["later"] = count(later, 100);  // registered after the cancel: survives it
    // Runs well past the due times of the cancelled timer and tween, so either would show if it
    // were still alive.
    advance(300);
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(unregistered, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(box->x, stoppedAt);  // stopped where it stood
    EXPECT_FALSE(tweenDone);
}

TEST_F(RegistryTest, ReplacedEntryRunsOnUnregistered) {
    int first = 0, second = 0;
    g().timerStash["goToGame"] = count(first, 100);
    // Assigning to a used key drops the first handle without cancelling its timer. The cancel
    // below therefore reaches the second timer alone, and the first still fires at 100 ms.
    g().timerStash["goToGame"] = count(second, 100);
    app::cancelAllTimers();
    advance(150);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(RegistryTest, CancelInsideARegisteredTimersOwnCallback) {
    int ticks = 0, afterwards = 0;
    g().timerStash["realtimer"] = platform::timer::schedule(
        100,
        [&](const platform::TimerEvent& e) {
            ++ticks;
            // The cancel runs while the timer's own callback is still executing, so emptying the
            // registry must not disturb that callback. The entry added next must not be swept away
            // with the old ones.
            if (e.count == 2) {
                app::cancelAllTimers();
                g().timerStash["goToGameOver"] = count(afterwards, 50);  // goes into the new table
            }
        },
        0);
    // Without the cancel a 100 ms repeating timer would tick about five times in this span.
    advance(500);
    EXPECT_EQ(ticks, 2);  // the repeating timer stopped itself
    EXPECT_EQ(afterwards, 1);
    // The new entry stays in the table although its timer has already fired.
    EXPECT_EQ(g().timerStash.size(), 1u);
    EXPECT_TRUE(g().timerStash.count("goToGameOver"));
}

TEST_F(RegistryTest, AChainThatRegistersEachStepIsStoppedForGoodByOneCancel) {
    auto obj = platform::display::makeRect(nullptr, 0, 0, 10, 10);
    int steps = 0;
    // Each finished tween starts the next one through this function, held by reference, so it must
    // outlive the chain. left is copied because the completion runs after the call that set it has
    // returned.
    std::function<void(bool)> wobble = [&](bool left) {
        ++steps;
        g().transitionStash[left ? "shake1" : "shake2"] = platform::tween::to(
            obj, {.rotation = left ? -5.0 : 5.0, .time = 100, .onComplete = [&, left] { wobble(!left); }});
    };
    wobble(true);
    advance(350);
    const int before = steps;
    // Steps begin at about 0, 100, 200 and 300 ms; the lower bound of 3 leaves room for the
    // clock's step size.
    EXPECT_GE(before, 3);
    // One cancel is enough because the next step starts from a completion, and a cancelled tween
    // does not complete.
    app::cancelAllTransitions();
    advance(1000);
    EXPECT_EQ(steps, before);
}
