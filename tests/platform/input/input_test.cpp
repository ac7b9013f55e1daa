/*
 * Checks which listener a touch reaches, and when a press and its release count as a tap. touch()
 * sends a single phase, and the objects from listening() write their tag and the phase to the
 * shared log. A listener returning true claims the touch and keeps it from whatever lies below,
 * while false passes it on. The logs are compared whole, so a call too many fails as surely as a
 * missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;

class InputTest : public testing_support::GameFixture {
protected:
    std::vector<std::string> log;
    std::shared_ptr<Shape> listening(const std::string& tag, double x, double y, bool claims) {
        auto r = display::makeRect(nullptr, x, y, 40, 40);
        // The tag and the answer are captured by value, because the listener outlives this call.
        r->setTouchListener([this, tag, claims](TouchEvent& e) {
            log.push_back(tag + ":" + phaseName(e.phase));
            return claims;
        });
        return r;
    }
};

TEST_F(InputTest, TouchGoesTopmostFirstAndOnDownUntilClaimedThenToTheScreen) {
    auto bottom = listening("bottom", 100, 100, true);
    // Made later and therefore on top; it answers false, so the touch goes on to the one below.
    auto top = listening("top", 100, 100, false);
    loop::addScreenTouchListener([this](TouchEvent&) {
        log.push_back("screen");
        return true;
    });
    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began"}));
    log.clear();
    touch(TouchPhase::Began, 300, 300);  // a new touch while one is down cancels the old one first
    // The cancellation reaches the same two boxes in the same order as the Began did. The new
    // touch at (300, 300) lies outside both and goes to the screen listener.
    EXPECT_EQ(log, (std::vector<std::string>{"top:cancelled", "bottom:cancelled", "screen"}));
    log.clear();
    touch(TouchPhase::Ended, 300, 300);  // nothing under the finger
    EXPECT_EQ(log, (std::vector<std::string>{"screen"}));
}

TEST_F(InputTest, HiddenAndTransparentObjectsAreSkippedUnlessHitTestable) {
    auto under = listening("under", 100, 100, true);
    // This one and the next lie above the first and would claim the touch, so "under" can only
    // hear it if both are skipped.
    auto hidden = listening("hidden", 100, 100, true);
    hidden->visible = false;
    auto clear = listening("clear", 100, 100, true);
    clear->alpha = 0;
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"under:began", "under:ended"}));
    log.clear();
    clear->touchableWhenHidden = true;
    touch(TouchPhase::Began, 100, 100);
    // Now hit despite its alpha of 0, and being the topmost it claims the touch before "under" is
    // asked.
    EXPECT_EQ(log, (std::vector<std::string>{"clear:began"}));
}

TEST_F(InputTest, CaptureSendsEveryLaterPhaseToItsOwnerAlone) {
    auto a = listening("a", 100, 100, true);
    auto b = listening("b", 300, 100, true);
    // Runs in place of the listener set by listening(), adding the capture on Began and its
    // release on Ended.
    a->setTouchListener([&](TouchEvent& e) {
        log.push_back(std::string("a:") + phaseName(e.phase));
        if (e.phase == TouchPhase::Began) display::captureTouch(a.get());
        if (e.phase == TouchPhase::Ended) display::captureTouch(nullptr);
        return true;
    });
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Moved, 300, 100);  // over b, still a's
    // The release happens inside this very call, so the Ended itself still goes to a although the
    // finger is over b.
    touch(TouchPhase::Ended, 300, 100);
    touch(TouchPhase::Began, 300, 100);  // capture released: b again
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended", "b:began"}));
}

TEST_F(InputTest, CaptureByARemovedObjectIsDropped) {
    auto a = listening("a", 100, 100, true);
    display::captureTouch(a.get());
    // The local pointer keeps the object alive, so it is the detaching and not its destruction
    // that ends the capture.
    a->detach();
    auto b = listening("b", 100, 100, true);
    touch(TouchPhase::Moved, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"b:moved"}));
}

TEST_F(InputTest, QuickNearbyPressesCountUpAsTaps) {
    std::vector<int> counts;
    auto r = display::makeRect(nullptr, 100, 100, 40, 40);
    r->setTapListener([&](TapEvent& e) {
        counts.push_back(e.tapCount);
        return true;
    });
    press(100, 100);
    advance(100);
    press(102, 101);
    advance(1000);  // too late to count up
    press(100, 100);
    advance(400);   // the next press comes more than 350 ms after the last release
    press(100, 100);
    // The second press comes 100 ms after the first and about 2 units away, so it counts as 2. The
    // pauses of 1000 and 400 ms each start the count again at 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
    // A release far from its press is no tap.
    touch(TouchPhase::Began, 100, 100);
    // 30 units from the press and outside the box, whose right edge is at 120.
    touch(TouchPhase::Ended, 130, 100);
    EXPECT_EQ(counts.size(), 4u);
}

TEST_F(InputTest, HitAreaFollowsScaleRotationAndGroupOffsets) {
    auto g = display::makeGroup();
    g->x = 200;
    g->y = 100;
    auto r = display::makeRect(g.get(), 0, 0, 100, 10);
    r->rotation = 90;  // now 10 wide, 100 tall around (200, 100)
    r->setTapListener([&](TapEvent&) {
        log.push_back("hit");
        return true;
    });
    // Within the unrotated box, which would span x from 150 to 250, but outside the turned one,
    // which spans 195 to 205.
    tap(230, 100, 1);
    EXPECT_TRUE(log.empty());
    // 40 below the centre: inside the turned box (y from 50 to 150), though outside the unrotated
    // one, only 5 deep on either side.
    tap(200, 140, 1);
    EXPECT_EQ(log.size(), 1u);
}
