// module_icon_home: the carousels' home icon. Outside free play it goes to the title;
// in free play it ends free play and goes to the normal carousel.
#include "app/Globals.h"
#include "app/NavigationIcons.h"
#include "app/SceneNames.h"
#include "platform/Platform.h"

namespace app {

void ModuleIconHome::insert_module_icon_home() {
    platform::Engine::get().scenes().setDropHiddenViews(true);
    g().iconHome = icons::make("images/button_round_back.png", 20, false, [] {
        if (g().free_play_mode == true) {
            g().free_play_mode = false;
            scene::switchLater(100, scene::kMissions);
        } else {
            scene::switchLater(100, scene::kTitle);
        }
    });
}

PLATFORM_REGISTER_MODULE(ModuleIconHome, "module_icon_home");

}  // namespace app
