// module_icon_back: the level selects' back icon, to the mission carousel.
#include "app/Globals.h"
#include "app/NavigationIcons.h"

namespace app {

void ModuleIconBack::insert_module_icon_back() {
    const std::string target = target_;
    g().iconBack = icons::make("images/button_round_back.png", 20,
                               [target](platform::TouchEvent&) { icons::gotoLater(10, target); });
}

namespace {
struct ModuleIconBackNormal : ModuleIconBack {
    ModuleIconBackNormal() : ModuleIconBack("menu") {}
};
}  // namespace
PLATFORM_REGISTER_MODULE(ModuleIconBackNormal, "module_icon_back");

}  // namespace app
