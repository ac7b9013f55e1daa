/*
 * Presses the buttons of the screen shown after a minigame and checks which scene follows, which
 * slide the carousel is asked for, and what the audio recorder caught. SetUp swaps the two
 * carousel menus for empty scenes and puts a recorder in app::g().gotoSlide, so a slide request
 * ends up in a list instead of moving anything. Each test sets the globals it depends on before it
 * enters gameOver_miniGame, then releases a button found by its image and advances the clock past
 * the delayed scene change.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/support/GameFixture.h"
#include "tools/sim/SimSession.h"

using namespace platform;

class MiniGameResultTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The real carousels bind gotoSlide as they are built; plain stand-ins leave the
        // recorder below in place.
        for (const char* n : {"menu", "menu_fp"}) {
            auto& f = SceneRegistry::factories();
            // The registry outlives the fixture, so the factory found here is kept for TearDown to
            // put back.
            if (f.count(n)) saved_[n] = f[n];
            f[n] = [] { return std::make_unique<Scene>(); };
        }
        for (const char* n : {"menu", "menu_fp", "story_1_5", "menu_category_3", "menu_category_3_fp", "minigame_2"})
            ensureScene(n);
        app::g().sounds["audio_soundtrack_win"] = audio().loadStreaming("audio/soundtrack_win.mp3");
        app::g().gotoSlide = [this](int n, const std::string& mode) { slides.emplace_back(n, mode); };
    }
    // Presses the first dumped object drawn from this image and stops there, so one call gives one
    // press. A missing button is recorded as a failure without ending the test.
    void release(const std::string& image) {
        for (const auto& o : sim::dumpObjects())
            if (o.value("image", "") == image) {
                press(o["x"], o["y"]);
                return;
            }
        ADD_FAILURE() << "no button " << image;
    }
    // The real factories go back last, after the base fixture has finished, so later tests in the
    // same process build the real carousels.
    void TearDown() override {
        GameFixture::TearDown();
        for (auto& [n, f] : saved_) SceneRegistry::factories()[n] = f;
    }
    std::vector<std::pair<int, std::string>> slides;
    std::map<std::string, SceneFactory> saved_;
};

// A round ending in _12 leads on, and the number before the underscore is the slide: "2_12" in
// story mode opens "menu" and asks for slide 2. Round 4 also depends on flappy: {false, "4_12",
// false} goes to story_1_5, while the same outcome in free play opens menu_fp without a slide
// call.
TEST_F(MiniGameResultTest, NextFollowsTheOutcomeTable) {
    struct Case {
        bool freePlay;
        const char* round;
        // An unset value counts as not won in round "4_12": in story mode it leads to story_1_5
        // just as false does.
        std::optional<bool> flappy;
        const char* scene;  // "" : stays
        int slide;          // 0: no slide call
    } cases[] = {
        {true, "2_12", std::nullopt, "menu_fp", 2},   {true, "4_12", true, "menu_fp", 4},
        {true, "4_12", false, "menu_fp", 0},          {false, "1_12", false, "menu", 1},
        {false, "2_12", true, "menu", 2},             {false, "4_12", true, "menu", 4},
        {false, "4_12", false, "story_1_5", 0},       {false, "4_12", std::nullopt, "story_1_5", 0},
        {false, "2_5", true, "gameOver_miniGame", 0}, {true, "", true, "gameOver_miniGame", 0},
    };
    for (const auto& c : cases) {
        // The "2_5" row ends with the result screen still open; without this the row after it
        // would not start from a fresh one.
        engine().scenes().removeAll();
        slides.clear();
        auto& g = app::g();
        g.free_play_mode = c.freePlay;
        g.currentRound = c.round;
        g.flappyGame = c.flappy;
        scenes::switchTo("gameOver_miniGame");
        release("images/gameover_buttonNext.png");
        // The two waits bracket the delay: still here after 30 ms, gone by 50 ms.
        advance(30);
        EXPECT_EQ(sceneName(), "gameOver_miniGame") << c.round;
        advance(20);
        EXPECT_EQ(sceneName(), c.scene) << c.freePlay << " " << c.round;
        if (c.slide) {
            // Comparing the whole list also catches a second slide call.
            EXPECT_EQ(slides, (std::vector<std::pair<int, std::string>>{{c.slide, "snap"}})) << c.round;
        } else {
            EXPECT_TRUE(slides.empty()) << c.round;
        }
        EXPECT_EQ(g.currentRound, c.round);  // left as it was
    }
}

TEST_F(MiniGameResultTest, HomeAndReplayTargets) {
    auto& g = app::g();
    g.category = 3;
    g.miniGame_number = 2;
    for (bool fp : {false, true}) {
        g.free_play_mode = fp;
        scenes::switchTo("gameOver_miniGame");
        release("images/gameover_buttonHome.png");
        advance(50);
        EXPECT_EQ(sceneName(), fp ? "menu_category_3_fp" : "menu_category_3");
    }
    // free_play_mode is still true from the loop's last pass, and the replay target has no _fp
    // form.
    scenes::switchTo("gameOver_miniGame");
    release("images/gameover_buttonReplay.png");
    advance(50);
    EXPECT_EQ(sceneName(), "minigame_2");
}

TEST_F(MiniGameResultTest, ShowsTheScoreAndTheWinMusicStartsAt600msEvenAfterAnEarlyExit) {
    app::g().score = std::nullopt;
    app::g().category = 3;
    scenes::switchTo("gameOver_miniGame");
    bool shown = false;
    for (const auto& o : sim::dumpObjects())
        if (o.value("name", "") == "score") shown = o["text"] == "0";
    EXPECT_TRUE(shown);
    // Drops the calls made on entry, so the rewind and fade found below can only come from
    // leaving.
    recorder().drainAudioCalls();
    advance(100);
    release("images/gameover_buttonHome.png");
    advance(100);
    EXPECT_EQ(sceneName(), "menu_category_3");
    bool rewound = false, faded = false;
    for (const auto& e : recorder().drainAudioCalls()) {
        rewound |= e["op"] == "rewind" && e["channel"] == 16;
        faded |= e["op"] == "fade" && e["channel"] == 16 && e["value"] == 1.0;
    }
    EXPECT_TRUE(rewound && faded);  // once hidden, the title soundtrack comes back
    // 100 + 100 + 400 ms brings the clock to 600 ms after entry, although the screen was left long
    // before.
    advance(400);
    int played = -1;
    for (const auto& e : recorder().drainAudioCalls())
        if (e["op"] == "play") played = e["channel"];
    if (assetsBuilt()) {
        EXPECT_EQ(played, 11);
    }
}

TEST_F(MiniGameResultTest, PressLiftedOutsideLeavesTheButtonDimAndDoesNothing) {
    app::g().category = 3;
    scenes::switchTo("gameOver_miniGame");
    double x = 0, y = 0;
    for (const auto& o : sim::dumpObjects())
        if (o.value("image", "") == "images/gameover_buttonHome.png") x = o["x"], y = o["y"];
    // The touch begins on the button and ends far from it, which must not count as a release: the
    // scene stays and the button keeps its pressed alpha.
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, 20, 20);
    advance(100);
    EXPECT_EQ(sceneName(), "gameOver_miniGame");
    for (const auto& o : sim::dumpObjects())
        if (o.value("image", "") == "images/gameover_buttonHome.png") {
            EXPECT_DOUBLE_EQ(o["alpha"], 0.5);
        }
}

TEST_F(MiniGameResultTest, HomeAndReplayWithoutAMissionSayWhyAndStay) {
    // With these two scenes available, a missing number wrongly read as 1 would change the scene
    // and fail the test.
    ensureScene("menu_category_1");
    ensureScene("minigame_1");
    for (const char* image : {"images/gameover_buttonHome.png", "images/gameover_buttonReplay.png"}) {
        SCOPED_TRACE(image);
        engine().scenes().removeAll();
        app::g().category = std::nullopt;
        app::g().miniGame_number = std::nullopt;
        scenes::switchTo("gameOver_miniGame");
        testing::internal::CaptureStderr();
        release(image);
        advance(100);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sceneName(), "gameOver_miniGame");
        EXPECT_NE(log.find("the screen stays"), std::string::npos) << log;
    }
}

TEST_F(MiniGameResultTest, TheRowActsOnceHoweverQuicklyItIsPressedAgain) {
    auto& g = app::g();
    g.free_play_mode = false;
    g.currentRound = "2_12";
    g.category = 3;
    scenes::switchTo("gameOver_miniGame");
    double nx = 0, hx = 0, y = 0;
    for (const auto& o : sim::dumpObjects()) {
        if (o.value("image", "") == "images/gameover_buttonNext.png") nx = o["x"], y = o["y"];
        if (o.value("image", "") == "images/gameover_buttonHome.png") hx = o["x"];
    }
    // Next twice, then Home, 10 ms apart: all three land before the first release has changed the
    // scene. Home has a valid target in category 3, so ending in "menu" with one slide call shows
    // that the later presses were ignored.
    for (double x : {nx, nx, hx}) {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
        advance(10);
    }
    advance(100);
    EXPECT_EQ(sceneName(), "menu");
    EXPECT_EQ(slides, (std::vector<std::pair<int, std::string>>{{2, "snap"}}));
}

TEST_F(MiniGameResultTest, AReleaseThatLeavesNothingKeepsTheWholeRowWorking) {
    struct Case {
        const char* first;  // released with nowhere to go
        const char* then;   // released next: it leaves
        const char* scene;
    } cases[] = {
        {"images/gameover_buttonNext.png", "images/gameover_buttonHome.png", "menu_category_3"},
        {"images/gameover_buttonNext.png", "images/gameover_buttonReplay.png", "minigame_2"},
        {"images/gameover_buttonHome.png", "images/gameover_buttonReplay.png", "minigame_2"},
        {"images/gameover_buttonReplay.png", "images/gameover_buttonNext.png", "menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.then);
        engine().scenes().removeAll();
        auto& g = app::g();
        g.free_play_mode = false;
        // Next has no round 12 to go on from, Home no mission, Replay no minigame: each case
        // takes away only what its first button needs.
        const bool nextFails = std::string(c.first).find("Next") != std::string::npos;
        const bool homeFails = std::string(c.first).find("Home") != std::string::npos;
        const bool replayFails = std::string(c.first).find("Replay") != std::string::npos;
        // In the first row only the round is unusable ("2_5"), while category 3 and minigame 2
        // stay set, so Home can still leave after Next has failed.
        g.currentRound = nextFails ? "2_5" : "2_12";
        g.category = homeFails ? std::nullopt : std::optional<int>(3);
        g.miniGame_number = replayFails ? std::nullopt : std::optional<int>(2);
        scenes::switchTo("gameOver_miniGame");
        testing::internal::CaptureStderr();
        release(c.first);
        advance(100);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sceneName(), "gameOver_miniGame");
        EXPECT_NE(log.find("the screen stays"), std::string::npos) << log;
        // Same visit, no new switchTo: the failed release must not have used up the row's single
        // action.
        release(c.then);
        advance(100);
        EXPECT_EQ(sceneName(), c.scene);
    }
}
