// The game and the scenario runner as programs: what they do with their folder when they
// start and when they end, and what their standard output carries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/system/Files.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines;  // standard output
};

ProgramRun runProgram(const std::string& command) {
    ProgramRun r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, p)) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        r.lines.push_back(line);
    }
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::set<std::string> runnerFolders() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator("/tmp"))
        if (e.path().filename().string().rfind("tibbleroo-sim-", 0) == 0) out.insert(e.path().string());
    return out;
}

const std::string kBin = TIBBLEROO_BINARY_DIR;

}  // namespace

TEST(RunnerProcess, AnswersEveryLineAsJsonAndRemovesItsOwnFolder) {
    const auto before = runnerFolders();
    const ProgramRun r =
        runProgram("printf 'advance 10\\n\\377\\ngoto \\377\\nset x \\042\\377\\042\\nquit\\n' | " + kBin +
                   "/tibbleroo-sim --assets /nonexistent 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 5u);
    for (const auto& line : r.lines)
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    EXPECT_EQ(nlohmann::json::parse(r.lines[1])["error"], "unknown command: \\xff");
    std::set<std::string> left;
    for (const auto& f : runnerFolders())
        if (!before.count(f)) left.insert(f);
    EXPECT_TRUE(left.empty()) << *left.begin();
}

TEST(RunnerProcess, ASecondCopyOnTheSameFolderSaysSoAndQuits) {
    char tmpl[] = "/tmp/tibbleroo-lock-XXXXXX";
    const std::string folder = ::mkdtemp(tmpl);
    std::unique_ptr<platform::system::FolderLock> held;
    ASSERT_EQ(platform::system::FolderLock::take(folder, held), platform::system::FolderLock::Result::Taken);
    for (const std::string program : {"tibbleroo", "tibbleroo-sim"}) {
        if (!fs::exists(kBin + "/" + program)) continue;
        const ProgramRun r = runProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kBin + "/" +
                                        program + " --docs " + folder + " </dev/null 2>&1");
        EXPECT_EQ(r.status, 1) << program;
        ASSERT_FALSE(r.lines.empty()) << program;
        EXPECT_NE(r.lines.back().find("already running"), std::string::npos) << r.lines.back();
    }
    held.reset();
    fs::remove_all(folder);
}
