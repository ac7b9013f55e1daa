// The scenario runner's command handling on any lines, on a fresh headless engine for each
// input: every answer must be written out as the runner writes it. A line that would run
// more than a minute of virtual time is left out: long runs are the soak's business, and
// the fuzzer needs many short inputs.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/Globals.h"
#include "platform/Platform.h"
#include "tools/fuzz/QuietConsole.h"
#include "tools/sim/SimSession.h"

namespace {

std::string folder;

bool tooLong(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    double ms = 0;
    in >> cmd;
    return cmd == "advance" && (in >> ms) && ms > 60000;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietConsole();
    char tmpl[] = "/tmp/tibbleroo-fuzz-XXXXXX";
    if (char* d = ::mkdtemp(tmpl)) folder = d;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::EngineConfig cfg;
    cfg.headless = true;
    cfg.documentsDir = folder;
    cfg.assetDir = TIBBLEROO_ASSET_DIR;
    cfg.settingsPath = TIBBLEROO_SETTINGS;
    app::resetGlobals();
    platform::Engine::boot(cfg).store().deleteFile();
    sim::SimSession session;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 0; n < 32 && !session.quit() && std::getline(lines, line); ++n) {
        if (tooLong(line)) continue;
        (void)session.answer(line);
    }
    platform::Engine::shutdown();
    return 0;
}
