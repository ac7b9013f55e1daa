#include "platform/system/AssetReport.h"

#include <filesystem>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/system/System.h"

namespace platform::system {

namespace {

struct Report {
    const Engine* engine = nullptr;  // the run it counts for
    std::string folder;
    bool usable = true;
    std::set<std::string> missing;
};

Report& report() {
    static Report r;
    return r;
}

// The report of the running engine: a new run starts a new one, and the end of the run
// gives the count.
Report& current() {
    Report& r = report();
    Engine& engine = Engine::get();
    if (r.engine != &engine) {
        r = Report{};
        r.engine = &engine;
        r.folder = assetDirectory();
        r.usable = assetFolderProblem(r.folder).empty();
        engine.resetHooks().push_back([] {
            Report& done = report();
            if (!done.missing.empty())
                logLine(std::to_string(done.missing.size()) + " pictures and sounds the game asked for are not in " +
                        done.folder + " (shown as placeholders, played as silence)");
            done = Report{};
        });
    }
    return r;
}

}  // namespace

std::string assetFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "not found";
    if (!fs::exists(fs::path(folder) / "images", ec) && !fs::exists(fs::path(folder) / "audio", ec))
        return "holds no pictures or sounds";
    return "";
}

void reportMissingAsset(const std::string& path, const std::string& line) {
    if (!Engine::running()) {  // a part used on its own, as some tests do
        logOnce(line);
        return;
    }
    Report& r = current();
    if (r.usable)
        logOnce(line);
    else
        r.missing.insert(path);
}

}  // namespace platform::system
