/*
 * Plays rounds of the game scene by advancing the engine's clock and checks the stage, the logged
 * sounds, the score and the scene that follows. A test starts a round, passes the intro with
 * reachFirstQuestion, then plays on with answer or with tapCard, which leaves the feedback still
 * to run. Round times count in milliseconds from t0_, and many checks come in pairs just before
 * and just after a moment, so that a step running early or late fails one of them. The scene, its
 * timers and the tests share the state in app::g(), so tests that loop over cases reboot before
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "tests/round/RoundFixture.h"

using platform::Sprite;
using platform::Text;

namespace {

class RoundTest : public testing_support::RoundFixture {
  protected:
    // Answers every question correctly, recording the words asked, until the round ends.
    std::vector<int> answerAllCorrectly() {
        // The list can be longer than ten if a word is asked again, so callers compare its size
        // with 10 to show that each word came up once.
        std::vector<int> asked;
        // wordOnScreen gives 0 when no question is up, which ends the loop. It is also 0 during
        // the intro, so call this after reachFirstQuestion or the list comes back empty.
        while (int k = wordOnScreen()) {
            asked.push_back(k);
            answer(true);
        }
        return asked;
    }
    // Reads the number drawn in the HUD rather than app::g().totalScore, so it also proves that
    // the label was updated. std::stod throws if the text does not start with a number.
    double score() { return std::stod(textOf("thisIsTheScore")); }
    // The latest splat: earlier ones stay hidden in the HUD layer.
    platform::DisplayObject* latestSplat() {
        auto* hud = as<platform::Group>("layer_hud");
        // Children are walked from the last to the first, so the first match is the splat added
        // most recently. The pointer is borrowed from the layer, and null means that no splat has
        // been made yet.
        for (auto it = hud->children().rbegin(); it != hud->children().rend(); ++it)
            if ((*it)->name == "wrong") return it->get();
        return nullptr;
    }
};

}  // namespace

TEST_F(RoundTest, IntroRunsOnItsTimelineAndTheFirstQuestionComesAt4000) {
    startRound("2_5");
    auto* title = as<Text>("displayRound");
    EXPECT_EQ(title->text(), "Mission 2, Round 5");
    EXPECT_DOUBLE_EQ(title->scaleX, 0.1);
    EXPECT_EQ(as<platform::Image>("background")->path, "images/background_game_2.jpg");
    // Steps are looked up by their registry names right after the start, before time moves on. A
    // renamed or unregistered step fails here with its name in the message.
    for (const char* n : {"title_level", "layer_intro"}) EXPECT_TRUE(app::g().transitionStash.count(n)) << n;
    for (const char* n : {"audio_round", "title_ready_show", "play_ready", "title_ready_hide",
                          "title_go_show", "audio_go", "beginrandomize", "realtimer"})
        EXPECT_TRUE(app::g().timerStash.count(n)) << n;
    EXPECT_TRUE(logged("play", 8));  // the round music
    EXPECT_DOUBLE_EQ(named("scroll_1")->y, -370);

    // The title grows from 0.1 to full size while "ready" is still hidden. Stopping on both sides
    // of 1200 pins the moment at which "ready" appears.
    beforeR(1200);
    EXPECT_FALSE(showing("title_ready"));
    EXPECT_GT(title->scaleX, 0.1);
    afterR(1200);
    EXPECT_TRUE(showing("title_ready"));
    EXPECT_DOUBLE_EQ(title->scaleX, 1);
    afterR(2200);
    EXPECT_FALSE(showing("title_ready"));
    beforeR(2400);
    EXPECT_FALSE(showing("title_go"));
    afterR(2400);
    EXPECT_TRUE(showing("title_go"));
    // The scrolls must still be at their lifted place just before 3300. They travel from -370 to
    // 103, a drop of 473, and are checked at rest at 4100.
    beforeR(3300);
    EXPECT_DOUBLE_EQ(named("scroll_1")->y, -370);
    // Just before 4000 the HUD, the pause button and the question must all be absent. Just after
    // it the question is there, but its card has hardly begun to fade in: alpha is below 0.2 here
    // and 1 by 4250.
    beforeR(4000);
    EXPECT_FALSE(named("layer_hud")->visible);
    EXPECT_FALSE(showing("button_pause"));
    EXPECT_EQ(wordOnScreen(), 0);
    afterR(4000);
    EXPECT_TRUE(named("layer_hud")->visible);
    EXPECT_TRUE(showing("button_replay"));
    EXPECT_NE(wordOnScreen(), 0);
    EXPECT_LT(named("correct")->alpha, 0.2);
    afterR(4100);
    EXPECT_DOUBLE_EQ(named("scroll_1")->y, 103);
    EXPECT_DOUBLE_EQ(named("scroll_2")->y, 103);
    afterR(4250);
    EXPECT_DOUBLE_EQ(named("correct")->alpha, 1);
    afterR(4900);
    EXPECT_DOUBLE_EQ(named("layer_intro")->alpha, 0);
    EXPECT_DOUBLE_EQ(named("layer_intro")->x, 210);
    EXPECT_DOUBLE_EQ(named("layer_intro")->y, 120);

    // True when the sound played exactly once, at t or less than one engine step later. For t =
    // 500 the accepted range is 500 up to, but not including, 500 + kStepMs. A second playing
    // fails too.
    const auto near = [](std::vector<double> v, double t) {
        return v.size() == 1 && v[0] >= t && v[0] < t + platform::kStepMs;
    };
    EXPECT_TRUE(near(playTimes("audio/audio_round.mp3"), 500));
    EXPECT_TRUE(near(playTimes("audio/audio_ready.mp3"), 1200));
    EXPECT_TRUE(near(playTimes("audio/audio_go.mp3"), 3200));
    EXPECT_TRUE(near(playTimes("audio/audio_flap.mp3"), 3500));
    // Nothing has been answered, so the word on screen is still the first one asked. If it is word
    // 3, the file looked for is audio/correct_2_5_3.mp3.
    const int k = wordOnScreen();
    EXPECT_TRUE(near(playTimes("audio/correct_2_5_" + std::to_string(k) + ".mp3"), 4000));
}

TEST_F(RoundTest, SoundtrackSettingTwoSilencesOnlyTheMusicAndHideReleasesTheWords) {
    // The setting is stored before the round starts, because the music is one of the steps that
    // the start sets up. Channel 8 must then stay silent while the word files still load and the
    // "go" sound still plays.
    engine().store().set("check_sound", 2.0);
    startRound("1_1");
    EXPECT_FALSE(logged("play", 8));
    EXPECT_EQ(playTimes("audio/correct_1_1_1.mp3", "load").size(), 1u);
    reachFirstQuestion();
    EXPECT_EQ(playTimes("audio/audio_go.mp3").size(), 1u);
    // Leaving after a single question shows that the release covers all ten words, including those
    // not yet asked, and frees each exactly once. No timer may be left registered either.
    engine().scenes().switchTo("gameOver_score");
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(playTimes("audio/correct_1_1_" + std::to_string(k) + ".mp3", "release").size(), 1u) << k;
    EXPECT_TRUE(app::g().timerStash.empty());
}

TEST_F(RoundTest, LayoutOnPhonesAndOnATablet) {
    // Expected positions for one device. holeX holds the ten hole centres from left to right, the
    // dog values give its place after the first right answer and the step to the next, and the
    // card values are the centres of the left and right card.
    struct Case {
        testing_support::DeviceOptions device;
        double offW, top;  // what the device crops, in content units
        std::vector<double> holeX;
        double firstDogX, dogStep;
        double leftCard, rightCard;
    };
    const std::vector<double> phoneHoles = {24, 72, 120, 168, 216, 264, 312, 360, 408, 456};
    // The content is 480 by 320 and fills the screen, so one side may be cropped. At 2340x1080 the
    // scale is 2340 / 480 = 4.875, which shows about 221.5 units of height and crops about 49.2 at
    // the top. At 1024x768 the scale is 768 / 320 = 2.4, which shows about 426.7 units of width
    // and crops about 53.3 in all, half on each side.
    const std::vector<Case> cases = {
        {{}, 0, 0, phoneHoles, 24, 48, 135, 340},
        {{"Android", "Phone", 2340, 1080}, 0, (320 - 1080 / 4.875) / 2, phoneHoles, 24, 48, 135, 340},
        {{"iPhone OS", "iPad", 1024, 768},
         480 - 1024 / 2.4,
         0,
         {54.6, 96.6, 138.6, 180.6, 222.6, 264, 305.4, 347.4, 389.4, 431.4},
         54.59,
         42,
         (480 - 1024 / 2.4) / 2 + 110,
         std::floor(480 - (480 - 1024 / 2.4) / 2) - 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.model + " " + std::to_string(c.device.pixelWidth));
        rebootOn(c.device);
        startRound("1_1");
        ASSERT_NEAR(platform::display::visibleTop(), c.top, 1e-9);
        ASSERT_NEAR(app::g().screenOffsetW, c.offW, 1e-9);
        // The lower visible edge, rounded down: 320 without a crop, and 270 on the 2340x1080 phone
        // (320 - 49.2 = 270.8). There the holes sit at 258.5 and the stars at 248.5.
        const double bottom = std::floor(320 - c.top);
        for (int k = 1; k <= 10; ++k) {
            EXPECT_NEAR(named("hole_" + std::to_string(k))->x, c.holeX[k - 1], 1e-9) << k;
            EXPECT_DOUBLE_EQ(named("hole_" + std::to_string(k))->y, bottom - 11.5);
            EXPECT_DOUBLE_EQ(named("star_" + std::to_string(k))->y, bottom - 21.5);
        }
        // These are 2/7 and 5/7 of the content width of 480. They are the same on every device in
        // the table, unlike the items placed from a cropped edge.
        EXPECT_NEAR(named("scroll_1")->x, 137.142857, 1e-5);
        EXPECT_NEAR(named("scroll_2")->x, 342.857142, 1e-5);
        EXPECT_DOUBLE_EQ(named("scroll_1")->y, -370);  // lifted until the drop
        EXPECT_DOUBLE_EQ(named("background")->width(), 480 - c.offW);
        EXPECT_DOUBLE_EQ(named("header_bar")->y, std::floor(c.top + 25) - 4);
        EXPECT_DOUBLE_EQ(named("button_pause")->x, c.offW / 2 + 16.5);
        EXPECT_DOUBLE_EQ(named("button_pause")->y, std::floor(c.top + 30) - 17);
        EXPECT_DOUBLE_EQ(named("button_pause")->scaleX, 0.4);
        EXPECT_DOUBLE_EQ(named("button_replay")->x, 240);
        EXPECT_DOUBLE_EQ(named("button_replay")->y, std::floor(c.top) + 56);
        EXPECT_DOUBLE_EQ(named("clock_back")->x, std::floor(480 - c.offW / 2) - 61.5);
        EXPECT_DOUBLE_EQ(named("progress_indicator")->y, std::floor(c.top + 11.5) + 2);
        EXPECT_DOUBLE_EQ(named("polly_jumping")->x, c.holeX[9]);
        EXPECT_DOUBLE_EQ(app::g().title_topSpace, c.device.model == "iPad" ? 7 : 6);
        // The dog waits out of view at one of its two places.
        const auto* dog = named("polly_dog");
        // Either place is accepted, since the test does not control which one is picked. With the
        // first hole at 24 and bottom at 320 they are (-196, 458.5) and (-226, 354.5), both
        // outside the content area.
        EXPECT_TRUE((dog->x == c.holeX[0] - 220 && dog->y == bottom - 21.5 + 160) ||
                    (dog->x == c.holeX[0] - 250 && dog->y == bottom - 21.5 + 56));

        reachFirstQuestion();
        const double correctX = named("correct")->x, wrongX = named("incorrect")->x;
        // The right answer may be on either side, so the two positions are compared as smaller and
        // larger instead of by card name.
        EXPECT_NEAR(std::min(correctX, wrongX), c.leftCard, 1e-9);
        EXPECT_NEAR(std::max(correctX, wrongX), c.rightCard, 1e-9);
        EXPECT_DOUBLE_EQ(named("correct")->y, 136);
        // Each right answer moves the dog one hole along: 24, 72, 120 on the phones and 54.59,
        // 96.59, 138.59 on the tablet.
        for (int k = 0; k < 3; ++k) {
            answer(true);
            EXPECT_NEAR(named("polly_dog")->x, c.firstDogX + k * c.dogStep, 1e-9);
            EXPECT_DOUBLE_EQ(named("polly_dog")->y, bottom - 21.5 - 18);
        }
    }
}

TEST_F(RoundTest, KeyRoundsShowThePlayingKeyInPlaceOfTheTenthStar) {
    struct Case {
        const char* id;
        bool key, star10;
    };
    // The key shows in the cases whose round number is a multiple of 3, and star 10 then gives up
    // its place. The last two ids, 5_1 and 1_03, get neither of the two, so a hidden key does not
    // by itself mean a visible star.
    for (const Case& c : {Case{"1_3", true, false}, Case{"2_6", true, false}, Case{"3_9", true, false},
                          Case{"4_12", true, false}, Case{"1_1", false, true}, Case{"2_5", false, true},
                          Case{"5_1", false, false}, Case{"1_03", false, false}}) {
        SCOPED_TRACE(c.id);
        rebootOn({});
        startRound(c.id);
        auto* key = as<Sprite>("sprite_key");
        EXPECT_EQ(key->visible, c.key);
        // The sprite exists in every case with its sequence set. What differs is whether it is
        // visible and playing.
        EXPECT_EQ(key->isPlaying(), c.key);
        EXPECT_EQ(key->sequence(), "key_anim");
        EXPECT_EQ(showing("star_10"), c.star10);
        EXPECT_TRUE(showing("star_9"));
    }
}

TEST_F(RoundTest, TenRightAnswersTakeTheStarsInOrderAndEndTheRoundOnItsTimeline) {
    startRound("2_5");
    reachFirstQuestion();
    std::vector<int> asked;
    for (int i = 1; i <= 9; ++i) {
        asked.push_back(wordOnScreen());
        answer(true);
        EXPECT_EQ(score(), 10 * i);
        // After i right answers the stars 1 to i are gone and the rest remain. After the third,
        // for example, stars 4 to 10 still show.
        for (int s = 1; s <= 10; ++s) EXPECT_EQ(showing("star_" + std::to_string(s)), s > i) << i << " " << s;
    }
    asked.push_back(wordOnScreen());
    std::set<int> distinct(asked.begin(), asked.end());
    EXPECT_EQ(distinct.size(), 10u);

    // Taken before the last tap, because the closing steps are timed from that tap and not from
    // the start of the round. before and after take engine times, while beforeR and afterR count
    // from t0_.
    const double tapAt = engine().now();
    // tapCard is used instead of answer so that the checks can stop at 100, 500 and 600 within the
    // feedback.
    tapCard(true);
    EXPECT_EQ(app::g().totalScore, 100);
    EXPECT_FALSE(showing("star_10"));
    EXPECT_TRUE(showing("protectionScreen_2"));
    EXPECT_TRUE(showing("weapon_strike"));
    EXPECT_EQ(playTimes("audio/audio_key.mp3").size(), 1u);
    before(tapAt + 100);
    EXPECT_TRUE(showing("polly_dog"));
    after(tapAt + 100);
    EXPECT_FALSE(showing("polly_dog"));
    EXPECT_TRUE(showing("polly_jumping"));
    EXPECT_TRUE(as<Sprite>("polly_jumping")->isPlaying());
    EXPECT_TRUE(showing("weapon_strike_damage"));
    EXPECT_FALSE(showing("weapon_strike"));
    before(tapAt + 500);
    EXPECT_TRUE(showing("button_replay"));
    EXPECT_FALSE(logged("fadeOut", 8));
    after(tapAt + 500);
    EXPECT_TRUE(logged("fadeOut", 8));
    EXPECT_FALSE(showing("button_replay"));
    EXPECT_EQ(named("correct"), nullptr);
    // After an ordinary answer the blocker is lifted at this point. After the last one it stays up
    // and the pause button loses its listener, so neither can interrupt the ending.
    EXPECT_TRUE(showing("protectionScreen_2"));
    EXPECT_FALSE(named("button_pause")->hasTouchListener());
    EXPECT_EQ(app::g().timerStash.size(), 1u);  // only goToGameOver
    EXPECT_TRUE(app::g().timerStash.count("goToGameOver"));
    after(tapAt + 600);
    const auto done = playTimes("audio/audio_done.mp3");
    ASSERT_EQ(done.size(), 1u);
    // Logged play times count from t0_, so adding t0_ and taking off tapAt gives the delay since
    // the tap.
    EXPECT_NEAR(done[0] + t0_ - tapAt, 600, platform::kStepMs);
    before(tapAt + 2600);
    EXPECT_EQ(sceneName(), "game");
    EXPECT_LT(named("polly_jumping")->x, 456);
    after(tapAt + 2600);
    EXPECT_EQ(sceneName(), "gameOver_score");
    EXPECT_EQ(app::g().totalScore, 100);
    EXPECT_EQ(app::g().roundFailed, "false");
    // 2_5 is not a key round, so no pet may be set.
    EXPECT_FALSE(app::g().pet.has_value());
}

TEST_F(RoundTest, MissedWordsComeBackInLaterPassesAndTheScoreNeverDropsBelowZero) {
    startRound("1_1");
    reachFirstQuestion();
    // Three misses before any correct answer cost nothing.
    std::vector<int> missed;
    for (int i = 0; i < 3; ++i) {
        missed.push_back(wordOnScreen());
        // The card's centre is copied before the tap, so the comparison does not depend on what
        // the feedback does to the card.
        const auto* wrongCard = named("incorrect");
        const double cx = wrongCard->x, cy = wrongCard->y;
        tapCard(false);
        EXPECT_EQ(app::g().totalScore, 0);
        auto* splat = latestSplat();
        ASSERT_NE(splat, nullptr);
        EXPECT_TRUE(splat->effectivelyVisible());
        EXPECT_DOUBLE_EQ(splat->x, cx);  // on the card's centre, not the tap point
        EXPECT_DOUBLE_EQ(splat->y, cy);
        // One step more than 500, so that the step which falls due at 500 has surely run before
        // the splat is checked.
        advance(500 + platform::kStepMs);
        EXPECT_FALSE(splat->effectivelyVisible());
    }
    // The rest of the first pass: one right, one wrong (at a score above 0: -10), then right.
    std::vector<int> firstPassRest;
    firstPassRest.push_back(wordOnScreen());
    answer(true);
    missed.push_back(wordOnScreen());
    answer(false);
    EXPECT_EQ(app::g().totalScore, 0);
    // Five more words complete the pass of ten: three misses, one right, one wrong and these five.
    // The score goes 0, 10, 0 and then up to 50.
    for (int i = 0; i < 5; ++i) {
        firstPassRest.push_back(wordOnScreen());
        answer(true);
    }
    EXPECT_EQ(app::g().totalScore, 50);
    // The second pass asks exactly the four missed words, each once.
    std::vector<int> second;
    for (int i = 0; i < 4; ++i) {
        second.push_back(wordOnScreen());
        answer(true);
    }
    // Both lists are sorted because the order in which missed words return is not part of the
    // rule. Equal lists also prove that no word came twice.
    std::sort(missed.begin(), missed.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, missed);
    EXPECT_EQ(wordOnScreen(), 0);
    EXPECT_EQ(app::g().totalScore, 90);
    EXPECT_EQ(std::stod(textOf("thisIsTheScore")), 90);
}

TEST_F(RoundTest, TheLastWordLeftIsAskedAgainRightAfterEachMiss) {
    startRound("1_1");
    reachFirstQuestion();
    // Nine right answers leave one word and a score of 90. Three misses bring it to 60 and the
    // final right answer to 70, so a round can end below 100.
    for (int i = 0; i < 9; ++i) answer(true);
    const int last = wordOnScreen();
    for (int i = 0; i < 3; ++i) {
        answer(false);
        EXPECT_EQ(wordOnScreen(), last);
    }
    EXPECT_EQ(app::g().totalScore, 60);
    answer(true);
    EXPECT_EQ(app::g().totalScore, 70);
    // afterR counts from the start of the round, so the present moment is first turned into that
    // scale. The 2100 added to the feedback already run covers the 2600 between the last tap and
    // the change of scene.
    afterR(engine().now() - t0_ + 2100);
    EXPECT_EQ(sceneName(), "gameOver_score");
}

TEST_F(RoundTest, OnlyOneSingleTapAnswersAQuestion) {
    startRound("1_1");
    reachFirstQuestion();
    advance(100);
    const int k = wordOnScreen();
    tapCard(true, 2);  // a double tap is taken and ignored
    EXPECT_EQ(app::g().totalScore, 0);
    EXPECT_FALSE(showing("protectionScreen_2"));
    // tapCard returns the point it tapped, which the paw's place is measured from.
    const auto p = tapCard(true);
    EXPECT_DOUBLE_EQ(named("weapon_strike")->x, p.x + 20);  // the paw lands 20 right of the tap
    EXPECT_DOUBLE_EQ(named("weapon_strike")->y, p.y);
    // Further taps while the feedback runs change nothing, blocker or not.
    named("protectionScreen_2")->visible = false;
    tapCard(true);
    tapCard(false);
    named("protectionScreen_2")->visible = true;
    tapCard(false);
    // Had all four single taps counted, the score would be 10 + 10 - 10 - 10 = 0. It stays at the
    // 10 of the first.
    EXPECT_EQ(app::g().totalScore, 10);
    advance(500 + platform::kStepMs);
    EXPECT_NE(wordOnScreen(), k);
    EXPECT_FALSE(showing("protectionScreen_2"));
}

TEST_F(RoundTest, KeyRoundsFreeTheirPetAndTheLastRoundClearsTheMinigameFlag) {
    struct Case {
        const char* id;
        bool freePlay;
        const char* next;
        int pet;
    };
    // The pets follow four to a mission, one for every third round: 3_6 gives 2 * 4 + 2 = 10 and
    // 4_12 gives 3 * 4 + 4 = 16. Free play sets the same pet but goes to the score scene instead
    // of save_animal.
    for (const Case& c : {Case{"3_6", false, "save_animal", 10}, Case{"3_6", true, "gameOver_score", 10},
                          Case{"1_3", false, "save_animal", 1}, Case{"1_12", false, "save_animal", 4},
                          Case{"2_3", true, "gameOver_score", 5}, Case{"4_12", false, "save_animal", 16},
                          Case{"4_12", true, "gameOver_score", 16}}) {
        SCOPED_TRACE(std::string(c.id) + (c.freePlay ? " free play" : ""));
        rebootOn({});
        // Set by hand after the reboot, so that a false at the end can only come from the round
        // itself. Of these cases only 4_12 clears it.
        app::g().flappyGame = true;
        startRound(c.id, c.freePlay);
        reachFirstQuestion();
        answerAllCorrectly();
        advance(2100);
        EXPECT_EQ(sceneName(), c.next);
        // pet is optional, and an empty one never equals a number, so this also proves that it was
        // set.
        EXPECT_EQ(app::g().pet, c.pet);
        EXPECT_EQ(app::g().flappyGame, std::string(c.id) != "4_12");
    }
}

TEST_F(RoundTest, ReplayBuildsAFreshRound) {
    startRound("1_1");
    reachFirstQuestion();
    for (int i = 0; i < 10; ++i) answer(true);
    advance(2100);
    ASSERT_EQ(sceneName(), "gameOver_score");
    // The second entry follows a finished round without a reboot, so any score, clock, star or
    // used-up word carried over from the first would show in the checks below.
    startRound("1_1");
    EXPECT_EQ(textOf("thisIsTheScore"), "0");
    EXPECT_EQ(textOf("timer_digits_1and2"), "40");
    for (int s = 1; s <= 10; ++s) EXPECT_TRUE(showing("star_" + std::to_string(s)));
    reachFirstQuestion();
    EXPECT_EQ(answerAllCorrectly().size(), 10u);
}

TEST_F(RoundTest, MissingWordAssetsLeaveARoundThatStillPlays) {
    // The round is entered by hand here instead of through startRound, so the round id, the free
    // play flag and t0_ must all be set before the switch.
    app::g().currentRound = "3_4";  // no word files at all
    app::g().free_play_mode = false;
    t0_ = engine().now();
    engine().scenes().switchTo("game");
    reachFirstQuestion();
    // The card is still created and only marked as missing, which is why it can be tapped and the
    // round can reach its full 100.
    EXPECT_TRUE(as<platform::Image>("correct")->missing);
    for (int i = 0; i < 10; ++i) answer(true);
    advance(2100);
    EXPECT_EQ(sceneName(), "gameOver_score");
    EXPECT_EQ(app::g().totalScore, 100);
}

// A start-up while a round runs, then the round again: the first round's steps are gone
// with the registry start-up replaced, so the new round asks its first word once.
TEST_F(RoundTest, AStartUpDuringARoundLeavesNoStepOfItBehind) {
    startRound("1_1");
    app::startup();
    // t0_ is moved to the new entry, since the times of the abandoned round no longer apply.
    t0_ = engine().now();
    engine().scenes().switchTo("game");
    // Goes past the question step at 4000, so a word must be up by now.
    advance(4208.85);
    EXPECT_NE(wordOnScreen(), 0);
    for (int i = 0; i < 10; ++i) answer(true);
    advance(3000);
    EXPECT_EQ(sceneName(), "gameOver_score");
    EXPECT_EQ(app::g().totalScore, 100);
}

// Should a round's steps ever fire twice (here: its registry forgotten, not cancelled, and
// the round entered again), the second randomizer finds the words used up and the
// question step asks nothing instead of reading before its table.
// The registries replaced without a cancel (as start-up once did) leave the first entry's
// steps to their owner: they end with the scene, so the new entry's step runs once and
// finds its words.
TEST_F(RoundTest, ARoundEnteredAgainAsksItsWordsOnce) {
    // A plain scene to leave to, so that the game scene is really left and entered again.
    ensureScene("elsewhere");
    startRound("1_1");
    // Emptied before the switch, so that leaving the scene finds no entries in the registries
    // through which to cancel the old steps.
    app::g().timerStash = {};
    app::g().transitionStash = {};
    engine().scenes().switchTo("elsewhere");
    t0_ = engine().now();
    engine().scenes().switchTo("game");
    // Capturing starts just before the clock moves, so the log holds what the steps print while
    // they run. GetCapturedStderr ends the capture and may be called once for it, hence the local
    // copy, which is also printed on failure.
    testing::internal::CaptureStderr();
    advance(4208.85);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("no word left to ask"), std::string::npos) << log;
    EXPECT_EQ(sceneName(), "game");
}
