// tibbleroo: the game in a real window on the real clock.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <malloc.h>
#include <string>

#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/render/Fonts.h"
#include "platform/render/Window.h"

#include "platform/audio/sdl/SdlAudio.h"
#include "platform/native/desktop/DesktopNative.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Files.h"

namespace {
void usage() {
    std::cerr
        << "usage: tibbleroo [--windowed WxH] [--docs DIR] [--assets DIR] [--platform NAME] [--model NAME]\n";
}
}  // namespace

int main(int argc, char** argv) {
    const auto launch = std::chrono::steady_clock::now();
    // The game's helper threads (sound decoding, picture loading) allocate little: two malloc
    // arenas do for all of them, where one each would keep what they freed as resident memory.
    mallopt(M_ARENA_MAX, 2);
    platform::render::WindowOptions windowOptions;
    platform::EngineConfig cfg;
    cfg.headless = false;
    cfg.assetDir = TIBBLEROO_DEFAULT_ASSETS;
    cfg.settingsPath = TIBBLEROO_DEFAULT_SETTINGS;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The window gives the screen size and the wall clock the time: those two are the runner's.
        const bool runnerOnly = a == "--screen" || a == "--epoch";
        const auto shared = runnerOnly ? platform::OptionResult::NotMine : platform::takeEngineOption(argc, argv, i, cfg);
        if (shared == platform::OptionResult::Taken) continue;
        if (shared == platform::OptionResult::Bad) return 2;
        if (a == "--windowed" && i + 1 < argc) {
            int w = 0, h = 0;
            if (!platform::parseSize(argv[++i], w, h)) {
                std::cerr << "--windowed wants WxH, e.g. 960x640\n";
                return 2;
            }
            windowOptions.fullscreen = false;
            windowOptions.width = w;
            windowOptions.height = h;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // One copy of the game per documents folder: two would save over each other's progress.
    if (cfg.documentsDir.empty()) cfg.documentsDir = platform::system::defaultDocumentsDirectory(cfg.appName);
    std::unique_ptr<platform::system::FolderLock> folderLock;
    const auto folderUse = platform::system::takeDocumentsFolder(cfg.documentsDir, folderLock);
    if (folderUse == platform::system::FolderUse::Quit) return 1;

    // For measuring start-up: report the first painted frame and leave.
    const bool exitAfterFirstFrame = std::getenv("TIBBLEROO_EXIT_AFTER_FIRST_FRAME") != nullptr;
    std::unique_ptr<platform::render::Window> window;
    windowOptions.onFirstFrame = [&] {
        if (!exitAfterFirstFrame) return;
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch).count();
        std::cerr << "first frame painted after " << ms << " ms\n";
        window->quit();
    };
    windowOptions.title = cfg.appName;
    window = platform::render::Window::open(windowOptions);
    if (!window) return 1;

    cfg.profile.pixelWidth = window->layoutWidth();
    cfg.profile.pixelHeight = window->layoutHeight();
    cfg.epochSeconds = static_cast<double>(std::time(nullptr));
    cfg.makeAudio = [] { return platform::makeSdlAudio(); };
    cfg.makeNative = [] { return platform::makeDesktopNative(); };
    platform::Engine::boot(cfg);
    if (folderUse == platform::system::FolderUse::WithoutSaving) platform::Engine::get().store().stopSaving();
    // Texts are measured with the fonts they are drawn with.
    platform::render::installTextMeasurer();
    app::startup();
    window->run();
    platform::Engine::shutdown();
    window.reset();
    return 0;
}
