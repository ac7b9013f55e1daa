// A save can be cut off at any moment (a crash, a flat battery, a kill). A child process
// saves in a loop and is killed with SIGKILL at random moments; the file must always hold
// the state before the save or the state after it, never anything else, and killed saves
// must never pile up temporary files.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/system/Files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;  // what it prints: one counter a line, after each save
};

Child startSaver(const std::string& folder) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string program = TIBBLEROO_STORE_SAVER;
    std::string arg = folder;
    char* argv[] = {program.data(), arg.data(), nullptr};
    Child c;
    const int rc = posix_spawn(&c.pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return {};
    }
    c.out = ::fdopen(fds[0], "r");
    return c;
}

long readCounter(FILE* f) {
    long n = -1;
    return std::fscanf(f, "%ld", &n) == 1 ? n : -1;
}

}  // namespace

TEST(StoreKill, AKilledSaveLeavesTheOldStateOrTheNewOneAndAtMostOneTemporary) {
    char tmpl[] = "/tmp/tibbleroo-kill-XXXXXX";
    const std::string folder = ::mkdtemp(tmpl);
    const std::string file = folder + "/preference.bin";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds after the first save

    constexpr int kKills = 200;
    int kills = 0, cutInFlight = 0;
    long saved = 0;  // the last counter a child reported as saved
    for (int round = 0; round < kKills; ++round) {
        Child c = startSaver(folder);
        ASSERT_GT(c.pid, 0);
        const long first = readCounter(c.out);
        ASSERT_EQ(first, saved + 1)
            << "each run goes on from what the last one saved (and got the folder lock)";
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(c.pid, SIGKILL);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;
        for (long n = first; n >= 0; n = readCounter(c.out)) saved = n;
        ::fclose(c.out);

        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(ss.str())) << "torn file after kill " << kills;
        const long counter = j.at("counter").get<long>();
        ASSERT_TRUE(counter == saved || counter == saved + 1) << counter << " after " << saved;
        ASSERT_EQ(j.at("payload").get<std::string>(),
                  std::string(8192, static_cast<char>('a' + counter % 26)));
        if (counter == saved + 1) ++cutInFlight;  // renamed in place, killed before it could say so
        saved = counter;

        int temporaries = 0;
        for (const auto& e : fs::directory_iterator(folder))
            if (platform::system::isTemporaryName(e.path().filename().string(), "preference.bin"))
                ++temporaries;
        ASSERT_LE(temporaries, 1) << "after kill " << kills;
    }
    std::printf("store kill test: %d kills, %ld saves, %d killed between the rename and its report\n", kills,
                saved, cutInFlight);
    EXPECT_EQ(kills, kKills);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
