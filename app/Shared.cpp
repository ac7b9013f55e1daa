/*
 * Plays short sounds by name from two stores: the effect player's four handles, indexed like the
 * effect table, and the shared sounds start-up puts in the globals. Start-up fills both, so calls
 * made earlier stay silent. A name without a usable handle is skipped with no log line.
 */
#include "app/Shared.h"

#include <iterator>

#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "platform/Platform.h"

namespace app {

namespace {

struct Effect {
    const char* name;
    const char* file;
    int channel;
};
// A row's position is also its index in EffectPlayer::sounds; a new row enlarges that array and
// both loops by itself.
constexpr Effect kEffects[] = {
    {"flap", "audio/audio_flap_wings.mp3", channel::flap},
    {"score", "audio/audio_score.mp3", channel::score},
    {"gameover", "audio/audio_gameover.mp3", channel::gameover},
    {"select", "audio/audio_select.mp3", channel::select},
};

// The effect player's own sounds, one per entry of kEffects, loaded once per run.
struct EffectPlayer : platform::Module {
    platform::SoundHandle sounds[std::size(kEffects)];
};
PLATFORM_REGISTER_MODULE(EffectPlayer, "effect_player");

}  // namespace

void loadEffects() {
    auto* player = platform::module<EffectPlayer>("effect_player");
    for (std::size_t i = 0; i < std::size(kEffects); ++i) {
        // A handle already held is kept, so a repeated call loads only empty slots but sets each
        // volume again.
        if (!player->sounds[i]) player->sounds[i] = platform::audio().loadWhole(kEffects[i].file);
        platform::audio().setVolume(kEffects[i].channel, 1);
    }
}

void playSound(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kEffects); ++i) {
        if (name != kEffects[i].name) continue;
        auto* player = platform::module<EffectPlayer>("effect_player");
        // Leaves before the stop below, so an effect without a handle does not silence its
        // channel.
        if (!player || !player->sounds[i]) return;
        // Each effect cuts off its own previous play (and a click sharing its channel).
        platform::audio().stop(kEffects[i].channel);
        platform::PlayOptions o;
        o.channel = kEffects[i].channel;
        platform::audio().play(player->sounds[i], o);
        return;
    }
}

int playShared(const std::string& globalName, const platform::PlayOptions& o) {
    auto it = g().sounds.find(globalName);
    // find adds no empty entry for an unknown name, as operator[] would.
    if (it == g().sounds.end() || !it->second) return 0;
    return platform::audio().play(it->second, o);
}

bool isMixerPlatform() {
    const auto& p = platform::system::platformName();
    // Start-up also loads the short effects by this answer, so a name added here changes both
    // their loading and their playing.
    return p == "iPhone OS" || p == "Mac OS X" || p == "Win";
}

void playButtonClick(bool onChannel2) {
    auto it = g().sounds.find("audio_button");
    if (it == g().sounds.end() || !it->second) return;
    if (onChannel2 || isMixerPlatform()) {
        platform::PlayOptions o;
        o.channel = channel::button;
        platform::audio().play(it->second, o);
    } else {
        platform::audio().playEventSound(it->second);
    }
}

void playShortEffect(const std::string& globalName, bool byPlatformName) {
    auto it = g().sounds.find(globalName);
    if (it == g().sounds.end() || !it->second) return;
    // Start-up sets the flag from isMixerPlatform(), so both choices agree unless the flag is
    // changed later.
    const bool mixer = byPlatformName ? isMixerPlatform() : g().isIphone_audio;
    if (mixer)
        platform::audio().play(it->second);
    else
        platform::audio().playEventSound(it->second);
}

}  // namespace app
