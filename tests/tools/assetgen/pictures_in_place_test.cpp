// The generated pictures where the scenes put them: nothing of one covers what another
// must show, and what a scene cuts off at the screen's edge is only what may leave it.
// These run the real start-up and scenes on the asset pack, on several screen shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

using Screen = testing_support::ScreenShape;
// The design shape, a 16:10 and a 16:9 phone (the 1920 x 1080 one taller than 960 pixels,
// which moves the result screen's board), and a 4:3 tablet.
const Screen kScreens[] = {{"3:2", 960, 640, "Phone"},
                           {"16:10", 960, 600, "Phone"},
                           {"16:9", 1136, 640, "Phone"},
                           {"16:9 tall", 1920, 1080, "Phone"},
                           {"4:3 tablet", 2048, 1536, "iPad"}};

// A picture of the pack at its design size (1 pixel a unit), straight alpha.
struct Picture {
    render::Pixels px;
    bool ok = false;
    explicit Picture(const std::string& path) {
        if (auto p = render::readPng(std::string(TIBBLEROO_ASSET_DIR) + "/" + path)) px = *p, ok = true;
    }
    int alpha(int x, int y) const { return static_cast<int>(px.at(x, y) >> 24); }
    int channel(int x, int y, int shift) const { return static_cast<int>((px.at(x, y) >> shift) & 255); }
};

class PicturesInPlace : public testing_support::ScreenFixture {
  protected:
    bool start(const Screen& s) { return startOn(s); }
    platform::Image* image(const std::string& path) { return dynamic_cast<platform::Image*>(named(path)); }
    // Every object of the stage whose text is `text`.
    Text* text(const std::string& t) {
        Text* found = nullptr;
        std::function<void(Group&)> walk = [&](Group& g) {
            for (const auto& c : g.children()) {
                if (auto* x = dynamic_cast<Text*>(c.get()); x && x->text() == t) found = x;
                if (auto* sub = dynamic_cast<Group*>(c.get())) walk(*sub);
            }
        };
        walk(engine().stage());
        return found;
    }
    // Content point of the centre of pixel (i, j) of an image's design-size picture.
    static Point onScreen(const DisplayObject& o, int i, int j) {
        return o.toScreen(i + 0.5 - o.width() / 2, j + 0.5 - o.height() / 2);
    }
    // The device pixels whose colour changes when `o` is shown: where it inks the screen.
    static std::vector<bool> inkOf(render::Offscreen& off, DisplayObject& o) {
        const bool was = o.visible;
        o.visible = true;
        off.render();
        const auto with = off.pixels();
        o.visible = false;
        off.render();
        const auto without = off.pixels();
        o.visible = was;
        std::vector<bool> ink(with.argb.size());
        for (std::size_t i = 0; i < ink.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((with.argb[i] >> shift) & 255) -
                             static_cast<int>((without.argb[i] >> shift) & 255)) > 8)
                    ink[i] = true;
        return ink;
    }
};

// " SCORE CARD:" stands clear of the right-hand streamers and their sparkles.
TEST_F(PicturesInPlace, ResultScreenCaptionIsClearOfTheStreamers) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.what);
        if (!start(s)) GTEST_SKIP() << "no fonts on this machine";
        render::Offscreen off(s.w, s.h);
        ASSERT_TRUE(off.ok());
        auto& g = app::g();
        g.roundFailed = "false";
        g.totalScore = 100;
        g.player_time = 40;
        g.currentRound = "1_2";
        g.category = 1;
        g.free_play_mode = true;
        scenes::switchTo("gameOver_score");
        advance(1200);  // the board and the streamers are in place
        Text* caption = text(" SCORE CARD:  ");
        ASSERT_NE(caption, nullptr);
        std::vector<Image*> streamers;
        for (auto* o : namedObjects("images/score_streamers.png"))
            streamers.push_back(static_cast<Image*>(o));
        ASSERT_EQ(streamers.size(), 2u);
        for (auto* st : streamers) st->visible = false;
        const auto captionInk = inkOf(off, *caption);
        for (auto* st : streamers) {
            const auto streamerInk = inkOf(off, *st);
            int both = 0;
            for (std::size_t i = 0; i < captionInk.size(); ++i) both += captionInk[i] && streamerInk[i];
            EXPECT_EQ(both, 0) << "streamers at x " << st->x << " cover the caption";
        }
        ASSERT_GT(std::count(captionInk.begin(), captionInk.end(), true), 100) << "the caption drew nothing";
    }
}

// The level numbers, two digits too, stand clear of the scroll's bottom roll.
TEST_F(PicturesInPlace, LevelNumbersStandClearOfTheScrollsBottomRoll) {
    const Screen& s = kScreens[0];
    if (!start(s)) GTEST_SKIP() << "no fonts on this machine";
    render::Offscreen off(s.w, s.h);
    ASSERT_TRUE(off.ok());
    scenes::switchTo("menu_category_1");
    advance(1500);
    for (const char* path : {"images/menu_scroll.png", "images/menu_scroll_unfinished.png"}) {
        // The top edge of the bottom roll, down the middle of the scroll: going up from the
        // bottom, the roll's outline, its fill, its upper outline, then the light paper.
        Picture pic(path);
        ASSERT_TRUE(pic.ok) << path;
        const int mid = pic.px.width / 2;
        auto dark = [&](int y) { return pic.alpha(mid, y) > 128 && pic.channel(mid, y, 8) < 100; };
        int y = pic.px.height - 1;
        while (y > 0 && !dark(y)) --y;  // the lower outline
        while (y > 0 && dark(y)) --y;
        while (y > 0 && !dark(y)) --y;  // the roll's fill, up to its upper outline
        while (y > 0 && dark(y)) --y;
        const int rollTop = y + 1;
        ASSERT_GT(rollTop, pic.px.height / 2) << path;
        int checked = 0;
        for (int round = 1; round <= 12; ++round) {
            auto* scroll = app::g().button_game_1_R[round].get();
            auto* number = app::g().text_game_1_R[round].get();
            ASSERT_TRUE(scroll && number);
            if (static_cast<Image*>(scroll)->path != path) continue;
            ++checked;
            const double rollTopY =
                (onScreen(*scroll, mid, rollTop).y - display::visibleTop()) * display::pixelsPerUnit();
            const auto ink = inkOf(off, *number);
            int lowest = -1;
            for (std::size_t i = 0; i < ink.size(); ++i)
                if (ink[i]) lowest = std::max(lowest, static_cast<int>(i / static_cast<std::size_t>(s.w)));
            ASSERT_GE(lowest, 0) << "round " << round << " drew no number";
            // At least 1.5 units of paper between the digits and the roll.
            EXPECT_LT(lowest + 1, rollTopY - 1.5 * display::pixelsPerUnit()) << "round " << round;
        }
        EXPECT_GT(checked, 0) << path;
    }
}

// The also-try note hangs below and left of its button; its tail points at the button.
TEST_F(PicturesInPlace, AlsoTryNotesTailPointsAtItsButton) {
    for (const Screen& s : {kScreens[0], kScreens[4]}) {
        SCOPED_TRACE(s.what);
        if (!start(s)) GTEST_SKIP() << "no fonts on this machine";
        auto* note = image("images/button_alsoTry_note.png");
        auto* button = image("images/button_alsoTry.png");
        ASSERT_TRUE(note && button);
        Picture pic(note->path);
        ASSERT_TRUE(pic.ok);
        // The tail: the rows of the note that are inked over less than half its width.
        double tx = 0, ty = 0;
        int n = 0;
        for (int y = 0; y < pic.px.height; ++y) {
            int left = pic.px.width, right = -1;
            for (int x = 0; x < pic.px.width; ++x)
                if (pic.alpha(x, y) > 64) left = std::min(left, x), right = std::max(right, x);
            if (right < 0 || right - left >= pic.px.width / 2) continue;
            for (int x = left; x <= right; ++x)
                if (pic.alpha(x, y) > 64) {
                    const Point p = onScreen(*note, x, y);
                    tx += p.x, ty += p.y, ++n;
                }
        }
        ASSERT_GT(n, 10) << "the note has no tail";
        const double toTailX = tx / n - note->x, toTailY = ty / n - note->y;
        const double toButtonX = button->x - note->x, toButtonY = button->y - note->y;
        const double cosine = (toTailX * toButtonX + toTailY * toButtonY) /
                              (std::hypot(toTailX, toTailY) * std::hypot(toButtonX, toButtonY));
        EXPECT_GT(cosine, std::cos(M_PI / 4))
            << "tail at (" << toTailX << ", " << toTailY << ") from the note's centre, button at ("
            << toButtonX << ", " << toButtonY << ")";
    }
}

// Every pet fits under the cage's roof, and carries no shadow that would turn with it.
TEST_F(PicturesInPlace, RescuePetsFitUnderTheCageRoofAndCarryNoShadow) {
    if (!start(kScreens[0])) GTEST_SKIP() << "no fonts on this machine";
    Picture cage("images/award_cage.png");
    ASSERT_TRUE(cage.ok);
    // Per column of the cage front, the lower edge of its roof: below the top ring, the
    // first opaque run from the top ends there. Columns where that run goes on down are bars.
    std::vector<int> roofBottom(cage.px.width, -1);
    for (int x = 0; x < cage.px.width; ++x) {
        int y = 12;  // below the ring's hole
        while (y < cage.px.height && cage.alpha(x, y) < 128) ++y;
        while (y < cage.px.height && cage.alpha(x, y) >= 128) ++y;
        if (y < 70) roofBottom[x] = y;
    }
    ASSERT_GT(std::count_if(roofBottom.begin(), roofBottom.end(), [](int y) { return y > 0; }), 100);
    for (int petNumber = 1; petNumber <= 16; ++petNumber) {
        SCOPED_TRACE("pet " + std::to_string(petNumber));
        app::g().pet = petNumber;
        scenes::switchTo("save_animal");
        auto* pet = image("pet");
        auto* front = image("award_cage");
        ASSERT_TRUE(pet && front);
        Picture pic(pet->path);
        ASSERT_TRUE(pic.ok);
        int poking = 0, shadow = 0;
        for (int y = 0; y < pic.px.height; ++y)
            for (int x = 0; x < pic.px.width; ++x) {
                const int a = pic.alpha(x, y);
                if (a == 0) continue;
                // A soft black shadow: near-black and see-through (the outlines are brown).
                if (a < 100 && pic.channel(x, y, 16) < 20 && pic.channel(x, y, 8) < 20 &&
                    pic.channel(x, y, 0) < 20)
                    ++shadow;
                if (a < 32) continue;
                const Point c = front->fromScreen(onScreen(*pet, x, y).x, onScreen(*pet, x, y).y);
                const int cx = static_cast<int>(std::floor(c.x + front->width() / 2));
                const double cy = c.y + front->height() / 2;
                if (cx >= 0 && cx < cage.px.width && roofBottom[cx] > 0 && cy < roofBottom[cx] - 1) ++poking;
            }
        EXPECT_EQ(poking, 0) << "pixels of the pet above the cage roof's lower edge";
        EXPECT_LT(shadow, 50) << "the pet picture carries a shadow";
        scenes::switchTo("menu_start");
    }
}

// Story page 2 lays Dad's tall picture from the bottom of the screen, so its top lies
// above the screen, further on wider screens: only his raised hands may be cut off, never
// his head; the middle of the picture, where his head and cap are, stays in sight.
TEST_F(PicturesInPlace, StoryDadKeepsHisHeadInSightOnEveryScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.what);
        if (!start(s)) GTEST_SKIP() << "no fonts on this machine";
        scenes::switchTo("story_1_2");
        auto* man = image("images/story_2a_man.png");
        ASSERT_NE(man, nullptr);
        Picture pic(man->path);
        ASSERT_TRUE(pic.ok);
        const double top = display::visibleTop();
        int hidden = 0;
        const int mid = pic.px.width / 2;
        for (int y = 0; y < pic.px.height && onScreen(*man, mid, y).y < top; ++y)
            for (int x = mid - 25; x <= mid + 25; ++x) hidden += pic.alpha(x, y) > 32;
        EXPECT_EQ(hidden, 0) << "pixels of Dad's head above the visible top " << top;
    }
}

// Story page 2 lays the dog out from the top of the screen and the room from its bottom:
// on every screen the dog's paws rest on Dad's bed (its pale blue sheet), not on the wall.
TEST_F(PicturesInPlace, StoryDogStandsOnTheBedOnEveryScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.what);
        if (!start(s)) GTEST_SKIP() << "no fonts on this machine";
        scenes::switchTo("story_1_2");
        auto* dog = image("images/story_2a_polly.png");
        auto* room = image("images/story_2a_bg.jpg");
        ASSERT_TRUE(dog && room);
        Picture dogPic(dog->path), roomPic(room->path);
        ASSERT_TRUE(dogPic.ok && roomPic.ok);
        // The paws: the lowest inked pixel of each column in the lower quarter of the dog,
        // which stands in the upper part of its picture.
        auto lowestInk = [&](int x) {
            int y = dogPic.px.height - 1;
            while (y >= 0 && dogPic.alpha(x, y) < 128) --y;
            return y;
        };
        int top = dogPic.px.height, bottom = -1;
        for (int x = 0; x < dogPic.px.width; ++x) {
            bottom = std::max(bottom, lowestInk(x));
            for (int y = 0; y < top; ++y)
                if (dogPic.alpha(x, y) >= 128) top = y;
        }
        ASSERT_GT(bottom, top) << "the dog picture is empty";
        int paws = 0, onBed = 0;
        for (int x = 0; x < dogPic.px.width; ++x) {
            const int y = lowestInk(x);
            if (y < top + (bottom - top) * 3 / 4) continue;
            ++paws;
            const Point under = onScreen(*dog, x, y);
            const Point p = room->fromScreen(under.x, under.y + 2);
            const int rx = static_cast<int>(p.x + room->width() / 2),
                      ry = static_cast<int>(p.y + room->height() / 2);
            ASSERT_TRUE(rx >= 0 && rx < roomPic.px.width && ry >= 0 && ry < roomPic.px.height);
            // The wall and the floor are warm (more red than blue); the sheet is not.
            onBed += roomPic.channel(rx, ry, 16) <= roomPic.channel(rx, ry, 0) + 20;
        }
        ASSERT_GT(paws, 10);
        EXPECT_EQ(onBed, paws) << "paws beside the bed";
    }
}

}  // namespace
