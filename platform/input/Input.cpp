/*
 * Turns touches and taps into calls on display objects and screen-wide listeners. Queued events
 * are taken in order by deliverQueued; deliverTouch finds the receiver, then judges from the
 * stored press whether a release was a tap and hands it to deliverTap. Both walk a snapshot of the
 * stage from the top down and run listeners under their owner's scope. The press and the last tap
 * are kept from one call to the next, so events must arrive in time order.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

namespace {
bool hittable(const DisplayObject& o) {
    // touchableWhenHidden waives the visibility and alpha tests, but the object must still be in
    // the stage.
    if (o.touchableWhenHidden) return o.inStage();
    return o.effectivelyVisible() && o.effectiveAlpha() > 0 && o.inStage();
}

// Points from outside (a window, the scenario runner) can be anything. Far off the screen
// is far enough: a point is kept within a million content units, so whatever the game
// makes of it (a body position, a distance) stays a number; a point that is not a number
// is no touch at all.
constexpr double kFarOff = 1e6;
constexpr int kMaxTapCount = 1000;

bool usablePoint(double& x, double& y) {
    // This goes before the clamp, which would hand a NaN back unchanged. Infinities are refused
    // here too, while a finite 5e7 is pulled in to 1e6.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        logOnce("input: a touch or tap at a point that is not a number is ignored");
        return false;
    }
    x = std::clamp(x, -kFarOff, kFarOff);
    y = std::clamp(y, -kFarOff, kFarOff);
    return true;
}

// Whether a point on obj is on show: content a scroll view has scrolled out of its window
// is not, whatever its own bounds say.
bool underPoint(const DisplayObject& o, double x, double y) {
    if (!o.hits(x, y)) return false;
    // Only scroll views clip; a point outside any other kind of parent still counts. Nested scroll
    // views must all contain the point.
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (p->kind() == Kind::ScrollView && !p->hits(x, y)) return false;
    return true;
}

// Every object in draw order, topmost last.
void collect(const Group& g, std::vector<std::shared_ptr<DisplayObject>>& out) {
    for (const auto& c : g.children()) {
        // A group goes in before its children, so the reverse walk asks the children first. The
        // shared pointers keep the objects alive while listeners change the stage.
        out.push_back(c);
        if (auto* sub = dynamic_cast<Group*>(c.get())) collect(*sub, out);
    }
}
}  // namespace

void Input::queueTouch(TouchPhase phase, double x, double y) { queue_.push_back({false, phase, x, y, 0}); }
void Input::queueTap(double x, double y, int count) { queue_.push_back({true, TouchPhase::Ended, x, y, count}); }

void Input::deliverQueued(double now) {
    while (!queue_.empty()) {
        // Copied and popped before delivery, because a listener may queue more events or call
        // clear(). Events queued by a listener are delivered in this same loop.
        const Queued q = queue_.front();
        queue_.pop_front();
        if (q.tap)
            deliverTap(q.x, q.y, q.count, now);
        else
            deliverTouch(q.phase, q.x, q.y, now);
    }
}

void Input::captureTouch(DisplayObject* obj) {
    if (!obj) {
        captured_.reset();
        capturedRaw_ = nullptr;
        return;
    }
    // The weak pointer does not keep the object alive; the raw one stays set after its death,
    // which tells deliverTouch that a stale capture remains to be dropped. Ended does not release
    // a capture: the listener that took it calls captureTouch(nullptr).
    captured_ = obj->weak_from_this();
    capturedRaw_ = obj;
}

DisplayObject* Input::touchCapture() const {
    auto f = captured_.lock();
    return f ? f.get() : nullptr;
}

void Input::clear() {
    queue_.clear();
    captureTouch(nullptr);
    screen_.clear();
    down_ = false;
    // With the count at 0 the next tap counts as 1 even if it follows the last one closely, so the
    // last tap's time and place can stay.
    tapCount_ = 0;
}

std::uint64_t Input::addScreenTouchListener(std::function<bool(TouchEvent&)> l, Owner owner) {
    // Ids start at 1 and are not reused, even after clear(), so an old id cannot remove a newer
    // listener.
    screen_.push_back({nextId_, std::move(l), std::move(owner)});
    return nextId_++;
}
void Input::removeScreenTouchListener(std::uint64_t id) {
    std::erase_if(screen_, [id](const ScreenListener& l) { return l.id == id; });
}

void Input::deliverTouch(TouchPhase phase, double x, double y, double now) {
    if (!usablePoint(x, y)) return;
    if (phase == TouchPhase::Began) {
        // Must run before the start fields are overwritten: the old touch is cancelled at its own
        // starting point, and the nested call sets down_ back to false.
        if (down_) deliverTouch(TouchPhase::Cancelled, startX_, startY_, now);  // one touch at a time
        down_ = true;
        startX_ = x;
        startY_ = y;
        startT_ = now;
    }
    TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.startX = startX_;
    e.startY = startY_;
    e.time = now;

    bool handled = false;
    if (auto f = captured_.lock(); f && !f->isRemoved() && f->inStage()) {
        OwnerScope scope(Engine::get().scenes().ownerOf(f.get()));
        f->dispatchTouch(e);
        handled = true;  // the capturing object takes the touch alone
    } else {
        // The capturing object has died, been removed or left the stage. The capture is dropped
        // and this event goes through the ordinary walk.
        if (!captured_.expired() || capturedRaw_) captureTouch(nullptr);
        std::vector<std::shared_ptr<DisplayObject>> all;
        collect(Engine::get().stage(), all);
        for (auto it = all.rbegin(); it != all.rend() && !handled; ++it) {
            auto& o = *it;
            // Tested at the object's turn, not when the list was made, so an object hidden or
            // taken off the stage by a listener above it is passed over.
            if (!o->hasTouchListener() || !hittable(*o) || !underPoint(*o, x, y)) continue;
            OwnerScope scope(Engine::get().scenes().ownerOf(o.get()));
            handled = o->dispatchTouch(e);
        }
    }
    if (!handled) {
        std::erase_if(screen_, [](const ScreenListener& l) { return !l.owner.alive(); });
        // Iterates over a copy, since a listener may add or remove others. One added now waits for
        // the next event; the owner is tested again below because an earlier listener may have
        // ended it.
        auto listeners = screen_;
        for (auto& l : listeners) {
            if (!l.fn || !l.owner.alive()) continue;
            e.target = nullptr;
            OwnerScope scope(l.owner);
            if (l.fn(e)) break;
        }
    }

    // Runs after the touch listeners have had the Ended phase. A release without a press makes no
    // tap, nor does one whose listener called clear().
    if (phase == TouchPhase::Ended && down_) {
        down_ = false;
        // The limit is inclusive: a release 6 across and 8 down from the press is exactly 10 units
        // away and still near.
        const bool near = std::hypot(x - startX_, y - startY_) <= kTapSlop;
        if (near && withinMs(startT_, now, kTapMaxMs)) {
            // Measured from the last release to this press. After a tap released at 1100 ms, a
            // press at 1300 can make tap 2, while one at 1500 is 400 ms later and starts again at
            // 1.
            const bool follows =
                withinMs(lastTapT_, startT_, kMultiTapMs) && std::hypot(x - lastTapX_, y - lastTapY_) <= kMultiTapSlop;
            tapCount_ = follows ? tapCount_ + 1 : 1;
            lastTapT_ = now;
            lastTapX_ = x;
            lastTapY_ = y;
            deliverTap(x, y, tapCount_, now);
        }
    } else if (phase == TouchPhase::Cancelled) {
        down_ = false;
    }
}

void Input::deliverTap(double x, double y, int count, double now) {
    if (!usablePoint(x, y)) return;
    // A queued tap brings its own count, so 0 becomes 1. It leaves tapCount_ alone and does not
    // affect the counting of real touches.
    count = std::clamp(count, 1, kMaxTapCount);
    TapEvent e;
    e.x = x;
    e.y = y;
    e.tapCount = count;
    e.time = now;
    std::vector<std::shared_ptr<DisplayObject>> all;
    collect(Engine::get().stage(), all);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto& o = *it;
        if (!o->hasTapListener() || !hittable(*o) || !underPoint(*o, x, y)) continue;
        OwnerScope scope(Engine::get().scenes().ownerOf(o.get()));
        if (o->dispatchTap(e)) break;
    }
}

namespace loop {
std::uint64_t addScreenTouchListener(std::function<bool(TouchEvent&)> l, Owner owner) {
    return Engine::get().input().addScreenTouchListener(std::move(l), std::move(owner));
}
void removeScreenTouchListener(std::uint64_t id) { Engine::get().input().removeScreenTouchListener(id); }
std::uint64_t addFrameListener(std::function<void(double)> l, Owner owner) {
    return Engine::get().addFrameListener(std::move(l), std::move(owner));
}
void removeFrameListener(std::uint64_t id) { Engine::get().removeFrameListener(id); }
}  // namespace loop

}  // namespace platform
