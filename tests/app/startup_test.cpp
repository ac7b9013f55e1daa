/*
 * Boots the engine as a chosen device, runs app::startup() and reads back what it left in the
 * globals, the sound table, the physics world and the scene on show. The device options go in with
 * bootApp(), so a case has to boot before it starts up. The tables boot afresh for each row, so
 * that one device's values cannot pass for the next one's.
 */
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "platform/Platform.h"
#include "tests/app/AppFixture.h"

using app::g;

namespace {

class StartupTest : public testing_support::AppFixture {};

}  // namespace

// The scale is the larger of width / 480 and height / 320. For 1024 x 768 that is max(2.1333, 2.4)
// = 2.4, so 1024 / 2.4 = 426.6667 columns and all 320 rows are seen. The offset is the whole
// cropped width, 480 - 426.6667 = 53.3333, both sides together. For 1920 x 1080 the scale is 4,
// which leaves 1080 / 4 = 270 rows and an offset of 0.
TEST_F(StartupTest, ScreenMetricsFollowTheDeviceAspect) {
    struct Case {
        int w, h;
        double viewW, viewH, offset;
    } cases[] = {
        {1024, 768, 426.6667, 320, 53.3333},  // 4:3, columns cropped
        {1920, 1080, 480, 270, 0},            // 16:9, rows cropped
        {960, 640, 480, 320, 0},              // 3:2, nothing cropped
    };
    for (const auto& c : cases) {
        bootApp({.pixelWidth = c.w, .pixelHeight = c.h});
        app::startup();
        EXPECT_EQ(g().screenW, 480);
        EXPECT_EQ(g().screenH, 320);
        EXPECT_NEAR(g().viewableScreenW, c.viewW, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(g().viewableScreenH, c.viewH, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(g().screenOffsetW, c.offset, 1e-3) << c.w << "x" << c.h;
    }
}

// A desktop window that changes its shape: the scene on show keeps its metrics, the next
// scene finds them taken again for the new shape.
TEST_F(StartupTest, ScreenMetricsAreTakenAgainForTheNextSceneAfterTheWindowChanged) {
    bootApp({.pixelWidth = 960, .pixelHeight = 640});
    app::startup();
    ASSERT_EQ(engine().scenes().currentName(), "menu_start");
    engine().requestPixelSize(1024, 768);
    EXPECT_NEAR(g().viewableScreenW, 480, 1e-3) << "the title on show was laid out for 3:2";
    engine().scenes().switchTo("menu");
    EXPECT_NEAR(g().viewableScreenW, 426.6667, 1e-3);
    EXPECT_NEAR(g().screenOffsetW, 53.3333, 1e-3);
    EXPECT_NEAR(g().viewableScreenH, 320, 1e-3);
}

TEST_F(StartupTest, AMissingOrEmptyAssetFolderIsOneConsoleLine) {
    char tmpl[] = "/tmp/tibbleroo-noassets-XXXXXX";
    // mkdtemp() writes the name it made over the six X's, so the template must be a writable
    // array. It also creates the folder: the second case finds it empty, while the first names a
    // path inside it that does not exist.
    const std::string empty = mkdtemp(tmpl);
    struct Case {
        std::string dir;
        const char* line;
    } cases[] = {
        {empty + "/gone", "asset folder not found: "},
        {empty, "asset folder holds no pictures or sounds: "},
    };
    for (const auto& c : cases) {
        bootApp({});
        // The first boot only supplies a full config. A copy with another asset folder is booted
        // again, before startup() looks at that folder.
        auto cfg = engine().config();
        cfg.assetDir = c.dir;
        platform::Engine::boot(cfg);
        ::testing::internal::CaptureStderr();
        app::startup();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.line + c.dir), std::string::npos) << err;
        EXPECT_EQ(engine().scenes().currentName(), "menu_start") << "the game goes on";
    }
    // Removed only after the loop, because the second case needs the folder to be there.
    std::filesystem::remove_all(empty);
    // With the asset pack there is no such line.
    bootApp({});
    ::testing::internal::CaptureStderr();
    app::startup();
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("asset folder"), std::string::npos);
}

TEST_F(StartupTest, TimerCompensationAsksTheModelFirstThenThePixelHeight) {
    struct Case {
        const char* platformName;
        const char* model;
        int longSide;
        double expected;
    } cases[] = {
        {"iPhone OS", "iPad", 1024, 2.234},  // an iPad, whatever its pixels
        {"iPhone OS", "iPad", 2048, 2.234},   {"Android", "Phone", 961, 2.234},
        {"Android", "Phone", 960, 2.3},  // over 960, not 960 or over
        {"iPhone OS", "iPhone", 1136, 2.234}, {"iPhone OS", "iPhone", 480, 2.3},
        {"Win", "Desktop", 1920, 2.234},
    };
    for (const auto& c : cases) {
        // The height stays at 640, under the 960 limit, so the width decides the rows that are not
        // iPads: 961 gives 2.234, 960 gives 2.3.
        bootApp(
            {.platformName = c.platformName, .model = c.model, .pixelWidth = c.longSide, .pixelHeight = 640});
        app::startup();
        EXPECT_DOUBLE_EQ(g().timerCompensation, c.expected)
            << c.platformName << " " << c.model << " " << c.longSide;
    }
}

TEST_F(StartupTest, ShortEffectsGoToTheMixerOnlyOnTheThreeMixerPlatforms) {
    struct Case {
        const char* platformName;
        bool mixer;
    } cases[] = {
        {"iPhone OS", true}, {"Mac OS X", true}, {"Win", true}, {"Android", false}, {"Linux", false}};
    for (const auto& c : cases) {
        bootApp({.platformName = c.platformName});
        app::startup();
        EXPECT_EQ(g().isIphone_audio, c.mixer) << c.platformName;
        for (const char* name : {"audio_button", "audio_paw", "audio_splat", "audio_plop2"}) {
            // The name is checked first because indexing a standard map with a missing key inserts
            // an empty entry, which the next line would dereference.
            ASSERT_TRUE(g().sounds.count(name)) << name;
            EXPECT_EQ(g().sounds[name]->event, !c.mixer) << c.platformName << " " << name;
        }
        EXPECT_FALSE(g().sounds["audio_slide"]->event);  // the other shared sounds always use the mixer
        EXPECT_EQ(g().fontName_3, "HoboStd") << c.platformName;
    }
}

TEST_F(StartupTest, LeavesTheSharedValuesAndOpensTheTitle) {
    bootApp({.platformName = "iPhone OS", .model = "iPad", .pixelWidth = 1024, .pixelHeight = 768});
    app::startup();
    EXPECT_EQ(g().fontName_1, "Lato-Bold");
    EXPECT_EQ(g().fontName_2, "Lato-Regular");
    EXPECT_EQ(g().fontName_4, "");  // never set: its texts use the default font
    EXPECT_TRUE(g().isTablet);
    EXPECT_EQ(g().title_topSpace, 7);
    EXPECT_TRUE(g().sounds["audio_soundtrack_start"]->stream);
    EXPECT_TRUE(g().sounds["audio_ready"]->stream);
    EXPECT_FALSE(g().sounds["audio_round"]->stream);
    EXPECT_EQ(g().sounds.size(), 19u);
    EXPECT_EQ(sceneName(), "menu_start");
    EXPECT_NE(platform::module<platform::Module>("utility"), nullptr);
    auto& world = platform::physics();
    EXPECT_TRUE(world.isRunning());
    EXPECT_EQ(world.scale(), 60);
    EXPECT_EQ(world.drawMode(), "hybrid");
    EXPECT_EQ(world.gravity().x, -1);
    EXPECT_EQ(world.gravity().y, 0);

    // The effect player's channels are at full volume, and channel-less plays keep off
    // the channel plan.
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(platform::audio().volume(c), 1);
    // A play without a channel gets one from the mixer and returns its number. Inside the reserved
    // set it would occupy a channel that the plan keeps for another sound.
    const int free = platform::audio().play(g().sounds["audio_slide"]);
    EXPECT_FALSE(app::channel::reserved().count(free)) << free;
    EXPECT_EQ(free, 6);

    // A second device in the same test shows that both values are set again on each start: true
    // and 7 go back to false and 6.
    bootApp({.model = "Phone"});
    app::startup();
    EXPECT_FALSE(g().isTablet);
    EXPECT_EQ(g().title_topSpace, 6);
}

TEST_F(StartupTest, SeedsTheRandomGeneratorFromTheClockInWholeSeconds) {
    app::startup();
    std::vector<int> drawn;
    // Drawn straight after startup() without advancing the clock, so no timer of the title can
    // take a number in between.
    for (int i = 0; i < 8; ++i) drawn.push_back(platform::random::range(1, 1000));
    platform::random::seed(static_cast<std::uint32_t>(engine().config().epochSeconds));
    // The title drew its sign number first.
    platform::random::range(1, 2);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(platform::random::range(1, 1000));
    EXPECT_EQ(drawn, expected);
}

TEST_F(StartupTest, ImageVariantsSwitchAtContentScales1_6And3) {
    std::filesystem::create_directories(assets_ + "/images");
    for (const char* f : {"sign.png", "sign@2x.png", "sign@4x.png"})
        std::ofstream(assets_ + "/images/" + f) << "x";
    struct Case {
        int w, h;  // content scale: the larger of w / 480 and h / 320
        const char* file;
    } cases[] = {{720, 480, "sign.png"},
                 {767, 511, "sign.png"},  // just under 1.6
                 {768, 512, "sign@2x.png"},
                 {1439, 959, "sign@2x.png"},
                 {1440, 960, "sign@4x.png"}};
    for (const auto& c : cases) {
        // 767 / 480 = 1.598 and 511 / 320 = 1.597 stay under 1.6, while 768 x 512 gives 1.6 both
        // ways and takes @2x. In the same way 1439 / 480 = 2.998 keeps @2x and 1440 / 480 = 3
        // takes @4x.
        bootApp({.pixelWidth = c.w, .pixelHeight = c.h});
        auto img = platform::display::makeImage(nullptr, "images/sign.png", 181, 45);
        EXPECT_EQ(std::filesystem::path(img->resolvedPath).filename(), c.file) << c.w << "x" << c.h;
    }
}

TEST_F(StartupTest, CancelsWhatTheRegistriesHeldBeforeStartingThemAfresh) {
    int ticks = 0;
    g().timerStash["left_over"] = platform::timer::schedule(
        100, [&ticks](const platform::TimerEvent&) { ++ticks; }, 0);
    auto box = platform::display::makeRect(engine().stage().sceneLayer.get(), 0, 0, 10, 10);
    g().transitionStash["left_over"] = platform::tween::to(box, {.x = 400, .time = 1000});
    // 150 ms lets the timer fire once at 100, short of a second tick at 200, and leaves the 1000
    // ms slide partway to 400.
    advance(150);
    ASSERT_EQ(ticks, 1);
    const double x = box->x;
    app::startup();
    EXPECT_FALSE(g().timerStash.count("left_over"));
    EXPECT_FALSE(g().transitionStash.count("left_over"));  // the title registers its own
    // The slide had 850 ms to go, so a tween still alive would bring the box to 400 within this
    // time.
    advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_DOUBLE_EQ(box->x, x);
}
