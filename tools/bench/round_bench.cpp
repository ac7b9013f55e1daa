// CPU cost of a whole word round on the headless engine: the intro, ten questions of which
// one is missed and asked again, and the end of the round, up to the change of scene.
// Each iteration boots a fresh engine and plays the round through on the virtual clock.
#include <benchmark/benchmark.h>

#include <functional>

#include "app/Globals.h"
#include "platform/Platform.h"
#include "tools/bench/BenchSupport.h"

using namespace platform;

namespace {

using bench::findNamed;

bool answer(Engine& e, bool correct) {
    auto* card = findNamed(e.scenes().find("game")->view(), correct ? "correct" : "incorrect");
    if (!card) return false;
    e.input().deliverTap(card->x, card->y, 1, e.now());
    e.advance(500 + kStepMs);
    return true;
}

}  // namespace

static void WholeRoundOneMiss(benchmark::State& state) {
    int questions = 0;
    for (auto _ : state) {
        EngineConfig cfg;
        cfg.documentsDir = "/tmp/tibbleroo-bench";
        cfg.assetDir = TIBBLEROO_ASSET_DIR;
        auto& e = Engine::boot(cfg);
        app::resetGlobals();
        app::g().fontName_3 = "HoboStd";
        app::g().currentRound = "2_5";
        app::g().backgroundNumber = 2;
        app::g().free_play_mode = false;
        e.scenes().switchTo("game");
        e.advance(4000 + kStepMs);
        questions = 0;
        bool missed = false;
        while (answer(e, missed)) {
            missed = true;
            ++questions;
        }
        e.advance(2000);  // the end of the round, short of the change of scene
        Engine::shutdown();
    }
    state.counters["questions"] = questions;
}
BENCHMARK(WholeRoundOneMiss)->Unit(benchmark::kMillisecond);
