#include "app/Startup.h"

#include "platform/Platform.h"

namespace app {

// Placeholder until the real start-up lands: shows the title screen if it exists.
void startup() {
    auto& scenes = platform::Engine::get().scenes();
    if (scenes.isKnown("menu_start")) scenes.gotoScene("menu_start");
}

}  // namespace app
