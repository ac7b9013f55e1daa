/*
 * Turns touches and taps into a look, a click sound and the caller's job. A touch button keeps its
 * behaviour and nudge flag in one shared state that its handler reads on every phase, so press and
 * release must pair up through that state. A tap item has no held phase: one tap dims it, and
 * timers bring the look back and run the job.
 */
#include "app/Button.h"

#include "app/Shared.h"
#include "platform/Platform.h"

namespace app {

namespace {

void playClick(Click c) {
    switch (c) {
        case Click::OnPress:
        case Click::OnRelease:
            playButtonClick();
            break;
        case Click::OnPressChannel2:
            playButtonClick(true);
            break;
        case Click::PlopOnPress:
            playShortEffect("audio_plop2", true);
            break;
        case Click::None:
            break;
    }
}

// Shared rather than held by value, so that every copy of the handler sees the same nudged flag.
struct ButtonState {
    ButtonBehaviour b;
    bool nudged = false;  // the press moved the button and the release has not moved it back
};

}  // namespace

void makeButton(platform::DisplayObject& button, ButtonBehaviour behaviour) {
    auto state = std::make_shared<ButtonState>();
    // Noted before the move below empties behaviour. It also tells a dims object that has since
    // gone from one never given: in the first case nothing dims, in the second the button itself
    // does.
    const bool dimsOther = !behaviour.dims.expired();
    state->b = std::move(behaviour);
    button.setTouchListener([state, dimsOther](platform::TouchEvent& e) {
        platform::DisplayObject* self = e.target;
        const ButtonBehaviour& b = state->b;
        if (e.phase == platform::TouchPhase::Began) {
            if (b.capture) platform::display::captureTouch(self);
            if (b.pressedAlpha != 1) {
                auto look = b.dims.lock();
                if (auto* o = dimsOther ? look.get() : self) o->alpha = b.pressedAlpha;
            }
            // Without capture a touch can slide off and leave the button nudged. The flag keeps
            // the next press from moving it a second time, and a release whose press began
            // elsewhere from moving it back too far.
            if (!state->nudged && (b.nudgeX != 0 || b.nudgeY != 0)) {
                self->translate(b.nudgeX, b.nudgeY);
                state->nudged = true;
            }
            if (b.click != Click::None && b.click != Click::OnRelease) playClick(b.click);
            if (b.onPress) b.onPress();
        } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
            if (b.capture) platform::display::captureTouch(nullptr);
            if (b.pressedAlpha != 1) {
                auto look = b.dims.lock();
                // The look goes back to 1, not to the alpha before the press, so a button that
                // rests half transparent would come out opaque.
                if (auto* o = dimsOther ? look.get() : self) o->alpha = 1;
            }
            if (state->nudged) {
                self->translate(-b.nudgeX, -b.nudgeY);
                state->nudged = false;
            }
            // A touch the system took away (the window lost focus, a second finger) only
            // puts the look back: the child did not lift the finger over the button.
            if (e.phase == platform::TouchPhase::Cancelled) return true;
            // The engine runs a copy of this handler, so letting go of it here is safe.
            if (b.once) self->setTouchListener(nullptr);
            // Runs after the handler is dropped, so a new handler that onRelease gives this button
            // stays in place.
            if (b.onRelease) b.onRelease();
            if (b.click == Click::OnRelease) playClick(b.click);
            if (b.afterDelay) {
                // The timer gets its own copy of the function and needs neither the button nor its
                // state when it fires.
                platform::timer::schedule(b.delayMs,
                                          [fn = b.afterDelay](const platform::TimerEvent&) { fn(); });
            }
        }
        return true;
    });
}

void makeTapItem(platform::DisplayObject& item, std::function<void()> afterDelay, Click click) {
    item.setTapListener([afterDelay = std::move(afterDelay), click](platform::TapEvent& e) {
        // The second tap of a double tap arrives with a count of 2 and is ignored, so the job is
        // not scheduled twice.
        if (e.tapCount != 1) return false;
        e.target->alpha = 0.5;
        auto self = e.target->shared_from_this();
        std::weak_ptr<platform::DisplayObject> weak = self;
        platform::timer::schedule(
            50, [weak](const platform::TimerEvent&) {
                if (auto o = weak.lock()) o->alpha = 1;
            },
            1, platform::Owner::of(self));
        playClick(click);
        if (afterDelay)
            platform::timer::schedule(100, [afterDelay](const platform::TimerEvent&) { afterDelay(); });
        return false;
    });
}

}  // namespace app
