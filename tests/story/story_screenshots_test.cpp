// Story pages 2 and 3 rendered on the screen shapes the game lays out for, from the 4:3
// tablet to the 19.5:9 phone: every figure shows whole. The pages place their pictures
// from the top or the bottom of the screen, so the part of a picture that shows changes
// with the screen's shape; what a picture draws must stay inside the part that shows on
// all of them and clear of the caption box drawn over it.
//
// A figure counts as cut when the box around its inked pixels (in its own picture, carried
// to the screen through the object's transform) reaches outside the visible screen or into
// the inked box of something drawn over it. On a failure the screenshot is written to the
// temporary folder; TIBBLEROO_STORY_SHOTS=<folder> writes every one there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/render/Fonts.h"
#include "platform/render/Offscreen.h"
#include "tests/support/ScreenFixture.h"

using namespace platform;

namespace {

using Layout = testing_support::ScreenShape;
// From the tallest shape, the 4:3 tablet, through the design's 3:2, to the widest phone,
// with the two shapes the pictures were seen cut on (16:10 and 2:1) and 16:9 between.
const Layout kLayouts[] = {{"4:3 tablet", 1024, 768, "iPad"}, {"3:2", 960, 640, "Phone"},
                           {"16:10", 960, 600, "Phone"},      {"16:9", 1136, 640, "Phone"},
                           {"2:1", 960, 480, "Phone"},        {"19.5:9", 1040, 480, "Phone"}};

// Inked pixels of a picture file at its design size: alpha above a faint edge.
constexpr int kInk = 24;

// The box around the inked pixels of part of a design-size picture, in picture pixels.
std::optional<Bounds> inkedBox(const render::Pixels& px, int x0, int y0, int w, int h) {
    Bounds b{1e9, 1e9, -1e9, -1e9};
    bool any = false;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (static_cast<int>(px.at(x, y) >> 24) > kInk) {
                b.xMin = std::min<double>(b.xMin, x - x0), b.xMax = std::max<double>(b.xMax, x - x0 + 1);
                b.yMin = std::min<double>(b.yMin, y - y0), b.yMax = std::max<double>(b.yMax, y - y0 + 1);
                any = true;
            }
    if (!any) return std::nullopt;
    return b;
}

// A box in an object's picture (pixels from its top-left corner) carried to content units.
Bounds onScreen(const DisplayObject& o, const Bounds& inPicture, double pictureW, double pictureH) {
    const Bounds local = o.localBounds();
    const double sx = local.width() / pictureW, sy = local.height() / pictureH;
    Bounds out{1e9, 1e9, -1e9, -1e9};
    for (double px : {inPicture.xMin, inPicture.xMax})
        for (double py : {inPicture.yMin, inPicture.yMax}) {
            const Point p = o.toScreen(local.xMin + px * sx, local.yMin + py * sy);
            out.xMin = std::min(out.xMin, p.x), out.xMax = std::max(out.xMax, p.x);
            out.yMin = std::min(out.yMin, p.y), out.yMax = std::max(out.yMax, p.y);
        }
    return out;
}

std::string str(const Bounds& b) {
    std::ostringstream s;
    s << "x " << b.xMin << " to " << b.xMax << ", y " << b.yMin << " to " << b.yMax;
    return s.str();
}

bool overlap(const Bounds& a, const Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

class StoryScreenshots : public testing_support::ScreenFixture {
  protected:
    bool start(const Layout& l) {
        if (!startOn(l)) return false;
        ensureScene("game");
        app::g().currentRound = "1_1";
        return true;
    }

    // The inked box of an image of the page on screen, from its picture file.
    std::optional<Bounds> inkOf(const DisplayObject& o) {
        const auto* img = dynamic_cast<const Image*>(&o);
        if (!img) return std::nullopt;
        const auto px = render::readPng(std::string(TIBBLEROO_ASSET_DIR) + "/" + img->path);
        if (!px) return std::nullopt;
        const auto box = inkedBox(*px, 0, 0, px->width, px->height);
        if (!box) return std::nullopt;
        return onScreen(o, *box, px->width, px->height);
    }
    // A sprite's inked box over every frame of its sheet, so no frame of its loop is cut.
    std::optional<Bounds> inkOfSprite(const Sprite& s) {
        const auto px = render::readPng(std::string(TIBBLEROO_ASSET_DIR) + "/" + s.sheet->path);
        if (!px) return std::nullopt;
        std::optional<Bounds> all;
        for (const Frame& f : s.sheet->frames) {
            const auto box = inkedBox(*px, f.x, f.y, f.width, f.height);
            if (!box) continue;
            const Bounds b = onScreen(s, *box, f.width, f.height);
            if (!all) all = b;
            all->xMin = std::min(all->xMin, b.xMin), all->xMax = std::max(all->xMax, b.xMax);
            all->yMin = std::min(all->yMin, b.yMin), all->yMax = std::max(all->yMax, b.yMax);
        }
        return all;
    }
    static Bounds visibleScreen() {
        return {display::visibleLeft(), display::visibleTop(),
                display::visibleLeft() + display::visibleWidth(),
                display::visibleTop() + display::visibleHeight()};
    }

    // Checks one figure: whole on screen, and clear of each box drawn over it. Half a unit
    // of slack for the rounding of the edges.
    // Says whether it holds.
    static bool expectWhole(const std::string& figure, const std::optional<Bounds>& box,
                            const std::vector<std::pair<std::string, Bounds>>& over) {
        if (!box) {
            ADD_FAILURE() << figure << ": no picture";
            return false;
        }
        const Bounds screen = visibleScreen();
        const double slack = 0.5;
        bool whole = box->xMin >= screen.xMin - slack && box->xMax <= screen.xMax + slack &&
                     box->yMin >= screen.yMin - slack && box->yMax <= screen.yMax + slack;
        EXPECT_TRUE(whole) << figure << " (" << str(*box) << ") leaves the screen (" << str(screen) << ")";
        for (const auto& [what, b] : over) {
            const Bounds shrunk{b.xMin + slack, b.yMin + slack, b.xMax - slack, b.yMax - slack};
            const bool under = overlap(*box, shrunk);
            EXPECT_FALSE(under) << figure << " (" << str(*box) << ") runs under " << what << " (" << str(b)
                                << ")";
            whole = whole && !under;
        }
        return whole;
    }

    // Renders the page as it shows; written out on a failure, or always when asked for.
    void shoot(const Layout& l, const std::string& page, bool failed) {
        const char* dir = std::getenv("TIBBLEROO_STORY_SHOTS");
        if (!dir && !failed) return;
        render::Offscreen off(l.w, l.h);
        ASSERT_TRUE(off.ok());
        off.render();
        std::string name = page + "_" + l.what + ".png";
        std::replace(name.begin(), name.end(), ':', 'x');
        std::replace(name.begin(), name.end(), ' ', '_');
        const auto path =
            std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / name;
        render::writePng(off.pixels(), path.string());
        if (failed) ADD_FAILURE() << "screenshot: " << path.string();
    }
    Image* image(const std::string& path) { return dynamic_cast<Image*>(named(path)); }
};

// Page 2: Dad stretching, the dog shaking on the bed beside him, the caption at the bottom.
TEST_F(StoryScreenshots, PageTwoShowsDadAndTheDogWhole) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.what);
        if (!start(l)) GTEST_SKIP() << "no fonts on this machine";
        scenes::switchTo("story_1_2");
        advance(1000);
        auto* man = image("images/story_2a_man.png");
        auto* dog = image("images/story_2a_polly.png");
        auto* caption = image("images/story_2a_text.png");
        auto* quilt = image("images/story_2a_bed.png");
        ASSERT_TRUE(man && dog && caption && quilt);
        const auto captionBox = inkOf(*caption);
        const auto quiltBox = inkOf(*quilt);
        ASSERT_TRUE(captionBox && quiltBox);
        bool whole = true;
        whole &= expectWhole("Dad", inkOf(*man), {{"the caption", *captionBox}});
        // The dog shakes 2 units to the right and back: both places must hold.
        for (double shift : {0.0, 2.0}) {
            const double x = dog->x;
            dog->x = quilt->x + 70 + shift;
            whole &=
                expectWhole("the dog", inkOf(*dog), {{"the caption", *captionBox}, {"the quilt", *quiltBox}});
            dog->x = x;
        }
        shoot(l, "story_1_2", !whole);
    }
}

// Page 3: the four cages of pets, and below the caption the row of holes, stars and the key.
TEST_F(StoryScreenshots, PageThreeShowsTheCagesAndTheStarRowWhole) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.what);
        if (!start(l)) GTEST_SKIP() << "no fonts on this machine";
        scenes::switchTo("story_1_3");
        advance(8500);  // the stars have pulsed and are back at their size
        auto* animals = image("images/story_3a_animals.png");
        auto* caption = image("images/story_3a_text.png");
        auto* key = dynamic_cast<Sprite*>(named("sprite_key"));
        ASSERT_TRUE(caption && key);
        const auto captionBox = inkOf(*caption);
        ASSERT_TRUE(captionBox);
        bool whole = true;
        // On a tablet the cages keep the phone's size, so they are checked there too.
        ASSERT_NE(animals, nullptr);
        whole &= expectWhole("the cages", inkOf(*animals), {{"the caption", *captionBox}});
        int stars = 0;
        for (auto* o : namedObjects("images/icon_star.png")) {
            if (!o->visible) continue;
            ++stars;
            whole &= expectWhole("star " + std::to_string(stars), inkOf(*o), {{"the caption", *captionBox}});
        }
        EXPECT_EQ(stars, 9);
        int holes = 0;
        for (auto* o : namedObjects("images/icon_hole.png"))
            whole &=
                expectWhole("hole " + std::to_string(++holes), inkOf(*o), {{"the caption", *captionBox}});
        EXPECT_EQ(holes, 10);
        whole &= expectWhole("the key", inkOfSprite(*key), {{"the caption", *captionBox}});
        shoot(l, "story_1_3", !whole);
    }
}

}  // namespace
