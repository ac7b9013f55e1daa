// The renderer against stored pictures of a test scene, plus a few pixels checked by hand
// so a failure says what broke. Set TIBBLEROO_UPDATE_SCREENSHOTS=1 to store new pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/Platform.h"
#include "platform/render/Fonts.h"
#include "platform/render/Offscreen.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Serves twice: the engine reads its images from here as the asset directory, and the stored
// pictures live in its expected folder. The path comes from the source tree, so newly stored
// pictures land there and not in the build directory.
const std::string kFixtures = std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/render";

struct Rgb {
    int r, g, b;
};
// Takes the colour from the low 24 bits of the pixel, red highest, and drops whatever lies above
// them, so alpha plays no part in the comparisons.
Rgb rgbAt(const render::Pixels& p, int x, int y) {
    const auto v = p.at(x, y);
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
}
// Each channel is held to the tolerance on its own, limit included: with 24, red 40 against 64
// passes and 40 against 65 fails, however well green and blue agree. A tolerance of 0 demands the
// exact colour.
bool near(Rgb a, Rgb b, int tol = 24) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
TextOptions textAt(const std::string& text, double x, double y, const std::string& font, double size) {
    TextOptions o;
    o.text = text;
    o.x = x;
    o.y = y;
    o.font = font;
    o.fontSize = size;
    return o;
}

std::string str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Boots a fresh engine for each test, so every test starts from its own stage. The usual path is
// shoot, which builds the scene and paints it, then a few probes on the pixels, then
// compareWithStored as the last statement.
class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.assetDir = kFixtures;
        // A writable array, since mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/tibbleroo-render-XXXXXX";
        docs_ = mkdtemp(tmpl);
        cfg.documentsDir = docs_;
        Engine::boot(cfg);
        // Skipping here leaves out the test body, but gtest still runs TearDown, so
        // removeTextMeasurer is also called when the installation did not succeed.
        if (!render::installTextMeasurer()) GTEST_SKIP() << "no fonts on this machine";
    }
    void TearDown() override {
        render::removeTextMeasurer();
        Engine::shutdown();
        // Last, once the engine that was given this directory as its documents directory has been
        // shut down.
        fs::remove_all(docs_);
    }

    // Images, a rotated and scaled sprite, texts, gradients, masks, a scroll view.
    void buildScene() {
        auto* root = Engine::get().stage().sceneLayer.get();
        auto bg = display::makeRect(root, 240, 160, 480, 320);
        bg->setGradient({Color::rgb(30, 40, 90), Color::rgb(120, 180, 230)});

        auto img = display::makeImage(root, "images/quads.png", 64, 64);
        img->x = 50;
        img->y = 50;
        auto mirrored = display::makeImage(root, "images/quads.png", 64, 64);
        mirrored->x = 130;
        mirrored->y = 50;
        mirrored->scaleX = -1;
        auto faded = display::makeGroup(root);
        faded->alpha = 0.5;
        auto tinted = display::makeImage(faded.get(), "images/quads.png", 48, 48);
        tinted->x = 210;
        tinted->y = 50;
        tinted->rotation = 30;
        tinted->setColor(Color::rgb(1, 0.5, 0.5));
        display::makeImage(root, "images/not_there.png", 40, 30)->x = 280;
        // The image's pointer was not kept above, so its y is set through the layer's newest
        // child. Adding another object to the layer between these two lines would move that one
        // instead.
        Engine::get().stage().sceneLayer->children().back()->y = 50;

        auto sheet = display::makeSheet("images/sheet.png", 16, 16, 4);
        auto sprite = display::makeSprite(root, sheet, {});
        sprite->setFrame(3);
        sprite->x = 350;
        sprite->y = 50;
        sprite->rotation = 45;
        sprite->scaleX = sprite->scaleY = 2.5;

        auto plain = display::makeText(root, textAt("Tibbleroo", 80, 120, "", 22));
        plain->setColor(Color::rgb(255, 255, 0));
        auto hobo = display::makeText(root, textAt("Round 7", 220, 120, "HoboStd", 26));
        hobo->setColor(Color::rgb(250, 120, 40));
        display::makeText(root, textAt("Sound on", 340, 120, "Lato-Regular", 18));
        TextOptions wrap = textAt("the quick brown fox jumps over the lazy dog", 90, 180, "", 14);
        wrap.width = 140;
        wrap.align = TextAlign::Center;
        auto wrapped = display::makeText(root, wrap);
        wrapped->setColor(Color::rgb(0, 0, 0));

        auto card = display::makeRoundedRect(root, 240, 190, 120, 60, 14);
        card->setGradient({Color::rgb(255, 240, 200), Color::rgb(240, 150, 60)});
        card->lineWidth = 3;
        card->setLineColor(Color::rgb(90, 50, 20));
        auto line = display::makeLine(root, 170, 240, 310, 230);
        line->append(330, 260);
        line->lineWidth = 4;
        line->setLineColor(Color::rgb(255, 0, 255));

        // A soft round mask over a group: drawn offscreen and weighed by the mask.
        auto round = display::makeGroup(root);
        // The children sit at 0, 0 in the group, so this position is the centre of both the masked
        // square and the mask probes: content (380, 190) is pixel (760, 380) at scale 2.
        round->x = 380;
        round->y = 190;
        round->maskWithImage("images/mask_circle.png");
        display::makeRect(round.get(), 0, 0, 80, 80)->setColor(Color::rgb(200, 30, 30));
        display::makeImage(round.get(), "images/quads.png", 40, 40);
        // A rectangular window: clipped.
        auto bar = display::makeGroup(root);
        bar->x = 420;
        bar->y = 280;
        bar->maskWithImage("images/mask_window.png");
        display::makeRect(bar.get(), 0, 0, 64, 32)->setColor(Color::rgb(20, 220, 120));

        ScrollViewOptions so;
        so.left = 20;
        so.top = 230;
        so.width = 120;
        so.height = 70;
        so.backgroundColor = Color::rgb(250, 250, 250);
        auto scroll = display::makeScrollView(root, so);
        // The rows reach down to 15 + 150 + 12 = 177 units in a view 70 high, so there is always
        // content to clip. They are 100 wide in a view of 120, which leaves a strip of bare
        // background at the right for a probe.
        for (int i = 0; i < 6; ++i) {
            auto row = display::makeRect(nullptr, 60, 15 + 30 * i, 100, 24);
            row->setColor(i % 2 ? Color::rgb(90, 160, 90) : Color::rgb(160, 90, 160));
            scroll->insert(row);
        }
        scroll->scrollToY(20);
    }

    // Call it once per test: buildScene adds to the engine's current stage, so a second call would
    // lay another copy of the scene over the first.
    render::Pixels shoot(int w, int h, render::Offscreen::Backend backend = render::Offscreen::Backend::Cpu) {
        render::Offscreen off(w, h, backend);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(off.ok());
        buildScene();
        off.render();
        return off.pixels();
    }

    // Compares with the stored picture: almost every pixel within a few levels.
    void compareWithStored(const render::Pixels& got, const std::string& name, double allowedShare = 0.002) {
        const std::string path = kFixtures + "/expected/" + name;
        // Only the strict comparison may store. The SDL test shares scene_960x640.png but passes a
        // wider share, so even in an update run it compares and cannot replace the picture painted
        // by the Cpu backend. Any value of the variable turns updating on, even 0, since only its
        // presence is tested.
        if (allowedShare <= 0.002 && std::getenv("TIBBLEROO_UPDATE_SCREENSHOTS")) {
            fs::create_directories(kFixtures + "/expected");
            ASSERT_TRUE(render::writePng(got, path));
            // This leaves only the helper, not the calling test, as do the ASSERT lines below.
            // Statements placed after a call to compareWithStored would still run.
            GTEST_SKIP() << "stored " << path;
        }
        const auto want = render::readPng(path);
        ASSERT_TRUE(want) << "no stored picture " << path << " (run with TIBBLEROO_UPDATE_SCREENSHOTS=1)";
        // The sizes must agree before the loop, which reads both pictures at the same coordinates.
        ASSERT_EQ(want->width, got.width);
        ASSERT_EQ(want->height, got.height);
        long off = 0;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x)
                if (!near(rgbAt(got, x, y), rgbAt(*want, x, y), 16)) ++off;
        const double share = static_cast<double>(off) / (static_cast<double>(got.width) * got.height);
        // At 960 x 640 the default share lets 1228 of the 614400 pixels differ; one more fails.
        if (share > allowedShare) {
            const std::string dump = (fs::temp_directory_path() / ("tibbleroo-" + name)).string();
            render::writePng(got, dump);
            ADD_FAILURE() << share * 100 << "% of pixels differ from " << path << "; this run: " << dump;
        }
    }

    std::string docs_;
};

TEST_F(ScreenshotTest, SceneMatchesStoredPicture) {
    const auto p = shoot(960, 640);  // content scale 2: the @2x sheet is used
    // Spot checks, in pixels (content units x 2).
    struct Probe {
        const char* what;
        // Twice the content position: the first probe, (124, 76), is content (62, 38), right of
        // and above the centre of the image at (50, 50). The round mask's probe lies 25 units left
        // of its centre, clear of the 40-unit image drawn over the red.
        int x, y;
        Rgb want;
    } probes[] = {
        {"image: green top-right quadrant", 124, 76, {40, 200, 40}},
        {"image: yellow bottom-right quadrant", 124, 124, {250, 220, 30}},
        {"mirrored image: green quadrant on the left", 236, 76, {40, 200, 40}},
        {"sprite: frame 3 is blue", 700, 100, {60, 90, 230}},
        {"missing image: grey placeholder", 530, 100, {153, 153, 153}},
        {"missing image: its outline", 521, 100, {51, 51, 51}},
        {"missing image: the cross at its centre", 560, 100, {51, 51, 51}},
        {"missing image: the cross towards a corner", 540, 85, {51, 51, 51}},
        {"round mask: red inside", 760 - 50, 380, {200, 30, 30}},
        {"scroll view: background inside", 270, 590, {250, 250, 250}},
    };
    for (const auto& pr : probes)
        EXPECT_TRUE(near(rgbAt(p, pr.x, pr.y), pr.want)) << pr.what << ": got " << str(rgbAt(p, pr.x, pr.y));
    // Outside the round mask and the window mask the background shows through.
    // (The background is a vertical gradient: an empty spot on the same row is the reference.)
    EXPECT_TRUE(near(rgbAt(p, 760 - 76, 380 - 76), rgbAt(p, 920, 380 - 76), 4))
        << "corner of the round mask drawn";
    // 60 pixels are 30 units, inside the 64-unit bar, so without the mask this point would be
    // green.
    EXPECT_TRUE(near(rgbAt(p, 840 - 60, 560), rgbAt(p, 920, 560), 4)) << "left of the window mask was drawn";
    EXPECT_TRUE(near(rgbAt(p, 840, 560), {20, 220, 120}))
        << "inside the window mask: got " << str(rgbAt(p, 840, 560));
    // The scroll view clips its rows: nothing of them above its top edge.
    EXPECT_TRUE(near(rgbAt(p, 100, 456), rgbAt(p, 920, 456), 4)) << "scroll content drawn above the view";
    compareWithStored(p, "scene_960x640.png");
}

TEST_F(ScreenshotTest, CoverCropsEquallyOnAFourByThreeScreen) {
    const auto p = shoot(1024, 768);  // scale 2.4: content is 1152 wide, 64 cropped each side
    // The image at content (50, 50): its green quadrant starts at content x 50.
    const int x = static_cast<int>(std::lround((50 + 8) * 2.4 - 64)),
              y = static_cast<int>(std::lround(34 * 2.4));
    EXPECT_TRUE(near(rgbAt(p, x, y), {40, 200, 40})) << str(rgbAt(p, x, y));
    compareWithStored(p, "scene_1024x768.png");
}

// The GPU drivers get the same triangles as SDL's software driver: that path must draw
// the same picture too, give or take its edges (it filters and rounds differently).
TEST_F(ScreenshotTest, SdlGeometryPathDrawsTheSamePicture) {
    // Two percent allows 12288 differing pixels, ten times the share of the strict test.
    compareWithStored(shoot(960, 640, render::Offscreen::Backend::SdlSoftware), "scene_960x640.png", 0.02);
}

// Laid out for 4:3, shown in a portrait window: the picture fits the window whole, black
// above and below it, and nothing of the content outside the laid-out part shows there.
TEST_F(ScreenshotTest, APictureOfAnotherShapeFitsWholeWithBlackBesideIt) {
    render::Offscreen off(480, 720);
    // The layout is 480 x 360 pixels in a canvas 720 high, which leaves (720 - 360) / 2 = 180 rows
    // on either side. The picture therefore covers rows 180 to 539, and the checks below sit on
    // both sides of each border.
    Engine::get().setPixelSize(480, 360);  // the layout: 426.67 x 320 units
    auto* root = Engine::get().stage().sceneLayer.get();
    // It spans y from -90 to 410, so without clipping it would show white in the black bands.
    display::makeRect(root, 240, 160, 600, 500)->setColor(Color::rgb(255, 255, 255));  // beyond the content
    off.render();
    const auto p = off.pixels();
    EXPECT_TRUE(near(rgbAt(p, 240, 179), {0, 0, 0}, 0)) << "above the picture: " << str(rgbAt(p, 240, 179));
    EXPECT_TRUE(near(rgbAt(p, 240, 180), {255, 255, 255}, 0)) << "its top row: " << str(rgbAt(p, 240, 180));
    EXPECT_TRUE(near(rgbAt(p, 0, 360), {255, 255, 255}, 0)) << "its left edge: " << str(rgbAt(p, 0, 360));
    EXPECT_TRUE(near(rgbAt(p, 479, 539), {255, 255, 255}, 0))
        << "its last pixel: " << str(rgbAt(p, 479, 539));
    EXPECT_TRUE(near(rgbAt(p, 240, 540), {0, 0, 0}, 0)) << "below the picture: " << str(rgbAt(p, 240, 540));
}

TEST_F(ScreenshotTest, SceneFadeDarkensScenesButNotThePlatformLayer) {
    render::Offscreen off(480, 320);
    auto* scene = Engine::get().stage().sceneLayer.get();
    // White, so that the darkened value reads directly as 255 * (1 - fade).
    display::makeRect(scene, 240, 160, 480, 320)->setColor(Color::rgb(255, 255, 255));
    auto alert = display::makeRect(Engine::get().stage().platformLayer.get(), 20, 20, 20, 20);
    alert->setColor(Color::rgb(255, 0, 0));
    struct Blank : Scene {};
    SceneRegistry::add("render_blank_a", [] { return std::make_unique<Blank>(); });
    SceneRegistry::add("render_blank_b", [] { return std::make_unique<Blank>(); });
    // Gives the second switch a scene to fade from.
    scenes::switchTo("render_blank_a");
    scenes::switchTo("render_blank_b", {"fade", 500});
    Engine::get().advance(250);
    // The expected grey is worked out from the engine's own fade value, so the test does not
    // depend on the shape of the fade: at 0.5 it would be 127.5, rounded to 128.
    const double fade = Engine::get().scenes().fadeAlpha(Engine::get().now());
    // With hardly any fade, a renderer that ignored it could still pass the checks below.
    ASSERT_GT(fade, 0.2);
    off.render();
    const auto p = off.pixels();
    const int expect = static_cast<int>(std::lround(255 * (1 - fade)));
    EXPECT_TRUE(near(rgbAt(p, 240, 160), {expect, expect, expect}, 4)) << str(rgbAt(p, 240, 160));
    // The centre of the alert, as one unit is one pixel here. Were the fade drawn over this layer
    // too, the red would fall well below 255.
    EXPECT_TRUE(near(rgbAt(p, 20, 20), {255, 0, 0}, 4)) << str(rgbAt(p, 20, 20));
}

}  // namespace
