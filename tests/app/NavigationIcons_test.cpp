/*
 * Checks that the back, home and settings icons lead to the right scene after the right delay.
 * Each module builds its icon and leaves it in g(); the test then inserts it into the scene on
 * show, as a menu would. The target scenes are counting doubles, so a switch shows in both the
 * current scene name and a build counter. The doubles are registered before app::startup(), which
 * would otherwise build the real title.
 */
#include "app/NavigationIcons.h"

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "tests/app/AppFixture.h"

using app::g;
using platform::TouchPhase;

namespace {

class IconTest : public testing_support::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* s : {"menu", "menu_fp", "menu_start", "dashboard_childLock", "icon_host"})
            built[s] = &fakeScene(s);
        app::startup();  // the title is a double here
        engine().scenes().switchTo("icon_host");
    }
    // Inserts the icon into the scene on show, as a menu does.
    void insert(const std::shared_ptr<platform::Image>& icon) {
        engine().scenes().current()->view()->insert(icon);
    }
    // Build counters by scene name. The pointers refer to integers kept alive by the fixture's
    // counters_.
    std::map<std::string, int*> built;
};

}  // namespace

TEST_F(IconTest, EachIconOpensItsTargetAfterItsDelay) {
    // freePlay has three states, unset being one of them. Home leads to menu only when it is true;
    // unset and false both lead to menu_start.
    struct Case {
        const char* module;
        std::optional<bool> freePlay;
        const char* target;
        double delayMs;
    } cases[] = {
        {"module_icon_back", std::nullopt, "menu", 10},
        {"module_icon_back_fp", true, "menu_fp", 10},
        {"module_icon_home", std::nullopt, "menu_start", 100},
        {"module_icon_home", false, "menu_start", 100},
        {"module_icon_home", true, "menu", 100},
        {"module_icon_settings", std::nullopt, "dashboard_childLock", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        // The case before ended in its target scene, so each one goes back to the host first.
        engine().scenes().switchTo("icon_host");
        g().free_play_mode = c.freePlay;
        const std::string m = c.module;
        std::shared_ptr<platform::Image> icon;
        if (m == "module_icon_home") {
            platform::module<app::ModuleIconHome>(m)->insert_module_icon_home();
            icon = g().iconHome;
        } else if (m == "module_icon_settings") {
            platform::module<app::ModuleIconSettings>(m)->insert_module_icon_settings();
            icon = g().iconSettings;
        } else {
            platform::module<app::ModuleIconBack>(m)->insert_module_icon_back();
            icon = g().iconBack;
        }
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->parent(), nullptr);  // the menu inserts it
        insert(icon);
        EXPECT_EQ(icon->y, 20);
        // Settings sits 34 units further right, clear of the icon at x 20.
        EXPECT_EQ(icon->x, m == "module_icon_settings" ? 54 : 20);
        audioLog();

        touch(TouchPhase::Began, icon->x, icon->y);
        EXPECT_EQ(icon->alpha, 0.5);
        // The click belongs to the press: it is logged before any release.
        EXPECT_EQ(audioLog(), std::vector<std::string>{"eventSound 0 audio/audio_button.mp3"});
        touch(TouchPhase::Ended, 400, 300);  // slid off: captured, still acts
        EXPECT_EQ(icon->alpha, 1);
        if (m == "module_icon_home") {
            // Leaving free play clears the flag at once; otherwise it stays as it was.
            EXPECT_EQ(g().free_play_mode, c.freePlay == true ? std::optional(false) : c.freePlay);
        }
        // Several cases share a target and start-up has already built the title, so the count is
        // compared with its value before the switch.
        const int before = *built[c.target];
        // Brackets the delay: for 100 ms the host is still on show at 95 ms, and the target is up
        // by 105 ms plus one clock step.
        advance(c.delayMs - 5);
        EXPECT_EQ(sceneName(), "icon_host");
        advance(10 + platform::kStepMs);
        EXPECT_EQ(sceneName(), c.target);
        EXPECT_EQ(*built[c.target], before + 1);
    }
}

TEST_F(IconTest, SettingsAnswersOneReleaseAndBackIconsStayLive) {
    platform::module<app::ModuleIconSettings>("module_icon_settings")->insert_module_icon_settings();
    insert(g().iconSettings);
    platform::module<app::ModuleIconBack>("module_icon_back")->insert_module_icon_back();
    insert(g().iconBack);
    press(54, 20);
    // Drains the click of the first press, so an empty log after the second proves that it was
    // ignored.
    audioLog();
    press(54, 20);
    EXPECT_TRUE(audioLog().empty());
    EXPECT_FALSE(g().iconSettings->hasTouchListener());
    press(20, 20);
    press(20, 20);
    EXPECT_TRUE(g().iconBack->hasTouchListener());
}

TEST_F(IconTest, IconsSitInTheVisibleCornerOnA4To3Screen) {
    bootApp({.pixelWidth = 1024, .pixelHeight = 768});
    app::startup();
    platform::module<app::ModuleIconBack>("module_icon_back_fp")->insert_module_icon_back();
    platform::module<app::ModuleIconSettings>("module_icon_settings")->insert_module_icon_settings();
    // At 4:3 the 320-unit height fills 768 pixels, so 1024 pixels show 426.67 of the 480 units.
    // Half of the missing 53.33 is cut from each side, which puts the back icon at 46.67.
    EXPECT_NEAR(g().iconBack->x, 53.3333 / 2 + 20, 1e-3);
    EXPECT_NEAR(g().iconSettings->x, 53.3333 / 2 + 54, 1e-3);
    EXPECT_EQ(g().iconBack->y, 20);
}
