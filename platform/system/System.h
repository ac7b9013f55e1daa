#pragma once
// System facts, files and randomness. On the desktop the platform name is "Linux" and the
// model is the desktop's; a device profile can stand in for any phone or tablet.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

struct DeviceProfile {
    std::string platformName = "Linux";
    std::string model = "Desktop";
    int pixelWidth = 960;   // landscape: the long side
    int pixelHeight = 640;
};

namespace system {
const std::string& platformName();
const std::string& model();
// The long side of the screen in device pixels (the game's "pixel height").
int pixelHeight();
bool isTablet();  // the device model is an "iPad" or another tablet profile
const std::string& documentsDirectory();
const std::string& assetDirectory();
std::string assetPath(const std::string& relative);  // path of an asset file
std::string documentPath(const std::string& fileName);
bool fileExists(const std::string& path);
// A plain file of at most kMaxReadBytes; nothing for a missing, unreadable or larger one,
// and at once for a named pipe, a device or a folder.
constexpr std::size_t kMaxReadBytes = 16u << 20;
std::optional<std::string> readFile(const std::string& path);
// Replaces the file whole, or leaves it as it was (see Files.h).
bool writeFile(const std::string& path, const std::string& contents);
bool removeFile(const std::string& path);
double epochSeconds();  // wall-clock seconds (the virtual epoch plus the clock, headless)
// Default documents folder: $XDG_DATA_HOME/tibbleroo when XDG_DATA_HOME is an absolute path
// (a relative one is ignored), else ~/.local/share/tibbleroo with the home folder from HOME
// or, without it, from the password database; with neither, ./tibbleroo-data, said in a line.
std::string defaultDocumentsDirectory(const std::string& appName);
}  // namespace system

namespace random {
void seed(std::uint32_t s);
// The whole seconds of a clock reading as a seed: the seconds modulo 2^32, so any reading
// (before 1970, or centuries on) gives a seed, and today's give their own number.
std::uint32_t seedFromSeconds(double seconds);
int range(int lo, int hi);  // inclusive
double unit();              // [0, 1)
std::mt19937& engine();
}  // namespace random

// Settings shipped with the game: web addresses, e-mail, store identifiers, probe host.
namespace settings {
std::string get(const std::string& key, const std::string& fallback = "");
void load(const std::string& path);
void set(const std::string& key, const std::string& value);
// The name of a setting that holds exactly this value, or empty: for console lines about
// a value the game refuses.
std::string nameOf(const std::string& value);
}  // namespace settings

}  // namespace platform
