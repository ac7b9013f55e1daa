// One running copy per documents folder, whatever sits in the folder, and a run that cannot
// save says so once and plays on.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/system/Files.h"
#include "platform/system/System.h"
#include "tests/support/FaultyFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::system::FolderLock;
using platform::system::FolderUse;
using platform::system::takeDocumentsFolder;

class FolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tibbleroo-lock-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        folder_ = root_ + "/tibbleroo";
        fs::create_directory(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, ec);
        fs::remove_all(root_, ec);
    }
    std::string lockName() const { return folder_ + "/" + FolderLock::kFileName; }
    // What takeDocumentsFolder said, and the console lines it printed.
    FolderUse take(std::unique_ptr<FolderLock>& lock, std::string& console,
                   platform::system::FileAccess& access = platform::system::realFileAccess()) {
        testing::internal::CaptureStderr();
        const FolderUse use = takeDocumentsFolder(folder_, lock, access);
        console = testing::internal::GetCapturedStderr();
        return use;
    }
    std::string root_, folder_;
};

int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Whatever sits where a lock file used to go, a second copy is kept out: the lock is on the
// folder itself.
TEST_F(FolderLockTest, ASecondCopyIsKeptOutWhateverSitsAtTheLockName) {
    const std::string outside = root_ + "/outside";
    std::ofstream(outside) << "x";
    struct Case {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"nothing", [] {}},
        {"a folder", [&] { fs::create_directory(lockName()); }},
        {"a link to a file", [&] { fs::create_symlink(outside, lockName()); }},
        {"a dangling link", [&] { fs::create_symlink(root_ + "/nowhere", lockName()); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(lockName().c_str(), 0644), 0); }},
        {"a file no one may write",
         [&] {
             std::ofstream(lockName()) << "";
             fs::permissions(lockName(), fs::perms::owner_read);
         }},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        fs::remove_all(lockName(), ec);
        c.plant();
        std::unique_ptr<FolderLock> first, second;
        std::string console;
        ASSERT_EQ(take(first, console), FolderUse::Saving) << c.name << ": " << console;
        EXPECT_EQ(console, "") << c.name;
        EXPECT_EQ(take(second, console), FolderUse::Quit) << c.name;
        EXPECT_NE(console.find("already running"), std::string::npos) << c.name << ": " << console;
        EXPECT_EQ(lines(console), 1) << c.name;
        EXPECT_FALSE(second) << c.name;
        first.reset();
        EXPECT_EQ(take(second, console), FolderUse::Saving) << c.name << ": the lock goes with its holder";
    }
    EXPECT_FALSE(fs::exists(root_ + "/nowhere")) << "nothing was created through a link";
}

// A file system that locks no folders: a lock file stands in, and what is in its way makes
// this copy quit with one line naming the folder and the obstacle, never run unlocked.
TEST_F(FolderLockTest, WithoutFolderLocksALockFileStandsInOrTheCopyQuits) {
    // Locks on the folder's own descriptors fail as such a file system's do.
    struct NoFolderLocks : platform::system::FileAccess {
        std::string folder;
        std::set<int> folderFds;
        int open(const char* path, int flags, mode_t mode) override {
            const int fd = FileAccess::open(path, flags, mode);
            if (fd >= 0 && path == folder)
                folderFds.insert(fd);
            else
                folderFds.erase(fd);
            return fd;
        }
        int flock(int fd, int operation) override {
            if (folderFds.count(fd)) {
                errno = EBADF;
                return -1;
            }
            return FileAccess::flock(fd, operation);
        }
    };
    NoFolderLocks access;
    access.folder = folder_;

    std::unique_ptr<FolderLock> first, second;
    std::string console;
    ASSERT_EQ(take(first, console, access), FolderUse::Saving) << console;
    EXPECT_TRUE(fs::is_regular_file(lockName()));
    EXPECT_EQ(take(second, console, access), FolderUse::Quit);
    EXPECT_NE(console.find("already running"), std::string::npos) << console;
    first.reset();

    fs::remove(lockName());
    fs::create_directory(lockName());
    EXPECT_EQ(take(second, console, access), FolderUse::Quit);
    EXPECT_EQ(lines(console), 1) << console;
    EXPECT_NE(console.find(folder_), std::string::npos) << console;
    EXPECT_NE(console.find("tibbleroo.lock"), std::string::npos) << console;
    EXPECT_EQ(console.find("going on"), std::string::npos) << console;
}

// A folder that cannot be made or written: one line at start, and the game plays without
// saving (there is nothing another copy could have saved over).
TEST_F(FolderLockTest, AFolderThatCannotBeWrittenMeansPlayingWithoutSaving) {
    std::unique_ptr<FolderLock> lock;
    std::string console;

    testing_support::FaultyFiles readOnly;
    readOnly.failAt(testing_support::FileStep::Access, EROFS, folder_);
    EXPECT_EQ(take(lock, console, readOnly), FolderUse::WithoutSaving);
    EXPECT_EQ(lines(console), 1) << console;
    EXPECT_NE(console.find("without saving"), std::string::npos) << console;
    EXPECT_NE(console.find(std::strerror(EROFS)), std::string::npos) << console;

    // XDG_DATA_HOME pointing at a file: the folder inside it cannot be made.
    const std::string file = root_ + "/a-file";
    std::ofstream(file) << "x";
    testing::internal::CaptureStderr();
    EXPECT_EQ(takeDocumentsFolder(file + "/tibbleroo", lock), FolderUse::WithoutSaving);
    console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(console), 1) << console;
    EXPECT_NE(console.find(file + "/tibbleroo"), std::string::npos) << console;
    EXPECT_NE(console.find("without saving"), std::string::npos) << console;
}

namespace {

// Sets (or, with null, unsets) an environment variable for one scope.
class EnvironmentValue {
  public:
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string homeFromPasswords() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

TEST(DocumentsFolder, FollowsTheXdgRulesAndThePasswordDatabase) {
    using platform::system::defaultDocumentsDirectory;
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/data/x", "/home/kid", "/data/x/tibbleroo"},
        {"relative/x", "/home/kid", "/home/kid/.local/share/tibbleroo"},  // a relative one is ignored
        {"", "/home/kid", "/home/kid/.local/share/tibbleroo"},
        {nullptr, "/home/kid", "/home/kid/.local/share/tibbleroo"},
    };
    for (const auto& c : cases) {
        EnvironmentValue xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(defaultDocumentsDirectory("Tibbleroo"), c.folder) << (c.xdg ? c.xdg : "(unset)");
    }
    // Without HOME the password database gives the home folder; only without that is the
    // current folder used, and then one line says where progress goes.
    EnvironmentValue xdg("XDG_DATA_HOME", nullptr), home("HOME", nullptr);
    testing::internal::CaptureStderr();
    const std::string folder = defaultDocumentsDirectory("Tibbleroo");
    const std::string console = testing::internal::GetCapturedStderr();
    const std::string fromPasswords = homeFromPasswords();
    if (!fromPasswords.empty()) {
        EXPECT_EQ(folder, fromPasswords + "/.local/share/tibbleroo");
        EXPECT_EQ(console, "");
    } else {
        EXPECT_EQ(folder, (fs::current_path() / "tibbleroo-data").string());
        EXPECT_EQ(lines(console), 1);
        EXPECT_NE(console.find(folder), std::string::npos) << console;
    }
}
