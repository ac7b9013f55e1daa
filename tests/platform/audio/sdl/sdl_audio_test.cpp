// The SDL backend on a real device where there is one, else on SDL's dummy driver: sound
// reaches the audio thread, ends by itself and reports back on the game thread.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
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

// While nothing plays the device mixes nothing (its thread waits instead of being fed
// silence); a sound starts it again at once, and once all is quiet it rests again.
TEST_F(SdlAudioTest, TheDeviceRestsWhileNothingPlays) {
    auto a = makeSdlAudio();
    auto* m = dynamic_cast<Mixer*>(a.get());
    ASSERT_NE(m, nullptr);
    auto click = a->loadEventSound(audio_test::mono22k());
    auto waitFor = [](auto&& done, int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    auto restsFor = [&](int ms) {
        const auto before = m->mixedFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return m->mixedFrames() == before;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(restsFor(150)) << "the device mixed while nothing played";

    const auto before = m->mixedFrames();
    a->playEventSound(click);
    EXPECT_TRUE(waitFor([&] { return m->mixedFrames() > before; }, 1000)) << "the sound never started";
    EXPECT_TRUE(waitFor([&] { return !m->audible(); }, 3000)) << "the sound never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(restsFor(150)) << "the device went on after the sound";

    // A fade moves on time with no sound: the device runs for it, and rests after.
    a->setVolume(16, 0);
    a->fade(16, 100, 1);
    EXPECT_TRUE(waitFor([&] { return a->volume(16) == 1; }, 1000)) << "the fade stood still";
}

// A sleeping game loop is told by an event when a sound ends, so a playing sound asks for no
// update of its own; a completion waiting to be delivered asks for one now.
TEST_F(SdlAudioTest, UpdatesAreDueOnlyForWaitingCompletions) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    auto a = makeSdlAudio();
    auto* m = dynamic_cast<Mixer*>(a.get());
    ASSERT_NE(m, nullptr);
    auto tone = a->loadWhole(audio_test::mono22k());
    const double now = Engine::get().now();
    std::vector<bool> ends;
    PlayOptions o;
    o.onComplete = [&](bool done) { ends.push_back(done); };
    o.channel = 1;
    a->play(tone, o);
    o.channel = 2;
    o.loops = -1;
    a->play(tone, o);
    EXPECT_GE(a->nextUpdateDue(), 1e300) << "a playing sound kept the loop looking in";

    // A stop's callback waits for the next update.
    a->stop(2);
    EXPECT_EQ(a->nextUpdateDue(), now);
    a->update(now);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_GE(a->nextUpdateDue(), 1e300);

    // The end of the other comes as an event, and its update is due from then on.
    SDL_FlushEvents(SDL_USEREVENT, SDL_LASTEVENT);
    SDL_Event e{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool woken = false;
    while (!woken && std::chrono::steady_clock::now() < deadline)
        woken = SDL_WaitEventTimeout(&e, 100) && e.type >= SDL_USEREVENT;
    EXPECT_TRUE(woken) << "no event at the end of the sound";
    EXPECT_EQ(a->nextUpdateDue(), now);
    a->update(now);
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    EXPECT_GE(a->nextUpdateDue(), 1e300);
    a.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
