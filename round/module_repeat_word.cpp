#include "round/module_repeat_word.h"

#include <cmath>

#include "app/Button.h"
#include "app/ChannelPlan.h"
#include "app/Globals.h"

namespace round_scene {

void RepeatWordModule::insert_module_repeat_word() {
    const double top = platform::display::visibleTop();
    auto button = platform::display::makeImage(nullptr, "images/icon_replay.png", 35, 35);
    button->name = "button_replay";
    button->x = app::g().screenW / 2;
    button->y = std::floor(top) + 56;
    // Held so that a press dragged off the button still comes back to full opacity.
    app::makeButton(*button, {.onPress = [this] {
        // A press during an earlier repeat starts the word over on the
        // same channel.
        if (repeatSound) platform::audio().play(repeatSound, {.channel = app::channel::repeatWord});
    }});
    button_replay = std::move(button);
}

PLATFORM_REGISTER_MODULE(RepeatWordModule, "module_repeat_word");

}  // namespace round_scene
