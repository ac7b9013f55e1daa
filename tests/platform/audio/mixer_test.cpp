// The channel rules on the headless mixer and the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "tests/platform/audio/AudioTestSupport.h"
#include "tests/support/GameFixture.h"

using namespace platform;
using namespace audio_test;

namespace {

// Plays the small MP3 fixtures through the mixer and moves time on by hand with advance(), so
// ends, fades and positions fall at times that can be worked out exactly. The tests share one
// pattern: start sounds with on(), advance, then compare the channel state and the list in done.
// Completions reach done only during an advance, which is why a test that stops or replaces a
// sound advances one more step before it reads the list.
class MixerTest : public testing_support::GameFixture {
  protected:
    Audio& a() { return audio(); }
    // Records each completion as (channel, completed).
    PlayOptions on(int channel, int loops = 0) {
        PlayOptions o;
        o.channel = channel;
        o.loops = loops;
        // The channel is captured by value because the options outlive this call. The flag is true
        // when a sound ran to its end and false when it was stopped or replaced.
        o.onComplete = [this, channel](bool completed) { done.emplace_back(channel, completed); };
        return o;
    }
    std::vector<std::pair<int, bool>> done;
};

TEST_F(MixerTest, SoundsLastTheirDecodedLengthAndCompleteOnce) {
    struct Case {
        const char* name;
        std::string path;
        bool stream;
        double ms;
    };
    const Case cases[] = {{"whole stereo 44.1k", stereo44k(), false, kStereoMs},
                          {"stream stereo 44.1k", stereo44k(), true, kStereoMs},
                          {"whole mono 22.05k", mono22k(), false, kMonoMs},
                          {"stream mono 22.05k", mono22k(), true, kMonoMs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boot({});
        // The list belongs to the fixture and outlives a case; without this, the second case would
        // find two entries where it expects one.
        done.clear();
        auto s = c.stream ? a().loadStreaming(c.path) : a().loadWhole(c.path);
        ASSERT_FALSE(s->missing);
        EXPECT_NEAR(s->durationMs, c.ms, 0.1);
        EXPECT_EQ(a().play(s, on(7)), 7);
        // Stops 5 ms short of the end, at 495 ms for the stereo file. The next advance crosses the
        // end and adds one step, so that the completion is delivered too.
        advance(c.ms - 5);
        EXPECT_TRUE(a().isPlaying(7));
        EXPECT_TRUE(done.empty());
        advance(5 + kStepMs);
        EXPECT_FALSE(a().isPlaying(7));
        EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{7, true}}));
        advance(1000);
        EXPECT_EQ(done.size(), 1u);
    }
}

TEST_F(MixerTest, LoopsAddPassesAndEndlessLoopsRunUntilStopped) {
    auto s = a().loadWhole(stereo44k());
    // The loop count is the number of extra passes: 2 gives 3 * 500 = 1500 ms, checked at 1490 ms
    // and again just past the end.
    a().play(s, on(6, 2));   // three passes
    a().play(s, on(7, -1));  // without end
    advance(3 * kStereoMs - 10);
    EXPECT_TRUE(a().isPlaying(6));
    advance(10 + kStepMs);
    EXPECT_FALSE(a().isPlaying(6));
    advance(10 * kStereoMs);
    EXPECT_TRUE(a().isPlaying(7));
    a().stop(7);
    advance(kStepMs);
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{6, true}, {7, false}}));
}

TEST_F(MixerTest, ChannelLessPlaysTakeTheLowestFreeUnreservedChannel) {
    // With these reserved, the free channels from the bottom are 6, 7, 9, 10, 12 and so on. Four
    // plays take the first four, and 11 is skipped when the next one is asked for.
    a().setFixedChannels({1, 2, 3, 4, 5, 8, 11, 16, 18});
    auto s = a().loadWhole(stereo44k());
    auto shortOne = a().loadWhole(mono22k());
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(a().play(s));
    EXPECT_EQ(got, (std::vector<int>{6, 7, 9, 10}));
    a().pause(6);  // paused still holds its channel
    EXPECT_EQ(a().freeChannel(), 12);
    a().stop(7);
    EXPECT_EQ(a().play(shortOne), 7);
    // About 250 ms pass, so the 500 ms sounds on 9 and 10 still run and the paused one still holds
    // 6. That leaves 7 as the lowest free channel.
    advance(kMonoMs + kStepMs);  // the short one has ended: its channel is free again
    EXPECT_EQ(a().freeChannel(), 7);
    // An explicit channel may be a reserved one, and replaces what plays there.
    EXPECT_EQ(a().play(s, on(16)), 16);
    EXPECT_EQ(a().play(shortOne, {.channel = 16}), 16);
    advance(kStepMs);
    // The replacing sound was played without a callback, so the one entry is the replaced sound's,
    // marked as not completed.
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{16, false}}));
    // Every channel busy: nothing plays.
    while (a().freeChannel() != 0) a().play(s);
    // 0 stands for no channel, both from freeChannel() and from play(). No time passes in the loop
    // above, so no sound can end and free a channel while it fills them.
    EXPECT_EQ(a().play(s), 0);
}

TEST_F(MixerTest, VolumesClampAndChannelZeroMeansEveryChannel) {
    struct Case {
        double set, expect;
    };
    // Values are held within 0 to 1: 1.7 reads back as 1 and -3 as 0.
    for (const Case& c : {Case{0.25, 0.25}, Case{1.7, 1}, Case{-3, 0}, Case{0, 0}}) {
        a().setVolume(9, c.set);
        EXPECT_EQ(a().volume(9), c.expect);
        a().setMaxVolume(9, c.set);
        EXPECT_EQ(a().maxVolume(9), c.expect);
        a().setMasterVolume(c.set);
        EXPECT_EQ(a().masterVolume(), c.expect);
    }
    a().setVolume(0, 0.5);
    a().setMaxVolume(0, 0.75);
    for (int ch : {1, 16, 32}) {
        EXPECT_EQ(a().volume(ch), 0.5);
        EXPECT_EQ(a().maxVolume(ch), 0.75);
    }
    // A channel at volume 0, or under a master volume of 0, still plays.
    auto s = a().loadWhole(stereo44k());
    a().play(s, {.channel = 3});
    a().setVolume(3, 0);
    a().setMasterVolume(0);
    advance(100);
    EXPECT_TRUE(a().isPlaying(3));
}

TEST_F(MixerTest, FadeKeepsPlayingAndFadeOutStops) {
    auto s = a().loadWhole(stereo44k());
    // Both sounds loop because the file lasts 500 ms and the longer fade takes 1000 ms; a single
    // pass would end first.
    a().play(s, on(16, -1));
    a().play(s, on(8, -1));
    a().setVolume(8, 0.8);
    a().fade(16, 1000, 0);
    a().fadeOut(8, 400);
    advance(200);
    // 200 of 1000 ms from 1 down to 0 leaves 0.8. The other channel starts at 0.8 and is halfway
    // through its 400 ms, so it stands at 0.4.
    EXPECT_NEAR(a().volume(16), 0.8, 1e-6);
    EXPECT_NEAR(a().volume(8), 0.4, 1e-6);
    advance(200 + kStepMs);
    EXPECT_FALSE(a().isActive(8));
    EXPECT_EQ(a().volume(8), 0.8);  // the channel is heard again at its old volume
    advance(800);
    EXPECT_EQ(a().volume(16), 0);
    EXPECT_TRUE(a().isPlaying(16));
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{8, false}}));
    // Fading back up (the minigame result screen after the gate's volume 0).
    a().fade(16, 500, 1);
    advance(500);
    EXPECT_EQ(a().volume(16), 1);
}

TEST_F(MixerTest, TheNewestVolumeInstructionWinsOverARunningFade) {
    auto s = a().loadWhole(stereo44k());
    a().play(s, {.channel = 8, .loops = -1});
    a().fadeOut(8, 300);
    advance(100);
    a().setVolume(8, 1);  // cancels the fade-out and its stop
    advance(500);
    EXPECT_TRUE(a().isPlaying(8));
    EXPECT_EQ(a().volume(8), 1);
    // A fade over a fade-out goes on from the level reached, and nothing stops.
    a().fadeOut(8, 400);
    advance(200);
    a().fade(8, 200, 1);
    advance(100);
    // The fade-out had reached 0.5 after 200 of 400 ms; halfway from there to 1 is 0.75. A fade
    // that began at 0 would give 0.5 here.
    EXPECT_NEAR(a().volume(8), 0.75, 1e-6);
    // Runs well past the moment the replaced fade-out would have ended, so a stop left over from
    // it would show.
    advance(500);
    EXPECT_TRUE(a().isPlaying(8));
}

TEST_F(MixerTest, PauseHoldsThePositionAndRewindRestarts) {
    auto s = a().loadStreaming(stereo44k());
    a().play(s, on(5));
    advance(200);
    a().pause(5);
    EXPECT_FALSE(a().isPlaying(5));
    EXPECT_TRUE(a().isActive(5));
    advance(1000);
    a().resume(5);
    advance(200);
    a().rewind(5);  // 400 ms in: from the start again
    advance(kStereoMs - 10);
    EXPECT_TRUE(a().isPlaying(5));
    // Takes the sound instead of a channel. It comes 490 ms into the pass, so the sound can only
    // last the next 490 ms if it really started over.
    a().rewindSound(s);
    advance(kStereoMs - 10);
    EXPECT_TRUE(a().isPlaying(5));
    advance(10 + kStepMs);
    EXPECT_FALSE(a().isActive(5));
    // Neither the pause nor the two rewinds count as an end; the one completion comes from the
    // last pass.
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{5, true}}));
    a().rewind(5);  // nothing plays: nothing happens
    EXPECT_FALSE(a().isActive(5));
}

TEST_F(MixerTest, StopWithoutAChannelStopsEveryChannel) {
    auto s = a().loadWhole(stereo44k());
    for (int ch : {2, 8, 16, 20}) a().play(s, on(ch));
    a().stop();
    // Channel 0 asks whether any channel at all is playing.
    EXPECT_FALSE(a().isPlaying(0));
    advance(kStepMs);
    EXPECT_EQ(done.size(), 4u);
    for (const auto& d : done) EXPECT_FALSE(d.second);
}

TEST_F(MixerTest, ReleaseStopsTheSoundWhereverItPlays) {
    auto s = a().loadWhole(stereo44k());
    auto other = a().loadWhole(stereo44k());
    // release() clears the pointer it is given, so a second one is kept to try playing the sound
    // afterwards.
    auto copy = s;
    a().play(s, on(6));
    a().play(s, on(9));
    a().play(other, on(10));
    a().playEventSound(s);
    a().release(s);
    EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(a().isActive(6));
    EXPECT_FALSE(a().isActive(9));
    EXPECT_TRUE(a().isPlaying(10));
#ifdef NDEBUG
    EXPECT_EQ(a().play(copy, {.channel = 6}), 0);  // a released sound plays nothing
#else
    // The death test runs its statement in a child process, so the mixer checked below is not
    // touched by it.
    EXPECT_DEATH(a().play(copy, {.channel = 6}), "released sound");  // a programmer's error
#endif
    advance(kStepMs);
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{6, false}, {9, false}}));
}

TEST_F(MixerTest, CallbacksRunInTheFrameAfterAndMayPlayAgain) {
    auto s = a().loadWhole(stereo44k());
    int calls = 0;
    PlayOptions o;
    o.channel = 4;
    o.onComplete = [&](bool) {
        ++calls;
        // Played without a callback, so calls stays at 1. The check at the end also shows that the
        // old stop does not take this new sound with it.
        a().play(s, {.channel = 4});  // inside a callback: no reentry trouble
    };
    a().play(s, o);
    a().stop(4);
    EXPECT_EQ(calls, 0);  // not inside stop()
    advance(kStepMs);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(a().isPlaying(4));
}

TEST_F(MixerTest, BadFilesPlayNothingWithOneConsoleLineAndOthersGoOn) {
    auto good = a().loadWhole(stereo44k());
    a().play(good, on(8));
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {{"missing", docs_ + "/no_such_sound.mp3"},
                          {"empty", writeFile(docs_ + "/empty.mp3", "")},
                          {"text", writeFile(docs_ + "/text.mp3", "this is not an mp3 at all\n")},
                          {"noise", writeFile(docs_ + "/noise.mp3", std::string(3000, '\x5a'))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool stream : {false, true}) {
            // The capture spans both loads of the same path, so the single line counted below
            // means that the second load adds none.
            testing::internal::CaptureStderr();
            auto s = stream ? a().loadStreaming(c.path) : a().loadWhole(c.path);
            auto again = stream ? a().loadStreaming(c.path) : a().loadWhole(c.path);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(s->missing);
            if (!stream) {
                EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
                EXPECT_NE(err.find(c.path), std::string::npos) << err;
            }
            // A bad file still gives a sound object, marked missing. Playing it on a busy channel
            // returns 0 and does not replace what is there, as the check on channel 8 after the
            // loop confirms.
            EXPECT_EQ(a().play(s, {.channel = 8}), 0);
            EXPECT_EQ(a().play(again), 0);
            a().playEventSound(s);
        }
    }
    EXPECT_TRUE(a().isPlaying(8));
    // A file cut short plays the part that is there.
    auto cut = a().loadWhole(truncated(stereo44k(), docs_ + "/cut.mp3", 2000));
    EXPECT_FALSE(cut->missing);
    EXPECT_GT(cut->durationMs, 0);
    EXPECT_LT(cut->durationMs, kStereoMs);
}

TEST_F(MixerTest, EveryCallIsLoggedWithTimeChannelSoundAndValue) {
    auto s = a().loadWhole(stereo44k());
    // Separates the time stamps: the load is logged at 0 and every later call at 100.
    advance(100);
    a().play(s, {.channel = 8});
    a().setVolume(8, 0.5);
    a().setMaxVolume(0, 1);
    a().fade(16, 1000, 0);
    a().fadeOut(8, 500);
    a().rewind(8);
    a().setMasterVolume(0);
    a().playEventSound(s);
    a().stop();
    a().release(s);
    const auto ev = recorder().drainAudioCalls();
    struct Want {
        const char* op;
        int channel;
        double value;  // -1: none
    };
    // Calls are logged even when no sound is on the channel, as with the fade on 16. A fade's
    // value is its target level, and a call for no particular channel is logged with channel 0.
    const Want want[] = {{"load", 0, -1},        {"play", 8, -1},           {"setVolume", 8, 0.5},
                         {"setMaxVolume", 0, 1}, {"fade", 16, 0},           {"fadeOut", 8, 0},
                         {"rewind", 8, -1},      {"setMasterVolume", 0, 0}, {"eventSound", 0, -1},
                         {"stop", 0, -1},        {"release", 0, -1}};
    ASSERT_EQ(ev.size(), std::size(want)) << ev.dump();
    for (std::size_t i = 0; i < ev.size(); ++i) {
        SCOPED_TRACE(ev[i].dump());
        EXPECT_EQ(ev[i]["op"], want[i].op);
        EXPECT_EQ(ev[i]["channel"], want[i].channel);
        EXPECT_EQ(ev[i]["t"], i == 0 ? 0.0 : 100.0);
        if (want[i].value >= 0)
            EXPECT_EQ(ev[i]["value"], want[i].value);
        else
            EXPECT_FALSE(ev[i].contains("value"));
    }
    EXPECT_EQ(ev[1]["sound"], stereo44k());
    EXPECT_EQ(ev[4]["time"], 1000);
    // Draining empties the log, so a second drain finds nothing.
    EXPECT_TRUE(recorder().drainAudioCalls().empty());
}

TEST_F(MixerTest, ChannelsJsonListsWhatHoldsASound) {
    auto s = a().loadWhole(stereo44k());
    a().play(s, {.channel = 16});
    a().play(s, {.channel = 3});
    a().pause(3);
    advance(250);
    const auto j = a().channelsJson();
    // Entries come in channel order, not in the order of play, and a paused channel is still
    // listed, with playing set to false.
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["channel"], 3);
    EXPECT_EQ(j[0]["playing"], false);
    EXPECT_EQ(j[1]["channel"], 16);
    EXPECT_EQ(j[1]["sound"], stereo44k());
    EXPECT_EQ(j[1]["playing"], true);
    EXPECT_NEAR(j[1]["position"].get<double>(), 250, 0.1);
}

}  // namespace
