/*
 * Plays the gameOver_score scene on the virtual clock and checks what it shows, plays, saves and
 * opens at given times. A test sets the shared values a finished round leaves, opens the scene,
 * moves the clock to just before or just after a due time, and looks. The scenes the buttons lead
 * to are stubs, so what counts there is the name of the scene reached. Due times are counted from
 * zero on the clock, so the scene has to be opened before time moves, and tests that loop over
 * cases reboot at the start of each pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "platform/Platform.h"
#include "tests/round/StubScenes.h"
#include "tests/support/GameFixture.h"

using testing_support::findNamed;

namespace {

// Button row of the score card on a 960 x 640 phone: y = 320 / 13 * 10.8 - 5.
constexpr double kRowY = 320.0 / 13 * 10.8 - 5;

// Order matters in a test: the shared values come first, then open(), because the card is built
// from them. The total, for one, can be read right after open().
class ResultScreenTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setGlobals();
    }
    // A fresh run on that device with the values a finished round leaves.
    void reboot(const testing_support::DeviceOptions& d = {}) {
        boot(d);
        // A save left by one case would break the next one's check that the store is still empty
        // before its due time. The log is emptied too, as its times start again from zero.
        engine().store().deleteFile();
        log_ = nlohmann::json::array();
        // Comes after the boot so that mission, round and mode are back at 3, "2_5" and normal
        // play, whatever the case before changed.
        setGlobals();
    }
    void setGlobals() {
        auto& g = app::g();
        g.fontName_3 = "HoboStd";
        // These two handles need no asset file, so the tests that check them also run without the
        // generated sounds.
        g.sounds["audio_applause"] = testing_support::fakeSound("audio/audio_applause.mp3");
        g.sounds["audio_soundtrack_win"] = testing_support::fakeSound("audio/audio_soundtrack_win.mp3");
        g.category = 3;
        g.currentRound = "2_5";
        g.free_play_mode = false;
    }

    void won(int score, int secondsLeft) {
        // The flag is text, not a bool: "false" after a round played to its end, "yes" after time
        // ran out.
        app::g().roundFailed = "false";
        app::g().totalScore = score;
        app::g().player_time = secondsLeft;
    }
    void open() { engine().scenes().switchTo("gameOver_score"); }
    void advanceTo(double t) { advance(t - engine().now()); }
    // Frames fall every 16.7 ms: just before an event's due time, and the first frame after it.
    void before(double t) { advanceTo(t - 0.5); }
    void after(double t) { advanceTo(t + platform::kStepMs + 0.5); }

    platform::Group* view() { return engine().scenes().find("gameOver_score")->view(); }
    platform::DisplayObject* named(const std::string& n) { return findNamed(view(), n); }
    // The cast is unchecked, so the named object must exist and be a text. A test that expects no
    // such object compares named() with null instead.
    std::string textOf(const std::string& n) { return static_cast<platform::Text*>(named(n))->text(); }
    // Home is on both the score card and the time-up card, so its parent finds the row in either
    // case. The row's y is the slide: 260 while it waits below, 0 when in place.
    platform::Group* buttonRow() { return named("button_home")->parent(); }
    bool showing(const std::string& n) { return named(n)->effectivelyVisible(); }
    int goldStarsShown() {
        int n = 0;
        // Each visible star adds 1, so the result runs from 0 to 3.
        for (int k = 1; k <= 3; ++k) n += showing("star_gold_" + std::to_string(k));
        return n;
    }
    // Times at which sounds with this path started, from the audio log.
    std::vector<double> playTimes(const std::string& path) {
        // Draining hands over the recorded calls once, so they are kept in log_. Without that, a
        // second question about another sound would find the earlier calls gone.
        for (auto& e : platform::recorder().drainAudioCalls()) log_.push_back(e);
        std::vector<double> out;
        for (auto& e : log_)
            if (e["op"] == "play" && e["sound"] == path) out.push_back(e["t"].get<double>());
        return out;
    }

    // Being a member, this registers the stubs before SetUp runs and puts the earlier factories
    // back after TearDown.
    testing_support::StubScenes stubs_{"game", "menu_category_3", "menu_category_3_fp", "minigame_3",
                                       "minigame_4"};
    nlohmann::json log_ = nlohmann::json::array();
};

}  // namespace

// With 100 points and 40 seconds the steps are: score counted by 1100 ms, seconds shown at 1200
// and counted by 1240, total at 1740, row at 1840, stars at 2340, 2840 and 3340, row in place at
// 4340.
TEST_F(ResultScreenTest, WorkedCaseCountsEveryValueOnTimeRatesThreeStarsAndSavesNothingInFreePlay) {
    app::g().free_play_mode = true;
    won(100, 40);
    open();
    EXPECT_EQ(textOf("text"), "100");  // made showing the score, before the count starts
    EXPECT_FALSE(showing("text2"));
    EXPECT_FALSE(buttonRow()->visible);

    // The score counts one point per 10 ms from 110 ms and ends on 100 at 1100 ms.
    while (engine().now() < 1100) {
        advance(platform::kStepMs);
        const double t = engine().now();
        // The first point falls due at 110 ms; on earlier frames the label is not checked.
        if (t < 110) continue;
        // The frame near 116.7 ms expects 1 and the one near 133.3 expects 3. The tiny addend
        // keeps a quotient that should be whole from rounding down to the number below, and the
        // cap holds a frame past 1100 ms at 100.
        const int expected = std::min(100, static_cast<int>(std::floor((t - 100) / 10 + 1e-9)));
        ASSERT_EQ(textOf("text"), std::to_string(expected)) << "at " << t << " ms";
    }
    before(1200);
    EXPECT_FALSE(showing("text2"));
    after(1200);
    EXPECT_TRUE(showing("text2"));
    // The seconds count faster than the score, 1 ms for each: 1200 + 40 = 1240.
    after(1240);
    EXPECT_EQ(textOf("text2"), "40");
    EXPECT_FALSE(showing("text3"));
    // The total follows 500 ms after the seconds are done, and the row 100 ms after the total.
    after(1740);
    EXPECT_TRUE(showing("text3"));
    EXPECT_EQ(textOf("text3"), "140");

    // Pressing where Home will be does nothing while the row is out of sight.
    press(240, kRowY);
    EXPECT_EQ(sceneName(), "gameOver_score");

    after(1840);
    EXPECT_TRUE(buttonRow()->visible);
    // The buttons' own y is about 260.8 inside the row, so with the row at 260 they stand near
    // 521, below the 320-unit screen. Visible here does not yet mean within reach.
    EXPECT_DOUBLE_EQ(buttonRow()->y, 260);
    before(2340);
    EXPECT_EQ(goldStarsShown(), 0);
    // The stars come 500, 1000 and 1500 ms after the row is made visible at 1840.
    after(2340);
    EXPECT_EQ(goldStarsShown(), 1);
    after(2840);
    EXPECT_EQ(goldStarsShown(), 2);
    before(3340);
    EXPECT_EQ(goldStarsShown(), 2);
    EXPECT_DOUBLE_EQ(buttonRow()->y, 260);
    // The slide starts together with the last star, so the row has already left 260 on this frame,
    // and it takes 1000 ms to reach 0.
    after(3340);
    EXPECT_EQ(goldStarsShown(), 3);
    EXPECT_LT(buttonRow()->y, 260);
    after(4340);
    EXPECT_DOUBLE_EQ(buttonRow()->y, 0);

    // Comparing with a whole list also proves that the sound played just once. 3640 ms does not
    // fall on a frame, so the log must carry the due time rather than that of the frame which ran
    // it.
    EXPECT_EQ(playTimes("audio/audio_soundtrack_win.mp3"), std::vector<double>{600});
    EXPECT_EQ(playTimes("audio/audio_applause.mp3"), std::vector<double>{3640});
    EXPECT_TRUE(engine().store().all().empty());
}

// The totals sit on both sides of each border: 100 and 99, 55 and 54, 30 and 29. So 100 gives
// three stars, 55 to 99 two, 30 to 54 one, and anything less none.
TEST_F(ResultScreenTest, RatingBandsPickTheWriterSaveBeforeTheRowShowsAndTimeTheReveal) {
    struct Case {
        int score, seconds;  // total = score + seconds
        int stars;
        // Both are in ms from the moment the row is made visible. With two or three stars the
        // slide waits for the last star and the applause comes 300 ms later; with one or none the
        // slide starts at once and the applause comes at 800.
        double applauseAfter, slideDelay;
    };
    const Case cases[] = {
        {60, 40, 3, 1800, 1500}, {90, 9, 2, 1300, 1000}, {50, 5, 2, 1300, 1000},
        {50, 4, 1, 800, 0},      {0, 30, 1, 800, 0},     {0, 29, 0, 800, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("total " + std::to_string(c.score + c.seconds));
        reboot();
        won(c.score, c.seconds);
        open();
        // The fixed pauses add up to 800 ms, a point takes 10 ms and a second 1 ms. For 60 and 40
        // that is 800 + 600 + 40 = 1440; for 0 and 29 it is 829.
        const double T = 800 + 10 * c.score + c.seconds;
        before(T);
        // The save and the row share one due time, so the player cannot leave through a button
        // before the stars are stored.
        EXPECT_TRUE(engine().store().all().empty());
        EXPECT_FALSE(buttonRow()->visible);
        after(T);
        EXPECT_EQ(engine().store().getNumber("countStars_2_5"), c.stars);
        EXPECT_EQ(engine().store().getNumber("game_2_6_isPlayable"), 1.0);  // 0 stars unlock too
        EXPECT_TRUE(buttonRow()->visible);
        // Without a delay the row starts moving at T itself, so there is no wait at 260 to check.
        if (c.slideDelay > 0) {
            before(T + c.slideDelay);
            EXPECT_DOUBLE_EQ(buttonRow()->y, 260);
        }
        after(T + c.slideDelay + 1000);
        EXPECT_DOUBLE_EQ(buttonRow()->y, 0);
        // Later than the slowest case: three stars bring the clock to about T + 2517 above, and
        // the last applause is due at T + 1800.
        advanceTo(T + 2600);
        EXPECT_EQ(goldStarsShown(), c.stars);
        EXPECT_EQ(playTimes("audio/audio_applause.mp3"), std::vector<double>{T + c.applauseAfter});
        if (c.score == 0) {
            EXPECT_EQ(textOf("text"), "0");
        }
    }
}

// There is nothing to count on this card, so its row is visible from the start, waits 1000 ms and
// then slides for another 1000. Two buttons stand 64 units either side of the centre at 240, where
// the score card has three at 115, 240 and 365.
TEST_F(ResultScreenTest, TimeUpCardShowsTwoButtonsSavesNothingAndReplayPlaysTheRoundAgain) {
    app::g().roundFailed = "yes";
    app::g().totalScore = -10;
    app::g().player_time = 0;
    open();
    EXPECT_EQ(app::g().totalScore, 0);  // a negative score is taken as 0 and written back
    EXPECT_EQ(named("text"), nullptr);  // no score card
    EXPECT_DOUBLE_EQ(named("button_replay")->x, 176);
    EXPECT_DOUBLE_EQ(named("button_home")->x, 304);
    EXPECT_FALSE(showing("button_next"));
    EXPECT_TRUE(buttonRow()->visible);
    before(1000);
    EXPECT_DOUBLE_EQ(buttonRow()->y, 260);
    after(2000);
    EXPECT_DOUBLE_EQ(buttonRow()->y, 0);
    EXPECT_EQ(playTimes("audio/audio_applause.mp3"), std::vector<double>{});

    press(365, kRowY);  // where Next would stand: nothing there
    // Longer than the 40 ms between a release and its scene change, so a button that had acted
    // would show here.
    advance(100);
    EXPECT_EQ(sceneName(), "gameOver_score");
    press(176, kRowY);
    advance(60);
    EXPECT_EQ(sceneName(), "game");
    EXPECT_EQ(app::g().currentRound, "2_5");
    EXPECT_TRUE(engine().store().all().empty());
}

// Next (365) goes one round on within a mission, but after round 12 of missions 3 and 4 it opens
// that mission's minigame and leaves currentRound alone. Replay (115) keeps the round. Home (240)
// opens the mission's menu, with the _fp ending in free play.
TEST_F(ResultScreenTest, ButtonsLeadToTheirTargetsInBothModes) {
    struct Case {
        bool freePlay;
        std::string round;
        double buttonX;
        std::string scene, roundAfter;
    };
    const Case cases[] = {
        {false, "2_5", 365, "game", "2_6"},
        {true, "2_5", 365, "game", "2_6"},
        {false, "1_11", 365, "game", "1_12"},
        {true, "1_11", 365, "game", "1_12"},
        {false, "3_12", 365, "minigame_3", "3_12"},
        {true, "3_12", 365, "minigame_3", "3_12"},
        {false, "4_12", 365, "minigame_4", "4_12"},
        {true, "4_12", 365, "minigame_4", "4_12"},
        {false, "2_5", 115, "game", "2_5"},
        {true, "2_5", 115, "game", "2_5"},
        {false, "2_5", 240, "menu_category_3", "2_5"},
        {true, "2_5", 240, "menu_category_3_fp", "2_5"},
        // Not a round: Next and Replay only cancel.
        {false, "9_9", 365, "gameOver_score", "9_9"},
        {false, "9_9", 115, "gameOver_score", "9_9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round + (c.freePlay ? " free play" : " normal") + " x " + std::to_string(c.buttonX));
        reboot();
        app::g().free_play_mode = c.freePlay;
        app::g().currentRound = c.round;
        won(0, 10);  // 0 stars: the row is in place by 1810 ms
        open();
        advanceTo(2000);
        // A timer from elsewhere, due long after the case is over: if the stash is empty after the
        // press, the release cleared it and the timer did not simply run out.
        app::g().timerStash["other"] =
            platform::timer::schedule(5000, [](const platform::TimerEvent&) {});
        press(c.buttonX, kRowY);
        EXPECT_TRUE(app::g().timerStash.empty());  // the release cancels both registries
        EXPECT_TRUE(app::g().transitionStash.empty());
        // 30 ms and then 20 more put one look on either side of the 40 ms delay.
        advance(30);
        EXPECT_EQ(sceneName(), "gameOver_score");  // the change comes 40 ms after the release
        advance(20);
        EXPECT_EQ(sceneName(), c.scene);
        EXPECT_EQ(app::g().currentRound, c.roundAfter);
    }
}

// The first release decides. In the last case Next comes after Home, and currentRound must stay
// "2_5", so the second button may not even change the shared values.
TEST_F(ResultScreenTest, TheRowActsOnceHoweverQuicklyItIsPressedAgain) {
    struct Case {
        double first, second;  // x of the two buttons released within 40 ms
        const char *scene, *roundAfter;
    } cases[] = {
        {365, 365, "game", "2_6"},  // Next twice: one round on, never two
        {365, 240, "game", "2_6"},
        {240, 365, "menu_category_3", "2_5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        reboot();
        won(0, 10);
        open();
        advanceTo(2000);
        for (double x : {c.first, c.second}) {
            // Raw touches, because press() holds the button for about 50 ms and its second release
            // would come after the scene change. Here the releases are 10 ms apart.
            touch(platform::TouchPhase::Began, x, kRowY);
            touch(platform::TouchPhase::Ended, x, kRowY);
            advance(10);
        }
        advance(100);
        EXPECT_EQ(sceneName(), c.scene);
        EXPECT_EQ(app::g().currentRound, c.roundAfter);
    }
}

// A button whose target cannot be worked out must not use up the row's single action. The screen
// logs that it stays, and a different button then still has to lead away.
TEST_F(ResultScreenTest, AReleaseThatLeavesNothingKeepsTheWholeRowWorking) {
    struct Case {
        const char* why;
        std::function<void()> takeAway;  // what the first button needs
        double first, then;              // x of the two buttons
        const char* scene;
    } cases[] = {
        {"Home without a mission", [] { app::g().category = std::nullopt; }, 240, 365, "game"},
        {"Next without a round", [] { app::g().currentRound = "9_9"; }, 365, 115, "game"},
        {"Replay without a round", [] { app::g().currentRound = std::nullopt; }, 115, 240, "menu_category_3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        reboot();
        won(0, 10);
        open();
        advanceTo(2000);
        c.takeAway();
        // The capture has to be open before the release that logs, and is closed before the second
        // press.
        testing::internal::CaptureStderr();
        touch(platform::TouchPhase::Began, c.first, kRowY);
        touch(platform::TouchPhase::Ended, c.first, kRowY);
        advance(100);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sceneName(), "gameOver_score");
        EXPECT_NE(log.find("the screen stays"), std::string::npos) << log;
        // Gives back the round the second button or its checks need. An empty currentRound also
        // compares unequal to "2_5", so it is restored as well.
        if (app::g().currentRound != "2_5") app::g().currentRound = "2_5";
        touch(platform::TouchPhase::Began, c.then, kRowY);
        touch(platform::TouchPhase::Ended, c.then, kRowY);
        advance(100);
        EXPECT_EQ(sceneName(), c.scene);
    }
}

TEST_F(ResultScreenTest, ReleaseActsWhereverTheTouchBeganAndLeavingDiscardsTheRound) {
    engine().scenes().switchTo("game");
    auto* roundBefore = engine().scenes().find("game");
    ASSERT_NE(roundBefore, nullptr);
    won(0, 10);
    open();
    EXPECT_NE(engine().scenes().find("game"), nullptr);  // hidden, not yet discarded
    advanceTo(2000);

    // A touch that slides off Home leaves it dimmed and does nothing.
    touch(platform::TouchPhase::Began, 240, kRowY);
    EXPECT_DOUBLE_EQ(named("button_home")->alpha, 0.5);
    touch(platform::TouchPhase::Moved, 240, 160);
    touch(platform::TouchPhase::Ended, 240, 160);
    advance(100);
    EXPECT_DOUBLE_EQ(named("button_home")->alpha, 0.5);
    EXPECT_EQ(sceneName(), "gameOver_score");

    // One that begins elsewhere and ends over Replay acts.
    touch(platform::TouchPhase::Began, 240, 160);
    touch(platform::TouchPhase::Ended, 115, kRowY);
    advance(60);
    EXPECT_EQ(sceneName(), "game");
    // Opening the result keeps the old round's scene, and leaving discards it, so Replay starts a
    // new scene instead of returning to the finished one.
    EXPECT_NE(engine().scenes().find("game"), roundBefore);  // built anew
}

// Home's y is 320 / 13 * 10.8, about 265.85, plus the offset: 260.85 on the 3:2 phone, 265.85 on
// the tall one and 285.85 on the tablet. The streamers follow the cropped top edge, 38 + 52 = 90.
TEST_F(ResultScreenTest, TallPhonesAndTabletsMoveTheBoardAndTheRow) {
    struct Case {
        testing_support::DeviceOptions device;
        bool tablet;
        double rowOffset, boardY, boardX, streamerY;
    };
    const Case cases[] = {
        {{"Android", "Phone", 960, 640}, false, -5, 142, 365, 38},
        // 20:9: rows cropped, 52 units top and bottom.
        {{"Android", "Phone", 2400, 1080}, false, 0, 152, 365, 90},
        // 4:3: columns cropped, 26.67 units each side; the board keeps 15 units to the edge.
        {{"iPhone OS", "iPad", 2048, 1536}, true, 20, 142, 338, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.model + " " + std::to_string(c.device.pixelWidth));
        reboot(c.device);
        app::startup();  // the screen metrics and the tablet flag, cropped as on the device
        setGlobals();
        EXPECT_EQ(app::g().isTablet, c.tablet);
        // The time-up card lays out its row at once, so every position can be read without moving
        // the clock.
        app::g().roundFailed = "yes";
        open();
        EXPECT_DOUBLE_EQ(app::g().title_topSpace, c.rowOffset);
        EXPECT_DOUBLE_EQ(named("button_home")->y, 320.0 / 13 * 10.8 + c.rowOffset);
        EXPECT_DOUBLE_EQ(named("chalkboard")->y, c.boardY);
        EXPECT_DOUBLE_EQ(named("chalkboard")->x, c.boardX);
        std::vector<platform::Image*> streamers;
        // The streamers are picked out by image path among the children of the top-level groups.
        // They come in drawing order, the right pair first, which the indexes below depend on.
        for (const auto& layer : view()->children())
            if (auto* grp = dynamic_cast<platform::Group*>(layer.get()))
                for (const auto& o : grp->children())
                    if (auto* img = dynamic_cast<platform::Image*>(o.get());
                        img && img->path == "images/score_streamers.png")
                        streamers.push_back(img);
        ASSERT_EQ(streamers.size(), 2u);
        for (auto* st : streamers) EXPECT_DOUBLE_EQ(st->y, c.streamerY);
        // On the tablet the crop is 53.33 units in all, so the left pair stands at 26.67 + 55 =
        // 81.67.
        EXPECT_DOUBLE_EQ(streamers[1]->x, app::g().screenOffsetW / 2 + 55);  // the left pair
        EXPECT_DOUBLE_EQ(streamers[0]->x, c.boardX + 115 - 55);              // the right pair
    }
}

TEST_F(ResultScreenTest, StarSoundsRiseWithTheCountAndTheReveal) {
    if (!assetsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    won(50, 5);  // T = 1305, 2 stars
    open();
    advanceTo(3000);
    // The first time in each list belongs to the count: score done at 100 + 50 * 10 = 600, seconds
    // done at 705, total at 1205. The later ones are the stars at T + 500 and T + 1000. A third
    // star would sound at 2805, before the clock stops at 3000, so its absence is proven.
    EXPECT_EQ(playTimes("audio/audio_star_high.mp3"), (std::vector<double>{600, 1805}));
    EXPECT_EQ(playTimes("audio/audio_star_higher.mp3"), (std::vector<double>{705, 2305}));
    EXPECT_EQ(playTimes("audio/audio_star_highest.mp3"), (std::vector<double>{1205}));
}

// A score and a time as large as an int holds (from a damaged hand-off, or a scenario):
// their total saturates instead of overflowing, and the card still shows three stars.
TEST_F(ResultScreenTest, ScoresAsLargeAsAnIntHoldsDoNotOverflowTheTotal) {
    won(2147483647, 2147483647);
    open();
    // The total is worked out when the card is built, so it can be read long before the count
    // would get there: at 10 ms a point this score would take months.
    EXPECT_EQ(textOf("text3"), "2147483647");
    advance(5000);
    EXPECT_TRUE(showing("text"));
}
