/*
 * Checks the module that keeps JSON tables as files in the documents folder and turns date texts
 * into seconds since 1970. Saving and loading go through the module object that the engine hands
 * out, while makeTimeStamp() is static and needs none. A failure comes back as false or nullopt
 * together with a console line, so many tests capture stderr around the calls. Each capture has to
 * be read before the next one opens, since GoogleTest allows one at a time.
 */
#include "app/utility.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

using app::Utility;
using nlohmann::json;

namespace {

class UtilityTest : public testing_support::GameFixture {
  protected:
    Utility* utility() { return platform::module<Utility>("utility"); }
};

// Runs the body with the process's local zone set to tz, then puts it back.
template <class F>
void inZone(const char* tz, F body) {
    // The text is copied because setenv() may invalidate the pointer from getenv(). Afterwards the
    // pointer serves only as a null test, which tells an unset TZ from an empty one.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", tz, 1);
    tzset();
    // A failed ASSERT inside the body returns from the body alone, so the old zone is still put
    // back.
    body();
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace

TEST_F(UtilityTest, SavedTableLoadsBackEqualAndASecondSaveReplacesTheFile) {
    ASSERT_NE(utility(), nullptr);
    // In nlohmann's brace lists, a list made up only of pairs that start with a string becomes an
    // object, and other lists become arrays. So "rounds" is an object here and "list" an array.
    const json table = {{"name", "Polly"},
                        {"stars", 3},
                        {"ratio", 0.5},
                        {"done", true},
                        {"rounds", {{"1_1", {{"best", 2}}}, {"1_2", json::object()}}},
                        {"list", {1, "two", false}}};
    EXPECT_TRUE(utility()->saveTable(table, "progress.json"));
    EXPECT_EQ(utility()->loadTable("progress.json"), table);

    EXPECT_TRUE(utility()->saveTable({{"only", 1}}, "progress.json"));
    // Comparing the raw text shows that nothing of the longer first table is left behind the new
    // one.
    EXPECT_EQ(*platform::system::readFile(platform::system::documentPath("progress.json")), R"({"only":1})");
}

TEST_F(UtilityTest, FailuresReturnNothingWithAConsoleLine) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(utility()->loadTable("never_saved.txt"), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("never_saved.txt\tfile not found"),
              std::string::npos);

    std::ofstream(platform::system::documentPath("broken.json")) << "{\"a\": ";
    testing::internal::CaptureStderr();
    EXPECT_EQ(utility()->loadTable("broken.json"), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken.json"), std::string::npos);

    // Values JSON cannot carry are refused, and the earlier file stays whole.
    ASSERT_TRUE(utility()->saveTable({{"kept", 1}}, "t.json"));
    testing::internal::CaptureStderr();
    // nlohmann would write NaN as null, so without a refusal the table would load back changed.
    // The bytes in the next call are not valid UTF-8, which its dump() rejects by default.
    EXPECT_FALSE(utility()->saveTable({{"x", {1.0, std::numeric_limits<double>::quiet_NaN()}}}, "t.json"));
    EXPECT_FALSE(utility()->saveTable({{"x", std::string("\xff\xfe")}}, "t.json"));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(utility()->loadTable("t.json"), (json{{"kept", 1}}));

    // Only plain names inside the documents folder.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(utility()->saveTable({{"a", 1}}, "../escape.json"));
    EXPECT_FALSE(utility()->saveTable({{"a", 1}}, "sub/t.json"));
    EXPECT_EQ(utility()->loadTable("../preference.bin"), std::nullopt);
    // The text is not needed, but the capture must be closed before another can open.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(platform::system::fileExists(docs_ + "/../escape.json"));
}

// The offset is subtracted from the written time: 10:00 at +02:00 is 08:00 UTC, and 22:30 at
// -09:30 is 08:00 UTC on the next day. The year 12024 lies 10000 years on, which is 25 Gregorian
// cycles of 146097 days, or 315569520000 seconds.
TEST_F(UtilityTest, OffsetFormGivesTheInstantTheTextNames) {
    const double utc0800 = 1714550400;  // 2024-05-01 08:00:00 UTC
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"2024-05-01T08:00:00+00:00", utc0800},
        {"2024-05-01T10:00:00+02:00", utc0800},
        {"2024-04-30T22:30:00-09:30", utc0800},
        {"2024-5-1T8:0:0+0:0", utc0800},                           // one-digit fields
        {"updated: 2024-05-01T09:00:00+1:00 (CET)", utc0800},      // anywhere in the text
        {"12024-05-01T08:00:00+00:00", utc0800 + 315569520000.0},  // a five-digit year
        {"2024-13-01T00:00:00+00:00", 1735689600},                 // month 13 is January of the next year
    };
    // A zone away from UTC, four hours behind it in May, so a conversion that used local time by
    // mistake would be off by 14400 seconds.
    inZone("EST5EDT,M3.2.0,M11.1.0", [&] {
        for (const auto& c : cases) {
            auto t = Utility::makeTimeStamp(c.text, "");
            ASSERT_TRUE(t) << c.text;
            EXPECT_DOUBLE_EQ(*t, c.expected) << c.text;
        }
        EXPECT_EQ(Utility::makeTimeStamp("2024-05-01T08:00:00+00:00"), utc0800);  // no mode
    });
}

TEST_F(UtilityTest, CtimeFormReadsLocalTime) {
    inZone("UTC", [] {
        EXPECT_EQ(Utility::makeTimeStamp("Wed Jan 1 00:00:00 UTC 2025", "ctime"), 1735689600);
        // Weekday and zone words change nothing.
        EXPECT_EQ(Utility::makeTimeStamp("Fri Jan 1 00:00:00 PST 2025", "ctime"), 1735689600);
        EXPECT_EQ(Utility::makeTimeStamp("on Mon Dec 31 23:59:59 Z9 2024 ok", "ctime"), 1735689599);
    });
    // POSIX zone strings count westward, so CET-1 lies one hour ahead of UTC. 01:00 in January and
    // 02:00 in July, under summer time, are therefore both midnight UTC, although the texts say
    // UTC.
    inZone("CET-1CEST,M3.5.0,M10.5.0/3", [] {
        EXPECT_EQ(Utility::makeTimeStamp("Wed Jan 1 01:00:00 UTC 2025", "ctime"), 1735689600);
        EXPECT_EQ(Utility::makeTimeStamp("Tue Jul 1 02:00:00 UTC 2025", "ctime"), 1751328000);  // summer time
    });
}

TEST_F(UtilityTest, TextsThatMatchNoFormGiveNothing) {
    // One capture spans all the calls, so the check at the end proves only that at least one of
    // them wrote a line.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Utility::makeTimeStamp("Wed Jan  5 00:00:00 UTC 2025", "ctime"), std::nullopt);  // two blanks
    EXPECT_EQ(Utility::makeTimeStamp("Wed jan 5 00:00:00 UTC 2025", "ctime"), std::nullopt);   // month case
    EXPECT_EQ(Utility::makeTimeStamp("2024-05-01T08:00:00+00:00", "ctime"), std::nullopt);
    EXPECT_EQ(Utility::makeTimeStamp("Wed Jan 1 00:00:00 UTC 2025", "iso"), std::nullopt);
    EXPECT_EQ(Utility::makeTimeStamp("2024-05-01T08:00:00Z", ""), std::nullopt);
    EXPECT_EQ(Utility::makeTimeStamp("99999999999-05-01T08:00:00+00:00", ""), std::nullopt);
    EXPECT_EQ(Utility::makeTimeStamp("", ""), std::nullopt);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST_F(UtilityTest, OnlyPlainFilesAreReadAndAPipeNeverHangs) {
    const std::string dir = platform::system::documentPath("folder.json");
    std::filesystem::create_directory(dir);
    const std::string pipe = platform::system::documentPath("pipe.json");
    // A plain open for reading blocks on a pipe that has no writer, and this one never gets any. A
    // loader that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const char* name : {"folder.json", "pipe.json"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(utility()->loadTable(name), std::nullopt) << name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(std::string(name) + "\tfile not found"),
                  std::string::npos)
            << name;
    }
}

TEST_F(UtilityTest, ASaveThatFailsLeavesNothingBesideTheFile) {
    ASSERT_TRUE(utility()->saveTable({{"kept", 1}}, "t.json"));
    // A folder where the file should go: the last step (putting the new file in place) fails.
    std::filesystem::create_directory(platform::system::documentPath("dir.json"));
    // With something inside, the folder can be neither replaced by a rename nor removed as an
    // empty one.
    std::filesystem::create_directory(platform::system::documentPath("dir.json") + "/inside");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(utility()->saveTable({{"a", 1}}, "dir.json"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dir.json\tcannot be written"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(docs_)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order. The exact list then shows that no temporary file
    // stayed behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dir.json", "t.json"}));
    EXPECT_EQ(utility()->loadTable("t.json"), (json{{"kept", 1}}));
}

TEST_F(UtilityTest, TheStoresOwnFilesAreRefused) {
    engine().store().set("countStars_1_1", 3.0);
    const auto before = platform::system::readFile(platform::system::documentPath("preference.bin"));
    testing::internal::CaptureStderr();
    // After "corrupt" only digits, or nothing, make a name the store's own; "corrupt.json" in the
    // next loop is therefore allowed.
    for (const char* name : {"preference.bin", "preference.bin.tmp", "preference.bin.tmp-abc123", "tibbleroo.lock",
                             "preference.bin.corrupt", "preference.bin.corrupt1", "preference.bin.corrupt27"})
        EXPECT_FALSE(utility()->saveTable({{"countStars_1_1", 0}}, name)) << name;
    // Names that only look alike are the module's to use.
    for (const char* name : {"preference.bin.corrupt.json", "preference.binx", "corrupt"})
        EXPECT_TRUE(utility()->saveTable({{"a", 1}}, name)) << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("belongs to the key-value store"), std::string::npos);
    EXPECT_EQ(platform::system::readFile(platform::system::documentPath("preference.bin")), before);
    // A planted link at a temporary name is not written through either.
    const std::string outside = docs_ + "-outside";
    std::ofstream(outside) << "untouched";
    std::filesystem::create_symlink(outside, platform::system::documentPath("t.json.tmp"));
    EXPECT_TRUE(utility()->saveTable({{"a", 1}}, "t.json"));
    EXPECT_EQ(*platform::system::readFile(outside), "untouched");
    // This file lies beside the documents folder, not in it, so the test removes it itself.
    std::filesystem::remove(outside);
}

// Nesting and length are bounded both ways, so no table can overflow the stack of the
// code that writes or walks it.
TEST_F(UtilityTest, DeepOrLongInputIsRefusedWithAConsoleLine) {
    json deep = 1;
    // Each turn wraps the value in one more array. Moving it avoids copying the whole nest 100000
    // times.
    for (int i = 0; i < 100000; ++i) deep = json::array({std::move(deep)});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(utility()->saveTable(deep, "deep.json"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nested deeper than"), std::string::npos);
    EXPECT_FALSE(platform::system::fileExists(platform::system::documentPath("deep.json")));

    json ok = 1;
    for (int i = 0; i < Utility::kMaxDepth - 1; ++i) ok = json::array({std::move(ok)});
    EXPECT_TRUE(utility()->saveTable(ok, "ok.json"));
    EXPECT_EQ(utility()->loadTable("ok.json"), ok);

    // Written straight to disk, since saveTable() would refuse it. The brackets balance, so the
    // text is valid JSON and depth is the only reason to reject it.
    std::ofstream(platform::system::documentPath("deep.json")) << std::string(100000, '[') << std::string(100000, ']');
    testing::internal::CaptureStderr();
    EXPECT_EQ(utility()->loadTable("deep.json"), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("deep.json\tnested deeper than"), std::string::npos);

    for (const char* mode : {"", "ctime"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Utility::makeTimeStamp(std::string(100000, '1'), mode), std::nullopt);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("longer than a date and time"), std::string::npos);
    }
    // The date text is 25 characters long, so the padded string has exactly the greatest length
    // allowed and must still be read.
    const std::string padded = std::string(Utility::kMaxTimeStampText - 25, ' ') + "2024-05-01T08:00:00+00:00";
    EXPECT_EQ(Utility::makeTimeStamp(padded), 1714550400);
}
