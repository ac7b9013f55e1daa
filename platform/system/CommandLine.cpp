#include "platform/system/CommandLine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace platform {

bool parseSize(const std::string& text, int& width, int& height) {
    char tail = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) == 2 && width > 0 && height > 0;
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
            logLine("--screen wants WxH, e.g. 960x640");
            return OptionResult::Bad;
        }
        cfg.profile.pixelWidth = w;
        cfg.profile.pixelHeight = h;
    } else {
        char* end = nullptr;
        const double s = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end) {
            logLine("--epoch wants a number of seconds");
            return OptionResult::Bad;
        }
        cfg.epochSeconds = s;
    }
    return OptionResult::Taken;
}

}  // namespace platform
