#include <gtest/gtest.h>

#include "app/Globals.h"
#include "platform/physics/Physics.h"
#include "platform/render/Offscreen.h"
#include "tests/support/GameFixture.h"

using namespace platform;

class MinigameTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ensureScene("gameOver_miniGame");
    }
    DisplayObject* flyer() {
        auto f = namedObjects("flyer");
        return f.empty() ? nullptr : f[0];
    }
    std::vector<DisplayObject*> walls() { return namedObjects("images/top_wall.png"); }
    std::vector<DisplayObject*> cookies() { return namedObjects("images/cookie.png"); }
    // Keeps the flyer at the height of the oldest cookie on screen (the middle of its opening).
    void steerThroughOpenings() {
        loop::addFrameListener([this](double) {
            auto* f = flyer();
            if (!f) return;
            double target = 160;
            double best = 1e9;
            for (auto* c : cookies())
                if (c->visible && c->x > f->x - 40 && c->x < best) best = c->x, target = c->y + c->parent()->y;
            f->y = target;
            physics().setVelocity(f, 0, 0);
        });
    }
};

TEST_F(MinigameTest, NothingHappensBeforeTheFirstTouch) {
    scenes::switchTo("minigame_3");
    EXPECT_EQ(app::g().score, 0);
    EXPECT_EQ(app::g().miniGame_number, 3);
    advance(10000);
    EXPECT_EQ(sceneName(), "minigame_3");
    EXPECT_TRUE(walls().empty());
    EXPECT_NEAR(flyer()->y, 160, 15.01);  // bobbing around the middle
}

TEST_F(MinigameTest, WallCourseScoresEachOpeningOnceAndAWallEndsTheRun) {
    scenes::switchTo("minigame_2");
    advance(100);
    press(240, 160);
    steerThroughOpenings();
    advance(3100 + 4200);  // the first pair after 3.1 s reaches the flyer about 3.8 s later
    EXPECT_EQ(app::g().score, 1);
    int hidden = 0;
    for (auto* c : cookies()) hidden += !c->visible;
    EXPECT_EQ(hidden, 1);  // its cookie vanished as it scored
    advance(6000);
    EXPECT_GE(app::g().score.value_or(0), 2);
    EXPECT_EQ(sceneName(), "minigame_2");
    // Steered into the next top wall instead, the run ends there.
    loop::addFrameListener([this](double) {
        if (auto* f = flyer()) f->y = 30;
    });
    const int before = *app::g().score;
    advance(5000);
    EXPECT_EQ(sceneName(), "gameOver_miniGame");
    EXPECT_EQ(app::g().score, before);
}

TEST_F(MinigameTest, CrashShakesTheViewForAMomentThenShowsTheResult) {
    scenes::switchTo("minigame_4");
    advance(100);
    press(240, 160);
    Group* view = engine().scenes().current()->view();
    double farthest = 0;
    bool over = false;
    for (int i = 0; i < 400 && !over; ++i) {  // no more flaps: it falls to the floor
        advance(10);
        farthest = std::max({farthest, std::abs(view->x), std::abs(view->y)});
        over = farthest > 0;
    }
    ASSERT_TRUE(over);
    const double crashedAt = engine().now() - 20;  // the first shake comes 20 ms after the crash
    press(240, 160);  // touches after the crash do nothing
    advance(250);
    EXPECT_EQ(view->x, 0);
    EXPECT_EQ(view->y, 0);
    advance(crashedAt + 1400 - engine().now());
    EXPECT_EQ(sceneName(), "minigame_4");
    advance(200);
    EXPECT_EQ(sceneName(), "gameOver_miniGame");
    EXPECT_EQ(app::g().score, 0);
}

// The shake moves the whole view up to 10 units each way: what it uncovers at the screen's
// edges is sky and ground, never the black behind the scene.
TEST_F(MinigameTest, ShakeUncoversNoBlackAtTheEdges) {
    render::Offscreen off(960, 640);
    ASSERT_TRUE(off.ok());
    scenes::switchTo("minigame_2");
    advance(100);
    press(240, 160);
    Group* view = engine().scenes().current()->view();
    for (int i = 0; i < 400 && view->x == 0 && view->y == 0; ++i) advance(10);
    ASSERT_TRUE(view->x != 0 || view->y != 0) << "no crash";
    const auto blackAtEdges = [&] {
        off.render();
        const auto p = off.pixels();
        int black = 0;
        const auto check = [&](int x, int y) {
            const auto v = p.at(x, y);
            black += ((v >> 16) & 255) < 24 && ((v >> 8) & 255) < 24 && (v & 255) < 24;
        };
        for (int x = 0; x < p.width; ++x) check(x, 0), check(x, p.height - 1);
        for (int y = 0; y < p.height; ++y) check(0, y), check(p.width - 1, y);
        return black;
    };
    for (double dx : {-10.0, 10.0})
        for (double dy : {-10.0, 10.0}) {
            view->x = dx;
            view->y = dy;
            EXPECT_EQ(blackAtEdges(), 0) << "view shaken to " << dx << ", " << dy;
        }
}

TEST_F(MinigameTest, CookieCourseHasNoSolidWallsAndScoresCookies) {
    scenes::switchTo("minigame_1");
    advance(100);
    press(240, 160);
    steerThroughOpenings();
    advance(2100 + 8000);
    EXPECT_EQ(sceneName(), "minigame_1");
    EXPECT_GE(app::g().score.value_or(0), 2);
    for (auto* w : walls()) EXPECT_FALSE(w->visible);
}

TEST_F(MinigameTest, NoFlapNearTheTopAndAFreshRunOnEveryEntry) {
    scenes::switchTo("minigame_2");
    advance(100);
    press(240, 160);
    auto* f = flyer();
    f->y = 45;
    physics().setVelocity(f, 0, 0);
    advance(20);
    const double before = physics().velocity(f).y;
    press(240, 160);
    EXPECT_GE(physics().velocity(f).y, before);  // no upward kick
    app::g().score = 7;
    scenes::switchTo("minigame_1");
    EXPECT_EQ(app::g().score, 0);
    EXPECT_EQ(app::g().miniGame_number, 1);
    EXPECT_TRUE(walls().empty());
}
