#include "app/NavigationIcons.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace app::icons {

std::shared_ptr<platform::Image> make(const std::string& image, double dx,
                                      std::function<void(platform::TouchEvent&)> onRelease) {
    // Made outside any group: built in a holder that is on no stage and goes at once,
    // so the calling menu's insert is what puts the icon on screen.
    std::shared_ptr<platform::Image> icon;
    {
        auto holder = std::make_shared<platform::Group>();
        icon = platform::display::makeImage(holder.get(), image, 35, 35);
    }
    icon->x = g().screenOffsetW / 2 + dx;
    icon->y = std::floor(platform::display::visibleTop() + 17.5) + 3;
    icon->setTouchListener([onRelease](platform::TouchEvent& e) {
        if (e.phase == platform::TouchPhase::Began) {
            platform::display::captureTouch(e.target);
            e.target->alpha = 0.5;
            playButtonClick();
        } else if (e.phase == platform::TouchPhase::Ended) {
            platform::display::captureTouch(nullptr);
            e.target->alpha = 1;
            onRelease(e);
        }
        return true;
    });
    return icon;
}

void gotoLater(double ms, const std::string& scene) {
    platform::timer::schedule(
        ms, [scene](const platform::TimerEvent&) { platform::scenes::switchTo(scene); });
}

}  // namespace app::icons
