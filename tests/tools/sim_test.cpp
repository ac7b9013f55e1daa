#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tools/sim/SimSession.h"

class SimTest : public testing_support::GameFixture {
protected:
    sim::SimSession session;
    nlohmann::json run(const std::string& line) { return session.handle(line); }
};

TEST_F(SimTest, EveryAnswerCarriesTheVirtualTime) {
    EXPECT_EQ(run("advance 250")["t"], 250.0);
    EXPECT_EQ(run("press 10 10")["t"], 250.0 + 50.0);
    EXPECT_EQ(run("scene")["scene"], nullptr);
}

TEST_F(SimTest, BadCommandsAnswerAnErrorAndTheRunnerGoesOn) {
    for (const char* bad : {"", "bogus", "advance", "advance -5", "advance nan", "touch sideways 1 2", "touch began x",
                            "tap 1 2", "goto", "goto nowhere", "set free_play_mode notjson", "set category \"text\"",
                            "alert-press 1", "get"}) {
        auto r = run(bad);
        EXPECT_TRUE(r.contains("error")) << bad;
        EXPECT_TRUE(r.contains("t")) << bad;
    }
    EXPECT_EQ(run("advance 10")["ok"], true);
}

TEST_F(SimTest, SharedValuesRoundTripAndAbsentReadsAsNull) {
    EXPECT_EQ(run("get currentRound")["currentRound"], nullptr);
    EXPECT_EQ(run("set currentRound \"2_5\"")["ok"], true);
    EXPECT_EQ(run("get currentRound")["currentRound"], "2_5");
    EXPECT_EQ(run("set free_play_mode true")["ok"], true);
    EXPECT_EQ(run("get free_play_mode")["free_play_mode"], true);
    EXPECT_EQ(run("set somethingElse {\"a\": 1}")["ok"], true);
    EXPECT_EQ(run("get somethingElse")["somethingElse"]["a"], 1);
}

TEST_F(SimTest, StoreAndDumpShowWhatTheGameHas) {
    engine().store().set("countStars_1_1", 2.0);
    EXPECT_EQ(run("store")["countStars_1_1"], 2.0);
    platform::display::makeRect(nullptr, 100, 50, 20, 10);
    auto objs = run("dump")["objects"];
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(objs[0]["kind"], "rect");
    EXPECT_EQ(objs[0]["x"], 100.0);
    EXPECT_EQ(objs[0]["w"], 20.0);
    EXPECT_EQ(run("alert")["alert"], nullptr);
}
