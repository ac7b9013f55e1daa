/*
 * Routes one sound to either of two players and works out where the visible screen ends.
 */
#include "menus/MenuShared.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace menus {

void playSlideSound(bool byPlatform) {
    if (byPlatform)
        app::playShortEffect("audio_slide", true);
    else
        app::playShared("audio_slide");
}

double visibleBottom() {
    // A height of 320 and a visible top of -24.5 give 344.
    return std::floor(app::g().screenH - platform::display::visibleTop());
}

}  // namespace menus
