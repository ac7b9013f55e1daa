#include "app/Shared.h"

#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "platform/Platform.h"

namespace app {

bool isMixerPlatform() {
    const auto& p = platform::system::platformName();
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
    const bool mixer = byPlatformName ? isMixerPlatform() : g().isIphone_audio;
    if (mixer)
        platform::audio().play(it->second);
    else
        platform::audio().playEventSound(it->second);
}

}  // namespace app
