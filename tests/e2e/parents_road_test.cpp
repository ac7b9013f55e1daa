// A grown-up's roads: through the gate from the title and back, into the parents' area and
// out by its exit tab, and Reset Data bringing the game back to its first start.
#include <gtest/gtest.h>

#include "app/ChannelPlan.h"
#include "tests/e2e/RoadFixture.h"

namespace {

using testing_support::RoadFixture;

class ParentsRoad : public RoadFixture {};

TEST_F(ParentsRoad, GateFromTheTitleAndBackThenThroughTheParentsAreaAndOutAgain) {
    ASSERT_EQ(sceneName(), "menu_start");
    ASSERT_TRUE(pressImage("images/button_dashboard.png"));
    ASSERT_TRUE(waitForScene("dashboard_childLock", 200));

    // The exit button takes the child back to the screen that opened the gate.
    ASSERT_TRUE(pressImage("images/button_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::titleMusic))
        << "the title soundtrack runs on";

    // Again, this time with the key, into the parents' area and out by its exit tab.
    throughTheGate("images/button_dashboard.png");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_settings.png"));
    ASSERT_TRUE(waitForScene("dashboard_settings", 200));
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_about.png"));
    ASSERT_TRUE(waitForScene("dashboard_about", 200));
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));
    // The key silenced the soundtrack without stopping it: the title leaves it be.
    advance(100);
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::titleMusic));
    EXPECT_DOUBLE_EQ(platform::audio().volume(app::channel::titleMusic), 0);

    // Back on the title, the gate still knows its way back there.
    ASSERT_TRUE(pressImage("images/button_dashboard.png"));
    ASSERT_TRUE(waitForScene("dashboard_childLock", 200));
    ASSERT_TRUE(pressImage("images/button_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));
}

}  // namespace

// Every screen with a settings icon gets its child back from the gate's exit button.
TEST_F(ParentsRoad, GateReturnsToTheMenuThatOpenedIt) {
    ASSERT_TRUE(pressImage("images/button_start.png"));
    ASSERT_TRUE(waitForScene("menu", 300));
    auto gateAndBack = [&](const std::string& page) {
        ASSERT_TRUE(pressImage("images/icon_settings.png"));
        ASSERT_TRUE(waitForScene("dashboard_childLock", 200));
        ASSERT_TRUE(pressImage("images/button_exit.png"));
        ASSERT_TRUE(waitForScene(page, 200));
    };
    gateAndBack("menu");
    ASSERT_TRUE(pressImage("images/menu_mission_1.png"));
    ASSERT_TRUE(waitForScene("menu_category_1", 300));
    gateAndBack("menu_category_1");
    ASSERT_TRUE(pressImage("images/button_round_back.png"));
    ASSERT_TRUE(waitForScene("menu", 300));
    ASSERT_TRUE(pressImage("images/button_freePlay.png"));
    ASSERT_TRUE(waitForScene("menu_fp", 300));
    gateAndBack("menu_fp");
    ASSERT_TRUE(pressImage("images/menu_mission_1.png"));
    ASSERT_TRUE(waitForScene("menu_category_1_fp", 300));
    gateAndBack("menu_category_1_fp");
}

TEST_F(ParentsRoad, ResetDataMakesTheGameBehaveAsOnItsFirstStart) {
    unlockUpTo(2, 4);
    engine().store().set("countStars_1_2", 3.0);
    engine().store().set("check_sound", 2.0);
    restart();
    EXPECT_FALSE(platform::audio().isPlaying(app::channel::titleMusic)) << "soundtrack switched off";

    // Progress shows: the badge of mission 1, its minigame button and its open tiles.
    ASSERT_TRUE(pressImage("images/button_start.png"));
    ASSERT_TRUE(waitForScene("menu", 300));
    EXPECT_TRUE(onScreen("images/missionAccomplished.png"));
    ASSERT_TRUE(pressImage("images/menu_mission_1.png"));
    ASSERT_TRUE(waitForScene("menu_category_1", 300));
    EXPECT_TRUE(onScreen("images/button_ninjaGame.png"));
    EXPECT_FALSE(onScreen("images/menu_scroll_unfinished.png"));

    // A grown-up resets from the level select's settings icon.
    throughTheGate("images/icon_settings.png");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_settings.png"));
    ASSERT_TRUE(waitForScene("dashboard_settings", 200));
    EXPECT_TRUE(onScreen("images/dashboard_settings_off.png"));
    ASSERT_TRUE(pressImage("images/dashboard_button_reset.png"));
    advance(150);
    auto alert = platform::recorder().alert();
    ASSERT_FALSE(alert.is_null());
    EXPECT_EQ(alert["title"], "Reset Data?");
    ASSERT_TRUE(platform::native().pressAlertButton(1));  // "Reset"
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));

    // As on the first start: soundtrack on, no badge, no minigame, only round 1 open.
    advance(100);
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::titleMusic));
    ASSERT_TRUE(pressImage("images/button_start.png"));
    ASSERT_TRUE(waitForScene("menu", 300));
    EXPECT_FALSE(onScreen("images/missionAccomplished.png"));
    ASSERT_TRUE(pressImage("images/menu_mission_1.png"));
    ASSERT_TRUE(waitForScene("menu_category_1", 300));
    EXPECT_FALSE(onScreen("images/button_ninjaGame.png"));
    EXPECT_TRUE(onScreen("images/menu_scroll_unfinished.png"));
    auto locked = textOnScreen("2");  // the number of a locked tile is half transparent
    ASSERT_TRUE(locked);
    press((*locked)["x"], (*locked)["y"]);
    advance(300);
    EXPECT_EQ(sceneName(), "menu_category_1") << "round 2 is locked again";
    ASSERT_TRUE(pressText("1"));
    EXPECT_TRUE(waitForScene("story_1_1", 300));

    // And so it stays after a restart.
    restart();
    EXPECT_TRUE(engine().store().all().empty()) << engine().store().toJson().dump();
}

namespace {

using testing_support::RoadFixture;

class SoundtrackRoad : public RoadFixture {};

// The settings page's switch is read by the title and by the round the next time they show.
TEST_F(SoundtrackRoad, SwitchedOffTheTitleAndTheRoundAreSilentUntilItIsOnAgain) {
    auto toSettings = [&] {
        throughTheGate("images/button_dashboard.png");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(pressImage("images/dashboard_tabOff_settings.png"));
        ASSERT_TRUE(waitForScene("dashboard_settings", 200));
    };
    toSettings();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressImage("images/dashboard_settings_on.png"));
    EXPECT_FALSE(platform::audio().isPlaying(app::channel::titleMusic));
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));
    advance(100);
    EXPECT_FALSE(platform::audio().isPlaying(app::channel::titleMusic)) << "switched off";

    toLevelSelect(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressText("1"));
    ASSERT_TRUE(waitForScene("story_1_1", 300));
    ASSERT_TRUE(pressText(" SKIP "));
    ASSERT_TRUE(waitForScene("game", 300));
    EXPECT_TRUE(questionAsked("1_1"));
    EXPECT_FALSE(platform::audio().isPlaying(8)) << "no round music";

    // On again: the title plays its soundtrack the next time it shows.
    ASSERT_TRUE(pressImage("images/button_pause.png"));
    ASSERT_TRUE(pressImage("images/gameover_buttonHome.png"));
    ASSERT_TRUE(waitForScene("menu_category_1", 300));
    ASSERT_TRUE(pressImage("images/button_round_back.png"));
    ASSERT_TRUE(waitForScene("menu", 300));
    ASSERT_TRUE(pressImage("images/button_round_back.png"));  // the carousel's home icon
    ASSERT_TRUE(waitForScene("menu_start", 300));
    toSettings();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressImage("images/dashboard_settings_off.png"));
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));
    advance(100);
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::titleMusic));
}

}  // namespace
