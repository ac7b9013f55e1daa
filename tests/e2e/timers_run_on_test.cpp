// What a released button or a scene started runs to its end after the scene is left: the
// scene requests, sounds, store pages and alerts of plain timers. Each case leaves the scene
// before the timer is due, as a quick child or parent does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Globals.h"
#include "platform/Platform.h"
#include "tests/e2e/RoadFixture.h"

namespace {

using platform::recorder;

class TimersRunOn : public testing_support::RoadFixture {
  protected:
    // Presses the topmost object showing this image at once, wherever it is in its entrance.
    void pressNow(const std::string& image) {
        auto o = onScreen(image);
        ASSERT_TRUE(o) << image << " is not on " << sceneName();
        press((*o)["x"], (*o)["y"]);
    }
    int plays(const std::string& sound) {
        int n = 0;
        for (const auto& e : recorder().drainAudioCalls())
            if (e.value("op", "") == "play" && e.value("sound", "") == sound) ++n;
        return n;
    }
    int opened(const std::string& kind) {
        int n = 0;
        for (const auto& e : recorder().drainOpened()) n += e.value("kind", "") == kind;
        return n;
    }
    void intoLevelSelectOne() {
        unlockUpTo(1, 2);
        toLevelSelect(1);
    }

  public:
    // The round's flap sound after the round is left at 1000 ms.
    void flapAfterTheRoundIsLeft() {
        app::g().currentRound = "1_2";
        platform::scenes::switchTo("game");
        advance(1000);
        platform::scenes::switchTo("menu_start");
        recorder().drainAudioCalls();
        advance(2600);
        EXPECT_EQ(plays("audio/audio_flap.mp3"), 1);
    }
    // Also-try's store page after Start has left the title.
    void storePageAfterStartLeftTheTitle() {
        advance(2000);
        pressNow("images/button_start.png");
        advance(50);
        auto alsoTry = onScreen("images/button_alsoTry.png");
        ASSERT_TRUE(alsoTry);
        tap((*alsoTry)["x"], (*alsoTry)["y"], 1);
        tap((*alsoTry)["x"], (*alsoTry)["y"], 2);
        recorder().drainOpened();
        advance(120);
        EXPECT_EQ(sceneName(), "menu");
        EXPECT_EQ(opened("store"), 1);
    }
    // Start's carousel after the parents' button opened the gate.
    void carouselAfterTheGateOpened() {
        advance(2000);
        pressNow("images/button_dashboard.png");
        pressNow("images/button_start.png");
        advance(60);  // the parents' button asked 100 ms after its release
        EXPECT_EQ(sceneName(), "dashboard_childLock");
        advance(60);  // and Start 100 ms after its own
        EXPECT_EQ(sceneName(), "menu");
    }
    // A tile's round after the back icon left the level select.
    void roundAfterBackLeftTheLevelSelect() {
        intoLevelSelectOne();
        advance(800);
        press(142, 102);  // round 2's tile
        pressNow("images/button_round_back.png");
        advance(120);
        EXPECT_EQ(sceneName(), "game");
        EXPECT_EQ(app::g().currentRound, "1_2");
    }
    // The reset alert after a tab left the settings page.
    void resetAlertAfterATabLeftSettings() {
        throughTheGate("images/button_dashboard.png");
        ASSERT_TRUE(pressImage("images/dashboard_tabOff_settings.png"));
        ASSERT_TRUE(waitForScene("dashboard_settings", 200));
        pressNow("images/dashboard_button_reset.png");
        pressNow("images/dashboard_tabOff_about.png");
        advance(120);
        EXPECT_EQ(sceneName(), "dashboard_about");
        const auto alert = recorder().alert();
        EXPECT_TRUE(alert.is_object() && alert.value("title", "") == "Reset Data?") << alert;
    }
    // The gate's way back after the key opened the parents' area.
    void wayBackAfterTheKeyOpenedTheParentsArea() {
        advance(2000);
        pressNow("images/button_dashboard.png");
        ASSERT_TRUE(waitForScene("dashboard_childLock", 200));
        auto key = onScreen("images/dashboard_key.png");
        ASSERT_TRUE(key);
        tap((*key)["x"], (*key)["y"], 1);
        tap((*key)["x"], (*key)["y"], 2);
        advance(480);
        tap(10, 300, 1);  // beside the panel
        advance(100);
        EXPECT_EQ(sceneName(), "menu_start");
    }
};

TEST_F(TimersRunOn, WhatAReleaseOrAShowStartedHappensAfterTheSceneIsLeft) {
    struct Case {
        const char* what;
        void (TimersRunOn::*play)();
    } cases[] = {
        {"the round's flap sound after the round is left at 1000 ms", &TimersRunOn::flapAfterTheRoundIsLeft},
        {"also-try's store page after Start has left the title", &TimersRunOn::storePageAfterStartLeftTheTitle},
        {"Start's carousel after the parents' button opened the gate", &TimersRunOn::carouselAfterTheGateOpened},
        {"a tile's round after the back icon left the level select", &TimersRunOn::roundAfterBackLeftTheLevelSelect},
        {"the reset alert after a tab left the settings page", &TimersRunOn::resetAlertAfterATabLeftSettings},
        {"the gate's way back after the key opened the parents' area", &TimersRunOn::wayBackAfterTheKeyOpenedTheParentsArea},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        engine().store().deleteFile();
        (this->*c.play)();
    }
}

// Under the sanitizer build: timers that outlive their scene never reach into it, also when
// the scene object itself has been discarded in the meantime.
TEST_F(TimersRunOn, NothingThatRunsOnReachesAGoneScene) {
    struct Case {
        const char* scene;
        double leaveAfterMs;
        const char* setting;
    } cases[] = {
        {"game", 1000, "1_3"},  {"game", 4500, "1_3"},           {"save_animal", 1000, "1_3"},
        {"save_animal", 2000, "1_3"}, {"gameOver_score", 300, "1_3"}, {"gameOver_score", 1500, "1_3"},
        {"minigame_1", 600, "1_12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " left after " + std::to_string(c.leaveAfterMs));
        restart();
        auto& g = app::g();
        g.currentRound = c.setting;
        g.category = 1;
        g.pet = 1;
        g.totalScore = 50;
        g.player_time = 20;
        g.roundFailed = "false";
        platform::scenes::switchTo(c.scene);
        if (std::string(c.scene) == "minigame_1") {
            advance(200);
            press(240, 200);  // the run starts; the next advance lets it crash
        }
        advance(c.leaveAfterMs);
        platform::scenes::switchTo("menu_start");
        // The round is built anew on its next entry: its old object is freed.
        platform::scenes::discard("game");
        platform::scenes::discard(c.scene);
        advance(10000);
        EXPECT_FALSE(sceneName().empty());
    }
}

}  // namespace
