#pragma once
// The key-value store: numbers and texts by key, in one file ("preference.bin") in the
// documents folder. A value reads back as it was saved (a number as a number, a text as
// a text). Every save writes a new file, fsyncs it and renames it over the old one, so a
// crash never leaves a torn file. An unreadable or corrupt file reads as empty, is kept
// aside under another name and reported on the console; the game goes on. After the
// file is deleted every key reads as absent, and the next save starts a new file.
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using StoreValue = std::variant<double, std::string>;

class Store {
public:
    explicit Store(std::string folder, std::string fileName = "preference.bin");
    std::optional<StoreValue> get(const std::string& key);
    std::optional<double> getNumber(const std::string& key);     // absent, or not a number
    std::optional<std::string> getString(const std::string& key);  // absent, or not a text
    // Saves one key and keeps every other key.
    void set(const std::string& key, StoreValue value);
    // Saves several keys in one write.
    void save(const std::map<std::string, StoreValue>& values);
    void remove(const std::string& key);
    // Deletes the store's file; every key reads as absent afterwards.
    void deleteFile();
    std::string filePath() const;
    nlohmann::json toJson();
    const std::map<std::string, StoreValue>& all();

private:
    void load();
    void write();
    std::string folder_, fileName_;
    std::map<std::string, StoreValue> values_;
    bool loaded_ = false;
};

}  // namespace platform
