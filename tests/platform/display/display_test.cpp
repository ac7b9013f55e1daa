/*
 * Checks screen metrics, colours, image lookup, group transforms, parents and children, text,
 * sprites, scroll views and the reading of PNG sizes. Most tests build objects and read their
 * geometry straight back; sprites need advance() to change frames, and the scroll view is dragged
 * with touch(). The metrics and image tests boot the engine again for each case, since the results
 * depend on the device's pixel size. Tests that look for files write them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Platform.h"
#include "platform/display/ImageInfo.h"
#include "tests/support/GameFixture.h"

using namespace platform;
namespace fs = std::filesystem;

class DisplayTest : public testing_support::GameFixture {};

TEST_F(DisplayTest, ScreenMetricsCoverTheDeviceAndCropTheOverflowEqually) {
    // The scale is the larger of width / 480 and height / 320, so the screen is filled and the
    // other axis is cropped. For 1024x768 that is the larger of 2.13 and 2.4: 1024 / 2.4 leaves
    // 426.667 columns visible, and half of the missing 53.333 is the left edge, 26.667.
    struct Case {
        int w, h;
        double viewW, viewH, originX, originY, scale;
    } cases[] = {
        {960, 640, 480, 320, 0, 0, 2},                  // 3:2: exact
        {1024, 768, 426.667, 320, 26.667, 0, 2.4},      // 4:3: columns cropped
        {1920, 1080, 480, 270, 0, 25, 4},               // 16:9: rows cropped
        {640, 960, 480, 320, 0, 0, 2},                  // portrait numbers: landscape all the same
    };
    for (const auto& c : cases) {
        testing_support::DeviceOptions d;
        d.pixelWidth = c.w;
        d.pixelHeight = c.h;
        // The metrics belong to the booted device, so each case needs a boot of its own.
        boot(d);
        EXPECT_NEAR(display::visibleWidth(), c.viewW, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(display::visibleHeight(), c.viewH, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(display::visibleLeft(), c.originX, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(display::visibleTop(), c.originY, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(display::pixelsPerUnit(), c.scale, 1e-9) << c.w << "x" << c.h;
    }
}

TEST_F(DisplayTest, ColoursAboveOneAreOnTheByteScale) {
    // With no component above one the values are taken as they are: this is white, not 1/255 grey.
    EXPECT_EQ(Color::rgb(1, 1, 1), (Color{1, 1, 1, 1}));
    const Color brown = Color::rgb(179, 79, 41);
    EXPECT_NEAR(brown.r, 179 / 255.0, 1e-6);
    EXPECT_NEAR(brown.b, 41 / 255.0, 1e-6);
    // Out of range input is clamped: 300 / 255 would be 1.18 and becomes 1, and -5 becomes 0.
    EXPECT_EQ(Color::rgb(300, -5, 0).r, 1.0f);
    EXPECT_EQ(Color::rgb(300, -5, 0).g, 0.0f);
}

TEST_F(DisplayTest, ImageVariantIsChosenByContentScaleAndFallsBackToThePlainFile) {
    const std::string dir = docs_ + "/assets";
    fs::create_directories(dir + "/images");
    // The contents are no images; the lookup goes by file names alone. Each stream is a temporary
    // that closes at the end of its statement, so the files are there before the first boot.
    for (const char* f : {"a.png", "a@2x.png", "a@4x.png", "b.png"}) std::ofstream(dir + "/images/" + f) << "x";
    struct Case {
        int pixelW;  // content scale = pixelW / 480
        // The scales are 1.5, 1.6 and 3. So @2x takes over somewhere above 1.5 and no later than
        // 1.6, and at 3 the @4x file is already preferred. b has no variants and stays plain
        // throughout.
        std::string a, b;
    } cases[] = {{720, "a.png", "b.png"}, {768, "a@2x.png", "b.png"}, {1440, "a@4x.png", "b.png"}};
    for (const auto& c : cases) {
        platform::EngineConfig cfg;
        cfg.documentsDir = docs_;
        cfg.assetDir = dir;
        cfg.profile.pixelWidth = c.pixelW;
        // Keeps the shape at 3:2, so width and height give the same scale: 768x512 is 1.6 both
        // ways.
        cfg.profile.pixelHeight = c.pixelW * 2 / 3;
        Engine::boot(cfg);
        EXPECT_EQ(fs::path(display::resolveImage("images/a.png")).filename(), c.a) << c.pixelW;
        EXPECT_EQ(fs::path(display::resolveImage("images/b.png")).filename(), c.b) << c.pixelW;
    }
    auto missing = display::makeImage(nullptr, "images/none.png", 30, 20);
    EXPECT_TRUE(missing->missing);
    EXPECT_DOUBLE_EQ(missing->width(), 30);  // a placeholder of its size
}

TEST_F(DisplayTest, GroupsMoveScaleAndRotateWhatTheyHold) {
    auto g = display::makeGroup();
    g->x = 100;
    g->y = 50;
    g->scaleX = g->scaleY = 2;
    auto r = display::makeRect(g.get(), 10, 0, 10, 4);
    Bounds b = r->screenBounds();
    // The group's scale applies to the child's offset as well as its size: 100 + 2 * 10 = 120, and
    // the width of 10 becomes 20.
    EXPECT_NEAR((b.xMin + b.xMax) / 2, 120, 1e-9);
    EXPECT_NEAR(b.width(), 20, 1e-9);
    g->rotation = 90;
    // Bounds are a snapshot, so they are fetched again after the turn. The offset of 20 to the
    // right now points down, giving the centre (100, 50 + 20), and the 20 wide side stands
    // upright.
    b = r->screenBounds();
    EXPECT_NEAR((b.xMin + b.xMax) / 2, 100, 1e-9);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, 70, 1e-9);
    EXPECT_NEAR(b.height(), 20, 1e-9);
}

TEST_F(DisplayTest, InsertRemoveAndOrderOfChildren) {
    auto g = display::makeGroup();
    auto a = display::makeRect(g.get(), 0, 0, 1, 1);
    auto b = display::makeRect(g.get(), 0, 0, 1, 1);
    a->raiseToTop();
    // Children are counted from 0 with the topmost last, so a has moved from index 0 to 1.
    EXPECT_EQ(g->child(1), a);
    auto other = display::makeGroup();
    other->insert(a);  // moves it
    // An object has one parent at a time: inserting a elsewhere took it out of g, leaving only b.
    EXPECT_EQ(g->childCount(), 1u);
    EXPECT_EQ(a->parent(), other.get());
    b->detach();
    EXPECT_TRUE(b->isRemoved());
    b->detach();  // twice: harmless
    EXPECT_EQ(g->childCount(), 0u);
}

TEST_F(DisplayTest, TextIsMeasuredWhenMadeAndWrapsToItsWidth) {
    auto t = display::makeText(nullptr, {.text = "one two three four five six", .width = 60, .fontSize = 12});
    EXPECT_GT(t->lines.size(), 1u);
    // With a wrap width set, width() reports that width and not the extent of the longest line.
    EXPECT_DOUBLE_EQ(t->width(), 60);
    const double h = t->height();
    t->setText("one");
    // The new text is measured within setText(); no frame has to pass first.
    EXPECT_LT(t->height(), h);
    EXPECT_EQ(t->color, (Color{1, 1, 1, 1}));  // white unless set
}

TEST_F(DisplayTest, SpritePlaysItsSequenceForwardOrBackAndForth) {
    auto sheet = display::makeSheet("animations/none.png", 10, 10, 4);
    // The time is shared among the counted frames: 400 / 4 and 300 / 3 both give 100 ms a frame,
    // so each advance(100) below moves one frame on. A playCount of 1 stops at the end, and 0
    // repeats.
    auto s = display::makeSprite(nullptr, sheet,
                                {{.name = "fwd", .start = 1, .count = 4, .time = 400, .playCount = 1},
                                 {.name = "bounce", .start = 1, .count = 3, .time = 300, .playCount = 0,
                                  .direction = PlayDirection::Bounce}});
    s->selectSequence("fwd");
    s->play();
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        // Read before advancing, so the list begins with the starting frame. The fifth reading
        // comes at 400 ms, when the sequence is over and holds its last frame.
        frames.push_back(s->frame());
        advance(100);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_FALSE(s->isPlaying());
    s->selectSequence("bounce");
    s->play();
    frames.clear();
    for (int i = 0; i < 6; ++i) {
        frames.push_back(s->frame());
        advance(100);
    }
    // The turning frames are shown once, not twice, and the way back takes 100 ms a frame too.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 2}));
}

TEST_F(DisplayTest, ScrollViewDragsWithinItsContent) {
    auto v = display::makeScrollView(nullptr, {.left = 0, .top = 0, .width = 100, .height = 100});
    // Centred at y = 150 and 300 tall, it spans 0 .. 300; with a window of 100 the scroll can go
    // up to 200.
    auto r = display::makeRect(nullptr, 50, 150, 100, 300);
    v->insert(r);
    touch(TouchPhase::Began, 50, 90);
    touch(TouchPhase::Moved, 50, 40);
    EXPECT_NEAR(v->scrollY(), 50, 1e-9);
    // The finger is now 590 above its starting point, far beyond the 200 available.
    touch(TouchPhase::Moved, 50, -500);
    EXPECT_NEAR(v->scrollY(), 200, 1e-9);  // no further than the content
    touch(TouchPhase::Ended, 50, -500);
    // Content that starts above the view's top can be reached too.
    r->y = 130;  // spans -20 .. 280
    v->scrollToTop();
    EXPECT_NEAR(v->scrollY(), -20, 1e-9);
    v->scrollToY(-100);
    EXPECT_NEAR(v->scrollY(), -20, 1e-9);
}

TEST(ImageInfo, ReadsPngSizeAndRejectsOtherFiles) {
    const std::string dir = fs::temp_directory_path() / "tibbleroo-imageinfo";
    fs::create_directories(dir);
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 1, 0x2C, 0, 0, 0, 0xB4, 8, 6, 0, 0, 0};
    // Written by length, because the data contains zero bytes, at which writing it as a C string
    // would stop.
    std::ofstream(dir + "/a.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(dir + "/b.png") << "not an image at all, really";
    int w = 0, h = 0;
    EXPECT_TRUE(readImageSize(dir + "/a.png", w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 180);
    EXPECT_FALSE(readImageSize(dir + "/b.png", w, h));
    // A path without a file gives false as well, the same answer as a file of the wrong kind.
    EXPECT_FALSE(readImageSize(dir + "/none.png", w, h));
    fs::remove_all(dir);
}
