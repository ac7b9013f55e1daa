// The real loop sleeps until the next due timer: the engine must name that time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Platform.h"
#include "tests/platform/audio/AudioTestSupport.h"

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

// The headless clock skips the frames in which nothing can change; what falls due in
// between still comes in the very frame it would have come in frame by frame.
TEST(IdleSkip, TimersSoundEndsAndFadesKeepTheirFrames) {
    auto& e = platform::Engine::boot({});
    const auto frameAt = [](double due) { return std::ceil(due / platform::kStepMs - 1e-6) * platform::kStepMs; };
    std::vector<double> timerAt, soundAt;
    platform::timer::schedule(1234, [&](const platform::TimerEvent&) { timerAt.push_back(e.now()); });
    auto sound = e.audio().loadWhole(audio_test::mono22k());
    platform::PlayOptions once;
    once.loops = 2;
    once.onComplete = [&](bool completed) {
        if (completed) soundAt.push_back(e.now());
    };
    e.advance(100);
    e.audio().play(sound, once);
    const double soundStart = e.now();
    e.advance(1e9);
    ASSERT_EQ(timerAt.size(), 1u);
    EXPECT_DOUBLE_EQ(timerAt[0], 1234);  // a listener sees its due time
    ASSERT_EQ(soundAt.size(), 1u);
    // Completions run in the frame that reaches the end of the sound.
    EXPECT_DOUBLE_EQ(soundAt[0], frameAt(soundStart + 3 * audio_test::kMonoMs));
    EXPECT_EQ(e.now(), 1e9 + 100);

    // A sound looping without end never falls due; its fade-out does.
    std::vector<double> fadedAt;
    platform::PlayOptions endless;
    endless.loops = -1;
    endless.onComplete = [&](bool) { fadedAt.push_back(e.now()); };
    const int channel = e.audio().play(sound, endless);
    e.advance(1e9);
    EXPECT_TRUE(fadedAt.empty());
    const double fadeStart = e.now();
    e.audio().fadeOut(channel, 700);
    e.advance(1e9);
    ASSERT_EQ(fadedAt.size(), 1u);
    EXPECT_DOUBLE_EQ(fadedAt[0], frameAt(fadeStart + 700));
    platform::Engine::shutdown();
}
