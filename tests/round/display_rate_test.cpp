// Game time does not depend on the display: a round answered through frames presented at
// 30, 60 or 144 Hz keeps one timeline, the one the virtual clock gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/round/RoundFixture.h"

namespace {

struct Timeline {
    std::vector<std::pair<std::string, double>> sounds;  // sound and its play time from the round's entry
    double resultAt = -1;                                // when the result screen came
};

class RoundDisplayRateTest : public testing_support::RoundFixture {
  protected:
    // Plays round 2_5 through, every answer right, with frames presented at hz.
    Timeline play(double hz) {
        rebootOn({});
        startRound("2_5");
        auto out = std::make_shared<Timeline>();
        const double t0 = t0_;
        platform::loop::addFrameListener([out, t0](double now) {
            if (out->resultAt < 0 && platform::scenes::currentName() == "gameOver_score")
                out->resultAt = now - t0;
        }, platform::Owner::application());  // the test's, to see the scene change
        presentFrames(hz, 4100);  // the intro, to the first question
        for (int i = 0; i < 10 && wordOnScreen(); ++i) {
            // A tap waits for the next step, as one from the window does.
            auto* card = named("correct");
            engine().input().queueTap(card->x + 10, card->y + 5, 1);
            presentFrames(hz, 700);
        }
        presentFrames(hz, 4000);
        for (auto& e : audioLog())
            if (e["op"] == "play") out->sounds.emplace_back(e["sound"], e["t"].get<double>() - t0_);
        return *out;
    }
};

// A step, as the microseconds of the grid round it.
constexpr double kOneStep = platform::kStepMs + 0.001;

}  // namespace

TEST_F(RoundDisplayRateTest, ARoundKeepsItsTimelineAt30_60And144Hz) {
    const Timeline at60 = play(60);
    ASSERT_GT(at60.resultAt, 4000);
    ASSERT_GE(at60.sounds.size(), 14u);  // the intro's four sounds and the ten words at least
    for (double hz : {30.0, 144.0}) {
        const Timeline t = play(hz);
        EXPECT_NEAR(t.resultAt, at60.resultAt, kOneStep) << hz << " Hz";
        ASSERT_EQ(t.sounds.size(), at60.sounds.size()) << hz << " Hz";
        for (std::size_t i = 0; i < t.sounds.size(); ++i) {
            EXPECT_EQ(t.sounds[i].first, at60.sounds[i].first) << hz << " Hz, sound " << i;
            EXPECT_NEAR(t.sounds[i].second, at60.sounds[i].second, kOneStep)
                << hz << " Hz, " << t.sounds[i].first;
        }
    }
}
