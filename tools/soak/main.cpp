// tibbleroo_soak: a child let loose on the game for hours of virtual time. Random presses,
// taps, drags, alert buttons and scene changes over every scene, through the scenario
// runner's commands. At each checkpoint it goes back to the title, lets it settle and
// reports the display tree's size and the memory in use; it fails when either grows from
// the first checkpoint to the last. A crash or a sanitizer report ends it on its own.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/Platform.h"
#include "tools/sim/SimSession.h"

// The sanitizers' count of live heap bytes, when the program runs under them.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

std::size_t heapInUse() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

std::size_t objectsIn(const platform::Group& g) {
    std::size_t n = 0;
    for (const auto& c : g.children()) {
        ++n;
        if (auto* sub = dynamic_cast<const platform::Group*>(c.get())) n += objectsIn(*sub);
    }
    return n;
}

struct Checkpoint {
    double minutes;
    std::size_t objects, heap;
};

}  // namespace

int main(int argc, char** argv) {
    const double hours = argc > 1 ? std::atof(argv[1]) : 0;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    if (!(hours > 0) || hours > 1000) {
        std::fprintf(stderr, "usage: tibbleroo_soak HOURS [SEED]  (virtual hours, up to 1000)\n");
        return 2;
    }
    char tmpl[] = "/tmp/tibbleroo-soak-XXXXXX";
    const char* folder = ::mkdtemp(tmpl);
    if (!folder) return 1;
    platform::EngineConfig cfg;
    cfg.headless = true;
    cfg.documentsDir = folder;
    cfg.assetDir =
        std::getenv("TIBBLEROO_ASSETS") ? std::getenv("TIBBLEROO_ASSETS") : TIBBLEROO_DEFAULT_ASSETS;
    cfg.settingsPath = TIBBLEROO_DEFAULT_SETTINGS;
    auto& eng = platform::Engine::boot(cfg);
    sim::SimSession session;
    auto run = [&](const std::string& line) { return session.handle(line); };
    run("start");

    std::vector<std::string> scenes;
    for (const auto& [name, make] : platform::SceneRegistry::factories()) scenes.push_back(name);
    const char* rounds[] = {"1_1", "1_7", "2_5", "3_12", "4_12"};

    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto point = [&] { return std::to_string(pick(-20, 500)) + " " + std::to_string(pick(-20, 340)); };

    // The title after its entrance with no alert over it: the same screen every time. (A
    // change to the scene on show does nothing, so the way back goes by another scene; an
    // alert is modal and outlives a change the runner forces, so it is answered.)
    auto settleOnTitle = [&] {
        run("goto dashboard_home");
        run("advance 2000");
        run("goto menu_start");
        run("advance 5000");
        for (int i = 0; i < 5 && !run("alert").contains("alert"); ++i) {
            run("alert-press 1");
            run("advance 1000");
        }
    };

    const double endMs = hours * 3.6e6;
    const double everyMs = std::max(60000.0, endMs / 12);
    double nextCheck = 0;
    std::vector<Checkpoint> checks;
    std::size_t actions = 0;
    while (eng.now() < endMs) {
        if (eng.now() >= nextCheck) {
            settleOnTitle();
            checks.push_back({eng.now() / 60000, objectsIn(eng.stage()), heapInUse()});
            std::printf("soak: %8.1f virtual min  %6zu actions  %5zu objects on the title  %8zu KB in use\n",
                        checks.back().minutes, actions, checks.back().objects, checks.back().heap / 1024);
            std::fflush(stdout);
            nextCheck = eng.now() + everyMs;
        }
        ++actions;
        // The runner's own records of sounds and opened links grow until they are read,
        // as a scenario reads them; they are no part of the game's memory.
        if (actions % 50 == 0) {
            run("audio");
            run("opened");
        }
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
                run("press " + point());
                break;
            case 3:
                run("tap " + point() + " " + std::to_string(pick(1, 3)));
                break;
            case 4: {
                run("touch began " + point());
                for (int i = pick(1, 6); i > 0; --i) {
                    run("touch moved " + point());
                    run("advance " + std::to_string(pick(10, 120)));
                }
                run(std::string("touch ") + (pick(0, 5) ? "ended " : "cancelled ") + point());
                break;
            }
            case 5:
                if (!run("alert").contains("alert")) run("alert-press " + std::to_string(pick(0, 2)));
                break;
            case 6: {
                // Scenes are mostly reached with what the game hands them: a round and its results.
                const std::string round = rounds[pick(0, 4)];
                run("set currentRound \"" + round + "\"");
                run("set category " + round.substr(0, 1));
                run("set totalScore " + std::to_string(pick(0, 100)));
                run("set player_time " + std::to_string(pick(0, 60)));
                run(std::string("set roundFailed ") + (pick(0, 1) ? "\"yes\"" : "\"false\""));
                run("goto " + scenes[static_cast<std::size_t>(pick(0, static_cast<int>(scenes.size()) - 1))]);
                break;
            }
            default:
                run("advance " + std::to_string(pick(50, 6000)));
                break;
        }
    }
    settleOnTitle();
    checks.push_back({eng.now() / 60000, objectsIn(eng.stage()), heapInUse()});
    std::printf("soak: %8.1f virtual min  %6zu actions  %5zu objects on the title  %8zu KB in use\n",
                checks.back().minutes, actions, checks.back().objects, checks.back().heap / 1024);

    platform::Engine::shutdown();
    app::resetGlobals();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    // The title after settling is the same screen each time: its tree must not grow, and
    // memory may move with caches but must not keep climbing. The first checkpoint is
    // taken before most scenes were ever built, so growth is judged from the second.
    const Checkpoint& base = checks.size() > 2 ? checks[1] : checks.front();
    const Checkpoint& last = checks.back();
    bool grew = false;
    if (last.objects > base.objects) {
        std::printf("soak: FAILED: the title's display tree grew from %zu to %zu objects\n", base.objects,
                    last.objects);
        grew = true;
    }
    if (last.heap > base.heap + base.heap / 2 + (2u << 20)) {
        std::printf("soak: FAILED: memory in use grew from %zu KB to %zu KB\n", base.heap / 1024,
                    last.heap / 1024);
        grew = true;
    }
    std::printf("soak: %.2f virtual hours, %zu actions, %s\n", last.minutes / 60, actions,
                grew ? "FAILED" : "passed");
    return grew ? 1 : 0;
}
