// The SDL backend on a real device where there is one, else on SDL's dummy driver: sound
// reaches the audio thread, ends by itself and reports back on the game thread.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/sdl/SdlAudio.h"
#include "tests/platform/audio/AudioTestSupport.h"
#include "tests/support/GameFixture.h"

using namespace platform;

namespace {

class SdlAudioTest : public testing_support::GameFixture {};

TEST_F(SdlAudioTest, ASoundPlaysThroughTheDeviceAndCompletesInUpdate) {
    auto a = makeSdlAudio();
    auto whole = a->loadWhole(audio_test::mono22k());
    auto stream = a->loadStreaming(audio_test::mono22k());
    auto click = a->loadEventSound(audio_test::mono22k());
    ASSERT_FALSE(whole->missing);
    int completed = 0;
    PlayOptions o;
    o.channel = 3;
    o.onComplete = [&](bool done) { completed += done ? 1 : 100; };
    EXPECT_EQ(a->play(whole, o), 3);
    o.channel = 4;
    EXPECT_EQ(a->play(stream, o), 4);
    a->playEventSound(click);
    // The device plays in real time: wait (at most a few seconds) for both to end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (completed < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        a->update(0);
    }
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(a->isPlaying(0));
    a.reset();  // closes the device and its threads cleanly
}

}  // namespace
