#include "app/Startup.h"

#include <cmath>
#include <cstdint>

#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "app/utility.h"
#include "platform/Platform.h"
#include "platform/system/AssetReport.h"

namespace app {

namespace {

struct SharedSound {
    const char* name;
    const char* file;
    bool stream;
};

// Loaded once and never released: scenes play them by these names.
constexpr SharedSound kSharedSounds[] = {
    {"audio_round", "audio/audio_round.mp3", false},
    {"audio_ready", "audio/audio_ready.mp3", true},
    {"audio_go", "audio/audio_go.mp3", false},
    {"audio_flap", "audio/audio_flap.mp3", false},
    {"audio_key", "audio/audio_key.mp3", false},
    {"audio_done", "audio/audio_done.mp3", false},
    {"audio_applause", "audio/audio_applause.mp3", true},
    {"audio_soundtrack_win", "audio/soundtrack_win.mp3", true},
    {"audio_padlock", "audio/audio_padlock.mp3", false},
    {"audio_releasePet", "audio/audio_releasePet.mp3", false},
    {"audio_free_1", "audio/audio_free_1.mp3", true},
    {"audio_free_2", "audio/audio_free_2.mp3", true},
    {"audio_free_3", "audio/audio_free_3.mp3", true},
    {"audio_slide", "audio/audio_slide.mp3", false},
    {"audio_soundtrack_start", "audio/soundtrack_start.mp3", true},
};

// Short effects: for the mixer or for the event-sound player, by platform.
constexpr SharedSound kShortEffects[] = {
    {"audio_button", "audio/audio_button.mp3", false},
    {"audio_paw", "audio/audio_paw.mp3", false},
    {"audio_splat", "audio/audio_splat.mp3", false},
    {"audio_plop2", "audio/audio_plop2.mp3", false},
};

// Without its pictures and sounds the game still runs, on placeholders and in silence: one
// line says why, instead of one per missing file.
void reportAssetFolder(const std::string& dir) {
    if (const std::string why = platform::system::assetFolderProblem(dir); !why.empty())
        platform::logLine("asset folder " + why + ": " + dir + " (pictures show as placeholders, sounds stay silent)");
}

}  // namespace

void startup() {
    auto& eng = platform::Engine::get();
    reportAssetFolder(platform::system::assetDirectory());
    auto& audio = platform::audio();
    Globals& s = g();

    // The platform shows the game full screen in landscape: there is no status bar to hide.

    // Screen metrics. A desktop window can change its shape: they are taken again whenever
    // it does, before the next scene is laid out.
    auto recordScreenMetrics = [] {
        Globals& m = g();
        m.screenW = platform::display::designWidth();
        m.screenH = platform::display::designHeight();
        m.viewableScreenW = platform::display::visibleWidth();
        m.viewableScreenH = platform::display::visibleHeight();
        m.screenOffsetW = m.screenW - m.viewableScreenW;
    };
    recordScreenMetrics();
    eng.addScreenListener(recordScreenMetrics);

    // Shared services: the tablet flag, then the easing curves (platform::easing), the
    // key-value store (the engine's store), the table-file module and JSON (nlohmann::json)
    // are reachable from every scene.
    s.isTablet = platform::system::isTablet();
    platform::module<Utility>("utility");

    // Fonts. fontName_4 stays unset on purpose: its texts use the default font.
    s.fontName_1 = "Lato-Bold";
    s.fontName_2 = "Lato-Regular";

    // The physics world, kept for the whole run (its bodies never sleep): 60 units per
    // metre, outlines over the objects, a weak pull to the left. The minigames set their
    // own gravity and drawing as each run starts.
    auto& world = platform::physics();
    world.start();
    world.setScale(60);
    world.setDrawMode("hybrid");
    world.setGravity(-1, 0);

    // The platform's input delivers one touch at a time: there is no multitouch to turn off.

    // Shared sounds, whole or streamed. Channel-less plays keep off the channel plan.
    audio.setFixedChannels(channel::reserved());
    for (const auto& snd : kSharedSounds)
        s.sounds[snd.name] = snd.stream ? audio.loadStreaming(snd.file) : audio.loadWhole(snd.file);

    // Short effects by platform, and the game font.
    s.isIphone_audio = isMixerPlatform();
    s.fontName_3 = "HoboStd";
    for (const auto& snd : kShortEffects)
        s.sounds[snd.name] = s.isIphone_audio ? audio.loadWhole(snd.file) : audio.loadEventSound(snd.file);

    // How far the round clock's bar moves per tick: the model decides first.
    if (platform::system::model() == "iPad")
        s.timerCompensation = 2.234;
    else
        s.timerCompensation = platform::system::pixelHeight() > 960 ? 2.234 : 2.3;

    // The registries start empty (cancelAllTimers/cancelAllTransitions live in Globals).
    // What they held is cancelled, not only forgotten: a start-up while a round runs must
    // not leave that round's steps firing beside the next round's.
    cancelAllTimers();
    cancelAllTransitions();

    // The titles' extra room at the top.
    s.title_topSpace = s.isTablet ? 7 : 6;

    // Random seed: the clock in whole seconds.
    platform::random::seed(platform::random::seedFromSeconds(platform::system::epochSeconds()));

    // The effect player.
    loadEffects();

    // The title screen, without an effect.
    eng.scenes().switchTo(scene::kTitle);
}

}  // namespace app
