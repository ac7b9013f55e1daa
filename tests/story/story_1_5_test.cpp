/*
 * Runs the closing story page through its sounds, its fade to the title and its pet movements,
 * then checks its tablet layout. Time moves only through advance(), so each check sits at a known
 * distance from the moment the page opened.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "tests/support/GameFixture.h"

using namespace platform;

class FinaleTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The page ends by switching to this scene, so it has to be there beforehand.
        ensureScene("menu_start");
    }
};

TEST_F(FinaleTest, LastsItsTimelineThenFadesToTheTitle) {
    app::g().currentRound = "4_12";
    app::g().flappyGame = false;
    scenes::switchTo("story_1_5");
    recorder().drainAudioCalls();
    advance(499);
    int plays = 0;
    for (const auto& e : recorder().drainAudioCalls()) plays += e["op"] == "play";
    EXPECT_EQ(plays, 0);
    // Brings the time to 519 ms. The sounds are due between the two checks, and plays carries its
    // count over because each drain empties the record.
    advance(20);
    for (const auto& e : recorder().drainAudioCalls()) plays += e["op"] == "play";
    if (assetsBuilt()) {
        EXPECT_EQ(plays, 2);  // narration and finale sound together
    }
    // A tap in the middle of the page must not shorten it.
    touch(TouchPhase::Began, 240, 160);
    touch(TouchPhase::Ended, 240, 160);
    // 6986 ms more, which is 7505 since the page opened. The new scene's name already shows while
    // the fade is still running.
    advance(7500 - 519 + 5);
    EXPECT_EQ(sceneName(), "menu_start");  // asked for, fading
    EXPECT_TRUE(engine().scenes().inTransition());
    advance(1010);
    EXPECT_FALSE(engine().scenes().inTransition());
    bool released = false;
    for (const auto& e : recorder().drainAudioCalls()) released |= e["op"] == "release";
    EXPECT_TRUE(released);
    EXPECT_EQ(app::g().currentRound, "4_12");
    EXPECT_EQ(app::g().flappyGame, false);
}

TEST_F(FinaleTest, PetsWobbleInPlaceHopUpOrDipDown) {
    scenes::switchTo("story_1_5");
    auto* turtle = named("story_5_pet_3");
    auto* rabbit = named("story_5_pet_2");
    auto* squirrel = named("story_5_pet_1");
    const double tx = turtle->x, ty = turtle->y, ry = rabbit->y, sy = squirrel->y;
    double rabbitMax = ry, squirrelMin = sy, turnMax = 0;
    // 2000 ms in steps of 10. Since y grows downwards, the rabbit's dip is a maximum and the
    // squirrel's hop a minimum.
    for (int i = 0; i < 200; ++i) {
        advance(10);
        rabbitMax = std::max(rabbitMax, rabbit->y);
        squirrelMin = std::min(squirrelMin, squirrel->y);
        turnMax = std::max(turnMax, std::abs(turtle->rotation));
        EXPECT_EQ(turtle->x, tx);
        EXPECT_EQ(turtle->y, ty);
    }
    EXPECT_NEAR(rabbitMax, ry + 20, 1e-6);      // pet 2 dips 20 down
    EXPECT_NEAR(squirrelMin, sy - 20, 1e-6);    // pet 1 hops 20 up
    EXPECT_NEAR(turnMax, 10, 1e-6);
}

TEST_F(FinaleTest, OnAnIPadThePetsLayerShrinksAndTheDogStays) {
    testing_support::DeviceOptions d;
    d.model = "iPad";
    d.pixelWidth = 1024;
    d.pixelHeight = 768;
    boot(d);
    // The device was booted again after SetUp, so the title scene is provided once more.
    ensureScene("menu_start");
    scenes::switchTo("story_1_5");
    auto* pet = named("story_5_pet_1");
    auto* layer = pet->parent();
    // The scale sits on the pets' shared parent, so their movements shrink too: a hop of 20 shows
    // as 18.4.
    EXPECT_DOUBLE_EQ(layer->scaleX, 0.92);
    EXPECT_DOUBLE_EQ(layer->x, 50);
    EXPECT_DOUBLE_EQ(layer->y, 20);
    EXPECT_DOUBLE_EQ(named("story_5_polly")->scaleX, 0.8);
}
