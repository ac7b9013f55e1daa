#pragma once
// How every touch button of the game answers a finger: a look while it is held (dimmed,
// nudged, or both), the touch taken or left to what lies under the finger, a click or
// none, and the button's job on the release, at once and, through a one-shot timer that
// is never registered, after a delay. Times are ms, offsets content units.
//
//   app::makeButton(*start, {.pressedAlpha = 0.9, .nudgeX = 0.5, .nudgeY = 0.5,
//                            .click = app::Click::OnRelease, .delayMs = 100,
//                            .afterDelay = [] { platform::scenes::switchTo("menu"); }});
#include <functional>
#include <memory>

#include "platform/display/Display.h"

namespace app {

enum class Click {
    None,
    OnPress,          // audio_button as the platform plays it (see playButtonClick)
    OnPressChannel2,  // audio_button on channel 2 on every platform (the carousels)
    OnRelease,        // audio_button as the platform plays it, as the finger lifts
    PlopOnPress,      // audio_plop2, the parents' area's own click
};

struct ButtonBehaviour {
    // The look while held; the release puts it back.
    double pressedAlpha = 0.5;      // 1: no dimming
    double nudgeX = 0, nudgeY = 0;  // moved by this on the press, back by it on the release
    // The object that dims, when it is not the button itself (a tab dims its label).
    std::weak_ptr<platform::DisplayObject> dims;
    // A held button takes every later phase of the touch, so a release anywhere acts.
    // Without it each phase goes to what is under the finger: a release over the button
    // acts wherever the touch began, and a touch that slides off leaves it dimmed.
    bool capture = true;
    Click click = Click::None;
    // Answers its first release only; the button is dead until its screen builds it anew.
    bool once = false;
    std::function<void()> onPress;    // after the look and the click
    std::function<void()> onRelease;  // after the look is back
    double delayMs = 0;
    std::function<void()> afterDelay;  // delayMs after the release
};

// Gives the button its touch handler (replacing any it had). The handler holds no owner
// of the button: it lives in the button and goes with it.
void makeButton(platform::DisplayObject& button, ButtonBehaviour behaviour);

// The parents' area's tapped items answer a single tap instead: dimmed to 0.5 for 50 ms,
// an optional click at once, and their job 100 ms after the tap. The tap goes on to what
// lies beneath. Gives the item its tap handler (replacing any it had).
void makeTapItem(platform::DisplayObject& item, std::function<void()> afterDelay, Click click = Click::None);

}  // namespace app
