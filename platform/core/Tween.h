#pragma once
// Tweened transitions of a display object's x, y, scaleX, scaleY, rotation (degrees)
// and alpha.
//
// Rules: time 500 ms and linear easing unless given. A `to` tween takes its start values
// when its delay ends. A `from` tween puts the object at the given values at once, holds
// them through the delay and returns to the values the object had. Tweens write absolute
// values in the order they were made, so of two tweens on one property the newer wins.
// A cancelled tween stops where it is and never calls onComplete. A tween belongs to its
// object unless it is given another owner: once the object is gone (destroyed or removed
// from the display) the tween ends silently, and so does one whose owner went (see Owner).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Easing.h"
#include "platform/core/Owner.h"
#include "platform/core/Time.h"

namespace platform {

class DisplayObject;

struct TweenParams {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    double time = 500;   // ms
    double delay = 0;    // ms
    Easing easing = easing::linear;
    bool delta = false;  // values are amounts added to the start values
    std::function<void()> onStart;     // when the delay ends
    std::function<void()> onComplete;  // when the end values are reached
};

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const TweenHandle&) const = default;
    void cancel() const;
    void pause() const;
    void resume() const;
    bool isActive() const;

private:
    std::uint64_t id_ = 0;
};

namespace tween {
TweenHandle to(const std::shared_ptr<DisplayObject>& obj, TweenParams params);
TweenHandle from(const std::shared_ptr<DisplayObject>& obj, TweenParams params);
TweenHandle to(const std::shared_ptr<DisplayObject>& obj, TweenParams params, Owner owner);
TweenHandle from(const std::shared_ptr<DisplayObject>& obj, TweenParams params, Owner owner);
void cancel(TweenHandle h);
void pause(TweenHandle h);
void resume(TweenHandle h);
}  // namespace tween

class Tweens {
public:
    TweenHandle add(Micros now, const std::shared_ptr<DisplayObject>& obj, TweenParams params, bool from,
                    Owner owner = Owner::application());
    void cancel(TweenHandle h);
    void pause(TweenHandle h, Micros now);
    void resume(TweenHandle h, Micros now);
    bool isActive(TweenHandle h) const;
    // Advances every tween to time t; callbacks run with setNow at their tween's exact end
    // time, so a chain of tweens started from onComplete keeps time without frame drift.
    void advance(Micros t, const std::function<void(Micros)>& setNow = {});
    std::size_t activeCount() const;
    void clear() { tweens_.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        std::weak_ptr<DisplayObject> target;
        TweenParams params;
        Micros created;  // when it was made, or later by the time it spent paused
        Micros delay, time;
        bool started = false;
        bool dead = false;
        bool paused = false;
        bool isFrom = false;
        Micros pausedAt = 0;
        Owner owner;
        unsigned mask = 0;  // which of the six properties it drives
        double from[6] = {};
        double to[6] = {};
    };
    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    std::vector<Entry> tweens_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
