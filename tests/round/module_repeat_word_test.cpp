#include "round/module_repeat_word.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ChannelPlan.h"
#include "tests/round/RoundFixture.h"

using platform::TouchPhase;

namespace {

class RepeatWordTest : public testing_support::RoundFixture {
  protected:
    // Plays on channel 5 since the round began, as the paths they played.
    std::vector<std::string> repeats() {
        std::vector<std::string> out;
        for (auto& e : audioLog())
            if (e["op"] == "play" && e["channel"] == app::channel::repeatWord) out.push_back(e["sound"]);
        return out;
    }
    std::string word(int k) { return "audio/correct_1_1_" + std::to_string(k) + ".mp3"; }
    void pressRepeat() { press(240, 56); }
};

}  // namespace

TEST_F(RepeatWordTest, EachCallMakesANewButtonAtTheTopCentre) {
    auto* m = platform::module<round_scene::RepeatWordModule>("module_repeat_word");
    ASSERT_NE(m, nullptr);
    m->insert_module_repeat_word();
    auto first = m->button_replay;
    m->insert_module_repeat_word();
    EXPECT_NE(m->button_replay, first);
    EXPECT_EQ(m->button_replay->path, "images/icon_replay.png");
    EXPECT_DOUBLE_EQ(m->button_replay->width(), 35);
    EXPECT_DOUBLE_EQ(m->button_replay->x, 240);
    EXPECT_DOUBLE_EQ(m->button_replay->y, 56);
    EXPECT_EQ(m->button_replay->parent(), engine().stage().sceneLayer.get());
}

TEST_F(RepeatWordTest, APressPlaysTheCurrentWordOnChannelFiveOverItsFirstPlaying) {
    startRound("1_1");
    afterR(3000);
    pressRepeat();  // hidden until the first question: takes no touch
    EXPECT_TRUE(repeats().empty());

    reachFirstQuestion();
    const int k = wordOnScreen();
    touch(TouchPhase::Began, 240, 56);
    EXPECT_DOUBLE_EQ(named("button_replay")->alpha, 0.5);
    EXPECT_EQ(repeats(), std::vector<std::string>{word(k)});
    // The question's own playing goes on beside it, on another channel.
    const auto first = playTimes(word(k));
    ASSERT_EQ(first.size(), 2u);
    touch(TouchPhase::Moved, 400, 200);
    touch(TouchPhase::Ended, 400, 200);  // dragged off: the button still comes back
    EXPECT_DOUBLE_EQ(named("button_replay")->alpha, 1);
    int playingChannels = 0;
    for (int c = 1; c <= platform::Audio::kChannels; ++c)
        playingChannels += platform::audio().isPlaying(c);
    EXPECT_GE(playingChannels, 2);

    // A press during a repeat starts the word over; no click either time.
    advance(200);
    pressRepeat();
    EXPECT_EQ(repeats().size(), 2u);
    EXPECT_TRUE(playTimes("audio/audio_button.mp3", "eventSound").empty());
    EXPECT_TRUE(playTimes("audio/audio_button.mp3").empty());
}

TEST_F(RepeatWordTest, DuringTheFeedbackItRepeatsTheWordJustAnsweredAndAfterTheRoundNothing) {
    startRound("1_1");
    reachFirstQuestion();
    const int k = wordOnScreen();
    tapCard(true);
    advance(100);
    pressRepeat();  // the blocker stops taps, not touches
    EXPECT_EQ(repeats(), std::vector<std::string>{word(k)});
    advance(500);
    const int next = wordOnScreen();
    pressRepeat();
    EXPECT_EQ(repeats().back(), word(next));

    for (int i = 0; i < 9; ++i) answer(true);
    ASSERT_EQ(wordOnScreen(), 0);
    const auto before = repeats().size();
    pressRepeat();
    EXPECT_EQ(repeats().size(), before);
}
