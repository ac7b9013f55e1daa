#include "platform/store/Store.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/system/Files.h"
#include "platform/system/Text.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Deeper values are not read: writing them back would recurse as deep.
constexpr int kMaxDepth = 256;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A scanner that finds where each entry of the top-level object begins and ends without
// judging the entry, so one bad value costs that entry and not the file.
struct Scanner {
    const std::string& s;
    std::size_t i = 0;

    void skipBlanks() {
        while (i < s.size() && isBlank(s[i])) ++i;
    }
    bool at(char c) const { return i < s.size() && s[i] == c; }

    // A string from its opening quote; false when it does not end.
    bool skipString() {
        for (++i; i < s.size(); ++i) {
            if (s[i] == '\\')
                ++i;
            else if (s[i] == '"') {
                ++i;
                return true;
            }
        }
        return false;
    }

    // One value, whatever it holds; depth is the deepest nesting inside it.
    bool skipValue(int& depth) {
        depth = 0;
        if (at('"')) return skipString();
        if (at('{') || at('[')) {
            int level = 0;
            while (i < s.size()) {
                const char c = s[i];
                if (c == '"') {
                    if (!skipString()) return false;
                    continue;
                }
                if (c == '{' || c == '[') depth = std::max(depth, ++level);
                if (c == '}' || c == ']') {
                    if (--level == 0) {
                        ++i;
                        return true;
                    }
                }
                ++i;
            }
            return false;
        }
        const std::size_t start = i;
        while (i < s.size() && !isBlank(s[i]) && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != '{' &&
               s[i] != '[' && s[i] != '"')
            ++i;
        return i > start;
    }
};

json toJsonValue(const StoreValue& v) {
    if (std::holds_alternative<double>(v)) return std::get<double>(v);
    return std::get<std::string>(v);
}

}  // namespace

StoreContents parseStoreText(const std::string& text) {
    StoreContents out;
    Scanner sc{text};
    // Some editors begin a UTF-8 file with a byte-order mark; it is no part of the table.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) sc.i = 3;
    auto broken = [&](const std::string& what) {
        out.damaged = true;
        out.damage = what;
    };
    sc.skipBlanks();
    if (!sc.at('{')) {
        broken("it does not hold a table of saved values");
        return out;
    }
    ++sc.i;
    sc.skipBlanks();
    if (sc.at('}')) {
        ++sc.i;
    } else {
        for (;;) {
            sc.skipBlanks();
            const std::size_t keyStart = sc.i;
            if (!sc.at('"') || !sc.skipString()) {
                broken("the rest of the file is not readable");
                return out;
            }
            const std::string keyText = text.substr(keyStart, sc.i - keyStart);
            sc.skipBlanks();
            if (!sc.at(':')) {
                broken("the rest of the file is not readable");
                return out;
            }
            ++sc.i;
            sc.skipBlanks();
            const std::size_t valueStart = sc.i;
            int depth = 0;
            if (!sc.skipValue(depth)) {
                out.dropped.push_back(system::printableText(keyText));
                broken("the rest of the file is not readable");
                return out;
            }
            std::string key;
            bool keyRead = true;
            try {
                key = json::parse(keyText).get<std::string>();
            } catch (const std::exception&) {
                out.dropped.push_back(system::printableText(keyText));
                keyRead = false;
                out.damaged = true;
            }
            if (keyRead) {
                bool kept = false;
                if (depth <= kMaxDepth) {
                    try {
                        // A number out of range, NaN, a lone surrogate or bytes that are not
                        // UTF-8 throw here and cost only this entry.
                        json v = json::parse(text.begin() + static_cast<std::ptrdiff_t>(valueStart),
                                             text.begin() + static_cast<std::ptrdiff_t>(sc.i));
                        out.values.erase(key);
                        out.others.erase(key);
                        if (v.is_number() && std::isfinite(v.get<double>()))
                            out.values[key] = v.get<double>();
                        else if (v.is_string())
                            out.values[key] = v.get<std::string>();
                        else if (!v.is_number())
                            out.others[key] = std::move(v);
                        kept = out.values.count(key) || out.others.count(key);
                    } catch (const std::exception&) {
                    }
                }
                if (!kept) {
                    out.dropped.push_back(system::printableText(keyText));
                    out.damaged = true;
                }
            }
            sc.skipBlanks();
            if (sc.at(',')) {
                ++sc.i;
                continue;
            }
            if (sc.at('}')) {
                ++sc.i;
                break;
            }
            broken("the rest of the file is not readable");
            return out;
        }
    }
    sc.skipBlanks();
    if (sc.i != text.size()) broken("something follows the table of saved values");
    return out;
}

bool isStoreFileName(const std::string& name, const std::string& storeFileName) {
    if (name == storeFileName || system::isTemporaryName(name, storeFileName)) return true;
    const std::string aside = storeFileName + ".corrupt";
    if (name.compare(0, aside.size(), aside) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(aside.size()), name.end(),
                       [](unsigned char c) { return c >= '0' && c <= '9'; });
}

Store::Store(std::string folder, std::string fileName, system::FileAccess* access)
    : folder_(std::move(folder)),
      fileName_(std::move(fileName)),
      access_(access ? access : &system::realFileAccess()) {}

std::string Store::filePath() const {
    return (fs::path(folder_) / fileName_).string();
}

void Store::load() {
    if (loaded_ != Loaded::No) return;
    // Once at start: what a killed save of an earlier run left behind is no one's (the
    // folder lock keeps other copies of the game out).
    if (saving_) system::removeLeftTemporaries(filePath(), *access_);
    readFile(true);
}

// Reads the file into values_ and others_. False (loaded_ Unreadable) when it is there but
// cannot be read; then the values in memory stay as they are.
bool Store::readFile(bool firstTime) {
    const std::string path = filePath();
    const auto r = system::readPlainFile(path, kMaxFileBytes, *access_);
    if (r.status == system::ReadStatus::Missing) {
        loaded_ = Loaded::Yes;
        return true;  // nothing saved yet: every key is absent
    }
    if (r.status != system::ReadStatus::Read) {
        if (firstTime)
            logLine("store: " + path + " is there but cannot be read (" + r.reason() +
                    "); it is left as it is and nothing is saved over it until it reads");
        loaded_ = Loaded::Unreadable;
        return false;
    }
    StoreContents c = parseStoreText(r.text);
    if (c.damaged && !saving_) {
        // Nothing replaces the file in this run, so there is nothing to keep aside.
        if (firstTime)
            logLine("store: " + path + " could not be read whole (" + c.damage + "); what could be read is used");
    } else if (c.damaged) {
        // Keep the original before anything replaces it; if even that cannot be done, the
        // file is not replaced at all.
        const std::string aside = system::writeNewFile(path + ".corrupt", r.text, *access_);
        std::string what = c.damage;
        if (!c.dropped.empty()) {
            std::string keys;
            for (const auto& k : c.dropped) keys += (keys.empty() ? "" : ", ") + k;
            what = "dropped " + keys + (what.empty() ? "" : "; " + what);
        }
        if (aside.empty()) {
            logLine("store: " + path + " could not be read whole (" + what +
                    ") and cannot be kept aside; it is left as it is and nothing is saved over it");
            loaded_ = Loaded::Unreadable;
            return false;
        }
        logLine("store: " + path + " could not be read whole (" + what + "); the original is kept as " +
                aside);
    }
    values_ = std::move(c.values);
    others_ = std::move(c.others);
    loaded_ = Loaded::Yes;
    return true;
}

bool Store::waitingForFile() {
    load();
    return loaded_ == Loaded::Unreadable;
}

void Store::change(const std::string& key, std::optional<StoreValue> value) {
    if (loaded_ == Loaded::Unreadable) pending_[key] = value;
    others_.erase(key);
    if (value)
        values_[key] = std::move(*value);
    else
        values_.erase(key);
}

void Store::write() {
    if (!saving_) return;
    if (loaded_ == Loaded::Unreadable) {
        // The file held progress we could not read: read it again, and only once it reads
        // put this run's changes on top of it.
        if (!readFile(false)) return;
        // It reads now, so change() applies each one without saving it up again.
        for (auto& [k, v] : pending_) change(k, v);
        pending_.clear();
        logLine("store: " + filePath() + " reads again; saving goes on");
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string path = filePath();
    const std::string data =
        toJson().dump(-1, ' ', false, json::error_handler_t::replace);  // a text that is not UTF-8 is mended
    if (data.size() > kMaxFileBytes) {
        // Written, it would be a file that no later run reads or saves over again.
        logLine("store: not saving " + path + ": it would hold " + std::to_string(data.size()) +
                " bytes, more than the " + std::to_string(kMaxFileBytes) +
                " that are read back; what was saved before is kept");
        return;
    }
    std::string why;
    if (!system::replaceFile(path, data, &why, *access_)) {
        logLine("store: saving " + path + " failed (" + why + "); what was saved before is kept");
        // A failed save removes its own temporary; one it could not remove goes now.
        system::removeLeftTemporaries(path, *access_);
    }
}

std::optional<StoreValue> Store::get(const std::string& key) {
    load();
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<double> Store::getNumber(const std::string& key) {
    auto v = get(key);
    if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
    return std::nullopt;
}

std::optional<std::string> Store::getString(const std::string& key) {
    auto v = get(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return std::nullopt;
}

void Store::set(const std::string& key, StoreValue value) {
    load();
    change(key, std::move(value));
    write();
}

void Store::save(const std::map<std::string, StoreValue>& values) {
    load();
    for (const auto& [k, v] : values) change(k, v);
    write();
}

void Store::remove(const std::string& key) {
    load();
    // While the file cannot be read the key may be in it all the same.
    if (!values_.count(key) && !others_.count(key) && loaded_ != Loaded::Unreadable) return;
    change(key, std::nullopt);
    write();
}

void Store::deleteFile() {
    if (saving_) access_->unlink(filePath().c_str());
    values_.clear();
    others_.clear();
    pending_.clear();
    loaded_ = Loaded::Yes;  // nothing left to read: every key is absent until saved again
}

const std::map<std::string, StoreValue>& Store::all() {
    load();
    return values_;
}

json Store::toJson() {
    load();
    json j = json::object();
    for (const auto& [k, v] : others_) j[k] = v;
    for (const auto& [k, v] : values_) j[k] = toJsonValue(v);
    return j;
}

}  // namespace platform
