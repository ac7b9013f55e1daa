#pragma once
// Alerts drawn by the platform: a dimmed backdrop over the whole screen, a panel with the
// title, the message and the buttons, all display objects in the stage's platform layer
// (so the scenario runner's dump shows them). Sizes are content units and fit the
// 480 x 320 content area. The backdrop takes every touch and tap that misses the buttons.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/display/Display.h"
#include "platform/native/Native.h"

namespace platform {

class AlertStack {
  public:
    ~AlertStack();
    void show(AlertOptions o);
    // Closes the top alert. index: 1-based button, 0 without a button. False when there is
    // no such button or no alert. The callback runs after the alert is gone, so it may show
    // another.
    bool close(int index);
    bool showing() const { return !stack_.empty(); }
    nlohmann::json json() const;  // the top alert, null when none

    static constexpr double kPanelWidth = 280;
    static constexpr double kButtonHeight = 30;

  private:
    struct Entry {
        AlertOptions options;
        std::shared_ptr<Group> view;
        std::uint64_t serial;
    };
    void press(std::uint64_t serial, int index);
    std::vector<Entry> stack_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace platform
