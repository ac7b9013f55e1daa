// One rule for every callback: it ends with what it acts on. Timers and the answers of sounds,
// alerts and probes run to their end wherever the scene that started them has gone; tweens
// end with their pictures, per-frame and screen-wide touch listeners with their scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;

namespace {

// What a scene's callbacks record; the scene object itself may be gone when they would run.
std::vector<std::string>& heard() {
    static std::vector<std::string> h;
    return h;
}

// Starts one of each kind of callback as it is built.
class Starter : public Scene {
  public:
    void create() override {
        box = display::makeRect(view(), 100, 100, 20, 20);
        timer::schedule(100, [](const TimerEvent&) { heard().push_back("timer"); });
        timer::schedule(
            100, [](const TimerEvent&) { heard().push_back("picture timer"); }, 1, Owner::of(box));
        tween::to(box, {.x = 200, .time = 100, .onComplete = [] { heard().push_back("tween"); }});
        loop::addFrameListener([](double) {
            if (heard().empty() || heard().back() != "frame") heard().push_back("frame");
        });
        loop::addScreenTouchListener([](TouchEvent&) {
            heard().push_back("screen touch");
            return false;
        });
        auto beep = std::make_shared<Sound>();
        beep->durationMs = 50;
        audio().play(beep, {.onComplete = [](bool) { heard().push_back("sound"); }});
        native().probeTcp("example.com", 80, 1000, [](bool) { heard().push_back("probe"); });
        box->setTapListener([](TapEvent&) {
            // Started from the scene's own listener, and still the application's.
            timer::schedule(100, [](const TimerEvent&) { heard().push_back("timer from a tap"); });
            native().openAlert({"Sure?", "", {"Yes"}, [](int) { heard().push_back("alert"); }});
            return true;
        });
    }
    std::shared_ptr<Shape> box;
};
PLATFORM_REGISTER_SCENE(Starter, "test_owner_starter");

bool heardOf(const std::string& what) {
    return std::find(heard().begin(), heard().end(), what) != heard().end();
}

class Plain : public Scene {};
PLATFORM_REGISTER_SCENE(Plain, "test_owner_plain");

class OwnerTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        heard().clear();
    }
};

}  // namespace

TEST_F(OwnerTest, ALeftOrDiscardedScenesTimersAndAnswersRunOnWhileItsPicturesAndStepsEnd) {
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const std::vector<Case> cases = {
        {"left", [] { scenes::switchTo("test_owner_plain"); }},
        {"left with a fade", [] { scenes::switchTo("test_owner_plain", {.effect = "fade", .time = 40}); }},
        {"discarded", [] { scenes::discard("test_owner_starter"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        boot({});
        heard().clear();
        scenes::switchTo("test_owner_starter");
        tap(100, 100, 1);
        c.leave();
        advance(60);  // past the end of the fade, which the scene still saw
        heard().clear();
        engine().native().pressAlertButton(1);
        touch(TouchPhase::Began, 5, 5);
        touch(TouchPhase::Ended, 5, 5);
        advance(500);
        for (const char* runs : {"timer", "timer from a tap", "alert"}) EXPECT_TRUE(heardOf(runs)) << runs;
        for (const char* ends : {"picture timer", "tween", "frame", "screen touch"})
            EXPECT_FALSE(heardOf(ends)) << ends << " heard after the scene went";
        EXPECT_TRUE(engine().idle()) << "nothing of the scene's is left waiting";
    }
}

TEST_F(OwnerTest, WhileTheSceneShowsItsCallbacksRunAndWhatATimerStartsRunsOnAfterIt) {
    scenes::switchTo("test_owner_starter");
    tap(100, 100, 1);
    engine().native().pressAlertButton(1);
    touch(TouchPhase::Began, 5, 5);
    touch(TouchPhase::Ended, 5, 5);
    advance(150);
    for (const char* what : {"timer", "picture timer", "tween", "frame", "screen touch", "sound", "probe",
                             "timer from a tap", "alert"})
        EXPECT_TRUE(heardOf(what)) << what;
    // A timer started by a timer is the application's too; a tween it starts is its picture's.
    heard().clear();
    auto box = dynamic_cast<Starter*>(engine().scenes().current())->box;
    timer::schedule(50, [box](const TimerEvent&) {
        timer::schedule(100, [](const TimerEvent&) { heard().push_back("nested"); });
        tween::to(box, {.y = 10, .time = 100, .onComplete = [] { heard().push_back("nested tween"); }});
    });
    advance(80);
    scenes::switchTo("test_owner_plain");
    advance(200);
    EXPECT_TRUE(heardOf("nested"));
    EXPECT_FALSE(heardOf("nested tween"));
}

TEST_F(OwnerTest, AnObjectAsOwnerEndsItsCallbacksWhenItOrAGroupAboveItIsDetached) {
    auto group = display::makeGroup();
    auto box = display::makeRect(group.get(), 10, 10, 5, 5);
    int ticks = 0;
    auto h = timer::schedule(
        10, [&](const TimerEvent&) { ++ticks; }, 0, Owner::of(box));
    advance(35);
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(h.isActive());
    const int before = ticks;
    group->detach();
    advance(100);
    EXPECT_EQ(ticks, before);
    EXPECT_FALSE(h.isActive()) << "a timer whose owner went reads as finished";
}

TEST_F(OwnerTest, DiscardingTheSceneAFadeIsEnteringCompletesTheChangeWithoutIt) {
    // Under the sanitizer build this is where a freed scene was used by the change's end.
    scenes::switchTo("test_owner_plain");
    scenes::switchTo("test_owner_starter", {.effect = "fade", .time = 200});
    advance(50);
    scenes::discard("test_owner_starter");
    advance(300);
    EXPECT_EQ(engine().scenes().currentName(), "");
    EXPECT_FALSE(engine().scenes().inTransition());
    scenes::switchTo("test_owner_starter");  // and it can be built anew
    EXPECT_EQ(engine().scenes().currentName(), "test_owner_starter");
}

TEST_F(OwnerTest, ATapDoesNotReachContentScrolledOutOfAScrollViewsWindow) {
    auto v = display::makeScrollView(nullptr, {.left = 0, .top = 0, .width = 100, .height = 100});
    auto inside = display::makeRect(nullptr, 50, 50, 80, 40);
    auto below = display::makeRect(nullptr, 50, 150, 80, 40);  // under the window's bottom edge
    v->insert(inside);
    v->insert(below);
    int insideTaps = 0, belowTaps = 0;
    inside->setTapListener([&](TapEvent&) { return ++insideTaps, true; });
    below->setTapListener([&](TapEvent&) { return ++belowTaps, true; });
    tap(50, 150, 1);
    EXPECT_EQ(belowTaps, 0) << "out of the window";
    tap(50, 50, 1);
    EXPECT_EQ(insideTaps, 1);
    v->scrollToY(70);  // to the content's end: the lower one shows at 60 .. 100
    tap(50, 80, 1);
    EXPECT_EQ(belowTaps, 1);
    EXPECT_EQ(insideTaps, 1);
}
