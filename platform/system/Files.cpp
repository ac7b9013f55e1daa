/*
 * Reads, replaces and creates files through a FileAccess, and takes a folder for one process by an
 * flock. A replace runs in a fixed order: create a temporary beside the target, write, sync,
 * close, rename, then sync the folder. Readers and writers report a failure through errno, so its
 * value is copied before any clean-up call that could change it. takeDocumentsFolder sits on top:
 * it turns the outcome of the lock and a check for write permission into what the run may do, and
 * the lock object it hands out must live as long as the folder is in use.
 */
#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/core/Log.h"

namespace platform::system {

namespace fs = std::filesystem;

// The leading :: in these forwarders matters: without it the name would find the member itself,
// and the call would recurse instead of reaching the system.
int FileAccess::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileAccess::read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}
ssize_t FileAccess::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int FileAccess::fsync(int fd) {
    return ::fsync(fd);
}
int FileAccess::fstat(int fd, struct stat* info) {
    return ::fstat(fd, info);
}
int FileAccess::close(int fd) {
    return ::close(fd);
}
int FileAccess::rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileAccess::unlink(const char* path) {
    return ::unlink(path);
}
int FileAccess::flock(int fd, int operation) {
    return ::flock(fd, operation);
}
int FileAccess::access(const char* path, int mode) {
    return ::access(path, mode);
}

// One shared object that lives until the program exits, so a FolderLock may keep a reference to
// it.
FileAccess& realFileAccess() {
    static FileAccess real;
    return real;
}

std::string ReadResult::reason() const {
    switch (status) {
        case ReadStatus::Read:
            return "read";
        case ReadStatus::Missing:
            return "no such file";
        case ReadStatus::NotAFile:
            return "not a plain file";
        case ReadStatus::TooLarge:
            return "too large";
        case ReadStatus::Failed:
            break;
    }
    return std::strerror(error);
}

// The status starts as Failed, so the early returns after a failed fstat or read only need to fill
// in the error. The text is non-empty only together with the status Read.
ReadResult readPlainFile(const std::string& path, std::size_t maxBytes, FileAccess& access) {
    ReadResult r;
    // Non-blocking, so that opening a named pipe returns at once instead of waiting for a
    // writer; a plain file reads the same either way.
    const int fd = access.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        r.error = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either. Other errors, such as a refused permission, must stay Failed: a caller that took
        // them for Missing would believe nothing was saved yet.
        r.status = (r.error == ENOENT || r.error == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        return r;
    }
    struct stat info {};
    if (access.fstat(fd, &info) != 0) {
        r.error = errno;
        access.close(fd);
        return r;
    }
    // The check is made on the open descriptor, not on the path, so the file examined is the very
    // one that is read, even if the name is given to another file meanwhile.
    if (!S_ISREG(info.st_mode)) {
        access.close(fd);
        r.status = ReadStatus::NotAFile;
        return r;
    }
    // Refuses a file that is too long before reading any of it; the check in the loop covers one
    // whose size changes afterwards.
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        access.close(fd);
        r.status = ReadStatus::TooLarge;
        return r;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = access.read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the call before any data arrived; nothing is lost by asking
            // again.
            if (errno == EINTR) continue;
            r.error = errno;
            access.close(fd);
            r.text.clear();
            return r;
        }
        if (n == 0) break;
        r.text.append(buffer, static_cast<std::size_t>(n));
        if (r.text.size() > maxBytes) {  // it grew while being read
            access.close(fd);
            r.text.clear();
            r.status = ReadStatus::TooLarge;
            return r;
        }
    }
    access.close(fd);
    r.status = ReadStatus::Read;
    return r;
}

namespace {

// The mark and the letter count are used both to make temporary names and to recognise them, so a
// change here also leaves temporaries under the old pattern unrecognised.
constexpr const char* kTemporaryMark = ".tmp-";
constexpr int kTemporaryLetters = 6;

// Temporary names are drawn from their own generator: the game's random numbers are
// seeded and must not move because a file was saved.
std::string randomLetters() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seq{device(), device(), static_cast<unsigned>(::getpid()),
                          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seq);
    }();
    std::string s(kTemporaryLetters, 'x');
    // The subtraction leaves out the array's closing null character, so only the 62 letters and
    // digits can be drawn. isTemporaryName relies on that.
    for (auto& c : s) c = letters[generator() % (sizeof letters - 1)];
    return s;
}

// On failure errno tells the caller why. Empty contents succeed without any write.
bool writeAll(FileAccess& access, int fd, const std::string& contents) {
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = access.write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // a device that takes nothing more: as good as a full disk
            errno = ENOSPC;
            return false;
        }
        // A write may take only part of the data: of 10000 bytes with 4096 taken, the next round
        // starts at byte 4096 with 5904 left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string failure(const std::string& step, int error) {
    return step + ": " + std::strerror(error);
}

void syncFolder(const std::string& path, FileAccess& access) {
    // Makes the rename itself durable; a folder that cannot be synced is no failure.
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = access.open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    access.fsync(fd);
    access.close(fd);
}

}  // namespace

bool isTemporaryName(const std::string& fileName, const std::string& ofFileName) {
    const std::string prefix = ofFileName + kTemporaryMark;
    if (fileName == ofFileName + ".tmp") return true;  // the fixed name of earlier versions
    // For preference.bin the prefix is 19 characters long, so only names of exactly 25 characters
    // go on to the letter check. The strict match keeps removeLeftTemporaries from deleting
    // unrelated files that merely start alike.
    if (fileName.size() != prefix.size() + kTemporaryLetters ||
        fileName.compare(0, prefix.size(), prefix) != 0)
        return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold in names outside ASCII.
    for (std::size_t i = prefix.size(); i < fileName.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(fileName[i]))) return false;
    return true;
}

void removeLeftTemporaries(const std::string& path, FileAccess& access) {
    const fs::path p(path);
    const std::string name = p.filename().string();
    std::error_code ec;
    fs::directory_iterator it(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec), end;
    // A folder that cannot be listed ends the loop quietly; the error code overloads keep these
    // steps from throwing.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // unlink removes a link itself, never what it points to.
        if (isTemporaryName(entry, name)) access.unlink(it->path().c_str());
    }
}

bool replaceFile(const std::string& path, const std::string& contents, std::string* why, FileAccess& access) {
    auto fail = [&](const std::string& message) {
        if (why) *why = message;
        return false;
    };
    std::string tmp;
    int fd = -1;
    // Only a name already in use leads to another draw; any other error would come back with each
    // new name, so it ends the attempt at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = path + kTemporaryMark + randomLetters();
        fd = access.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return fail(failure("cannot create " + tmp, errno));
    }
    if (fd < 0) return fail("cannot create a temporary file beside " + path);
    auto discard = [&](const std::string& message) {
        // Taken first, since close and unlink may overwrite errno and the message would then give
        // the wrong reason.
        const int saved = errno;
        if (fd >= 0) access.close(fd);
        access.unlink(tmp.c_str());
        return fail(failure(message, saved));
    };
    if (!writeAll(access, fd, contents)) return discard("cannot write " + tmp);
    // Must come before the rename: otherwise a power cut could leave the final name pointing at
    // data that never reached the disk.
    if (access.fsync(fd) != 0) return discard("cannot sync " + tmp);
    const int closed = access.close(fd);
    // The descriptor is gone even if close reported an error. Marking it keeps discard from
    // closing the number a second time, when it might already belong to another file.
    fd = -1;
    if (closed != 0) return discard("cannot close " + tmp);
    // The temporary lies in the same folder as the target, so the rename stays within one file
    // system and swaps the file in a single step.
    if (access.rename(tmp.c_str(), path.c_str()) != 0) return discard("cannot rename " + tmp + " to " + path);
    syncFolder(path, access);
    return true;
}

std::string writeNewFile(const std::string& base, const std::string& contents, FileAccess& access) {
    // Tries base, base1, base2 and so on up to base999. O_EXCL makes the test for a free name and
    // the creation one step, so a file that appears in between is not overwritten.
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + std::to_string(n);
        const int fd = access.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return "";
        }
        const bool ok = writeAll(access, fd, contents) && access.fsync(fd) == 0;
        // close stands first in the condition so that it runs even when the write or sync failed.
        // A file that is not known to be complete is removed.
        if (access.close(fd) != 0 || !ok) {
            access.unlink(name.c_str());
            return "";
        }
        syncFolder(name, access);
        return name;
    }
    return "";
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) access_.close(fd_);
}

FolderLock::Result FolderLock::take(const std::string& folder, std::unique_ptr<FolderLock>& lock,
                                    std::string* why, FileAccess& access) {
    auto say = [&](const std::string& message) {
        if (why) *why = message;
    };
    std::error_code ec;
    // The error is not looked at here, because the open below fails if there is still no folder
    // and gives the reason.
    fs::create_directories(folder, ec);
    // Close-on-exec: a browser the game starts must not inherit the lock and keep it.
    const int dir = access.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) {
        say(std::strerror(errno));
        return Result::NoFolder;
    }
    // The lock belongs to this open descriptor, so it lasts only while the FolderLock keeps it
    // open. LOCK_NB returns at once with EWOULDBLOCK when another holder has it.
    if (access.flock(dir, LOCK_EX | LOCK_NB) == 0) {
        lock.reset(new FolderLock(dir, access));
        return Result::Taken;
    }
    const int folderError = errno;
    access.close(dir);
    // Only this error means that the folder is in use. Trying the lock file here instead could
    // succeed and let two copies run side by side.
    if (folderError == EWOULDBLOCK) return Result::HeldByAnother;

    // A file system that locks no folders (some network ones): a lock file stands in. It
    // is opened as a plain file only, never through a link.
    const std::string path = (fs::path(folder) / kFileName).string();
    const int fd = access.open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        say(failure("the folder cannot be locked", folderError) + ", and " +
            failure(std::string(kFileName) + " cannot be opened", errno));
        return Result::Failed;
    }
    struct stat info {};
    if (access.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        access.close(fd);
        say(failure("the folder cannot be locked", folderError) + ", and " + kFileName + " is not a plain file");
        return Result::Failed;
    }
    if (access.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        access.close(fd);
        if (error == EWOULDBLOCK) return Result::HeldByAnother;
        say(failure("the folder cannot be locked", folderError) + ", and " +
            failure(std::string(kFileName) + " cannot be locked", error));
        return Result::Failed;
    }
    lock.reset(new FolderLock(fd, access));
    return Result::Taken;
}

// On Saving, lock holds the folder and the caller must keep it for the whole run. In the other
// outcomes this call leaves no new lock behind.
FolderUse takeDocumentsFolder(const std::string& folder, std::unique_ptr<FolderLock>& lock, FileAccess& access) {
    std::string why;
    const auto withoutSaving = [&](const std::string& what) {
        logLine("the documents folder " + folder + " " + what + "; the game plays without saving");
        return FolderUse::WithoutSaving;
    };
    switch (FolderLock::take(folder, lock, &why, access)) {
        case FolderLock::Result::Taken:
            if (access.access(folder.c_str(), W_OK) != 0) {
                const int error = errno;
                // A run that saves nothing has no need to keep the folder locked. The error is
                // copied beforehand because releasing the lock makes a system call.
                lock.reset();
                return withoutSaving("cannot be written (" + std::string(std::strerror(error)) + ")");
            }
            return FolderUse::Saving;
        case FolderLock::Result::HeldByAnother:
            logLine("Tibbleroo is already running with the documents folder " + folder + "; this copy quits.");
            return FolderUse::Quit;
        case FolderLock::Result::NoFolder:
            return withoutSaving("cannot be made or opened (" + why + ")");
        case FolderLock::Result::Failed:
            break;
    }
    // Without a lock the permission decides: in a folder that cannot be written there is no
    // progress to overwrite, so the game may still play. A writable one makes this copy quit.
    if (access.access(folder.c_str(), W_OK) != 0)
        return withoutSaving("cannot be written (" + std::string(std::strerror(errno)) + ")");
    logLine("the documents folder " + folder + " cannot be locked (" + why +
            "); this copy quits, so that no two copies save over each other's progress");
    return FolderUse::Quit;
}

}  // namespace platform::system
