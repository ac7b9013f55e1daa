#include "menus/MenuShared.h"

#include <cmath>

#include "app/Globals.h"
#include "platform/Platform.h"

namespace menus {

void playSlideSound() {
    auto it = app::g().sounds.find("audio_slide");
    if (it != app::g().sounds.end() && it->second) platform::audio().play(it->second);
}

void gotoSceneLater(double ms, const std::string& scene) {
    platform::timer::performWithDelay(
        ms, [scene](const platform::TimerEvent&) { platform::composer::gotoScene(scene); });
}

double visibleBottom() {
    return std::floor(app::g().screenH - platform::display::screenOriginY());
}

}  // namespace menus
