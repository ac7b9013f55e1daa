#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// Whatever bytes a line holds, the runner answers with an error line that can be written
// out as JSON, and goes on.
TEST_F(SimTest, BytesThatAreNotUtf8AreAnsweredAndEchoedPrintably) {
    for (const std::string bad : {"\xff", "goto \xff", "get \xff", "set \xff 1", "set fontName_1 \"\xff\"",
                                  "touch \xfe 1 2", "advance \xff"}) {
        const auto r = run(bad);
        EXPECT_TRUE(r.contains("error")) << bad;
        EXPECT_NO_THROW((void)r.dump()) << bad;
    }
    EXPECT_EQ(run("\xff")["error"], "unknown command: \\xff");
    EXPECT_EQ(run("advance 10")["ok"], true);
}

TEST_F(SimTest, OutsideNumbersAreCheckedBeforeTheyBecomeIntegers) {
    struct Case {
        const char* line;
        const char* error;  // empty: accepted
    } cases[] = {
        {"tap 10 10 1e300", "tap needs X Y COUNT with COUNT from 1 to 1000"},
        {"tap 10 10 1000", ""},
        {"alert-press 1e300", "no alert button 1e+300"},
        {"alert-press -1e300", "no alert button -1e+300"},
        {"set totalScore 1e300", "set: out of range for totalScore"},
        {"set category 2147483648", "set: out of range for category"},
        {"set slideNumber -2147483648", "set: out of range for slideNumber"},
        {"set category -1000000000", ""},
        {"set pet 2.5", ""},
        {"set screenH -1e300", "set: out of range for screenH"},
        {"set viewableScreenW 1e7", "set: out of range for viewableScreenW"},
        {"set viewableScreenW 500", ""},
        {"advance 1e300", "advance: the virtual clock runs to 1e13 ms at most"},
        {"touch began 1e300 -1e300", ""},
        {"touch ended 1e300 -1e300", ""},
    };
    for (const auto& c : cases) {
        const auto r = run(c.line);
        if (*c.error)
            EXPECT_EQ(r.value("error", ""), c.error) << c.line;
        else
            EXPECT_EQ(r.value("ok", false), true) << c.line << ": " << r.dump();
    }
    EXPECT_EQ(run("get category")["category"], -1000000000);
    EXPECT_EQ(run("get pet")["pet"], 2);
}

TEST_F(SimTest, SetRefusesValuesNestedTooDeep) {
    const auto r = run("set deep " + std::string(5000, '[') + std::string(5000, ']'));
    EXPECT_EQ(r.value("error", ""), "set: JSON nested deeper than 100");
    EXPECT_EQ(run("get deep")["deep"], nullptr);
    EXPECT_EQ(run("set shallow [[[1]]]")["ok"], true);
}

// A long advance skips the frames in which nothing can happen, so it answers at once,
// while every timer still fires in the frame that reaches its due time.
TEST_F(SimTest, LongAdvancesSkipIdleFramesButNotTimers) {
    std::vector<double> fired;
    platform::timer::schedule(1000, [&](const platform::TimerEvent&) { fired.push_back(engine().now()); });
    platform::timer::schedule(
        86'400'000.0, [&](const platform::TimerEvent&) { fired.push_back(engine().now()); }, 2);
    EXPECT_EQ(run("advance 1e12")["ok"], true);
    EXPECT_EQ(run("scene")["t"], 1e12);
    const auto frameAt = [](double due) { return std::ceil(due / platform::kStepMs - 1e-6) * platform::kStepMs; };
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_DOUBLE_EQ(fired[0], frameAt(1000));
    EXPECT_NEAR(fired[1], 86'400'000.0, platform::kStepMs);
    EXPECT_NEAR(fired[2], 2 * 86'400'000.0, platform::kStepMs);
    EXPECT_EQ(run("advance 1e13").value("error", ""), "advance: the virtual clock runs to 1e13 ms at most");
}

// The game's scenes, with its looping music, over a long advance: quick, and the largest
// score and time a scenario may set count up without overflowing.
TEST_F(SimTest, TheGameRunsLongAdvancesAndHugeScores) {
    if (!assetsBuilt()) GTEST_SKIP() << "no asset pack";
    EXPECT_EQ(run("start")["ok"], true);
    EXPECT_EQ(run("advance 1e11")["ok"], true);
    EXPECT_EQ(run("scene")["scene"], "menu_start");
    EXPECT_EQ(run("set currentRound \"1_1\"")["ok"], true);
    EXPECT_EQ(run("set totalScore 1000000000")["ok"], true);
    EXPECT_EQ(run("set player_time 1000000000")["ok"], true);
    EXPECT_EQ(run("set roundFailed \"false\"")["ok"], true);
    EXPECT_EQ(run("goto gameOver_score")["ok"], true);
    EXPECT_EQ(run("advance 100000")["ok"], true);
    for (const char* minigame : {"minigame_1", "minigame_4"}) {
        EXPECT_EQ(run(std::string("goto ") + minigame)["ok"], true);
        EXPECT_EQ(run("press 1e300 -1e300")["ok"], true);
        EXPECT_EQ(run("advance 3000")["ok"], true);
        EXPECT_EQ(run("press -1e300 1e300")["ok"], true);
        EXPECT_EQ(run("advance 3000")["ok"], true);
    }
}
