// module_icon_settings: the menus' settings icon, to the parental gate.
#include "app/Globals.h"
#include "app/NavigationIcons.h"
#include "app/SceneNames.h"

namespace app {

void ModuleIconSettings::insert_module_icon_settings() {
    g().iconSettings = icons::make("images/icon_settings.png", 54, true, [] {
        // One release until the menu builds a new icon.
        scene::switchLater(100, scene::kParentalGate);
    });
}

PLATFORM_REGISTER_MODULE(ModuleIconSettings, "module_icon_settings");

}  // namespace app
