// tibbleroo-sim: runs the game's scenes on the headless engine from a script on stdin,
// one command a line, one JSON answer a line.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/Platform.h"
#include "tools/sim/SimSession.h"

namespace {
void usage() {
    std::cerr << "usage: tibbleroo-sim [--docs DIR] [--assets DIR] [--platform NAME] [--model NAME] "
                 "[--screen WxH] [--epoch SECONDS]\n";
}
}  // namespace

int main(int argc, char** argv) {
    platform::EngineConfig cfg;
    cfg.headless = true;
    cfg.assetDir = TIBBLEROO_DEFAULT_ASSETS;
    cfg.settingsPath = TIBBLEROO_DEFAULT_SETTINGS;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--docs") {
            cfg.documentsDir = next();
        } else if (a == "--assets") {
            cfg.assetDir = next();
        } else if (a == "--platform") {
            cfg.profile.platformName = next();
        } else if (a == "--model") {
            cfg.profile.model = next();
        } else if (a == "--screen") {
            const std::string s = next();
            int w = 0, h = 0;
            if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::cerr << "--screen wants WxH, e.g. 960x640\n";
                return 2;
            }
            cfg.profile.pixelWidth = w;
            cfg.profile.pixelHeight = h;
        } else if (a == "--epoch") {
            cfg.epochSeconds = std::atof(next().c_str());
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    if (cfg.documentsDir.empty()) {
        // A fresh folder per run, so runs repeat exactly.
        char tmpl[] = "/tmp/tibbleroo-sim-XXXXXX";
        if (char* d = mkdtemp(tmpl)) cfg.documentsDir = d;
    }
    platform::Engine::boot(cfg);
    sim::SimSession session;
    std::string line;
    while (!session.quit() && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::cout << session.handle(line).dump() << "\n" << std::flush;
    }
    platform::Engine::shutdown();
    return 0;
}
