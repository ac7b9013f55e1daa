#include "platform/store/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

Store::Store(std::string folder, std::string fileName) : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

std::string Store::filePath() const { return (fs::path(folder_) / fileName_).string(); }

void Store::load() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    const std::string path = filePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // no file yet: every key is absent
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    bool ok = false;
    try {
        const auto j = nlohmann::json::parse(ss.str());
        if (j.is_object()) {
            ok = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it->is_number())
                    values_[it.key()] = it->get<double>();
                else if (it->is_string())
                    values_[it.key()] = it->get<std::string>();
                // other kinds were never written by us: skipped
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        values_.clear();
        // Keep the damaged file for inspection and start afresh.
        std::string aside = path + ".corrupt";
        for (int n = 1; fs::exists(aside); ++n) aside = path + ".corrupt" + std::to_string(n);
        std::error_code ec;
        fs::rename(path, aside, ec);
        logLine("store: " + path + " could not be read; kept aside as " + aside + ", starting empty");
    }
}

void Store::write() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (std::holds_alternative<double>(v))
            j[k] = std::get<double>(v);
        else
            j[k] = std::get<std::string>(v);
    }
    const std::string data = j.dump();
    const std::string path = filePath();
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine("store: cannot write " + tmp + ": " + std::strerror(errno));
        return;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        logLine("store: saving " + path + " failed: " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    // Make the rename itself durable.
    int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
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
    values_[key] = std::move(value);
    write();
}

void Store::save(const std::map<std::string, StoreValue>& values) {
    load();
    for (const auto& [k, v] : values) values_[k] = v;
    write();
}

void Store::remove(const std::string& key) {
    load();
    if (values_.erase(key)) write();
}

void Store::deleteFile() {
    std::error_code ec;
    fs::remove(filePath(), ec);
    values_.clear();
    loaded_ = true;  // nothing left to read: every key is absent until saved again
}

const std::map<std::string, StoreValue>& Store::all() {
    load();
    return values_;
}

nlohmann::json Store::toJson() {
    load();
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        if (std::holds_alternative<double>(v))
            j[k] = std::get<double>(v);
        else
            j[k] = std::get<std::string>(v);
    }
    return j;
}

}  // namespace platform
