// The game and the scenario runner as programs: what they do with their folder when they
// start and when they end, and what their standard output carries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Files.h"

extern char** environ;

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

namespace {

// Standard error of a command, one entry a line.
std::vector<std::string> consoleOf(const std::string& command) {
    return runProgram("{ " + command + "; } 2>&1 >/dev/null").lines;
}

std::string tempFolder() {
    char tmpl[] = "/tmp/tibbleroo-proc-XXXXXX";
    return ::mkdtemp(tmpl);
}

}  // namespace

// Two copies on one folder never both run, whatever sits where a lock file used to go.
TEST(RunnerProcess, ASecondRunnerIsKeptOutEvenWithAFolderAtTheLockName) {
    const std::string folder = tempFolder();
    fs::create_directory(folder + "/tibbleroo.lock");
    const std::string answers = folder + "-answers";
    FILE* first = ::popen(
        (kBin + "/tibbleroo-sim --docs " + folder + " --assets /nonexistent >" + answers + " 2>/dev/null").c_str(), "w");
    ASSERT_TRUE(first);
    std::fputs("scene\n", first);
    std::fflush(first);
    // Once it has answered, the first copy holds the folder.
    const auto answered = [&] {
        std::error_code ec;
        const auto size = fs::file_size(answers, ec);
        return !ec && size > 0;
    };
    for (int attempt = 0; attempt < 400 && !answered(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));  // waiting for a program, not a timeline
    const ProgramRun second =
        runProgram("echo quit | " + kBin + "/tibbleroo-sim --docs " + folder + " --assets /nonexistent 2>&1");
    const bool keptOut = second.status == 1 && !second.lines.empty() &&
                         second.lines.back().find("already running") != std::string::npos;
    std::fputs("quit\n", first);
    EXPECT_EQ(::pclose(first), 0);
    EXPECT_TRUE(keptOut) << (second.lines.empty() ? "" : second.lines.back());
    fs::remove_all(folder);
    fs::remove(answers);
}

// A documents folder inside a file (XDG_DATA_HOME pointing at a file): one line at start,
// the runner plays on without saving.
TEST(RunnerProcess, AFolderThatCannotBeMadeIsToldOnceAndTheRunPlaysOn) {
    const std::string folder = tempFolder();
    std::ofstream(folder + "/file") << "x";
    const auto console = consoleOf("printf 'start\\ngoto menu_start\\nadvance 100\\nquit\\n' | " + kBin +
                                   "/tibbleroo-sim --docs " + folder + "/file/tibbleroo --assets " +
                                   TIBBLEROO_ASSET_DIR);
    ASSERT_EQ(console.size(), 1u) << console.back();
    EXPECT_NE(console[0].find("plays without saving"), std::string::npos) << console[0];
    fs::remove_all(folder);
}

// Lines over the runner's limit are answered with an error and the runner reads on.
TEST(RunnerProcess, AnOverlongLineIsAnsweredAndTheRunnerReadsOn) {
    const ProgramRun r = runProgram("{ printf 'advance 10\\n'; head -c 3000000 /dev/zero | tr '\\\\0' a; "
                                    "printf '\\nadvance 10\\nquit\\n'; } | " +
                                    kBin + "/tibbleroo-sim --assets /nonexistent 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(r.lines[1])["error"], "line longer than 1048576 bytes; it is skipped");
    EXPECT_EQ(nlohmann::json::parse(r.lines[2])["t"], 20.0);
}

// Without its assets the game says so in one line at start and gives the count of what was
// missing in one more at the end, instead of a line for each file.
TEST(RunnerProcess, MissingAssetsAreCountedNotListed) {
    const auto console = consoleOf("printf 'start\\nset currentRound \"1_1\"\\nadvance 5000\\ngoto menu\\nadvance 2000\\ngoto game\\nadvance "
                                   "3000\\ngoto minigame_1\\nadvance 3000\\nquit\\n' | " +
                                   kBin + "/tibbleroo-sim --assets /nonexistent");
    ASSERT_EQ(console.size(), 2u) << (console.empty() ? "" : console.back());
    EXPECT_NE(console[0].find("asset folder not found"), std::string::npos) << console[0];
    EXPECT_NE(console[1].find("pictures and sounds the game asked for are not in /nonexistent"), std::string::npos)
        << console[1];
    EXPECT_GT(std::stoi(console[1]), 50) << console[1];
}

// Every file and socket the game holds open is close-on-exec, so a browser it starts
// inherits none of them: looked at while the title's music streams from its file.
TEST(RunnerProcess, TheGameHoldsNoDescriptorAProgramItStartsWouldInherit) {
    if (!fs::exists(std::string(TIBBLEROO_ASSET_DIR) + "/audio") || !fs::exists(kBin + "/tibbleroo"))
        GTEST_SKIP() << "no asset pack or no game";
    // Descriptors this test process leaves open across an exec are the game's by inheritance.
    std::set<int> inherited;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(e.path().filename().string());
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) inherited.insert(fd);
    }
    const std::string docs = tempFolder();
    pid_t pid = -1;
    std::string program = kBin + "/tibbleroo";
    std::vector<std::string> args = {program, "--windowed", "480x320", "--docs", docs, "--assets", TIBBLEROO_ASSET_DIR};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    bool streaming = false;
    std::vector<std::string> leaks;
    for (int attempt = 0; attempt < 300 && !streaming; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // waiting for a program, not a timeline
        leaks.clear();
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fds, ec)) {
            const int fd = std::stoi(e.path().filename().string());
            if (fd <= 2 || inherited.count(fd)) continue;
            const std::string target = fs::read_symlink(e.path(), ec).string();
            if (target.size() > 4 && target.compare(target.size() - 4, 4, ".mp3") == 0) streaming = true;
            std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
            std::string key, flags;
            while (info >> key >> flags)
                if (key == "flags:") break;
            if (!(std::stoul(flags, nullptr, 8) & O_CLOEXEC)) leaks.push_back(std::to_string(fd) + " " + target);
        }
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    fs::remove_all(docs);
    EXPECT_TRUE(streaming) << "the title's music was never seen streaming";
    for (const auto& l : leaks) ADD_FAILURE() << "inherited by what the game starts: " << l;
}
