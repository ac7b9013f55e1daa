// Game time does not depend on the display: a flight presented at 30, 60 or 144 Hz climbs,
// falls, scrolls and crashes exactly as on the virtual clock, step for step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/GameFixture.h"

using namespace platform;

namespace {

struct Flight {
    std::vector<double> heights;  // the flyer's y at each step after the first flap
    std::vector<double> floorX;   // the scrolling floor's x at each step
    double crashedAt = -1;        // engine time of the result screen, from the flap
    bool shaken = false;
};

class MinigameDisplayRateTest : public testing_support::GameFixture {
  protected:
    Flight fly(double hz) {
        boot({});
        ensureScene("gameOver_miniGame");
        scenes::switchTo("minigame_4");
        advance(100);
        auto flight = std::make_shared<Flight>();
        const double start = engine().now();
        // One flap, then no more: the flyer rises, falls to the floor and the run ends.
        engine().input().queueTouch(TouchPhase::Began, 240, 160);
        engine().input().queueTouch(TouchPhase::Ended, 240, 160);
        loop::addFrameListener([flight, this, start](double now) {
            Flight& out = *flight;
            if (out.crashedAt >= 0) return;
            if (sceneName() != "minigame_4") {
                out.crashedAt = now - start;
                return;
            }
            // The crash shakes the view by chance amounts: compare the flight up to there.
            const Group* view = engine().scenes().current()->view();
            if (view->x != 0 || view->y != 0) out.shaken = true;
            if (out.shaken) return;
            auto f = namedObjects("flyer");
            auto floor = namedObjects("images/floor.png");
            if (!f.empty()) out.heights.push_back(f[0]->y);
            if (!floor.empty()) out.floorX.push_back(floor[0]->x);
        }, Owner::application());  // the test's, to see the scene change
        presentFrames(hz, 8000);
        return *flight;
    }
};

}  // namespace

TEST_F(MinigameDisplayRateTest, AFlightIsTheSameAt30_60And144Hz) {
    const Flight at60 = fly(60);
    ASSERT_GT(at60.crashedAt, 0) << "the flyer never came down";
    ASSERT_GT(at60.heights.size(), 30u);
    for (double hz : {30.0, 144.0}) {
        const Flight f = fly(hz);
        EXPECT_NEAR(f.crashedAt, at60.crashedAt, kStepMs) << hz << " Hz";
        // The same steps ran, so the flight matches step for step, wherever the frames fell.
        const std::size_t n = std::min(f.heights.size(), at60.heights.size());
        EXPECT_GE(n + 1, at60.heights.size()) << hz << " Hz";
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_NEAR(f.heights[i], at60.heights[i], 1e-6) << hz << " Hz, step " << i;
            ASSERT_NEAR(f.floorX[i], at60.floorX[i], 1e-6) << hz << " Hz, step " << i;
        }
    }
}

TEST_F(MinigameDisplayRateTest, AStallRunsAFewStepsAndLetsTheRestGo) {
    scenes::switchTo("minigame_4");
    advance(100);
    engine().runDueSteps(0);
    const auto before = engine().stepCount();
    const double t = engine().now();
    // A frame two seconds late runs at most a few steps: the game slows, it does not race.
    engine().runDueSteps(2000);
    EXPECT_EQ(engine().stepCount() - before, static_cast<std::uint64_t>(Engine::kMaxStepsPerFrame));
    EXPECT_NEAR(engine().now() - t, Engine::kMaxStepsPerFrame * kStepMs, 1e-3);
    // And the next frame on time runs one step, not the missed backlog.
    engine().runDueSteps(2000 + kStepMs);
    EXPECT_EQ(engine().stepCount() - before, static_cast<std::uint64_t>(Engine::kMaxStepsPerFrame) + 1);
}
