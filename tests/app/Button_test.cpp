/*
 * Drives app::makeButton and app::makeTapItem with simulated touches on one rectangle, then reads
 * back its alpha, its position and counters raised by the callbacks. counting() adds those
 * callbacks to whatever options a test sets. advance() moves the clock, so a delayed job can be
 * checked shortly before and after it is due. The cases cover normal, cancelled and slid-off
 * touches, single use, and a label that dims in the button's place.
 */
#include "app/Button.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using platform::TouchPhase;

namespace {

// A 40 x 40 button at (100, 100) on the scene layer, and a spot well away from it.
class ButtonTest : public testing_support::GameFixture {
  protected:
    // The base SetUp has to run first, since the button is placed on the engine's stage.
    void SetUp() override {
        GameFixture::SetUp();
        button = platform::display::makeRect(engine().stage().sceneLayer.get(), 100, 100, 40, 40);
    }
    static constexpr double kOffX = 300, kOffY = 250;
    std::shared_ptr<platform::Shape> button;
    int pressed = 0, released = 0, later = 0;
    // Takes the options by value and returns the copy with counters attached. The callbacks hold
    // this, so a test can zero a counter between presses without building the button again.
    app::ButtonBehaviour counting(app::ButtonBehaviour b) {
        b.onPress = [this] { ++pressed; };
        b.onRelease = [this] { ++released; };
        b.afterDelay = [this] { ++later; };
        return b;
    }
};

}  // namespace

TEST_F(ButtonTest, HeldLookComesBackOnTheReleaseAndTheDelayedJobRunsOnce) {
    app::makeButton(*button, counting({.pressedAlpha = 0.9, .nudgeX = 0.5, .nudgeY = 1, .delayMs = 100}));
    touch(TouchPhase::Began, 100, 100);
    EXPECT_DOUBLE_EQ(button->alpha, 0.9);
    EXPECT_DOUBLE_EQ(button->x, 100.5);
    EXPECT_DOUBLE_EQ(button->y, 101);
    EXPECT_EQ(pressed, 1);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_DOUBLE_EQ(button->alpha, 1);
    EXPECT_DOUBLE_EQ(button->x, 100);
    EXPECT_DOUBLE_EQ(button->y, 100);
    EXPECT_EQ(released, 1);
    // With a delay of 100 ms the job must still be waiting 80 ms after the release and have run by
    // 120 ms.
    advance(80);
    EXPECT_EQ(later, 0);
    advance(40);
    EXPECT_EQ(later, 1);
}

TEST_F(ButtonTest, ATouchTakenAwayPutsTheLookBackAndDoesNothing) {
    app::makeButton(*button, counting({.pressedAlpha = 0.5, .nudgeX = 0.5, .nudgeY = 1, .delayMs = 100}));
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Cancelled, 100, 100);
    EXPECT_DOUBLE_EQ(button->alpha, 1);
    EXPECT_DOUBLE_EQ(button->x, 100);
    EXPECT_DOUBLE_EQ(button->y, 100);
    // A capture left behind would keep sending later touches to this button.
    EXPECT_EQ(platform::display::touchCapture(), nullptr);
    advance(200);
    // The wait is twice the delay, so a job wrongly started by the cancel would have shown up.
    EXPECT_EQ(released + later, 0);
    // The next press is the button's own again.
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(released, 1);
}

TEST_F(ButtonTest, CaptureDecidesWhichReleasesAct) {
    // Without capture the release goes to whatever lies under the finger, so the button never
    // hears of it and keeps its pressed alpha of 0.5.
    struct Case {
        bool capture;
        bool slidOffActs;        // pressed on the button, released away from it
        double alphaAfterSlide;  // the button's look after the slide-off
    } cases[] = {
        {true, true, 1},
        {false, false, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture ? "capture" : "no capture");
        // The previous round may leave the button dimmed and the counter raised, so both start
        // afresh.
        button->alpha = 1;
        released = 0;
        // Called again on the same shape, this must replace the old behaviour. Were both active,
        // the release over the button would count twice.
        app::makeButton(*button, counting({.capture = c.capture}));
        touch(TouchPhase::Began, 100, 100);
        touch(TouchPhase::Moved, kOffX, kOffY);
        touch(TouchPhase::Ended, kOffX, kOffY);
        EXPECT_EQ(released, c.slidOffActs ? 1 : 0);
        EXPECT_DOUBLE_EQ(button->alpha, c.alphaAfterSlide);
        // Either way a release that arrives over the button acts.
        released = 0;
        // This touch starts off the button, so the release acts without a press before it.
        touch(TouchPhase::Began, kOffX, kOffY);
        touch(TouchPhase::Ended, 100, 100);
        EXPECT_EQ(released, 1);
        EXPECT_EQ(platform::display::touchCapture(), nullptr);
    }
}

TEST_F(ButtonTest, OnceAnswersOnlyTheFirstRelease) {
    app::makeButton(*button, counting({.once = true, .delayMs = 10}));
    press(100, 100);
    press(100, 100);
    advance(50);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(later, 1);
    // The listener itself is removed, so the second press finds nothing to answer it.
    EXPECT_FALSE(button->hasTouchListener());
}

TEST_F(ButtonTest, ADimmedLabelStandsInForTheButton) {
    auto label = platform::display::makeRect(engine().stage().sceneLayer.get(), 100, 100, 10, 10);
    // The label has no listener of its own; the touch still reaches the button, and the dimming
    // goes to the label alone.
    app::makeButton(*button, {.dims = label});
    touch(TouchPhase::Began, 100, 100);
    EXPECT_DOUBLE_EQ(label->alpha, 0.5);
    EXPECT_DOUBLE_EQ(button->alpha, 1);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_DOUBLE_EQ(label->alpha, 1);
}

TEST_F(ButtonTest, ATapItemFlashesOnASingleTapAndLetsTheTapGoOn) {
    int beneath = 0;
    auto under = platform::display::makeRect(engine().stage().sceneLayer.get(), 100, 100, 200, 200);
    under->setTapListener([&beneath](platform::TapEvent&) {
        ++beneath;
        return true;
    });
    // The larger rectangle was added later and covers the button, so the button must be raised to
    // get the tap first.
    button->raiseToTop();
    app::makeTapItem(*button, [this] { ++later; });
    tap(100, 100, 2);  // only the single tap counts
    EXPECT_DOUBLE_EQ(button->alpha, 1);
    tap(100, 100, 1);
    EXPECT_DOUBLE_EQ(button->alpha, 0.5);
    // Both the double and the single tap reached the rectangle below, so the item passes on taps
    // whether it acts on them or not.
    EXPECT_EQ(beneath, 2);
    // The flash is over by 60 ms while the job is still pending; the job follows by 110 ms.
    advance(60);
    EXPECT_DOUBLE_EQ(button->alpha, 1);
    EXPECT_EQ(later, 0);
    advance(50);
    EXPECT_EQ(later, 1);
}
