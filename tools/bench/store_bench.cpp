// What one save of the store costs with many other files in the documents folder (a
// parent's downloads, a tool's cache): the save must not read the folder. Arguments: the
// number of other files. Also the longest advance the scenario runner accepts, in a scene
// that never goes idle (a minigame waiting for its first touch).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Globals.h"
#include "platform/Platform.h"
#include "tools/sim/SimSession.h"

namespace {

namespace fs = std::filesystem;

std::string folderWith(int files) {
    char tmpl[] = "/tmp/tibbleroo-bench-XXXXXX";
    const std::string folder = ::mkdtemp(tmpl);
    for (int i = 0; i < files; ++i) {
        const std::string name = folder + "/other-" + std::to_string(i);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    return folder;
}

void StoreSaveAmongOtherFiles(benchmark::State& state) {
    const std::string folder = folderWith(static_cast<int>(state.range(0)));
    {
        platform::Store store(folder);
        double n = 0;
        store.set("countStars_1_1", n);  // the start, with its one look for leftovers
        for (auto _ : state) store.set("countStars_1_1", ++n);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(StoreSaveAmongOtherFiles)->Arg(0)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(50);

// The longest advance the runner accepts, where every frame of it runs: a minigame that
// waits for its first touch. Each accepted command must answer within moments.
void RunnerLongestAdvanceInAMinigame(benchmark::State& state) {
    char tmpl[] = "/tmp/tibbleroo-bench-XXXXXX";
    const std::string folder = ::mkdtemp(tmpl);
    platform::EngineConfig cfg;
    cfg.headless = true;
    cfg.documentsDir = folder;
    cfg.assetDir = TIBBLEROO_ASSET_DIR;
    cfg.settingsPath = std::string(TIBBLEROO_SOURCE_DIR) + "/data/settings.json";
    app::resetGlobals();
    platform::Engine::boot(cfg);
    sim::SimSession session;
    session.handle("start");
    const std::string advance = "advance " + std::to_string(static_cast<long long>(sim::kMaxAdvanceMs));
    for (auto _ : state) {
        state.PauseTiming();
        session.handle("goto minigame_2");
        session.handle("goto minigame_1");
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.handle(advance));
    }
    platform::Engine::shutdown();
    app::resetGlobals();
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(RunnerLongestAdvanceInAMinigame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
