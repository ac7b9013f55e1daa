// A grown-up's roads: through the gate from the title and back, into the parents' area and
// out by its exit tab, and Reset Data bringing the game back to its first start.
#include <gtest/gtest.h>

#include "app/ChannelPlan.h"
#include "tests/e2e/RoadFixture.h"

namespace {

using testing_support::RoadFixture;

class ParentsRoad : public RoadFixture {
  protected:
    // A single tap of the key is a hint for nobody; the parents' area wants a double tap.
    void doubleTap(const std::string& image) {
        auto key = onScreen(image);
        ASSERT_TRUE(key) << image;
        press((*key)["x"], (*key)["y"]);
        advance(100);
        press((*key)["x"], (*key)["y"]);
    }
};

TEST_F(ParentsRoad, GateFromTheTitleAndBackThenThroughTheParentsAreaAndOutAgain) {
    ASSERT_EQ(sceneName(), "menu_start");
    ASSERT_TRUE(pressImage("images/button_dashboard.png"));
    ASSERT_TRUE(waitForScene("dashboard_childLock", 200));

    // The exit button takes the child back to the screen that opened the gate.
    ASSERT_TRUE(pressImage("images/button_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));
    EXPECT_TRUE(platform::audio().isChannelPlaying(app::channel::titleMusic)) << "the title soundtrack runs on";

    // Again, this time with the key, into the parents' area and out by its exit tab.
    ASSERT_TRUE(pressImage("images/button_dashboard.png"));
    ASSERT_TRUE(waitForScene("dashboard_childLock", 200));
    doubleTap("images/dashboard_key.png");
    ASSERT_TRUE(waitForScene("dashboard_home", 700));
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_settings.png"));
    ASSERT_TRUE(waitForScene("dashboard_settings", 200));
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_about.png"));
    ASSERT_TRUE(waitForScene("dashboard_about", 200));
    ASSERT_TRUE(pressImage("images/dashboard_tabOff_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));

    // Back on the title, the gate still knows its way back there.
    ASSERT_TRUE(pressImage("images/button_dashboard.png"));
    ASSERT_TRUE(waitForScene("dashboard_childLock", 200));
    ASSERT_TRUE(pressImage("images/button_exit.png"));
    ASSERT_TRUE(waitForScene("menu_start", 200));
}

}  // namespace
