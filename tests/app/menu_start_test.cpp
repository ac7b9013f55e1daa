/*
 * Runs the real title scene on the headless engine and checks its layout, entrance, buttons,
 * outgoing links and soundtrack. The scenes it leads to are counting doubles set up beforehand,
 * and most tests call start() themselves so that they can first boot with another screen or
 * platform. Objects are looked up by image path in the scene on show. Sounds and opened links come
 * from recorder logs that are emptied on reading, so a test drains old entries before the action
 * it checks.
 */
#include <gtest/gtest.h>

#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "tests/app/AppFixture.h"

using app::g;
using platform::TouchPhase;

namespace {

class MenuStartTest : public testing_support::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        menuBuilt = &fakeScene("menu");
        gateBuilt = &fakeScene("dashboard_childLock");
    }
    // Kept out of SetUp so that a test can boot with other options first. The drain drops the
    // soundtrack calls made as the title opens.
    void start() {
        app::startup();
        audioLog();
    }
    // The title's objects by image path (prefix), in draw order.
    std::shared_ptr<platform::Image> image(const std::string& prefix) {
        // Later matches overwrite earlier ones, so the image drawn last wins; null means none
        // matched. A prefix lets "images/start_sign_" find whichever of the two signs is shown.
        std::shared_ptr<platform::Image> found;
        std::function<void(platform::Group&)> walk = [&](platform::Group& grp) {
            for (const auto& c : grp.children()) {
                if (auto img = std::dynamic_pointer_cast<platform::Image>(c);
                    img && img->path.rfind(prefix, 0) == 0)
                    found = img;
                if (auto sub = std::dynamic_pointer_cast<platform::Group>(c)) walk(*sub);
            }
        };
        walk(*engine().scenes().current()->view());
        return found;
    }
    // Reading empties the list, so a second call returns just what was opened since the first.
    nlohmann::json opened() { return platform::recorder().drainOpened(); }
    int* menuBuilt = nullptr;
    int* gateBuilt = nullptr;
};

}  // namespace

TEST_F(MenuStartTest, LaysOutTheScreenAndRunsItsEntrance) {
    start();
    // The sign starts at y 349.5, beyond the 320-unit screen height, and later rises by 40.
    struct Case {
        const char* path;
        double x, y;
    } cases[] = {
        {"images/background_start.jpg", 240, 160},   {"images/button_alsoTry.png", 448, 35},
        {"images/button_alsoTry_note.png", 378, 85}, {"images/start_sign_", 95, 349.5},
        {"images/alert_childLocked.png", 95, 269.5}, {"images/start_title.png", 215, 93.714},
        {"images/start_dog.png", 411, 205.714},      {"images/button_start.png", 255, 246.857},
    };
    for (const auto& c : cases) {
        auto img = image(c.path);
        ASSERT_TRUE(img) << c.path;
        EXPECT_NEAR(img->x, c.x, 1e-3) << c.path;
        EXPECT_NEAR(img->y, c.y, 1e-3) << c.path;
    }
    EXPECT_FALSE(image("images/button_alsoTry_note.png")->visible);
    EXPECT_FALSE(image("images/alert_childLocked.png")->visible);
    EXPECT_EQ(image("images/start_dog.png")->scaleX, 0.8);
    EXPECT_EQ(g().pageName, "menu_start");
    EXPECT_TRUE(g().transitionStash.count("button_dashboard"));
    EXPECT_TRUE(g().transitionStash.count("start_sign_1"));

    auto dashboard = image("images/button_dashboard.png");
    EXPECT_EQ(dashboard->x, 50);  // slides in from x = 50
    advance(720);
    EXPECT_NEAR(dashboard->x, 68, 1e-9);
    EXPECT_EQ(dashboard->y, 22);

    auto sign = image("images/start_sign_");
    // Brings the total to 1480 ms, 20 ms short of the sign's 1500 ms delay.
    advance(1500 - 720 - 20);
    EXPECT_EQ(sign->y, 349.5);  // waits out its delay
    advance(1600);
    EXPECT_NEAR(sign->y, 309.5, 1e-9);  // rests with its lower 12 units below the edge
}

TEST_F(MenuStartTest, EdgesFollowTheVisibleAreaOnA4To3Screen) {
    bootApp({.pixelWidth = 1024, .pixelHeight = 768});
    start();
    const double left = 53.3333 / 2;
    EXPECT_NEAR(image("images/start_sign_")->x, left + 95, 1e-3);
    // The visible right edge is 480 - 26.67 = 453.33, rounded down to 453. On the default screen
    // the same rule gives 480 - 32 = 448, the x in the layout test.
    EXPECT_EQ(image("images/button_alsoTry.png")->x, 453 - 32);  // floor(right) - 32
    EXPECT_EQ(image("images/start_dog.png")->x, 453 - 69);
    advance(800);
    EXPECT_NEAR(image("images/button_dashboard.png")->x, left + 68, 1e-3);
}

TEST_F(MenuStartTest, StartNudgesOnPressAndOnReleaseOpensTheCarouselAtMissionOne) {
    start();
    // Values other than those expected afterwards, so that the reset on release can be seen.
    g().slideNumber = 3;
    g().slideNumber_back = 3;
    g().slideNumber_prev = 2;
    g().free_play_mode = true;
    auto button = image("images/button_start.png");
    touch(TouchPhase::Began, 255, 246);
    EXPECT_EQ(button->alpha, 0.9);
    EXPECT_NEAR(button->x, 255.5, 1e-9);
    // Captured: released far off the button, it still acts.
    touch(TouchPhase::Moved, 20, 300);
    touch(TouchPhase::Ended, 20, 300);
    EXPECT_EQ(button->alpha, 1);
    EXPECT_NEAR(button->x, 255, 1e-9);
    EXPECT_NEAR(button->y, 246.857, 1e-3);
    // The state is reset on the release itself, before the delayed scene change, so the carousel
    // finds it ready.
    EXPECT_EQ(g().slideNumber, 1);
    EXPECT_EQ(g().slideNumber_back, 1);
    EXPECT_EQ(g().slideNumber_prev, 1);
    EXPECT_EQ(g().free_play_mode, false);
    EXPECT_EQ(audioLog(), std::vector<std::string>{"eventSound 0 audio/audio_button.mp3"});  // Android
    // Brackets a 100 ms delay: nothing is built at 90 ms, and the carousel is open by 110 ms.
    advance(90);
    EXPECT_EQ(*menuBuilt, 0);
    advance(20);
    EXPECT_EQ(*menuBuilt, 1);
    EXPECT_EQ(sceneName(), "menu");
}

TEST_F(MenuStartTest, ParentsButtonAnswersOneReleasePerVisit) {
    bootApp({.platformName = "Win"});
    start();
    // Lets the slide-in finish; before that the button is still moving towards x 68.
    advance(800);
    auto button = image("images/button_dashboard.png");
    touch(TouchPhase::Began, 68, 22);
    EXPECT_EQ(audioLog(), std::vector<std::string>{"play 2 audio/audio_button.mp3"});  // click on press
    // The press nudges the button by 1 unit each way from (68, 22), and the release must undo
    // exactly that.
    EXPECT_EQ(button->x, 69);
    EXPECT_EQ(button->y, 23);
    touch(TouchPhase::Ended, 300, 200);  // captured
    EXPECT_EQ(button->x, 68);
    EXPECT_EQ(button->y, 22);
    press(68, 22);  // the handler is gone
    EXPECT_TRUE(audioLog().empty());
    // The count of 1 below also shows that the ignored second press built no further scene.
    advance(120);
    EXPECT_EQ(*gateBuilt, 1);
    EXPECT_EQ(sceneName(), "dashboard_childLock");
}

TEST_F(MenuStartTest, AlsoTryShowsItsNoteOnOneTapAndOpensTheStoreOnTwo) {
    start();
    auto note = image("images/button_alsoTry_note.png");
    tap(448, 35, 1);
    EXPECT_TRUE(note->visible);
    EXPECT_TRUE(opened().empty());
    // The double tap alone opens the store, about 100 ms later: the list is empty at 90 ms and
    // holds one entry at 110 ms.
    tap(448, 35, 2);
    tap(448, 35, 3);  // a third tap opens nothing more
    advance(90);
    EXPECT_TRUE(opened().empty());
    advance(20);
    auto o = opened();
    // Fatal, since the lines below index the first entry.
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0]["kind"], "store");
    // The maker's other app, not this one.
    EXPECT_EQ(o[0]["androidPackage"], platform::settings::get("also_try_android_package"));
    EXPECT_NE(o[0]["androidPackage"], platform::settings::get("store_android_package"));
    EXPECT_EQ(o[0]["appleAppId"], "");
}

TEST_F(MenuStartTest, SignShowsTheHintOnEveryReleaseAndOpensItsAddressFromTheSecondTap) {
    start();
    // Which of the two signs appears varies between builds, so the expected address is chosen from
    // the picture found.
    const std::string sign = image("images/start_sign_")->path;
    const std::string address =
        platform::settings::get(sign == "images/start_sign_1.png" ? "website_1" : "website_2");
    // Covers the 1500 ms delay and the rise after it; until then the sign is not at the spot
    // touched below.
    advance(3100);  // risen into view
    press(95, 305);
    EXPECT_TRUE(image("images/alert_childLocked.png")->visible);
    advance(100);
    EXPECT_TRUE(opened().empty());  // one tap opens nothing
    advance(1000);
    // The address opens between 30 and 50 ms after the tap.
    tap(95, 305, 2);
    advance(30);
    EXPECT_TRUE(opened().empty());
    advance(20);
    tap(95, 305, 3);
    advance(50);
    auto o = opened();
    // One entry each for the second and the third tap, unlike the store button, which ignores the
    // third.
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0]["kind"], "url");
    EXPECT_EQ(o[0]["target"], address);
    EXPECT_EQ(o[1]["target"], address);
}

TEST_F(MenuStartTest, SignOpensNoAddressThatFailsTheDesktopCheck) {
    // Three web addresses hold a backtick, quotes or angle brackets; two mail addresses carry an
    // attach or bcc field.
    for (const char* bad : {"https://www.example.com/`id`", "https://www.example.com/\"x\"",
                            "https://www.example.com/<x>", "mailto:a@example.com?attach=/etc/passwd",
                            "mailto:a@example.com?bcc=b@example.com"}) {
        SCOPED_TRACE(bad);
        // Both settings get the address because either sign may be drawn.
        platform::settings::set("website_1", bad);
        platform::settings::set("website_2", bad);
        engine().scenes().removeAll();  // the title reads its address as it is built
        start();
        advance(3100);
        // The same steps open a good address in the test before, so an empty list here is down to
        // the address.
        tap(95, 305, 2);
        advance(50);
        EXPECT_TRUE(opened().empty());
    }
}

TEST_F(MenuStartTest, BothSignsGetDrawn) {
    std::set<std::string> seen;
    // The sign is drawn anew on each build, so the loop runs until both have appeared. Forty tries
    // make a false failure very unlikely while still ending the test if one sign never comes.
    for (int i = 0; i < 40 && seen.size() < 2; ++i) {
        app::g().pageName.reset();
        // The kept scene must be dropped, or the switch could show it again with the same sign.
        engine().scenes().discard("menu_start");
        engine().scenes().switchTo("menu_start");
        seen.insert(image("images/start_sign_")->path);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"images/start_sign_1.png", "images/start_sign_2.png"}));
}

TEST_F(MenuStartTest, SoundtrackStartsOnChannel16OnlyWhenOnAndNotPlaying) {
    app::startup();
    // Checks the last entry alone, because start-up may log other calls before it.
    EXPECT_EQ(audioLog().back(), "play 16 audio/soundtrack_start.mp3");

    // Back from the carousel while it plays: nothing changes, even at volume 0.
    advance(200);
    engine().scenes().switchTo("menu");
    // Silent but still playing: the scene must go by whether the channel plays, not by its volume.
    platform::audio().setVolume(app::channel::titleMusic, 0);
    audioLog();
    engine().scenes().switchTo("menu_start");
    EXPECT_TRUE(audioLog().empty());

    // Once it has ended, the next visit starts it again at volume 1.
    advance(1100);
    engine().scenes().switchTo("menu");
    engine().scenes().switchTo("menu_start");
    // The leading volume of 0 is set by the scene, since the test's own call was drained above.
    // The volume returns to 1 before the play, so the track is heard from its start.
    EXPECT_EQ(audioLog(),
              (std::vector<std::string>{"setVolume 16 =0.0", "stop 16", "rewind 16", "setVolume 16 =1.0",
                                        "play 16 audio/soundtrack_start.mp3"}));
    EXPECT_EQ(platform::audio().volume(app::channel::titleMusic), 1);

    // The stored value must be the number 1: another number or the text "1" keeps the music off.
    struct Case {
        std::optional<platform::StoreValue> value;
        bool plays;
    } cases[] = {{platform::StoreValue{1.0}, true},
                 {platform::StoreValue{2.0}, false},
                 {platform::StoreValue{std::string("1")}, false}};
    for (const auto& c : cases) {
        // Ends music left over from the round before, which would otherwise count as playing in
        // the cases that expect silence.
        platform::audio().stop(0);
        engine().store().set("check_sound", *c.value);
        engine().scenes().switchTo("menu");
        audioLog();
        engine().scenes().switchTo("menu_start");
        EXPECT_EQ(platform::audio().isPlaying(app::channel::titleMusic), c.plays);
    }
}
