// The real loop sleeps until the next due timer: the engine must name that time.
#include <gtest/gtest.h>

#include "platform/Platform.h"

TEST(NextWake, IsTheEarliestRunningTimer) {
    auto& e = platform::Engine::boot({});
    EXPECT_GT(e.nextWake(), 1e12) << "no timer: nothing to wake for";
    auto late = platform::timer::schedule(900, [](const platform::TimerEvent&) {});
    auto soon = platform::timer::schedule(300, [](const platform::TimerEvent&) {}, 0);
    EXPECT_DOUBLE_EQ(e.nextWake(), 300);
    soon.pause();
    EXPECT_DOUBLE_EQ(e.nextWake(), 900) << "a paused timer never falls due";
    soon.resume();
    e.advance(320);  // the repeating one fired once and is due again at 600 + the pause
    EXPECT_LT(e.nextWake(), 900);
    EXPECT_GT(e.nextWake(), 320);
    late.cancel();
    soon.cancel();
    EXPECT_GT(e.nextWake(), 1e12);
    platform::Engine::shutdown();
}
