#include "app/NavigationIcons.h"

#include <cmath>

#include "app/Button.h"
#include "app/Globals.h"
#include "platform/Platform.h"

namespace app::icons {

std::shared_ptr<platform::Image> make(const std::string& image, double dx, bool once,
                                      std::function<void()> onRelease) {
    // Made outside any group: built in a holder that is on no stage and goes at once,
    // so the calling menu's insert is what puts the icon on screen.
    std::shared_ptr<platform::Image> icon;
    {
        auto holder = std::make_shared<platform::Group>();
        icon = platform::display::makeImage(holder.get(), image, 35, 35);
    }
    icon->x = g().screenOffsetW / 2 + dx;
    icon->y = std::floor(platform::display::visibleTop() + 17.5) + 3;
    makeButton(*icon, {.click = Click::OnPress, .once = once, .onRelease = std::move(onRelease)});
    return icon;
}

}  // namespace app::icons
