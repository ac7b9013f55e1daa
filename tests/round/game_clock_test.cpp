/*
 * Plays the round scene on the virtual clock to check its 40-second countdown, the pause button
 * with the real pause overlay, and how time-up, the last answer and a pause fall together. Times
 * are counted from the round's entry: the first question is up by 4000 ms, the countdown starts at
 * 4150, the first second is gone at 5150 and time is up at 44150. Taps go through the same input
 * as a player's, and results are read from the screen, the shared values and the audio log. The
 * result screen that follows is a stub.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ChannelPlan.h"
#include "tests/round/RoundFixture.h"

using platform::TouchPhase;

namespace {

// A press() keeps the touch down for about 50 ms, so a press begun at 4017 is released near 4067.
// Tests that need the exact release read the clock after it.
class ClockTest : public testing_support::RoundFixture {
  protected:
    void pressPause() { press(16.5, 13); }
    // The overlay's Play button.
    void pressPlay() { press(365, 320.0 / 13 * 11 - 10); }
    std::string overlay() { return engine().scenes().overlayName(); }
    std::string seconds() { return textOf("timer_digits_1and2"); }
    platform::Color barTop() { return as<platform::Shape>("progress_indicator")->gradient->top; }
    // Leaves the tenth and last question on screen. The waits alone take nine times about 517 ms,
    // some 4.7 s of the countdown.
    void answerNine() {
        for (int i = 0; i < 9; ++i) answer(true);
    }
};

}  // namespace

TEST_F(ClockTest, CountsFortySecondsFromTheFirstQuestionAndEndsTheRoundAsFailed) {
    startRound("4_12");
    // Set by hand so that the end of the test can tell whether losing round 12 clears it.
    app::g().flappyGame = true;
    // This looks at about 4157 ms, when the still ".00" is showing; the next look, at about 4177,
    // finds the running hundredths in its place.
    afterR(4140);
    EXPECT_EQ(seconds(), "40");
    EXPECT_EQ(textOf("timer_fakeDigit_4"), ".00");
    EXPECT_TRUE(showing("timer_fakeDigit_4"));
    EXPECT_FALSE(showing("timer_fakeDigit_3"));
    afterR(4160);
    EXPECT_TRUE(showing("timer_fakeDigit_3"));
    EXPECT_FALSE(showing("timer_fakeDigit_4"));
    std::set<std::string> hundredths;
    // 300 ms hold about 18 frames. The exact digits are left open; they just have to keep
    // changing.
    for (int i = 0; i < 30; ++i) {
        advance(10);
        hundredths.insert(textOf("timer_fakeDigit_3"));
    }
    EXPECT_GT(hundredths.size(), 5u);
    for (const auto& h : hundredths) EXPECT_EQ(h[0], '.') << h;

    beforeR(5150);
    EXPECT_EQ(seconds(), "40");
    afterR(5150);
    EXPECT_EQ(seconds(), "39");
    EXPECT_EQ(app::g().player_time, 39);
    EXPECT_TRUE(app::g().transitionStash.count("progress_indicator"));

    // Green down to 20 seconds, orange from 19, red from 13.
    const auto green = platform::Color::rgb(0, 0.9, 0), orange = platform::Color::rgb(1, 0.53, 0.01),
               red = platform::Color::rgb(0.98, 0.03, 0.11);
    // With n seconds left the look comes at 5150 + (39 - n) * 1000, so 19000 gives 20, 20000 gives
    // 19 and 26000 gives 13.
    afterR(5150 + 19000);
    EXPECT_EQ(seconds(), "20");
    EXPECT_EQ(barTop(), green);
    afterR(5150 + 20000);
    EXPECT_EQ(barTop(), orange);
    afterR(5150 + 25000);
    EXPECT_EQ(seconds(), "14");
    EXPECT_EQ(barTop(), orange);
    afterR(5150 + 26000);
    EXPECT_EQ(seconds(), "13");
    EXPECT_EQ(barTop(), red);
    afterR(5150 + 30000);
    EXPECT_EQ(barTop(), red);
    EXPECT_LT(named("progress_indicator")->x, 418.5);

    beforeR(44150);
    EXPECT_EQ(seconds(), "1");
    // Moves what was recorded so far into log_ and drops it, so that logged() below can find only
    // the calls made when time runs out.
    audioLog();
    log_.clear();
    advanceTo(t0_ + 44150.5);  // the frame at 44150 itself, before the change 10 ms later
    // At zero the main label takes over the hundredths too, which is why their own label is
    // hidden.
    EXPECT_EQ(seconds(), "   00.00");
    EXPECT_FALSE(showing("timer_fakeDigit_3"));
    EXPECT_EQ(app::g().roundFailed, "yes");
    EXPECT_EQ(app::g().player_time, 0);
    EXPECT_TRUE(app::g().timerStash.empty());
    EXPECT_TRUE(logged("fade", app::channel::titleMusic));
    EXPECT_TRUE(logged("stop", 0));
    EXPECT_FALSE(platform::audio().isPlaying(app::channel::roundMusic));
    beforeR(44160);
    EXPECT_EQ(sceneName(), "game");
    afterR(44160);
    EXPECT_EQ(sceneName(), "gameOver_score");
    EXPECT_EQ(app::g().flappyGame, true);  // a lost last round leaves the minigame flag
    // A pet is set by the normal end of the round, which a loss never reaches.
    EXPECT_FALSE(app::g().pet.has_value());
}

TEST_F(ClockTest, PlayerTimeIsTheClockAsTheEndOfTheRoundRan) {
    startRound("1_1");
    reachFirstQuestion();
    answerNine();
    // The last tap 11.9 s after the clock started: the clock shows 29 then, and one more
    // second goes by before the end of the round runs, 12.4 s after the start.
    beforeR(4150 + 11900);
    EXPECT_EQ(seconds(), "29");
    tapCard(true);
    afterR(4150 + 12400);
    EXPECT_EQ(app::g().player_time, 28);
    EXPECT_EQ(seconds(), "28");
    // The end of the round ran 500 ms after the tap, and the result screen is due 2600 ms after
    // it. This look, at about 2017, still finds the round on screen; the next is past the change.
    advance(1500);  // stopped
    EXPECT_EQ(seconds(), "28");
    advance(1000);
    EXPECT_EQ(sceneName(), "gameOver_score");
    EXPECT_EQ(app::g().player_time, 28);
}

// The pause is released near 10067 ms, 83 ms before the tick due at 10150. Time-up can come
// exactly 30 s late only if that remainder is kept rather than starting a new second.
TEST_F(ClockTest, APauseOfThirtySecondsDelaysTheTimeUpByThirtySeconds) {
    startRound("1_1");
    afterR(10000);
    pressPause();
    const double releasedAt = engine().now() - t0_;
    // The screen that blocks taps is up with the release itself, while the overlay follows 100 ms
    // later, so no tap gets through between the two.
    EXPECT_TRUE(showing("protectionScreen_2"));
    beforeR(releasedAt + 100);
    EXPECT_EQ(overlay(), "");
    afterR(releasedAt + 100);
    EXPECT_EQ(overlay(), "pauseScreen");
    const std::string shown = seconds(), hundredths = textOf("timer_fakeDigit_3");
    const double barX = named("progress_indicator")->x;
    afterR(releasedAt + 20000);
    // The pause holds the timers, but a movement of the bar already under way finishes; after that
    // the bar must stand still.
    EXPECT_LT(named("progress_indicator")->x, barX);  // the tweens already running end
    const double stoppedX = named("progress_indicator")->x;
    // The press starts 50 ms early because it takes that long to reach its release.
    beforeR(releasedAt + 30000 - 50);
    EXPECT_EQ(seconds(), shown);
    EXPECT_EQ(textOf("timer_fakeDigit_3"), hundredths);
    EXPECT_DOUBLE_EQ(named("progress_indicator")->x, stoppedX);
    pressPlay();  // released exactly 30 s after the pause
    EXPECT_FALSE(showing("protectionScreen_2"));
    beforeR(44150 + 30000);
    EXPECT_EQ(seconds(), "1");
    afterR(44150 + 30000);
    EXPECT_EQ(app::g().roundFailed, "yes");
}

// The countdown starts with the release of Play itself. The 83 ms that were left before 4150 are
// not waited out again, or the first second would end too late for the check below.
TEST_F(ClockTest, APauseBeforeTheClockStartsHoldsItsStartUntilPlayGoesOn) {
    startRound("1_1");
    afterR(4000);
    pressPause();  // released at about 4067, before the clock's start at 4150
    afterR(15000);
    EXPECT_EQ(overlay(), "pauseScreen");
    EXPECT_EQ(seconds(), "40");
    EXPECT_FALSE(showing("timer_fakeDigit_3"));
    pressPlay();
    const double playAt = engine().now() - t0_;
    beforeR(playAt + 1000);
    EXPECT_EQ(seconds(), "40");
    afterR(playAt + 1000);
    EXPECT_EQ(seconds(), "39");
    EXPECT_EQ(overlay(), "");
}

// The end of the round is due 500 ms after the last tap, so with 300 or 60 ms left time-up comes
// first and the round is lost, though all ten answers have scored. The fanfare is due 600 ms after
// the tap: at 300 it is already under way when the round goes, at 60 it is not.
TEST_F(ClockTest, TimeUpDuringTheLastAnswersFeedbackEndsTheRoundAsFailed) {
    struct Case {
        double tapBeforeTimeUp;
        bool donePlays;
    };
    // After the paw's 100 ms the fanfare is already on its way; before it, the round's hide
    // stops the paw and with it the fanfare.
    for (const Case& c : {Case{300, true}, Case{60, false}}) {
        SCOPED_TRACE(c.tapBeforeTimeUp);
        rebootOn({});
        startRound("3_6");
        reachFirstQuestion();
        answerNine();
        beforeR(44150 - c.tapBeforeTimeUp);
        const double tapAt = engine().now() - t0_;
        tapCard(true);
        afterR(44160);
        EXPECT_EQ(sceneName(), "gameOver_score");
        EXPECT_EQ(app::g().roundFailed, "yes");
        EXPECT_EQ(app::g().totalScore, 100);
        EXPECT_FALSE(app::g().pet.has_value());  // the end of the round never ran
        EXPECT_FALSE(logged("fadeOut", app::channel::roundMusic));
        afterR(tapAt + 700);
        const auto done = playTimes("audio/audio_done.mp3");
        EXPECT_EQ(done.size(), c.donePlays ? 1u : 0u);
        if (!done.empty()) {
            EXPECT_NEAR(done[0], tapAt + 600, platform::kStepMs);
        }
    }
}

// Unlike the countdown, the steps after the last answer go on under the overlay: the end of the
// round at 500 ms and the scene change at 2600.
TEST_F(ClockTest, APauseDuringTheLastFeedbackDoesNotHoldTheEndOfTheRound) {
    startRound("1_1");
    reachFirstQuestion();
    answerNine();
    const double tapAt = engine().now() - t0_;
    tapCard(true);
    pressPause();
    afterR(tapAt + 200);
    EXPECT_EQ(overlay(), "pauseScreen");
    afterR(tapAt + 500);
    // The Replay button going out of sight shows that the end of the round ran while paused.
    EXPECT_FALSE(showing("button_replay"));
    beforeR(tapAt + 2600);
    EXPECT_EQ(sceneName(), "game");
    afterR(tapAt + 2600);
    EXPECT_EQ(sceneName(), "gameOver_score");
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(app::g().roundFailed, "false");
    // The overlay went with the round: the sound it silenced is back for what follows.
    EXPECT_DOUBLE_EQ(platform::audio().masterVolume(), 1);
}

// The next question appears beneath the overlay, so a card is there to be hit. A right answer is
// worth 10 points and a wrong one costs 10, so an unchanged score proves that the tap was stopped.
TEST_F(ClockTest, UnderThePauseOverlayTheRoundTakesNoAnswerUntilPlay) {
    for (bool correct : {true, false}) {
        SCOPED_TRACE(correct ? "after a right answer" : "after a wrong one");
        startRound("1_1");
        reachFirstQuestion();
        answer(true);
        const int score = *app::g().totalScore;
        tapCard(correct);
        pressPause();
        // The overlay comes about 150 ms after the card was tapped and the next question at 500,
        // so both are past.
        advance(600);  // the next-question step runs beneath the overlay
        ASSERT_EQ(overlay(), "pauseScreen");
        ASSERT_NE(named("correct"), nullptr);
        EXPECT_TRUE(showing("protectionScreen_2"));
        const int before = *app::g().totalScore;
        EXPECT_EQ(before, correct ? score + 10 : score - 10);
        tapCard(true);
        advance(600);
        EXPECT_EQ(*app::g().totalScore, before);  // the tap never reached the card
        pressPlay();
        advance(100);
        EXPECT_EQ(overlay(), "");
        EXPECT_FALSE(showing("protectionScreen_2"));
        tapCard(true);
        EXPECT_EQ(*app::g().totalScore, before + 10);
        // Discards the round so that the second pass enters a new one, with its times counted from
        // that entry.
        engine().scenes().removeAll();
    }
}

// Once touched, the button keeps the touch and acts on its release wherever that happens. The
// touch itself dims it and plays its sound, so a press before the layer shows must leave no sound
// either.
TEST_F(ClockTest, PauseButtonActsOnReleaseAnywhereAndOnlyOnceItsLayerShows) {
    startRound("1_1");
    afterR(3000);
    touch(TouchPhase::Began, 16.5, 13);
    touch(TouchPhase::Ended, 16.5, 13);
    advance(200);
    EXPECT_EQ(overlay(), "");
    EXPECT_TRUE(playTimes("audio/audio_button.mp3", "eventSound").empty());

    afterR(6000);
    touch(TouchPhase::Began, 16.5, 13);
    EXPECT_DOUBLE_EQ(named("button_pause")->alpha, 0.5);
    EXPECT_EQ(playTimes("audio/audio_button.mp3", "eventSound").size(), 1u);
    touch(TouchPhase::Moved, 200, 200);
    touch(TouchPhase::Ended, 200, 200);  // dragged off: still a release of the button
    EXPECT_DOUBLE_EQ(named("button_pause")->alpha, 1);
    const std::string shown = seconds();
    advance(200);
    EXPECT_EQ(overlay(), "pauseScreen");
    // Three seconds would move a running countdown, so the unchanged digits show that this pause
    // holds it as well.
    advance(3000);
    EXPECT_EQ(seconds(), shown);
}

TEST_F(ClockTest, FreePlayHasNoClockAndItsPauseHoldsNothing) {
    startRound("2_5", true);
    reachFirstQuestion();
    EXPECT_TRUE(showing("thisIsTheScore"));
    EXPECT_TRUE(showing("button_pause"));
    EXPECT_TRUE(showing("button_replay"));
    for (const char* n : {"time_label", "timer_digits_1and2", "timer_fakeDigit_3", "timer_fakeDigit_4",
                          "clock_back", "clock"})
        EXPECT_FALSE(showing(n)) << n;
    EXPECT_FALSE(showing("progress_indicator"));
    EXPECT_FALSE(app::g().timerStash.count("realtimer"));
    pressPause();
    advance(200);
    EXPECT_EQ(overlay(), "pauseScreen");
    pressPlay();
    advance(100);
    EXPECT_EQ(overlay(), "");
    // Well past 44150, where a timed round would have ended. player_time keeps its starting 40,
    // since nothing counts it down.
    afterR(60000);
    EXPECT_EQ(sceneName(), "game");
    EXPECT_EQ(app::g().player_time, 40);
    for (int i = 0; i < 10; ++i) answer(true);
    // The last answer() has already waited about 517 ms, so this brings the clock to about 2617
    // after the tap, just past the change at 2600.
    advance(2100);
    EXPECT_EQ(sceneName(), "gameOver_score");
    EXPECT_EQ(app::g().player_time, 40);
    EXPECT_EQ(app::g().roundFailed, "false");
}
