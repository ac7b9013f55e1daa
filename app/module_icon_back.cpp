// module_icon_back: the level selects' back icon, to the mission carousel.
#include "app/Globals.h"
#include "app/NavigationIcons.h"
#include "app/SceneNames.h"

namespace app {

void ModuleIconBack::insert_module_icon_back() {
    const std::string target = target_;
    g().iconBack =
        icons::make("images/button_round_back.png", 20, false, [target] { scene::switchLater(10, target); });
}

namespace {
struct ModuleIconBackNormal : ModuleIconBack {
    ModuleIconBackNormal() : ModuleIconBack(scene::kMissions) {}
};
}  // namespace
PLATFORM_REGISTER_MODULE(ModuleIconBackNormal, "module_icon_back");

}  // namespace app
