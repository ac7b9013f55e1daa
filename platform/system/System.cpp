/*
 * Gives device facts, file access, random numbers and settings to the rest of the program. Device
 * facts and base folders come from the Engine's config, and the path helpers join names onto those
 * folders. The random draws share one generator, so a seed call affects whatever draws next.
 * Settings share one table, which load and set fill and get and nameOf search.
 */
#include "platform/system/System.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/system/Files.h"

namespace platform {

namespace fs = std::filesystem;

namespace system {

const std::string& platformName() { return Engine::get().config().profile.platformName; }
const std::string& model() { return Engine::get().config().profile.model; }
int pixelHeight() {
    const auto& p = Engine::get().config().profile;
    // Taking the larger side makes orientation irrelevant: a 640 by 960 profile and a 960 by 640
    // one both give 960.
    return std::max(p.pixelWidth, p.pixelHeight);
}
bool isTablet() {
    const std::string& m = model();
    return m.find("iPad") != std::string::npos || m.find("Tablet") != std::string::npos ||
           m.find("tablet") != std::string::npos;
}
const std::string& documentsDirectory() { return Engine::get().config().documentsDir; }
const std::string& assetDirectory() { return Engine::get().config().assetDir; }

std::string assetPath(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return (fs::path(assetDirectory()) / relative).string();
}

std::string documentPath(const std::string& fileName) { return (fs::path(documentsDirectory()) / fileName).string(); }

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> readFile(const std::string& path) {
    auto r = readPlainFile(path, kMaxReadBytes);
    if (r.status != ReadStatus::Read) return std::nullopt;
    return std::move(r.text);
}

bool writeFile(const std::string& path, const std::string& contents) {
    std::error_code ec;
    // ec just keeps this from throwing; the result returned is replaceFile's alone.
    fs::create_directories(fs::path(path).parent_path(), ec);
    return replaceFile(path, contents);
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    // False covers both a failed removal and a file that was not there.
    return fs::remove(path, ec);
}

double epochSeconds() { return Engine::get().config().epochSeconds + Engine::get().now() / 1000.0; }

std::string defaultDocumentsDirectory(const std::string& appName) {
    std::string folder = appName.empty() ? "app" : appName;
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A relative XDG_DATA_HOME is no base folder (the XDG rules say to ignore it).
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return (fs::path(x) / folder).string();
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        // No HOME (started from a service, or env -i): the password database knows the
        // home folder.
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        // getpwuid_r can return 0 with found null when the user has no entry, so both are checked.
        // The strings in entry point into buffer, so pw_dir is copied out while buffer lives.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir && found->pw_dir[0])
            home = found->pw_dir;
    }
    if (!home.empty()) return (fs::path(home) / ".local/share" / folder).string();
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    const std::string fallback = ((ec ? fs::path(".") : here) / (folder + "-data")).string();
    logLine("no home folder is known (HOME is not set and the password database has none); progress goes to " +
            fallback);
    return fallback;
}

}  // namespace system

namespace random {
std::mt19937& engine() {
    // The fixed first seed makes the draws repeat from run to run until seed is called.
    static std::mt19937 e(1);
    return e;
}
void seed(std::uint32_t s) { engine().seed(s); }
std::uint32_t seedFromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    double m = std::fmod(std::floor(seconds), 4294967296.0);
    // fmod keeps the sign of its input, so -1 becomes 4294967295 here; without this the cast of a
    // negative double would be undefined.
    if (m < 0) m += 4294967296.0;
    return static_cast<std::uint32_t>(m);
}
int range(int lo, int hi) {
    // Bounds given in reverse are swapped, since uniform_int_distribution requires lo <= hi.
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(engine());
}
double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }
}  // namespace random

namespace settings {
namespace {
std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> t;
    return t;
}
}  // namespace
std::string get(const std::string& key, const std::string& fallback) {
    auto it = table().find(key);
    return it == table().end() ? fallback : it->second;
}
void set(const std::string& key, const std::string& value) { table()[key] = value; }
std::string nameOf(const std::string& value) {
    if (value.empty()) return "";
    // When several keys hold the value, the first key in the map's sorted order wins.
    for (const auto& [key, v] : table())
        if (v == value) return key;
    return "";
}
void load(const std::string& path) {
    auto text = system::readFile(path);
    if (!text) {
        logLine("settings: cannot read " + path + "; using defaults");
        return;
    }
    try {
        // Parsing ends before the table is touched, so malformed text changes no setting. String
        // entries overwrite the same key, other types are skipped, and keys absent from the file
        // keep what they had.
        auto j = nlohmann::json::parse(*text);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it->is_string()) table()[it.key()] = it->get<std::string>();
    } catch (const std::exception& e) {
        logLine("settings: " + path + " is not valid JSON (" + e.what() + "); using defaults");
    }
}
}  // namespace settings

}  // namespace platform
