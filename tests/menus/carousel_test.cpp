#include "menus/Carousel.h"

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/menus/MenuFixture.h"

using app::g;
using platform::TouchPhase;

namespace {

const platform::Color kDotOn = platform::Color::rgb(0, 130, 169);
const platform::Color kDotOff = platform::Color::rgb(151, 151, 151);
constexpr double S = 254;

class CarouselTest : public testing_support::MenuFixture {
  protected:
    // Opens the carousel on slide n, as the title's Start or a mission tap leaves it.
    void openCarousel(const std::string& name, int n) {
        g().slideNumber_prev = 1;
        g().slideNumber_back = n;
        open(name);
    }
    menus::CarouselBuild& build() {
        auto* c = dynamic_cast<menus::Carousel*>(engine().scenes().current());
        EXPECT_NE(c, nullptr);
        return *c->current();
    }
    double stripX() { return build().strip.lock()->x; }
    int highlightedDot() {
        int on = 0;
        for (int k = 0; k < 4; ++k) {
            auto d = build().dots[k].lock();
            if (d->tint == kDotOn) {
                EXPECT_EQ(on, 0);
                on = k + 1;
            } else {
                EXPECT_EQ(d->tint, kDotOff);
            }
        }
        return on;
    }
    int slideSounds() { return count(audioLog(), "play", "audio_slide"); }
};

TEST_F(CarouselTest, BuildShowsTheStoredSlideDotsIconsAndCompletionBadges) {
    engine().store().set("mission2_completed", std::string("yes"));
    engine().store().set("mission3_completed", std::string("no"));
    engine().store().set("mission4_completed", 1.0);  // not the text "yes": no badge
    g().free_play_mode = true;
    openCarousel("menu", 3);
    EXPECT_EQ(g().free_play_mode, false);  // loading the hub starts normal mode
    EXPECT_EQ(g().pageName, "menu");
    EXPECT_EQ(g().slideNumber, 1);
    EXPECT_DOUBLE_EQ(stripX(), -2 * S);
    EXPECT_DOUBLE_EQ(build().strip.lock()->y, 140);
    EXPECT_EQ(highlightedDot(), 3);
    auto dots = images("images/dot.png");
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_DOUBLE_EQ(dots[3]->x, 259);
    EXPECT_NEAR(dots[3]->y, 265.14, 0.01);
    EXPECT_EQ(dots[0]->scaleX, 0.5);

    auto badges = images("images/missionAccomplished.png");
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_DOUBLE_EQ(badges[0]->parent()->x, S);  // under mission 2's image
    EXPECT_NEAR(badges[0]->y, 320.0 / 14 - 7 + 71, 1e-9);
    auto missions = images("images/menu_mission_");
    ASSERT_EQ(missions.size(), 4u);
    EXPECT_EQ(missions[0]->alpha, 0);  // fading in
    advance(250);
    EXPECT_EQ(missions[0]->alpha, 1);
    EXPECT_EQ(missions[1]->alpha, 1);

    auto freePlay = images("images/button_freePlay.png");
    ASSERT_EQ(freePlay.size(), 1u);
    EXPECT_NEAR(freePlay[0]->x, 480.0 / 14 * 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(freePlay[0]->y, 292.5);
    EXPECT_TRUE(g().iconHome && g().iconHome->inStage());
    EXPECT_TRUE(g().iconSettings && g().iconSettings->inStage());

    // A slide number that is no slide opens the first.
    for (std::optional<int> bad : {std::optional<int>(9), std::optional<int>(0), std::optional<int>()}) {
        open("menu_category_1");
        g().slideNumber_back = bad;
        open("menu");
        EXPECT_DOUBLE_EQ(stripX(), 0);
        EXPECT_EQ(g().slideNumber_back, 1);
        EXPECT_EQ(highlightedDot(), 1);
    }
}

TEST_F(CarouselTest, FlickAndHoldThresholdsDecideTheSlide) {
    struct Case {
        std::vector<double> path;  // finger x at each move; the release is at the last
        double stepMs;
        int slide;  // from slide 2
    };
    const std::vector<Case> cases = {
        {{291, 283}, 100, 2},                        // a 17-unit flick stays
        {{291, 282}, 100, 3},                        // 18 units move on
        {{309, 318}, 100, 1},                        // and back
        {{308, 317}, 100, 2}, {{290, 275}, 200, 2},  // held: 25 from the rest stays
        {{290, 274}, 200, 3},                        // 26 moves on
        {{200, 280}, 200, 2},                        // far out and back in, held
        {{150, 299}, 100, 2},                        // quick, but 1 unit of travel at the release
    };
    openCarousel("menu", 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        g().slideNumber_back = 2;
        g().slideNumber = 1;
        g().gotoSlide(2, "snap");
        g().checker_arrow();
        audioLog();
        const auto& c = cases[i];
        drag(300, 250, c.path, c.stepMs);  // below the mission images: a short drag is no tap
        touch(TouchPhase::Ended, c.path.back(), 250);
        EXPECT_EQ(g().slideNumber_back, c.slide);
        EXPECT_EQ(g().slideNumber, 1 + c.slide - 2);
        EXPECT_EQ(slideSounds(), c.slide != 2 ? 1 : 0);
        EXPECT_EQ(highlightedDot(), c.slide);
        advance(600);
        EXPECT_DOUBLE_EQ(stripX(), -(c.slide - 1) * S);
    }
}

TEST_F(CarouselTest, AFlickReleasedExactly300msAfterItsPressOnTheStepGridIsTaken) {
    // Touches wait for the next 60 Hz step, so press and release fall on the grid: here
    // at 600 ms (step 36) and 900 ms (step 54), 300 ms apart to the microsecond.
    openCarousel("menu", 2);
    ASSERT_LT(engine().now(), 599);
    const auto flickAt = [&](double pressMs, double releaseMs) {
        g().slideNumber_back = 2;
        g().slideNumber = 1;
        g().gotoSlide(2, "snap");
        advance(pressMs - 1 - engine().now());
        engine().input().queueTouch(TouchPhase::Began, 300, 250);
        advance(1);  // to the step at pressMs, which delivers the press
        advance(releaseMs - 1 - engine().now());
        engine().input().queueTouch(TouchPhase::Moved, 282, 250);
        engine().input().queueTouch(TouchPhase::Ended, 282, 250);
        advance(1);
        return *g().slideNumber_back;
    };
    EXPECT_EQ(flickAt(600, 900), 3) << "18 units within 300 ms is a flick";
    advance(1000);
    // One step later it is a held drag, and 18 units of it are too few to move on.
    EXPECT_EQ(flickAt(2400, 2400 + 19 * 1000.0 / 60), 2);
}

TEST_F(CarouselTest, PressStopsARunningSlideAndAHeldDragMovesOnFromThere) {
    openCarousel("menu", 1);
    drag(300, 250, {280}, 50);
    touch(TouchPhase::Ended, 280, 250);  // flick to slide 2: the strip slides from -20 to -254
    ASSERT_EQ(g().slideNumber_back, 2);
    advance(100);
    touch(TouchPhase::Began, 300, 250);  // stops it on the way
    const double stopped = stripX();
    EXPECT_GT(stopped, -S + 26);
    advance(200);
    EXPECT_DOUBLE_EQ(stripX(), stopped);
    touch(TouchPhase::Moved, 299, 250);  // a small move in the same direction
    advance(200);
    touch(TouchPhase::Ended, 299, 250);
    EXPECT_EQ(g().slideNumber_back, 3);  // held, and far enough from slide 2's place
    advance(800);
    EXPECT_DOUBLE_EQ(stripX(), -2 * S);
}

TEST_F(CarouselTest, EndsResistAndSpringBackSilently) {
    openCarousel("menu", 1);
    drag(200, 200, {300}, 100);
    EXPECT_DOUBLE_EQ(stripX(), 30);
    advance(300);
    touch(TouchPhase::Ended, 300, 200);
    EXPECT_EQ(g().slideNumber_back, 1);
    EXPECT_EQ(slideSounds(), 0);
    advance(100);
    EXPECT_DOUBLE_EQ(stripX(), 0);

    g().gotoSlide(4, "snap");
    g().slideNumber_back = 4;
    drag(300, 200, {200}, 100);
    EXPECT_DOUBLE_EQ(stripX(), -3 * S - 30);
    touch(TouchPhase::Ended, 200, 200);  // a quick 100 units, but against the end
    EXPECT_EQ(g().slideNumber_back, 4);
    EXPECT_EQ(slideSounds(), 0);

    // Quick leftwards with the last move back inwards: decided, taken back at the end.
    advance(200);
    g().slideNumber = 3;
    drag(300, 200, {250, 260}, 50);
    touch(TouchPhase::Ended, 260, 200);
    EXPECT_EQ(g().slideNumber_back, 4);
    EXPECT_EQ(g().slideNumber, 3);
    EXPECT_EQ(highlightedDot(), 4);
    EXPECT_EQ(slideSounds(), 1);
    advance(300);
    EXPECT_DOUBLE_EQ(stripX(), -3 * S);
}

TEST_F(CarouselTest, EdgeStripsEndTheDragThatReachesThem) {
    openCarousel("menu", 2);
    drag(300, 200, {280, 250}, 50);
    touch(TouchPhase::Moved, 250, 311);  // onto the bottom strip: the drag ends here
    EXPECT_EQ(g().slideNumber_back, 3);
    EXPECT_FALSE(build().dragging);
    touch(TouchPhase::Moved, 100, 200);
    touch(TouchPhase::Ended, 100, 200);  // lifting later changes nothing
    EXPECT_EQ(g().slideNumber_back, 3);
    EXPECT_EQ(slideSounds(), 1);
    advance(600);
    EXPECT_DOUBLE_EQ(stripX(), -2 * S);

    // A drag that starts on the top strip ends at its first move there.
    drag(300, 1, {270}, 50);
    touch(TouchPhase::Moved, 200, 150);
    touch(TouchPhase::Ended, 150, 150);
    EXPECT_EQ(g().slideNumber_back, 4);
    advance(600);
    EXPECT_DOUBLE_EQ(stripX(), -3 * S);
}

TEST_F(CarouselTest, MissionTapNudgesSetsTheMissionAndOpensItsLevelSelect) {
    openCarousel("menu", 2);
    advance(250);  // the fade-ins are over
    // Held, not borrowed: the slide must outlive the view it leaves with.
    auto slide2 = images("images/menu_mission_2.png")[0]->parent()->shared_from_this();
    press(240, 156);  // through the glass of slide 3 and onto mission 2
    EXPECT_DOUBLE_EQ(slide2->x, S + 1);
    EXPECT_DOUBLE_EQ(slide2->y, 1);
    EXPECT_EQ(g().category, 2);
    EXPECT_EQ(g().backgroundNumber, 2);
    EXPECT_EQ(g().slideNumber_back, 2);
    EXPECT_EQ(count(audioLog(), "play 2 audio/audio_button"), 1);
    advance(23);
    EXPECT_EQ(sceneName(), "menu");
    EXPECT_DOUBLE_EQ(slide2->y, 1);
    advance(34);
    EXPECT_EQ(sceneName(), "menu_category_2");
    EXPECT_DOUBLE_EQ(slide2->x, S);  // the nudge went back before the view went
    EXPECT_DOUBLE_EQ(slide2->y, 0);

    // The visible edge of a neighbour opens that mission, after 60 ms for mission 1.
    openCarousel("menu", 2);
    advance(250);
    press(30, 156);
    EXPECT_EQ(g().slideNumber_back, 1);
    advance(43);
    EXPECT_EQ(sceneName(), "menu");
    advance(34);
    EXPECT_EQ(sceneName(), "menu_category_1");
    open("menu");
    EXPECT_DOUBLE_EQ(stripX(), 0);
    EXPECT_EQ(highlightedDot(), 1);
}

TEST_F(CarouselTest, DoubleTapOpensTheLevelSelectOnce) {
    int& levelSelect = fakeScene("menu_category_3");
    openCarousel("menu", 3);
    advance(250);
    tap(240, 156, 1);
    tap(240, 156, 2);
    advance(200);
    EXPECT_EQ(levelSelect, 1);
    EXPECT_EQ(count(audioLog(), "audio_button"), 1);
}

TEST_F(CarouselTest, BackFromALevelSelectShowsThatMission) {
    openCarousel("menu", 3);
    advance(250);
    press(240, 156);
    advance(100);
    ASSERT_EQ(sceneName(), "menu_category_3");
    press(20, 20);  // the back icon
    advance(100);
    ASSERT_EQ(sceneName(), "menu");
    EXPECT_DOUBLE_EQ(stripX(), -2 * S);
    EXPECT_EQ(highlightedDot(), 3);
    EXPECT_EQ(g().slideNumber, 1);
    EXPECT_EQ(g().slideNumber_back, 3);
}

TEST_F(CarouselTest, GotoSlideSnapsOrSlidesTheCarouselBuiltLast) {
    openCarousel("menu", 1);
    g().gotoSlide(2, "snap");
    EXPECT_DOUBLE_EQ(stripX(), -S);
    EXPECT_EQ(highlightedDot(), 1);  // the dots stay
    EXPECT_EQ(g().slideNumber_back, 1);
    g().gotoSlide(4, "snap");
    g().gotoSlide(2, "move");
    advance(400);
    EXPECT_LT(stripX(), -S - 1);
    advance(420);
    EXPECT_DOUBLE_EQ(stripX(), -S);
    g().gotoSlide(7, "snap");  // no such slide: nothing moves
    EXPECT_DOUBLE_EQ(stripX(), -S);

    // A request for the carousel builds it before it returns, so the call that follows
    // acts on the new one; the old binding is gone with the old view.
    open("menu_category_1");
    g().gotoSlide(3, "snap");  // nothing visible to move
    g().slideNumber_back = 1;
    platform::scenes::switchTo("menu");
    g().gotoSlide(2, "snap");
    EXPECT_EQ(sceneName(), "menu");
    EXPECT_DOUBLE_EQ(stripX(), -S);
}

TEST_F(CarouselTest, FreePlayButtonOpensTheFreePlayCarousel) {
    engine().store().set("mission3_completed", std::string("yes"));
    openCarousel("menu", 3);
    auto button = images("images/button_freePlay.png")[0];
    touch(TouchPhase::Began, button->x, button->y);
    EXPECT_EQ(button->alpha, 0.5);
    EXPECT_EQ(count(audioLog(), "play 2 audio/audio_button"), 1);
    touch(TouchPhase::Moved, 300, 100);
    touch(TouchPhase::Ended, 300, 100);  // lifted anywhere
    EXPECT_EQ(button->alpha, 1);
    EXPECT_EQ(g().free_play_mode, true);
    EXPECT_EQ(g().slideNumber_back, 3);  // the strip never took the touch
    advance(83);
    EXPECT_EQ(sceneName(), "menu");
    advance(34);
    ASSERT_EQ(sceneName(), "menu_fp");

    EXPECT_EQ(g().pageName, "menu_fp");
    EXPECT_EQ(g().free_play_mode, true);
    EXPECT_DOUBLE_EQ(stripX(), -2 * S);
    EXPECT_EQ(highlightedDot(), 3);
    EXPECT_TRUE(images("images/button_freePlay.png").empty());
    EXPECT_EQ(images("images/missionAccomplished.png").size(), 1u);
    auto title = texts("FREE PLAY MODE");
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(title[1]->x, title[0]->x - 1);
    EXPECT_EQ(title[1]->color, platform::Color::rgb(1, 1, 1));
    EXPECT_NEAR(title[0]->y, 320.0 / 18 * 3 - 10, 1e-9);
    ASSERT_EQ(texts("Skip around and play any level in the game!").size(), 2u);
    auto* titleLayer = title[0]->parent();
    EXPECT_LT(titleLayer->y, -55);
    advance(1000);
    EXPECT_DOUBLE_EQ(titleLayer->y, 0);

    press(240, 156);
    EXPECT_EQ(g().category, 3);
    EXPECT_EQ(g().backgroundNumber, 3);
    advance(60);
    ASSERT_EQ(sceneName(), "menu_category_3_fp");
    press(20, 20);  // back to the free-play carousel
    advance(50);
    ASSERT_EQ(sceneName(), "menu_fp");
    press(20, 20);  // its home icon leaves free play, on the same slide
    advance(150);
    ASSERT_EQ(sceneName(), "menu");
    EXPECT_EQ(g().free_play_mode, false);
    EXPECT_DOUBLE_EQ(stripX(), -2 * S);
}

// The free-play copy: only the parental gate leads there, by the page name it writes.
TEST_F(CarouselTest, TheGateOpensTheFreePlayCopyByItsPageName) {
    platform::SceneRegistry::factories()["dashboard_childLock"] = savedFactories_.at("dashboard_childLock");
    g().slideNumber_prev = 1;
    g().slideNumber_back = 2;
    g().pageName = "menu_free_play";
    open("dashboard_childLock");
    tap(20, 300, 1);  // beside the gate's panel: the way back
    advance(60);
    ASSERT_EQ(sceneName(), "menu_free_play");
    EXPECT_EQ(g().pageName, "menu_free_play");
    EXPECT_EQ(images("images/menu_mission_2b.png").size(), 1u);
    EXPECT_DOUBLE_EQ(stripX(), -S);
    EXPECT_EQ(highlightedDot(), 2);

    // Its build writes the page name again, whatever was there, so the gate comes back.
    open("menu_category_1_fp");
    g().pageName = "menu_category_1_fp";
    open("menu_free_play");
    EXPECT_EQ(g().pageName, "menu_free_play");
    ASSERT_TRUE(g().iconSettings);
    press(g().iconSettings->x, g().iconSettings->y);
    advance(150);
    ASSERT_EQ(sceneName(), "dashboard_childLock");
    tap(20, 300, 1);
    advance(60);
    EXPECT_EQ(sceneName(), "menu_free_play");
}

TEST_F(CarouselTest, FreePlayCopyHasAPlainBackdropALowerTitleAndSecondPicturesWithoutBadges) {
    engine().store().set("mission3_completed", std::string("yes"));
    g().free_play_mode = true;
    openCarousel("menu_free_play", 3);
    EXPECT_EQ(g().free_play_mode, true);
    EXPECT_TRUE(images("images/menu_background.jpg").empty());
    EXPECT_TRUE(images("images/missionAccomplished.png").empty());
    EXPECT_TRUE(images("images/button_freePlay.png").empty());
    EXPECT_EQ(images("images/menu_bottom.png").size(), 1u);

    // The backdrop: a 480 x 320 rectangle filled (68, 107, 162), under everything else.
    const auto& layers = view().children();
    ASSERT_GE(layers.size(), 8u);
    auto* background = dynamic_cast<platform::Group*>(layers[0].get());
    ASSERT_NE(background, nullptr);
    auto* plain = dynamic_cast<platform::Shape*>(background->children()[0].get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kind(), platform::Kind::Rect);
    EXPECT_DOUBLE_EQ(plain->x, 240);
    EXPECT_DOUBLE_EQ(plain->y, 160);
    EXPECT_DOUBLE_EQ(plain->width(), 480);
    EXPECT_DOUBLE_EQ(plain->height(), 320);
    EXPECT_NEAR(plain->fill.r * 255, 68, 0.05);
    EXPECT_NEAR(plain->fill.g * 255, 107, 0.05);
    EXPECT_NEAR(plain->fill.b * 255, 162, 0.05);

    // The title: 10 units lower than on menu_fp, in a sixth layer above the dots, sliding in.
    auto title = texts("FREE PLAY MODE");
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(title[0]->parent(), layers[5].get());
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(static_cast<platform::Group&>(*layers[k]).children().empty()) << "layer " << k + 1;
    EXPECT_NEAR(title[0]->y, 320.0 / 18 * 3, 1e-9);
    EXPECT_EQ(title[1]->x, title[0]->x - 1);
    EXPECT_EQ(title[1]->y, title[0]->y - 1);
    auto subtitle = texts("Skip around and play any level in the game!");
    ASSERT_EQ(subtitle.size(), 2u);
    EXPECT_NEAR(subtitle[0]->y, 320.0 / 18 * 3 + 15, 1e-9);
    EXPECT_LT(layers[5]->y, -55);
    advance(1000 + 17);  // to the step after the tween's end
    EXPECT_DOUBLE_EQ(layers[5]->y, 0);

    // Each mission picture at y H/14 with its second picture right over it.
    auto pictures = images("images/menu_mission_");
    ASSERT_EQ(pictures.size(), 8u);
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        const auto& first = pictures[2 * (m - 1)];
        const auto& second = pictures[2 * (m - 1) + 1];
        EXPECT_EQ(first->path, "images/menu_mission_" + std::to_string(m) + ".png");
        EXPECT_EQ(second->path, "images/menu_mission_" + std::to_string(m) + "b.png");
        EXPECT_NEAR(first->y, 320.0 / 14, 1e-9);
        EXPECT_EQ(second->x, first->x);
        EXPECT_EQ(second->y, first->y);
        EXPECT_EQ(second->width(), 190);
        EXPECT_EQ(second->height(), 172);
        ASSERT_EQ(second->parent(), first->parent());
        const auto& slide = first->parent()->children();
        const auto at = [&](const auto& img) {
            return std::find(slide.begin(), slide.end(), img) - slide.begin();
        };
        EXPECT_EQ(at(second), at(first) + 1);
    }
}

TEST_F(CarouselTest, FreePlayCopyTapThroughTheSecondPictureOpensTheFreePlayLevelSelect) {
    openCarousel("menu_free_play", 3);
    advance(250);
    auto slide3 = images("images/menu_mission_3b.png")[0]->parent()->shared_from_this();
    press(240, 140 + 320.0 / 14 + 70);  // low on the second picture
    EXPECT_DOUBLE_EQ(slide3->x, 2 * S + 1);
    EXPECT_EQ(g().category, 3);
    EXPECT_EQ(g().backgroundNumber, 3);
    EXPECT_EQ(g().slideNumber_back, 3);
    advance(23);
    EXPECT_EQ(sceneName(), "menu_free_play");
    advance(34);
    EXPECT_EQ(sceneName(), "menu_category_3_fp");
    EXPECT_DOUBLE_EQ(slide3->x, 2 * S);
    // Its back icon leads to menu_fp: nothing but the gate opens the copy.
    press(20, 20);
    advance(50);
    EXPECT_EQ(sceneName(), "menu_fp");
}

TEST_F(CarouselTest, FreePlayCopyPlaysClicksAndSlidesThroughTheEventPlayerOffTheMixerPlatforms) {
    struct Case {
        const char* platformName;
        const char* scene;
        bool mixer;  // the click on channel 2 and the slide on a free mixer channel
    } cases[] = {
        {"Android", "menu_free_play", false},  {"Linux", "menu_free_play", false},
        {"iPhone OS", "menu_free_play", true}, {"Mac OS X", "menu_free_play", true},
        {"Win", "menu_free_play", true},       {"Android", "menu_fp", true}};  // menu_fp: always the mixer
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platformName) + " " + c.scene);
        bootApp({.platformName = c.platformName});
        app::startup();
        advance(20);
        openCarousel(c.scene, 2);
        advance(250);
        drag(300, 250, {291, 282}, 100);  // a flick to slide 3
        touch(TouchPhase::Ended, 282, 250);
        ASSERT_EQ(g().slideNumber_back, 3);
        auto slide = audioLog();
        ASSERT_EQ(slide.size(), 1u);
        if (c.mixer) {
            EXPECT_EQ(slide[0].rfind("play ", 0), 0u) << slide[0];
            EXPECT_NE(slide[0].find(" audio/audio_slide.mp3"), std::string::npos) << slide[0];
        } else {
            EXPECT_EQ(slide[0], "eventSound 0 audio/audio_slide.mp3");
        }
        advance(600);
        press(240, 156);
        EXPECT_EQ(audioLog(), std::vector<std::string>{c.mixer ? "play 2 audio/audio_button.mp3"
                                                               : "eventSound 0 audio/audio_button.mp3"});
        advance(100);
        EXPECT_EQ(sceneName(), "menu_category_3_fp");
    }
}

}  // namespace
