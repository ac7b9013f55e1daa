// tibbleroo: the game in a real window on the real clock.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/render/Fonts.h"
#include "platform/render/Window.h"

#if __has_include("platform/audio/sdl/SdlAudio.h")
#include "platform/audio/sdl/SdlAudio.h"
#define TIBBLEROO_HAS_SDL_AUDIO 1
#endif
#if __has_include("platform/native/desktop/DesktopNative.h")
#include "platform/native/desktop/DesktopNative.h"
#define TIBBLEROO_HAS_DESKTOP_NATIVE 1
#endif

namespace {
void usage() {
    std::cerr
        << "usage: tibbleroo [--windowed WxH] [--docs DIR] [--assets DIR] [--platform NAME] [--model NAME]\n";
}
}  // namespace

int main(int argc, char** argv) {
    const auto launch = std::chrono::steady_clock::now();
    platform::render::WindowOptions windowOptions;
    platform::EngineConfig cfg;
    cfg.headless = false;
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
        if (a == "--windowed") {
            const std::string s = next();
            int w = 0, h = 0;
            if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::cerr << "--windowed wants WxH, e.g. 960x640\n";
                return 2;
            }
            windowOptions.fullscreen = false;
            windowOptions.width = w;
            windowOptions.height = h;
        } else if (a == "--docs") {
            cfg.documentsDir = next();
        } else if (a == "--assets") {
            cfg.assetDir = next();
        } else if (a == "--platform") {
            cfg.profile.platformName = next();
        } else if (a == "--model") {
            cfg.profile.model = next();
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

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
    window = platform::render::Window::open(windowOptions);
    if (!window) return 1;

    cfg.profile.pixelWidth = window->pixelWidth();
    cfg.profile.pixelHeight = window->pixelHeight();
    cfg.epochSeconds = static_cast<double>(std::time(nullptr));
#ifdef TIBBLEROO_HAS_SDL_AUDIO
    cfg.makeAudio = [] { return platform::makeSdlAudio(); };
#endif
#ifdef TIBBLEROO_HAS_DESKTOP_NATIVE
    cfg.makeNative = [] { return platform::makeDesktopNative(); };
#endif
    platform::Engine::boot(cfg);
    // Texts are measured with the fonts they are drawn with.
    platform::render::installTextMeasurer();
    app::startup();
    window->run();
    platform::Engine::shutdown();
    window.reset();
    return 0;
}
