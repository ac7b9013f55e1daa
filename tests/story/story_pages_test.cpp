/*
 * Walks through the four opening story pages and checks their running times, the skip button, the
 * star animation, the tablet layout and the blinking tear. Left alone, the pages follow one
 * another into "game"; a skip goes there directly. Audio is read by draining the recorder, so a
 * drain before an action separates its calls from earlier ones.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/support/GameFixture.h"
#include "tools/sim/SimSession.h"

using namespace platform;

class StoryPagesTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ensureScene("game");
        app::g().currentRound = "1_1";
    }
    // Works from the bounds on screen, so a touch lands on the object wherever the layout has put
    // it.
    std::pair<double, double> centre(const std::string& n) {
        const Bounds b = named(n)->screenBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    // Plays of the pages' own narration; the round that follows has sounds of its own.
    int plays() {
        int n = 0;
        // rfind with position 0 tests for a prefix. The sound is read only when the call is a
        // play, and a match adds 1.
        for (const auto& e : recorder().drainAudioCalls())
            n += e["op"] == "play" && e["sound"].get<std::string>().rfind("audio/audio_story_", 0) == 0;
        return n;
    }
    // Counts the changes to "game" as they happen.
    int gameEntries = 0;
    void watchGame(double ms) {
        // Compares the scene name around each 10 ms step. Only a change into "game" counts, so
        // watching must begin before the switch.
        for (double t = 0; t < ms; t += 10) {
            const bool before = sceneName() == "game";
            advance(10);
            if (!before && sceneName() == "game") ++gameEntries;
        }
    }
};

TEST_F(StoryPagesTest, WithoutSkipThePagesRunTheirTimesAndEndInTheRound) {
    scenes::switchTo("story_1_1");
    const struct {
        double ms;
        const char* next;
    } steps[] = {{8500, "story_1_2"}, {7500, "story_1_3"}, {9000, "story_1_4"}, {7000, "game"}};
    double shownAt = 0;
    for (const auto& s : steps) {
        const std::string page = sceneName();
        // Aims at 20 ms before the planned end and then steps 20 ms past it. Working from the sum
        // of the planned times keeps that overshoot from adding up: page 2 is checked at 15980 and
        // 16020.
        advance(shownAt + s.ms - 20 - engine().now());
        EXPECT_EQ(sceneName(), page);
        advance(40);
        EXPECT_EQ(sceneName(), s.next);
        shownAt += s.ms;
    }
    EXPECT_EQ(app::g().currentRound, "1_1");
}

TEST_F(StoryPagesTest, SkipReleasedAnywhereGoesToTheRoundOnce) {
    for (const char* page : {"story_1_1", "story_1_2", "story_1_3", "story_1_4"}) {
        engine().scenes().removeAll();
        scenes::switchTo(page);
        advance(1000);
        auto [x, y] = centre("skip");
        touch(TouchPhase::Began, x, y);
        EXPECT_DOUBLE_EQ(named("skip")->alpha, 0.5);
        // 4000 ms into the page, still short of the shortest running time of 7000, so a change
        // here could not be the page's own timer.
        advance(3000);  // held: nothing happens
        EXPECT_EQ(sceneName(), page);
        recorder().drainAudioCalls();
        touch(TouchPhase::Moved, 100, 200);
        touch(TouchPhase::Ended, 100, 200);  // dragged off and lifted elsewhere
        bool stoppedAll = false;
        for (const auto& e : recorder().drainAudioCalls()) stoppedAll |= e["op"] == "stop" && e["channel"] == 0;
        EXPECT_TRUE(stoppedAll) << page;
        gameEntries = 0;
        // Long enough to expose a page timer that survived the skip. On page 2 it would fire after
        // 3500 ms, and pages 3 and 4 would lead to a second entry at 3500 + 9000 + 7000 = 19500.
        watchGame(20000);
        EXPECT_EQ(gameEntries, 1) << page;
    }
}

TEST_F(StoryPagesTest, SkipBeforeTheNarrationStartsPlaysNothing) {
    scenes::switchTo("story_1_2");
    recorder().drainAudioCalls();
    // The narration has not begun yet, so the skip must also call off its delayed start.
    advance(200);
    auto [x, y] = centre("skip");
    press(x, y);
    advance(1000);
    EXPECT_EQ(plays(), 0);
    EXPECT_EQ(sceneName(), "game");
}

TEST_F(StoryPagesTest, PageThreePulsesStarOneFirstAndTheKeyLastThenStops) {
    scenes::switchTo("story_1_3");
    std::vector<DisplayObject*> stars;
    // A std::function, because the lambda has to call itself for nested groups. Stars are gathered
    // in child order, which the indexes below rely on.
    std::function<void(Group&)> collect = [&](Group& g) {
        for (const auto& c : g.children()) {
            if (c->name == "images/icon_star.png") stars.push_back(c.get());
            if (auto* s = dynamic_cast<Group*>(c.get())) collect(*s);
        }
    };
    collect(*engine().scenes().current()->view());
    ASSERT_EQ(stars.size(), 10u);
    EXPECT_FALSE(stars[9]->visible);
    auto* key = named("sprite_key");
    advance(400);
    EXPECT_NEAR(stars[0]->scaleX, 1.8, 1e-6);
    EXPECT_DOUBLE_EQ(stars[1]->scaleX, 1);
    advance(7600 - 400);
    EXPECT_NEAR(key->scaleX, 1.8, 0.05);  // the key's turn comes last
    advance(420);
    EXPECT_NEAR(key->scaleX, 1, 1e-9);
    advance(500);
    // The tenth star is hidden and left out. The time is now 8520 ms, so the page, which lasts
    // 9000, still owns these pointers.
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(stars[static_cast<std::size_t>(i)]->scaleX, 1);
    EXPECT_EQ(static_cast<Sprite*>(key)->sequence(), "key_anim");
}

TEST_F(StoryPagesTest, TabletLayoutsPullTheHolesInAndGrowTheDogs) {
    struct Case {
        const char* model;
        double hole1, hole10, page2DogScale;
    } cases[] = {{"Phone", 24, 456, 0.9}, {"iPad", 54.6, 431.4, 1}};
    for (const auto& c : cases) {
        testing_support::DeviceOptions d;
        // Only the model differs between the cases, so the layout must follow from it. The row of
        // holes narrows from 432 to 376.8 units.
        d.model = c.model;
        boot(d);
        ensureScene("game");
        scenes::switchTo("story_1_3");
        std::vector<double> xs;
        for (const auto& o : sim::dumpObjects())
            if (o.value("image", "") == "images/icon_hole.png") xs.push_back(o["x"]);
        ASSERT_EQ(xs.size(), 10u);
        EXPECT_NEAR(xs.front(), c.hole1, 1e-6) << c.model;
        EXPECT_NEAR(xs.back(), c.hole10, 1e-6) << c.model;
        scenes::switchTo("story_1_2");
        EXPECT_DOUBLE_EQ(named("images/story_2a_polly.png")->scaleX, c.page2DogScale) << c.model;
    }
}

TEST_F(StoryPagesTest, PageOneTearVanishesFor200msOfEvery1200) {
    scenes::switchTo("story_1_1");
    // 1100 falls inside the gap; 1250 is 50 ms into the next cycle, when the tear can be found
    // again.
    advance(1100);
    EXPECT_EQ(named("images/story_1a_tear_left.png"), nullptr);
    advance(150);
    auto* t = named("images/story_1a_tear_left.png");
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->alpha, 1, 0.05);
}
