#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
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
        {"advance 1e300", "advance: at most 10000000 ms at a time"},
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
        3'600'000.0, [&](const platform::TimerEvent&) { fired.push_back(engine().now()); }, 2);
    EXPECT_EQ(run("advance 1e7")["ok"], true);
    EXPECT_EQ(run("scene")["t"], 1e7);
    const auto frameAt = [](double due) { return std::ceil(due / platform::kStepMs - 1e-6) * platform::kStepMs; };
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_DOUBLE_EQ(fired[0], frameAt(1000));
    EXPECT_NEAR(fired[1], 3'600'000.0, platform::kStepMs);
    EXPECT_NEAR(fired[2], 2 * 3'600'000.0, platform::kStepMs);
}

// One advance asks at most kMaxAdvanceMs, so every accepted command answers within moments
// even where the game never goes idle; the clock's own end still holds.
TEST_F(SimTest, OneAdvanceAsksAtMostItsLimitAndTheClockEndsAt1e13) {
    EXPECT_EQ(run("advance 10000000")["ok"], true);
    for (const char* tooMuch : {"advance 10000000.5", "advance 1e9", "advance 9999999999000"})
        EXPECT_EQ(run(tooMuch).value("error", ""), "advance: at most 10000000 ms at a time") << tooMuch;
    EXPECT_EQ(run("scene")["t"], 1e7);
    engine().advance(1e13 - 1e7 - 5e6);
    EXPECT_EQ(run("advance 1e7").value("error", ""), "advance: the virtual clock runs to 1e13 ms at most");
    EXPECT_EQ(run("advance 5e6")["ok"], true);
}

// The screen's sizes are divided by: zero, minus zero, a negative or a vanishing size is
// refused before any scene divides by it.
TEST_F(SimTest, ScreenSizesMustBeAtLeastOneUnit) {
    for (const char* name : {"screenW", "screenH", "viewableScreenW", "viewableScreenH"}) {
        for (const char* bad : {"0", "-0", "-0.0", "-480", "1e-300", "0.5"}) {
            const auto r = run(std::string("set ") + name + " " + bad);
            EXPECT_EQ(r.value("error", ""), std::string("set: out of range for ") + name) << name << " " << bad;
        }
        EXPECT_EQ(run(std::string("set ") + name + " 1")["ok"], true) << name;
        EXPECT_EQ(run(std::string("set ") + name + " 320")["ok"], true) << name;
    }
    // The offset is no size: it may be 0 or below.
    EXPECT_EQ(run("set screenOffsetW 0")["ok"], true);
    EXPECT_EQ(run("set screenOffsetW -20")["ok"], true);
}

// The minigame divides by the screen height as it lays out its sky: with the height
// refused, it is laid out on the height it had.
TEST_F(SimTest, AMinigameAfterARefusedScreenHeightLaysOutOnTheOldOne) {
    if (!assetsBuilt()) GTEST_SKIP() << "no asset pack";
    EXPECT_EQ(run("start")["ok"], true);
    EXPECT_TRUE(run("set screenH 0").contains("error"));
    EXPECT_TRUE(run("set screenH -0").contains("error"));
    EXPECT_EQ(run("get screenH")["screenH"], 320.0);
    EXPECT_EQ(run("goto minigame_1")["ok"], true);
    EXPECT_EQ(run("advance 3000")["ok"], true);
}

// Lines are read up to a fixed length; a longer one is read past without being held and
// answered with an error, and the lines after it are read as usual.
TEST(SimLines, ALineOverTheLimitIsSkippedAndTheNextOneRead) {
    const std::size_t limit = 16;
    std::istringstream in(std::string(limit, 'a') + "\n" + std::string(limit, 'b') + "\r\n" +
                          std::string(limit + 1, 'c') + "\n" + std::string(limit, 'd') + "\r\r\n" + "last");
    std::string line;
    EXPECT_EQ(sim::readLine(in, line, limit), sim::LineRead::Line);
    EXPECT_EQ(line, std::string(limit, 'a'));
    EXPECT_EQ(sim::readLine(in, line, limit), sim::LineRead::Line);
    EXPECT_EQ(line, std::string(limit, 'b')) << "a CR before the line break is dropped";
    EXPECT_EQ(sim::readLine(in, line, limit), sim::LineRead::TooLong);
    EXPECT_EQ(line, "");
    EXPECT_EQ(sim::readLine(in, line, limit), sim::LineRead::TooLong) << "one CR is dropped, the other counts";
    EXPECT_EQ(sim::readLine(in, line, limit), sim::LineRead::Line);
    EXPECT_EQ(line, "last") << "the last line needs no line break";
    EXPECT_EQ(sim::readLine(in, line, limit), sim::LineRead::End);

    // A line of many megabytes costs no more memory than the limit.
    std::istringstream huge(std::string(8u << 20, 'x') + "\nscene\n");
    EXPECT_EQ(sim::readLine(huge, line), sim::LineRead::TooLong);
    EXPECT_LE(line.capacity(), 2 * sim::kMaxLineBytes + 64);
    EXPECT_EQ(sim::readLine(huge, line), sim::LineRead::Line);
    EXPECT_EQ(line, "scene");
}

// The game's scenes, with its looping music, over a long advance: quick, and the largest
// score and time a scenario may set count up without overflowing.
TEST_F(SimTest, TheGameRunsLongAdvancesAndHugeScores) {
    if (!assetsBuilt()) GTEST_SKIP() << "no asset pack";
    EXPECT_EQ(run("start")["ok"], true);
    EXPECT_EQ(run("advance 1e7")["ok"], true);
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
