/*
 * Passes file calls on to the base FileAccess, except those that match the one armed rule: these
 * return -1 with the chosen errno and never reach it. Calls that carry only a descriptor are
 * matched by the path open() noted for it, so a path filter works on them only for files opened
 * through the same object. A new failAt() replaces the rule before it, and matching calls keep
 * failing until heal().
 */
#pragma once
// File access that fails on purpose: one chosen system call, on paths that contain a
// chosen text, fails with a chosen errno, as a full disk, a broken device or a process out
// of file handles would.
#include <cerrno>
#include <string>

#include "platform/system/Files.h"

namespace testing_support {

enum class FileStep { Open, Read, Write, Sync, Rename, Lock, Access };

class FaultyFiles : public platform::system::FileAccess {
  public:
    // An empty pathPart matches every path, because find() of an empty string returns 0.
    void failAt(FileStep step, int error, std::string pathPart = "") {
        step_ = step;
        error_ = error;
        pathPart_ = std::move(pathPart);
        armed_ = true;
    }
    void heal() { armed_ = false; }
    int failures() const { return failures_; }

    int open(const char* path, int flags, mode_t mode) override {
        if (hits(FileStep::Open, path)) return fail();
        const int fd = FileAccess::open(path, flags, mode);
        // A later open that gets the same number overwrites the entry, so a reused descriptor
        // matches by its new path.
        if (fd >= 0 && fd < kMaxFd) paths_[fd] = path;
        return fd;
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override {
        if (hits(FileStep::Read, pathOf(fd))) return fail();
        return FileAccess::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (hits(FileStep::Write, pathOf(fd))) return fail();
        return FileAccess::write(fd, data, size);
    }
    int fsync(int fd) override {
        if (hits(FileStep::Sync, pathOf(fd))) return fail();
        return FileAccess::fsync(fd);
    }
    int rename(const char* from, const char* to) override {
        // Either name is enough, and the call counts as one failure even if both match.
        if (hits(FileStep::Rename, from) || hits(FileStep::Rename, to)) return fail();
        return FileAccess::rename(from, to);
    }

    int flock(int fd, int operation) override {
        if (hits(FileStep::Lock, pathOf(fd))) return fail();
        return FileAccess::flock(fd, operation);
    }
    int access(const char* path, int mode) override {
        if (hits(FileStep::Access, path)) return fail();
        return FileAccess::access(path, mode);
    }

  private:
    static constexpr int kMaxFd = 4096;
    bool hits(FileStep step, const std::string& path) const {
        return armed_ && step == step_ && path.find(pathPart_) != std::string::npos;
    }
    int fail() {
        ++failures_;
        errno = error_;
        return -1;
    }
    // A descriptor outside the table yields an empty path, which only a rule without a path text
    // matches.
    std::string pathOf(int fd) const { return fd >= 0 && fd < kMaxFd ? paths_[fd] : std::string(); }

    bool armed_ = false;
    FileStep step_ = FileStep::Open;
    int error_ = EIO;
    std::string pathPart_;
    int failures_ = 0;
    std::string paths_[kMaxFd];
};

}  // namespace testing_support
