// How much faster than real time the headless loop runs a busy scene: 300 display
// objects, 50 running tweens and 20 repeating timers. One iteration is one second of
// virtual time (60 frames); "x_realtime" is virtual seconds per wall second.
#include <benchmark/benchmark.h>

#include "platform/Platform.h"

using namespace platform;

static void HeadlessLoopBusyScene(benchmark::State& state) {
    EngineConfig cfg;
    cfg.documentsDir = "/tmp/tibbleroo-bench";
    Engine::boot(cfg);
    auto root = display::makeGroup();
    std::vector<std::shared_ptr<DisplayObject>> objs;
    for (int i = 0; i < 300; ++i) {
        auto g = i % 10 == 0 ? std::static_pointer_cast<Group>(display::makeGroup(root.get())) : root;
        objs.push_back(display::makeRect(g.get(), i % 480, i % 320, 10, 10));
    }
    // Fifty tweens that restart themselves forever.
    for (int i = 0; i < 50; ++i) {
        auto obj = objs[static_cast<std::size_t>(i * 6)];
        auto restart = std::make_shared<std::function<void()>>();
        *restart = [obj, restart] {
            tween::to(obj, {.x = std::fmod(obj->x + 97, 480.0), .rotation = obj->rotation + 45, .time = 700,
                                 .easing = easing::inOutQuad, .onComplete = *restart});
        };
        (*restart)();
    }
    int ticks = 0;
    for (int i = 0; i < 20; ++i) timer::schedule(50 + i * 7, [&](const TimerEvent&) { ++ticks; }, 0);
    for (auto _ : state) Engine::get().advance(1000);
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(ticks);
    Engine::shutdown();
}
BENCHMARK(HeadlessLoopBusyScene)->Unit(benchmark::kMillisecond);
