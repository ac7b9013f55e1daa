#include "menus/MenuShared.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace menus {

void playSlideSound() {
    app::playShared("audio_slide");
}

double visibleBottom() {
    return std::floor(app::g().screenH - platform::display::visibleTop());
}

}  // namespace menus
