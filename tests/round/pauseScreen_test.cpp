/*
 * Opens the pause overlay above a stubbed round and checks what its buttons, a scene change and
 * the tablet layout do to sound, timers, tweens and scenes. The fixture first brings the round
 * into a playing state, with music on channel 8 and a blocker shape, and some tests add a paused
 * clock. Tests press at fixed coordinates and read the outcome from the engine, the shared globals
 * and the recorded audio calls. After a press, the scene name is read once a short advance has let
 * the switch happen.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ChannelPlan.h"
#include "platform/Platform.h"
#include "tests/round/StubScenes.h"
#include "tests/support/GameFixture.h"

using testing_support::findNamed;

namespace {

// About 260.77. The 320.0 matters: integer 320 / 13 would give 24 and put the row at 254.
constexpr double kRowY = 320.0 / 13 * 11 - 10;  // phone: no tablet offset
constexpr double kReplayX = 115, kHomeX = 240, kPlayX = 365;

class PauseTest : public testing_support::GameFixture {
  protected:
    // The order counts: the blocker is drawn into the view of the current scene, so "game" has to
    // be open before it is made.
    void SetUp() override {
        GameFixture::SetUp();
        auto& g = app::g();
        g.fontName_3 = "HoboStd";
        g.category = 2;
        g.currentRound = "2_5";
        g.free_play_mode = false;
        g.sounds["audio_button"] = testing_support::fakeSound("audio/audio_button.mp3");
        engine().scenes().switchTo("game");
        blocker_ = platform::display::makeRect(engine().scenes().current()->view(), 240, 160, 480, 320);
        g.protectionScreen_2 = blocker_;
        platform::audio().play(testing_support::fakeSound("audio/soundtrack_main.mp3"), {.channel = 8});
        platform::audio().setVolume(8, 0.7);
        // Drops the calls made by the setup itself, so that clicks() starts from an empty record.
        platform::recorder().drainAudioCalls();
    }

    // The round clock as the round leaves it when its pause button is pressed.
    void startPausedClock(int* ticks = nullptr) {
        // The handles go into the stash because that is where the overlay finds them. The callback
        // keeps the ticks pointer, so the counter must outlive the timers; with null the timers
        // run without counting.
        for (const char* name : {"single_playerTimer1", "single_playerTimer2", "single_playerTimer3"}) {
            auto h = platform::timer::schedule(
                1000,
                [ticks](const platform::TimerEvent&) {
                    if (ticks) ++*ticks;
                },
                0);
            h.pause();
            app::g().timerStash[name] = h;
        }
    }
    // A failed ASSERT leaves this helper but not the calling test, which would then go on without
    // an overlay.
    void pause() { ASSERT_TRUE(engine().scenes().openOverlay("pauseScreen")); }
    std::string overlay() { return engine().scenes().overlayName(); }
    // Null when no overlay is open, so tests that dereference the result must call pause() first.
    platform::DisplayObject* named(const std::string& n) {
        auto* o = engine().scenes().overlay();
        return o ? findNamed(o->view(), n) : nullptr;
    }
    // Draining empties the record: a second call counts the clicks since the first, and other
    // audio calls are lost to later readers.
    int clicks() {
        int n = 0;
        for (auto& e : platform::recorder().drainAudioCalls())
            if (e["sound"] == "audio/audio_button.mp3" && (e["op"] == "eventSound" || e["op"] == "play")) ++n;
        return n;
    }
    double master() { return platform::audio().masterVolume(); }

    testing_support::StubScenes stubs_{"game", "menu_category_2", "menu_category_2_fp"};
    std::shared_ptr<platform::Shape> blocker_;
};

}  // namespace

TEST_F(PauseTest, OverlaySilencesEverythingWhileTheRoundMusicPlaysOnAndShowsItsButtons) {
    pause();
    // Silence comes from the master volume alone. The music channel keeps playing at its own 0.7,
    // so raising the master again is enough to hear it where it has got to.
    EXPECT_DOUBLE_EQ(master(), 0);
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::roundMusic));
    EXPECT_DOUBLE_EQ(platform::audio().volume(app::channel::roundMusic), 0.7);
    EXPECT_EQ(static_cast<platform::Text*>(named("title_gameOver"))->text(), " GAME PAUSED");
    EXPECT_DOUBLE_EQ(named("title_gameOver")->y, 135);
    EXPECT_DOUBLE_EQ(named("button_replay")->x, kReplayX);
    EXPECT_DOUBLE_EQ(named("button_home")->x, kHomeX);
    EXPECT_DOUBLE_EQ(named("button_play")->x, kPlayX);
    EXPECT_DOUBLE_EQ(named("button_play")->y, kRowY);
    EXPECT_EQ(sceneName(), "game");  // the round stays beneath, neither hidden nor shown again
}

TEST_F(PauseTest, PlayBringsTheSoundBackHidesTheBlockerResumesTheClockAndClosesTheOverlay) {
    int ticks = 0;
    startPausedClock(&ticks);

    pause();
    // Lowered on purpose, so that the 1 expected below can come only from the Play button.
    platform::audio().setMaxVolume(8, 0.2);
    press(kPlayX, kRowY);
    EXPECT_DOUBLE_EQ(master(), 1);
    EXPECT_DOUBLE_EQ(platform::audio().maxVolume(8), 1);
    EXPECT_FALSE(blocker_->visible);
    EXPECT_EQ(clicks(), 1);
    // 1100 ms covers one 1000 ms period but not two, so three resumed timers give exactly 3 ticks.
    advance(1100);
    EXPECT_EQ(ticks, 3);  // the three clock timers run again
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(sceneName(), "game");

    // A second pause builds the overlay anew and silences everything again.
    pause();
    EXPECT_DOUBLE_EQ(master(), 0);
    EXPECT_NE(named("button_play"), nullptr);
    EXPECT_DOUBLE_EQ(named("button_play")->alpha, 1);
}

TEST_F(PauseTest, PlayWithoutAClockOnlyHidesTheBlockerAndCloses) {
    app::g().free_play_mode = true;
    pause();
    press(kPlayX, kRowY);
    advance(60);
    EXPECT_FALSE(blocker_->visible);
    EXPECT_EQ(overlay(), "");
    // Also catches a lookup with operator[], which would insert an entry for a missing timer.
    EXPECT_TRUE(app::g().timerStash.empty());
}

TEST_F(PauseTest, HomeStopsTheRoundMusicAndOpensTheLevelSelectOfTheMode) {
    for (bool freePlay : {false, true}) {
        SCOPED_TRACE(freePlay ? "free play" : "normal");
        // Runs on top of the SetUp gtest has already done, so the second mode starts with music,
        // blocker and scene afresh.
        SetUp();
        app::g().free_play_mode = freePlay;
        startPausedClock();
        pause();
        press(kHomeX, kRowY);
        EXPECT_FALSE(platform::audio().isPlaying(app::channel::roundMusic));
        EXPECT_DOUBLE_EQ(master(), 1);
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(app::g().timerStash.size(), 3u);  // the round cancels its own as it hides
        advance(60);
        EXPECT_EQ(sceneName(), freePlay ? "menu_category_2_fp" : "menu_category_2");
        EXPECT_EQ(overlay(), "");
    }
}

TEST_F(PauseTest, ReplayCancelsEverythingWithoutAClickAndStartsTheRoundOver) {
    startPausedClock();
    // A copy of the handle, since Replay empties the stash and the timer's state could not be
    // asked for through it afterwards.
    auto clock = app::g().timerStash["single_playerTimer1"];
    // At 5000 ms it cannot finish by itself within this test, so an inactive tween means it was
    // cancelled.
    auto tween = platform::tween::to(blocker_, {.x = 0, .time = 5000});
    app::g().transitionStash["someTween"] = tween;
    auto* roundBefore = engine().scenes().find("game");
    pause();

    // The press takes the touch: sliding off and releasing elsewhere still acts.
    touch(platform::TouchPhase::Began, kReplayX, kRowY);
    touch(platform::TouchPhase::Moved, 240, 100);
    touch(platform::TouchPhase::Ended, 240, 100);
    EXPECT_DOUBLE_EQ(master(), 1);
    EXPECT_FALSE(clock.isActive());
    EXPECT_FALSE(tween.isActive());
    EXPECT_TRUE(app::g().timerStash.empty());
    EXPECT_TRUE(app::g().transitionStash.empty());
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::roundMusic));  // the new round rewinds it

    advance(60);
    EXPECT_EQ(sceneName(), "game");
    EXPECT_NE(engine().scenes().find("game"), roundBefore);  // built anew
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(app::g().currentRound, "2_5");
    EXPECT_EQ(app::g().free_play_mode, false);
}

TEST_F(PauseTest, RoundLeavingByItselfUnderTheOverlayDiscardsItAndBringsTheSoundBack) {
    pause();
    // No button is pressed here, so the scene change itself has to raise the master volume, or the
    // next scene would stay mute.
    engine().scenes().switchTo("menu_category_2");  // as the round's own end step would
    EXPECT_EQ(overlay(), "");
    EXPECT_DOUBLE_EQ(master(), 1);
}

TEST_F(PauseTest, TabletLowersTheButtonRow) {
    // Set before the overlay opens, because the layout is worked out then. The row moves down by
    // title_topSpace, from about 260.77 to 268.77.
    app::g().isTablet = true;
    pause();
    EXPECT_DOUBLE_EQ(app::g().title_topSpace, 8);
    EXPECT_DOUBLE_EQ(named("button_home")->y, kRowY + 8);
}
