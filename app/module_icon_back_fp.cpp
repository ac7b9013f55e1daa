// module_icon_back_fp: the free-play level selects' back icon, to the free-play carousel.
#include "app/NavigationIcons.h"
#include "app/SceneNames.h"

namespace app {

namespace {
struct ModuleIconBackFp : ModuleIconBack {
    ModuleIconBackFp() : ModuleIconBack(scene::kFreePlayMissions) {}
};
}  // namespace
PLATFORM_REGISTER_MODULE(ModuleIconBackFp, "module_icon_back_fp");

}  // namespace app
