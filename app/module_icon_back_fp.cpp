// module_icon_back_fp: the free-play level selects' back icon, to the free-play carousel.
#include "app/NavigationIcons.h"

namespace app {

namespace {
struct ModuleIconBackFp : ModuleIconBack {
    ModuleIconBackFp() : ModuleIconBack("menu_fp") {}
};
}  // namespace
PLATFORM_REGISTER_MODULE(ModuleIconBackFp, "module_icon_back_fp");

}  // namespace app
