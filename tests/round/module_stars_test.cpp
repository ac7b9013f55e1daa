/*
 * Runs the star writers directly, without playing a round, and compares the whole store with the
 * keys expected. The round id goes in through app::g().currentRound and the star count is chosen
 * by picking a module, so both must be settled before whichRound is called.
 */
#include "round/module_stars.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/GameFixture.h"

namespace {

using Keys = std::map<std::string, platform::StoreValue>;

class StarsWriterTest : public testing_support::GameFixture {
  protected:
    // Each star count has a module of its own, named by starsModuleName. The ASSERT returns from
    // this helper alone, so a test goes on after a missing module and then fails on the stored
    // keys.
    void write(int stars, const std::string& round) {
        app::g().currentRound = round;
        auto* w = platform::module<progress::StarsWriter>(progress::starsModuleName(stars));
        ASSERT_NE(w, nullptr);
        w->whichRound();
    }
    // Returns every key, so a comparison also catches one that should not have been written.
    Keys stored() { return engine().store().all(); }
};

}  // namespace

TEST_F(StarsWriterTest, EachResultStoresItsStarsTheCompletionAndTheNextUnlockAndNothingElse) {
    struct Case {
        int stars;
        std::string round;
        Keys expected;
    };
    // The next round unlocks whatever the result, even with 0 stars, and round 12 unlocks round 1
    // of the next mission. The completion mark needs at least one star: 1_12 with 1 star gets it,
    // 3_12 with 0 does not. 4_12 has no next round to unlock.
    const Case cases[] = {
        {2, "2_5", {{"countStars_2_5", 2.0}, {"game_2_6_isPlayable", 1.0}}},
        {1,
         "1_12",
         {{"countStars_1_12", 1.0},
          {"mission1_completed", std::string("yes")},
          {"game_2_1_isPlayable", 1.0}}},
        {0, "3_12", {{"countStars_3_12", 0.0}, {"game_4_1_isPlayable", 1.0}}},
        {3, "4_12", {{"countStars_4_12", 3.0}, {"mission4_completed", std::string("yes")}}},
        {0, "4_12", {{"countStars_4_12", 0.0}}},
        {0, "1_7", {{"countStars_1_7", 0.0}, {"game_1_8_isPlayable", 1.0}}},
        {3, "1_1", {{"countStars_1_1", 3.0}, {"game_1_2_isPlayable", 1.0}}},
        {3, "3_11", {{"countStars_3_11", 3.0}, {"game_3_12_isPlayable", 1.0}}},
        // Not one of the 48 rounds: nothing at all.
        {3, "1_13", {}},
        {3, "0_5", {}},
        {3, "5_1", {}},
        {3, "01_5", {}},
        {3, "1_05", {}},
        {3, "1_", {}},
        {3, "_3", {}},
        {3, "1_1x", {}},
        {3, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars in \"" + c.round + "\"");
        // Clears what the previous case stored, since the comparison covers the whole store.
        engine().store().deleteFile();
        write(c.stars, c.round);
        EXPECT_EQ(stored(), c.expected);
    }
}

TEST_F(StarsWriterTest, LaterResultsOverwriteTheStarsButNeverTakeBackACompletionOrUnlock) {
    // The first result writes the completion and the unlock. The second, with 0 stars, would not
    // write a completion by itself, so finding it afterwards shows that it was kept.
    write(2, "1_12");
    write(0, "1_12");
    EXPECT_EQ(stored(), (Keys{{"countStars_1_12", 0.0},
                              {"mission1_completed", std::string("yes")},
                              {"game_2_1_isPlayable", 1.0}}));
    // The latest result counts, not the best one: 3 stars followed by 1 leave 1.
    write(3, "1_4");
    write(1, "1_4");
    EXPECT_EQ(engine().store().getNumber("countStars_1_4"), 1.0);
}

TEST_F(StarsWriterTest, AbsentRoundSavesNothingAndResultsSurviveARestart) {
    // Called without write, which would set a round id. An absent id must store nothing and must
    // not throw.
    app::g().currentRound.reset();
    platform::module<progress::StarsWriter>("module_stars_3")->whichRound();
    EXPECT_TRUE(stored().empty());

    write(2, "2_5");
    boot({});  // same documents folder, new run
    EXPECT_EQ(engine().store().getNumber("countStars_2_5"), 2.0);
    EXPECT_EQ(engine().store().getNumber("game_2_6_isPlayable"), 1.0);
}
