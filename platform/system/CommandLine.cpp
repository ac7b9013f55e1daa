/*
 * Fills an EngineConfig from the command line, one option and its value per call. takeEngineOption
 * leaves the caller's index on the value it used, so one further step reaches the next argument. A
 * refused value leaves cfg as it was, because a field is written only after its value has passed.
 */
#include "platform/system/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"

namespace platform {

namespace {
// One side of a size: digits only, from 1 to kMaxSide.
bool parseSide(std::string_view text, int& side) {
    // Six characters are enough for kMaxSide, and the largest number they can spell, 999999, fits
    // an int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > kMaxSide) return false;
    side = v;
    return true;
}
}  // namespace

bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    // Parsed into locals first, so a refused text leaves width and height alone. 960x640x2 splits
    // at the first x, and 640x2 then fails on its letter.
    int w = 0, h = 0;
    if (!parseSide(std::string_view(text).substr(0, x), w) || !parseSide(std::string_view(text).substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

OptionResult takeEngineOption(int argc, char** argv, int& i, EngineConfig& cfg) {
    const std::string a = argv[i];
    const bool known = a == "--docs" || a == "--assets" || a == "--platform" || a == "--model" ||
                       a == "--screen" || a == "--epoch";
    if (!known) return OptionResult::NotMine;
    if (i + 1 >= argc) {
        logLine(a + " needs a value");
        return OptionResult::Bad;
    }
    const std::string v = argv[++i];
    if (a == "--docs") {
        cfg.documentsDir = v;
    } else if (a == "--assets") {
        cfg.assetDir = v;
    } else if (a == "--platform") {
        cfg.profile.platformName = v;
    } else if (a == "--model") {
        cfg.profile.model = v;
    } else if (a == "--screen") {
        int w = 0, h = 0;
        if (!parseSize(v, w, h)) {
            logLine("--screen wants WxH, e.g. 960x640, each side from 1 to " + std::to_string(kMaxSide));
            return OptionResult::Bad;
        }
        cfg.profile.pixelWidth = w;
        cfg.profile.pixelHeight = h;
    } else {
        char* end = nullptr;
        // strtod stops at the first character it cannot use: 12abc leaves end at the a and is
        // refused. With an empty value end stays at the start, which is refused too.
        const double s = std::strtod(v.c_str(), &end);
        // The clock's seconds become the game's random seed and dates: a number that is
        // not finite, or one past any calendar, is refused.
        if (end == v.c_str() || *end || !std::isfinite(s) || std::abs(s) > kMaxEpochSeconds) {
            logLine("--epoch wants a number of seconds from -1e11 to 1e11");
            return OptionResult::Bad;
        }
        cfg.epochSeconds = s;
    }
    return OptionResult::Taken;
}

}  // namespace platform
