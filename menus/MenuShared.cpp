#include "menus/MenuShared.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace menus {

void playSlideSound() {
    app::playShared("audio_slide");
}

void gotoSceneLater(double ms, const std::string& scene) {
    platform::timer::schedule(
        ms, [scene](const platform::TimerEvent&) { platform::scenes::switchTo(scene); });
}

double visibleBottom() {
    return std::floor(app::g().screenH - platform::display::visibleTop());
}

}  // namespace menus
