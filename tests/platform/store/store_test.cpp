#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using namespace platform;
namespace fs = std::filesystem;

class StoreTest : public testing_support::GameFixture {
protected:
    Store& store() { return engine().store(); }
    std::string file() { return docs_ + "/preference.bin"; }
};

TEST_F(StoreTest, ValuesReadBackWithTheirTypeAfterARestart) {
    store().set("countStars_1_1", 3.0);
    store().set("missionM_completed", std::string("yes"));
    store().set("game_1_2_isPlayable", 1.0);
    boot({});  // a new run over the same documents folder
    EXPECT_EQ(store().getNumber("countStars_1_1"), 3.0);
    EXPECT_EQ(store().getString("missionM_completed"), "yes");
    EXPECT_FALSE(store().getNumber("missionM_completed"));  // a text is not a number
    EXPECT_FALSE(store().get("absent"));
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

TEST_F(StoreTest, SavingOneKeyKeepsTheOthers) {
    store().set("a", 1.0);
    store().set("b", 2.0);
    store().set("a", 5.0);
    boot({});
    EXPECT_EQ(store().getNumber("a"), 5.0);
    EXPECT_EQ(store().getNumber("b"), 2.0);
}

TEST_F(StoreTest, CorruptFileReadsAsEmptyIsKeptAsideAndTheGameGoesOn) {
    {
        std::ofstream(file()) << "{\"countStars_1_1\": 3, truncated";
    }
    boot({});
    EXPECT_FALSE(store().get("countStars_1_1"));
    EXPECT_TRUE(fs::exists(file() + ".corrupt"));
    store().set("x", 1.0);
    boot({});
    EXPECT_EQ(store().getNumber("x"), 1.0);
}

TEST_F(StoreTest, AfterDeletionEveryKeyIsAbsentAndTheNextSaveStartsANewFile) {
    store().set("a", 1.0);
    store().set("b", std::string("t"));
    store().deleteFile();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(store().get("a"));
    store().set("c", 2.0);
    boot({});
    EXPECT_FALSE(store().get("a"));
    EXPECT_FALSE(store().get("b"));
    EXPECT_EQ(store().getNumber("c"), 2.0);
}

TEST_F(StoreTest, UnwritableFolderIsReportedAndDoesNotCrash) {
    Store s("/proc/no-such-folder");
    s.set("a", 1.0);
    EXPECT_EQ(s.getNumber("a"), 1.0);  // kept in memory for this run
}
