#pragma once
// The repeat-word button: an insert module whose one function makes `button_replay`, an
// image button that plays the current word again on channel 5 when pressed. The round
// inserts the button into its own HUD layer and keeps `repeatSound` up to date.
#include <memory>

#include "platform/Platform.h"

namespace round_scene {

class RepeatWordModule : public platform::Module {
  public:
    // Makes a new `button_replay` (35 x 35 content units, at the top centre of the visible
    // area) in the current scene layer, with its touch handler; the caller moves it into
    // its own group.
    void insert_module_repeat_word();

    std::shared_ptr<platform::Image> button_replay;  // the latest button made
    platform::SoundHandle repeatSound;               // the word of the question on screen
};

}  // namespace round_scene
