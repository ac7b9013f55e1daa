#pragma once
// Files the game saves and reads back in the documents folder.
//
// A read never hangs and never takes what is not a plain file: a named pipe, a device or a
// folder is refused at once. A replace writes the new text into a temporary file of its
// own (a fresh name, created exclusively, never through a link), syncs it to disk and
// renames it over the old file, so a crash or a kill leaves the old file or the new one,
// never a torn one, and a link planted at a temporary name is never written through.
//
// Every system call on this path goes through FileAccess, so tests can make any one of
// them fail the way a full disk or a broken device does.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace platform::system {

// The system calls of the saving code, one for one. The default makes the real calls.
class FileAccess {
  public:
    virtual ~FileAccess() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int fstat(int fd, struct stat* info);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int flock(int fd, int operation);
    virtual int access(const char* path, int mode);
};

// The real system calls.
FileAccess& realFileAccess();

enum class ReadStatus {
    Read,      // text holds the whole file
    Missing,   // there is no file by that name (yet)
    NotAFile,  // a folder, a named pipe, a device ...
    TooLarge,  // longer than the reader accepts
    Failed,    // the file is there but cannot be read (error tells why)
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string text;
    int error = 0;  // errno for Failed
    // "permission denied", "not a plain file" ...: for a console line.
    std::string reason() const;
};

// Reads a plain file of at most maxBytes.
ReadResult readPlainFile(const std::string& path, std::size_t maxBytes,
                         FileAccess& access = realFileAccess());

// Replaces path with contents as described above. On failure the old file is as it was,
// no temporary file is left, and *why (when given) says what failed.
bool replaceFile(const std::string& path, const std::string& contents, std::string* why = nullptr,
                 FileAccess& access = realFileAccess());

// Writes contents into a new file named base, or base1, base2 ... whichever is free first;
// never replaces a file. The name used, or empty when none could be written.
std::string writeNewFile(const std::string& base, const std::string& contents,
                         FileAccess& access = realFileAccess());

// True for the names replaceFile uses for the temporaries of path's file name.
bool isTemporaryName(const std::string& fileName, const std::string& ofFileName);

// Removes the temporaries a killed run left beside path. Only call it while no other
// save of that file can be under way (the folder lock makes sure of that for the game).
// It reads the whole folder, so it runs once at start and after a failed save, not on
// every save.
void removeLeftTemporaries(const std::string& path, FileAccess& access = realFileAccess());

// The documents folder taken by one running copy of the game. The lock is on the folder
// itself (an flock on a descriptor of the folder), so no file at a lock's name can be in
// the way. Only where the file system cannot lock a folder does a lock file inside it
// stand in. The kernel drops the lock when the process ends, however it ends, so a crash
// never leaves the folder locked.
class FolderLock {
  public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result {
        Taken,
        HeldByAnother,
        NoFolder,  // the folder cannot be made or opened (a file in its place ...)
        Failed,    // the folder is there but no lock can be had on it
    };
    // Creates the folder when needed and takes its lock without waiting. *why says what
    // failed for NoFolder and Failed.
    static Result take(const std::string& folder, std::unique_ptr<FolderLock>& lock,
                       std::string* why = nullptr, FileAccess& access = realFileAccess());

    // The lock file's name inside the folder, used only where a folder cannot be locked.
    static constexpr const char* kFileName = "tibbleroo.lock";

  private:
    FolderLock(int fd, FileAccess& access) : fd_(fd), access_(access) {}
    int fd_;
    FileAccess& access_;
};

// What this run may do with its documents folder.
enum class FolderUse {
    Saving,         // this copy holds the folder and saves into it
    WithoutSaving,  // the folder cannot be made or written: the game plays and saves nothing
    Quit,           // another copy holds it, or nothing would keep a second copy out
};

// Takes the folder for this run, with one console line for anything but Saving: another
// copy holds it ("already running"); it cannot be made or written (the game plays without
// saving); or it can be written but not locked (the line names what is in the way, and
// this copy quits rather than save over another one's progress).
FolderUse takeDocumentsFolder(const std::string& folder, std::unique_ptr<FolderLock>& lock,
                              FileAccess& access = realFileAccess());

}  // namespace platform::system
