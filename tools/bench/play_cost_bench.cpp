// What ten seconds of play cost the loop thread when our own rasteriser draws them at
// 1280 x 800 offscreen, frame by frame as the window would: a word round with its clock
// running, the mission carousel dragged to and fro, and a minigame flown by taps. Counters:
// cpu_ms_per_s, the thread's CPU milliseconds per second of play (engine and drawing), and
// pixels_per_frame, what was painted on average (1024000 is the whole screen).
//
// Also: the idle wake-ups per second of the loop, the audio thread and the sound service
// thread of the real SDL backend with nothing playing (context switches from /proc).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "tools/bench/BenchSupport.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/render/Fonts.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

using bench::findNamed;

// Boots the game at 1280 x 800 on the generated assets, enters a scene with `enter`, lets it
// settle for settleMs, then plays ten seconds with act(frame) before each frame.
void playTenSeconds(benchmark::State& state, const std::function<void(Engine&)>& enter, double settleMs,
                    const std::function<void(Engine&, int)>& act) {
    const std::string docs = "/tmp/tibbleroo-bench-play";
    std::filesystem::create_directories(docs);
    double cpuMs = 0, pixels = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(docs + "/preference.bin");
        EngineConfig cfg;
        cfg.documentsDir = docs;
        cfg.assetDir = TIBBLEROO_ASSET_DIR;
        cfg.settingsPath = std::string(TIBBLEROO_SOURCE_DIR) + "/data/settings.json";
        cfg.profile.platformName = "Linux";
        cfg.profile.pixelWidth = 1280;
        cfg.profile.pixelHeight = 800;
        auto& e = Engine::boot(cfg);
        app::resetGlobals();
        render::installTextMeasurer();
        app::startup();
        render::Offscreen off(1280, 800);
        enter(e);
        for (double t = 0; t < settleMs; t += kStepMs) {
            e.advance(kStepMs);
            off.render();
        }
        state.ResumeTiming();
        const double start = threadCpuMs();
        pixels = 0;
        frames = 0;
        for (; frames < 600; ++frames) {
            act(e, frames);
            e.advance(kStepMs);
            off.render();
            pixels += static_cast<double>(off.pixelsPainted());
        }
        cpuMs = threadCpuMs() - start;
        state.PauseTiming();
        render::removeTextMeasurer();
        Engine::shutdown();
        app::resetGlobals();
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_s"] = cpuMs / 10;
    state.counters["pixels_per_frame"] = pixels / std::max(frames, 1);
}

void RoundClockRunning(benchmark::State& state) {
    playTenSeconds(
        state,
        [](Engine& e) {
            e.store().set("game_1_2_isPlayable", 1.0);
            app::g().currentRound = "1_2";
            app::g().category = app::g().backgroundNumber = 1;
            e.scenes().switchTo("game");
        },
        4500,  // the intro: the clock runs from here
        [](Engine& e, int frame) {
            // One answer every three seconds, as a child who reads slowly.
            if (frame % 180 != 90) return;
            if (auto* card = findNamed(e.scenes().find("game")->view(), "correct")) {
                const Bounds b = card->screenBounds();
                e.input().deliverTap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 1, e.now());
            }
        });
}
BENCHMARK(RoundClockRunning)->Unit(benchmark::kMillisecond)->Iterations(2);

void CarouselDrag(benchmark::State& state) {
    playTenSeconds(
        state, [](Engine& e) { e.scenes().switchTo("menu"); }, 1500,
        [](Engine& e, int frame) {
            // A slow drag to the left and back every two seconds, let go in between.
            const int step = frame % 120;
            auto& in = e.input();
            if (step == 0) in.deliverTouch(TouchPhase::Began, 300, 200, e.now());
            if (step > 0 && step < 60)
                in.deliverTouch(TouchPhase::Moved, 300 - step * (step < 30 ? 2 : -2) - 60 * (step >= 30), 200,
                                e.now());
            if (step == 60) in.deliverTouch(TouchPhase::Ended, 300, 200, e.now());
        });
}
BENCHMARK(CarouselDrag)->Unit(benchmark::kMillisecond)->Iterations(2);

void MinigameFlown(benchmark::State& state) {
    playTenSeconds(
        state, [](Engine& e) { e.scenes().switchTo("minigame_1"); }, 500,
        [](Engine& e, int frame) {
            auto& in = e.input();
            if (frame % 20 == 0) in.deliverTouch(TouchPhase::Began, 240, 160, e.now());
            if (frame % 20 == 3) in.deliverTouch(TouchPhase::Ended, 240, 160, e.now());
        });
}
BENCHMARK(MinigameFlown)->Unit(benchmark::kMillisecond)->Iterations(2);

// Context switches of each thread of this process, by name.
std::map<std::string, long> switchesByThread() {
    std::map<std::string, long> out;
    DIR* d = opendir("/proc/self/task");
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const std::string dir = std::string("/proc/self/task/") + e->d_name;
        std::string name;
        std::getline(std::ifstream(dir + "/comm"), name);
        std::ifstream status(dir + "/status");
        long n = 0;
        for (std::string line; std::getline(status, line);) {
            std::istringstream in(line);
            std::string key;
            long v = 0;
            if (in >> key >> v && (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:"))
                n += v;
        }
        if (static_cast<pid_t>(std::stol(e->d_name)) == getpid()) name = "loop";
        out[name] += n;
    }
    closedir(d);
    return out;
}

// The real window's loop on a still screen and the real audio backend with nothing
// playing, for three seconds: wake-ups per second of each thread. Run it under a display
// (Xvfb will do): SDL's dummy video driver cannot wait for events and looks every
// millisecond instead.
void IdleWakeUps(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    EngineConfig cfg;
    cfg.documentsDir = "/tmp/tibbleroo-bench-idle";
    cfg.headless = false;
    cfg.makeAudio = [] { return makeSdlAudio(); };
    render::WindowOptions o;
    o.fullscreen = false;
    o.width = 480;
    o.height = 320;
    auto window = render::Window::open(o);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    cfg.profile.pixelWidth = window->pixelWidth();
    cfg.profile.pixelHeight = window->pixelHeight();
    Engine::boot(cfg);
    display::makeRect(nullptr, 240, 160, 480, 320)->setColor(Color::rgb(40, 90, 160));
    std::map<std::string, long> a, b;
    for (auto _ : state) {
        window->step();  // the first frame, then nothing changes
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        a = switchesByThread();
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        window->run();
        b = switchesByThread();
        stopper.join();
    }
    for (const auto& [name, n] : b)
        state.counters[name + "_wakeups_per_s"] = static_cast<double>(n - a[name]) / 3;
    Engine::shutdown();
    window.reset();
}
BENCHMARK(IdleWakeUps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
