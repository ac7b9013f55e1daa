// module_icon_settings: the menus' settings icon, to the parental gate.
#include "app/Globals.h"
#include "app/NavigationIcons.h"

namespace app {

void ModuleIconSettings::insert_module_icon_settings() {
    g().iconSettings = icons::make("images/icon_settings.png", 54, [](platform::TouchEvent& e) {
        e.target->setTouchListener(nullptr);  // one release until the menu builds a new icon
        icons::gotoLater(100, "dashboard_childLock");
    });
}

PLATFORM_REGISTER_MODULE(ModuleIconSettings, "module_icon_settings");

}  // namespace app
