#pragma once
// The navigation icons of the menus: insert modules loaded by name. The insert function
// makes a 35 x 35 image with its own touch handling, stores it in app::g() (iconBack,
// iconHome or iconSettings) outside any group, and the calling menu inserts it into its
// view at once. Press: capture, opacity 0.5, click; release: opacity 1, then the icon's
// scene change through a 10 or 100 ms one-shot timer (never registered).
//
//   platform::module<app::ModuleIconBack>("module_icon_back")->insert_module_icon_back();
//   platform::module<app::ModuleIconBack>("module_icon_back_fp")->insert_module_icon_back();
//   platform::module<app::ModuleIconHome>("module_icon_home")->insert_module_icon_home();
//   platform::module<app::ModuleIconSettings>("module_icon_settings")->insert_module_icon_settings();
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Display.h"
#include "platform/scene/Scene.h"

namespace app {

// "module_icon_back" opens "menu"; "module_icon_back_fp" opens "menu_fp". Both make
// iconBack at the top left of the visible area.
class ModuleIconBack : public platform::Module {
  public:
    void insert_module_icon_back();

  protected:
    explicit ModuleIconBack(std::string target) : target_(std::move(target)) {}

  private:
    std::string target_;
};

class ModuleIconHome : public platform::Module {
  public:
    // Outside free play: the title screen. In free play: leaves it and opens "menu".
    void insert_module_icon_home();
};

class ModuleIconSettings : public platform::Module {
  public:
    // Opens the parental gate; answers one release only.
    void insert_module_icon_settings();
};

namespace icons {
// The shared part: a 35 x 35 image at (visible left + dx, floor(visible top + 17.5) + 3)
// whose release runs onRelease after the press/release handling above; `once`: it answers
// its first release only.
std::shared_ptr<platform::Image> make(const std::string& image, double dx, bool once,
                                      std::function<void()> onRelease);
}  // namespace icons

}  // namespace app
