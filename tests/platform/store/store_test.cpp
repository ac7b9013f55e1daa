#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/Platform.h"
#include "platform/system/Files.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/GameFixture.h"

using namespace platform;
namespace fs = std::filesystem;

class StoreTest : public testing_support::GameFixture {
protected:
    Store& store() { return engine().store(); }
    std::string file() { return docs_ + "/preference.bin"; }
    void writeRaw(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
    std::string readRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    nlohmann::json onDisk() { return nlohmann::json::parse(readRaw(file())); }
    // Files beside the store's own: temporaries and kept-aside copies.
    std::vector<std::string> others() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(docs_))
            if (e.path().filename() != "preference.bin") names.push_back(e.path().filename().string());
        return names;
    }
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

// A file that is damaged in one place keeps every entry that can still be read; the
// original is kept aside and the console line names what was dropped.
TEST_F(StoreTest, OddFilesKeepEveryReadableEntryAndTheOriginalAside) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> dropped;  // named on the console
    } cases[] = {
        {"number out of range", R"({"countStars_1_1": 3, "big": 1e400, "game_1_2_isPlayable": 1})", {"big"}},
        {"bare NaN", R"({"countStars_1_1": 3, "nan": NaN, "game_1_2_isPlayable": 1})", {"nan"}},
        {"lone surrogate", R"({"countStars_1_1": 3, "s": "\ud800", "game_1_2_isPlayable": 1})", {"s"}},
        {"not UTF-8", "{\"countStars_1_1\": 3, \"t\": \"caf\xe9\", \"game_1_2_isPlayable\": 1}", {"t"}},
        {"key not UTF-8", "{\"countStars_1_1\": 3, \"\xff\": 2, \"game_1_2_isPlayable\": 1}", {"\\xff"}},
        {"cut short", R"({"countStars_1_1": 3, "game_1_2_isPlayable": 1, "missionM_com)", {}},
        {"junk after", R"({"countStars_1_1": 3, "game_1_2_isPlayable": 1} and then some)", {}},
    };
    for (const auto& c : cases) {
        writeRaw(c.text);
        boot({});
        testing::internal::CaptureStderr();
        EXPECT_EQ(store().getNumber("countStars_1_1"), 3.0) << c.name;
        EXPECT_EQ(store().getNumber("game_1_2_isPlayable"), 1.0) << c.name;
        const std::string console = testing::internal::GetCapturedStderr();
        for (const auto& k : c.dropped) EXPECT_NE(console.find(k), std::string::npos) << c.name << ": " << console;
        ASSERT_TRUE(fs::exists(file() + ".corrupt")) << c.name;
        EXPECT_EQ(readRaw(file() + ".corrupt"), c.text) << c.name;
        // The next save writes what was kept.
        store().set("x", 1.0);
        EXPECT_EQ(onDisk(), (nlohmann::json{{"countStars_1_1", 3}, {"game_1_2_isPlayable", 1}, {"x", 1}})) << c.name;
        fs::remove(file() + ".corrupt");
    }
    // Nothing readable at all: the game starts afresh, the file kept aside.
    writeRaw("garbage");
    boot({});
    EXPECT_FALSE(store().get("countStars_1_1"));
    EXPECT_EQ(readRaw(file() + ".corrupt"), "garbage");
    store().set("x", 1.0);
    boot({});
    EXPECT_EQ(store().getNumber("x"), 1.0);
}

TEST_F(StoreTest, KindsTheGameDoesNotUseAreCarriedThroughSaves) {
    const nlohmann::json foreign = {{"table", {{"a", {1, 2}}}}, {"list", {1, "two"}}, {"yes", true}, {"none", nullptr}};
    nlohmann::json j = foreign;
    j["countStars_1_1"] = 3;
    writeRaw(j.dump());
    boot({});
    EXPECT_FALSE(store().get("table"));  // not a number or a text
    store().set("countStars_1_2", 2.0);
    store().remove("yes");
    nlohmann::json expected = foreign;
    expected.erase("yes");
    expected["countStars_1_1"] = 3;
    expected["countStars_1_2"] = 2;
    EXPECT_EQ(onDisk(), expected);
    EXPECT_TRUE(others().empty()) << "nothing was dropped, so nothing is kept aside";
    EXPECT_EQ(store().toJson()["list"], foreign["list"]);
}

// Only a missing file means "nothing saved yet". A file that is there but cannot be read is
// left alone, and the run's saves go on top of it once it reads again.
TEST_F(StoreTest, AFileThatCannotBeReadIsNeverSavedOver) {
    for (int error : {EACCES, EIO, EMFILE, ENOMEM}) {
        {
            Store fresh(docs_);
            fresh.deleteFile();
            fresh.set("countStars_1_1", 3.0);
        }
        const std::string before = readRaw(file());
        testing_support::FaultyFiles files;
        files.failAt(testing_support::FileStep::Open, error, "preference.bin");
        Store s(docs_, "preference.bin", &files);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s.get("countStars_1_1")) << error;
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find("cannot be read"), std::string::npos) << console;
        EXPECT_TRUE(s.waitingForFile());
        s.set("countStars_1_2", 2.0);
        s.remove("countStars_1_1");
        EXPECT_EQ(readRaw(file()), before) << "not saved over while it cannot be read";
        EXPECT_EQ(s.getNumber("countStars_1_2"), 2.0) << "kept for the run";
        files.heal();
        testing::internal::CaptureStderr();
        s.set("countStars_1_3", 1.0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(onDisk(), (nlohmann::json{{"countStars_1_2", 2}, {"countStars_1_3", 1}}))
            << "the run's changes on top of what the file held";
        EXPECT_FALSE(s.waitingForFile());
    }
}

TEST_F(StoreTest, AFolderOrAPipeWhereTheFileShouldBeIsLeftAlone) {
    fs::create_directory(file());
    testing::internal::CaptureStderr();
    boot({});
    store().set("a", 1.0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a plain file"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(file()));
    fs::remove(file());
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    boot({});
    EXPECT_FALSE(store().get("a"));  // answers at once: no writer on the pipe is waited for
    store().set("a", 1.0);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_fifo(file()));
    fs::remove(file());
}

// Every step of a save can fail; what was saved before is never lost, no temporary file is
// left behind, and the next save that can goes through with everything.
TEST_F(StoreTest, AFailedSaveKeepsWhatWasSavedBefore) {
    using testing_support::FileStep;
    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename})
        for (int error : {EIO, EACCES, EMFILE, ENOSPC}) {
            testing_support::FaultyFiles files;
            Store s(docs_, "preference.bin", &files);
            s.deleteFile();
            s.set("countStars_1_1", 3.0);
            const std::string before = readRaw(file());
            files.failAt(step, error, "preference.bin.tmp");
            testing::internal::CaptureStderr();
            s.set("countStars_1_2", 2.0);
            const std::string console = testing::internal::GetCapturedStderr();
            const std::string what = std::to_string(int(step)) + " " + std::strerror(error);
            EXPECT_EQ(files.failures(), 1) << what;
            EXPECT_NE(console.find(std::strerror(error)), std::string::npos) << console;
            EXPECT_EQ(readRaw(file()), before) << what;
            EXPECT_TRUE(others().empty()) << what;
            files.heal();
            s.set("countStars_1_3", 1.0);
            EXPECT_EQ(onDisk(), (nlohmann::json{{"countStars_1_1", 3}, {"countStars_1_2", 2}, {"countStars_1_3", 1}}))
                << what;
        }
}

// A link planted where a temporary file used to go is never written through.
TEST_F(StoreTest, APlantedLinkCannotRedirectASave) {
    const std::string outside = docs_ + "-outside";
    std::ofstream(outside) << "untouched";
    fs::create_symlink(outside, file() + ".tmp");
    store().set("countStars_1_1", 3.0);
    EXPECT_EQ(readRaw(outside), "untouched");
    EXPECT_EQ(onDisk(), (nlohmann::json{{"countStars_1_1", 3}}));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file() + ".tmp"))) << "left over by an earlier run: removed";
    fs::remove(outside);
}

TEST_F(StoreTest, OneCopyOfTheGamePerFolder) {
    using platform::system::FolderLock;
    std::unique_ptr<FolderLock> first, second;
    ASSERT_EQ(FolderLock::take(docs_, first), FolderLock::Result::Taken);
    EXPECT_EQ(FolderLock::take(docs_, second), FolderLock::Result::HeldByAnother);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::system::takeDocumentsFolder(docs_, second), platform::system::FolderUse::Quit);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("already running"), std::string::npos);
    first.reset();
    EXPECT_EQ(FolderLock::take(docs_, second), FolderLock::Result::Taken);
}

// Some editors begin a UTF-8 file with a byte-order mark: the file reads whole.
TEST_F(StoreTest, AByteOrderMarkAtTheStartIsAccepted) {
    writeRaw("\xEF\xBB\xBF{\"countStars_1_1\": 3, \"mission1_completed\": \"yes\"}");
    boot({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(store().getNumber("countStars_1_1"), 3.0);
    EXPECT_EQ(store().getString("mission1_completed"), "yes");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(others().empty()) << "nothing is kept aside";
    store().set("x", 1.0);
    EXPECT_EQ(onDisk(), (nlohmann::json{{"countStars_1_1", 3}, {"mission1_completed", "yes"}, {"x", 1}}));
    // Only at the start: inside the table the mark is no blank.
    EXPECT_TRUE(parseStoreText("{\xEF\xBB\xBF\"a\": 1}").damaged);
}

// What the store writes it reads back: a save that would pass the reader's limit is
// refused and the file keeps what it held; one at the limit goes through and reads back.
TEST_F(StoreTest, ASaveLargerThanTheReaderTakesIsRefused) {
    store().set("countStars_1_1", 3.0);
    const std::string before = readRaw(file());
    testing::internal::CaptureStderr();
    store().set("huge", std::string(Store::kMaxFileBytes, 'a'));
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("not saving"), std::string::npos) << console;
    EXPECT_EQ(readRaw(file()), before);
    EXPECT_TRUE(others().empty());
    store().set("huge", std::string());
    const std::string atLimit(Store::kMaxFileBytes - fs::file_size(file()), 'b');
    store().set("huge", atLimit);
    EXPECT_EQ(fs::file_size(file()), Store::kMaxFileBytes);
    boot({});
    EXPECT_EQ(store().getString("huge"), atLimit);
    EXPECT_TRUE(others().empty());
}

// Temporaries a killed run left are cleared when the store starts and after a save that
// failed; an ordinary save reads no folder (with many files in it, that stalled the game).
TEST_F(StoreTest, LeftTemporariesGoAtStartAndAfterAFailedSave) {
    const std::string left = file() + ".tmp-AbC123";
    std::ofstream(left) << "killed";
    testing_support::FaultyFiles files;
    Store s(docs_, "preference.bin", &files);
    s.set("a", 1.0);
    EXPECT_FALSE(fs::exists(left)) << "cleared at start";
    std::ofstream(left) << "killed";
    s.set("b", 2.0);
    EXPECT_TRUE(fs::exists(left)) << "an ordinary save does not look for temporaries";
    files.failAt(testing_support::FileStep::Rename, EIO, "preference.bin.tmp");
    testing::internal::CaptureStderr();
    s.set("c", 3.0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(left)) << "cleared after the failed save";
    EXPECT_EQ(onDisk(), (nlohmann::json{{"a", 1}, {"b", 2}}));
}

// A store told not to save (its folder cannot be written) keeps the run's changes in
// memory, reads what the file holds, and touches no file, silently.
TEST_F(StoreTest, AStoreThatDoesNotSaveWritesNothing) {
    writeRaw(R"({"countStars_1_1": 3, "big": 1e400})");
    const std::string before = readRaw(file());
    Store s(docs_);
    s.stopSaving();
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.getNumber("countStars_1_1"), 3.0);
    s.set("countStars_1_2", 2.0);
    s.save({{"countStars_1_3", 1.0}});
    s.remove("countStars_1_1");
    EXPECT_EQ(s.getNumber("countStars_1_2"), 2.0);
    EXPECT_FALSE(s.get("countStars_1_1"));
    s.deleteFile();
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << "only the damage is told: " << console;
    EXPECT_EQ(readRaw(file()), before);
    EXPECT_TRUE(others().empty());
}

TEST(StoreFileNames, TheStoresOwnNamesAndNoOthers) {
    for (const char* own : {"preference.bin", "preference.bin.tmp", "preference.bin.tmp-aB3dE9", "preference.bin.corrupt",
                            "preference.bin.corrupt1", "preference.bin.corrupt999"})
        EXPECT_TRUE(platform::isStoreFileName(own, "preference.bin")) << own;
    for (const char* other : {"preference", "preference.bin.json", "preference.bin.corrupt-1", "preference.bin.corruptx",
                              "x.preference.bin", "t.json", "preference.bin.tmp-abc"})
        EXPECT_FALSE(platform::isStoreFileName(other, "preference.bin")) << other;
}
