#pragma once
// Touch and tap input, one touch at a time, in content units.
//
// A touch phase goes to the object that has captured the touch, alone, wherever the finger is.
// Otherwise it goes to the topmost hittable object under the finger that has a touch
// listener, and on down until a listener returns true; then to the screen-wide
// listeners. A tap goes topmost first and on down until a listener returns true.
// A release near its press and soon after it makes a tap; quick taps near each other
// count up (1, 2, 3 ...).
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Owner.h"
#include "platform/display/Display.h"

namespace platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // content units
    double startX = 0, startY = 0;  // where the touch began
    double time = 0;                // ms
    DisplayObject* target = nullptr;  // the object whose listener is running
    bool synthetic = false;           // sent by the program itself
};

struct TapEvent {
    double x = 0, y = 0;
    int tapCount = 1;
    double time = 0;
    DisplayObject* target = nullptr;
};

class Input {
public:
    // Queued events are delivered at the start of the next step.
    void queueTouch(TouchPhase phase, double x, double y);
    void queueTap(double x, double y, int count);
    void deliverQueued(double now);
    bool hasQueued() const { return !queue_.empty(); }
    // Delivers one event at once (used by the queue and by tests).
    void deliverTouch(TouchPhase phase, double x, double y, double now);
    void deliverTap(double x, double y, int count, double now);

    std::uint64_t addScreenTouchListener(std::function<bool(TouchEvent&)> l, Owner owner = Owner::current());
    void removeScreenTouchListener(std::uint64_t id);

    void captureTouch(DisplayObject* obj);
    DisplayObject* touchCapture() const;
    void clear();

    // Tap recognition thresholds.
    static constexpr double kTapSlop = 10;       // content units between press and release
    static constexpr double kTapMaxMs = 500;     // press to release
    static constexpr double kMultiTapMs = 350;   // from a tap's release to the next press
    static constexpr double kMultiTapSlop = 20;  // content units between taps

private:
    struct Queued {
        bool tap;
        TouchPhase phase;
        double x, y;
        int count;
    };
    std::deque<Queued> queue_;
    std::weak_ptr<DisplayObject> captured_;
    DisplayObject* capturedRaw_ = nullptr;
    struct ScreenListener {
        std::uint64_t id;
        std::function<bool(TouchEvent&)> fn;
        Owner owner;
    };
    std::vector<ScreenListener> screen_;
    std::uint64_t nextId_ = 1;
    double startX_ = 0, startY_ = 0, startT_ = 0;
    bool down_ = false;
    double lastTapT_ = -1e9, lastTapX_ = 0, lastTapY_ = 0;
    int tapCount_ = 0;
};

namespace loop {
// Screen-wide touch listeners get what no object claimed. Each ends with its owner.
std::uint64_t addScreenTouchListener(std::function<bool(TouchEvent&)> l, Owner owner = Owner::current());
void removeScreenTouchListener(std::uint64_t id);
// Step listeners, called once a step with the step's time (ms). Each ends with its owner.
std::uint64_t addFrameListener(std::function<void(double now)> l, Owner owner = Owner::current());
void removeFrameListener(std::uint64_t id);
}  // namespace loop

}  // namespace platform
