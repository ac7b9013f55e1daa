#pragma once
// The key-value store: numbers and texts by key, in one file ("preference.bin") in the
// documents folder. A value reads back as it was saved (a number as a number, a text as
// a text). Every save writes a new file under a fresh temporary name, syncs it and renames
// it over the old one, so a crash never leaves a torn file.
//
// Saved progress is never thrown away on a guess:
// - Only a missing file is "nothing saved yet". A file that is there but cannot be read
//   (no permission, a read error, too many open files ...) is left untouched and reported
//   in one console line; no save replaces it in this run. Each save reads it again first,
//   and once it reads, the changes of the run go on top of what it holds.
// - Every entry that can be read is kept. Entries of kinds the game does not use (objects,
//   lists, true/false, null) are carried through saves unchanged. An entry that cannot be
//   read (a number out of range, NaN, a text that is not UTF-8 ...) is dropped; then the
//   original file is first kept aside under another name and the console line names the
//   dropped keys.
// After deleteFile every key reads as absent, and the next save starts a new file.
// A save that would be larger than the reader accepts is refused with a console line, and
// the file keeps what it held.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/system/System.h"

namespace platform {

namespace system {
class FileAccess;
}

using StoreValue = std::variant<double, std::string>;

// What a store file holds, as far as it can be read.
struct StoreContents {
    std::map<std::string, StoreValue> values;
    std::map<std::string, nlohmann::json> others;  // kinds the store does not use
    std::vector<std::string> dropped;              // keys that could not be read, printable
    bool damaged = false;                          // something was dropped or is not whole
    std::string damage;                            // what, in words, for the console
};

// Reads a store file's text, keeping whatever can be read. A UTF-8 byte-order mark at the
// start is passed over.
StoreContents parseStoreText(const std::string& text);

// True for the names of the store's own files beside storeFileName: the file itself, its
// temporaries and the copies kept aside as damaged (storeFileName.corrupt, .corrupt1 ...).
bool isStoreFileName(const std::string& name, const std::string& storeFileName);

class Store {
  public:
    // access: the file system calls to use (tests make them fail); null: the real ones.
    explicit Store(std::string folder, std::string fileName = "preference.bin",
                   system::FileAccess* access = nullptr);
    std::optional<StoreValue> get(const std::string& key);
    std::optional<double> getNumber(const std::string& key);       // absent, or not a number
    std::optional<std::string> getString(const std::string& key);  // absent, or not a text
    // Saves one key and keeps every other key.
    void set(const std::string& key, StoreValue value);
    // Saves several keys in one write.
    void save(const std::map<std::string, StoreValue>& values);
    void remove(const std::string& key);
    // Deletes the store's file; every key reads as absent afterwards.
    void deleteFile();
    std::string filePath() const;
    const std::string& fileName() const { return fileName_; }
    // Every entry, also those of kinds the store does not use.
    nlohmann::json toJson();
    const std::map<std::string, StoreValue>& all();
    // True while the file is there but could not be read: saves wait until it reads.
    bool waitingForFile();
    // For a run whose documents folder cannot be written: from now on the store reads
    // the file but writes, deletes and keeps aside nothing; changes live in memory.
    void stopSaving() { saving_ = false; }
    bool saving() const { return saving_; }

    // Files larger than this are not read (and not replaced).
    static constexpr std::size_t kMaxFileBytes = system::kMaxReadBytes;

  private:
    enum class Loaded { No, Yes, Unreadable };
    void load();
    bool readFile(bool firstTime);
    void write();
    void change(const std::string& key, std::optional<StoreValue> value);
    std::string folder_, fileName_;
    system::FileAccess* access_;
    std::map<std::string, StoreValue> values_;
    std::map<std::string, nlohmann::json> others_;
    // While the file cannot be read: what this run changed, to put on top of it later.
    std::map<std::string, std::optional<StoreValue>> pending_;
    Loaded loaded_ = Loaded::No;
    bool saving_ = true;
};

}  // namespace platform
