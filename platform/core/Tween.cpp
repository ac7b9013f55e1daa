/*
 * Moves display object properties from start to end values and runs the start and completion
 * callbacks. add() records which properties a tween touches as bits of a mask, and advance() turns
 * elapsed time into an eased fraction and writes the values. Callbacks are collected during that
 * pass and run after it, because they may add tweens and so move the vector's entries. Finished
 * and cancelled tweens are marked dead and erased at the end of advance().
 */
#include "platform/core/Tween.h"

#include <algorithm>

#include "platform/display/Display.h"

namespace platform {

namespace {
// The six tweenable properties, in a fixed order.
double get(const DisplayObject& o, int i) {
    switch (i) {
        case 0: return o.x;
        case 1: return o.y;
        case 2: return o.scaleX;
        case 3: return o.scaleY;
        case 4: return o.rotation;
        default: return o.alpha;
    }
}
void set(DisplayObject& o, int i, double v) {
    switch (i) {
        case 0: o.x = v; break;
        case 1: o.y = v; break;
        case 2: o.scaleX = v; break;
        case 3: o.scaleY = v; break;
        case 4: o.rotation = v; break;
        // An easing curve may overshoot, so alpha is clamped to 0..1 here; the other properties
        // take the value as it is.
        default: o.alpha = std::clamp(v, 0.0, 1.0); break;
    }
}
const std::optional<double>& param(const TweenParams& p, int i) {
    switch (i) {
        case 0: return p.x;
        case 1: return p.y;
        case 2: return p.scaleX;
        case 3: return p.scaleY;
        case 4: return p.rotation;
        default: return p.alpha;
    }
}
bool gone(const std::shared_ptr<DisplayObject>& o) { return !o || o->isRemoved(); }
}  // namespace

TweenHandle Tweens::add(Micros now, const std::shared_ptr<DisplayObject>& obj, TweenParams params, bool fromTween,
                        Owner owner) {
    Entry e;
    e.owner = std::move(owner);
    e.id = nextId_++;
    e.target = obj;
    e.created = now;
    if (!params.easing) params.easing = easing::linear;
    params.time = std::max(0.0, params.time);
    params.delay = std::max(0.0, params.delay);
    e.time = toMicros(params.time);
    e.delay = toMicros(params.delay);
    // Bit i stands for property i in get(), set() and param(), so the three switches must keep the
    // same numbering. Giving only x and alpha makes the mask 1 + 32 = 33.
    for (int i = 0; i < 6; ++i)
        if (param(params, i)) e.mask |= 1u << i;
    if (fromTween && obj) {
        // Jump to the given values now, hold them through the delay, return to where it was.
        for (int i = 0; i < 6; ++i) {
            if (!(e.mask & (1u << i))) continue;
            // With x at 100 and a given x of 30, the tween runs from 30 back to 100; with delta it
            // runs from 130 to 100.
            const double cur = get(*obj, i);
            const double v = params.delta ? cur + *param(params, i) : *param(params, i);
            e.from[i] = v;
            e.to[i] = cur;
            set(*obj, i, v);
        }
    }
    e.isFrom = fromTween;
    e.params = std::move(params);
    tweens_.push_back(std::move(e));
    return TweenHandle(tweens_.back().id);
}

Tweens::Entry* Tweens::find(std::uint64_t id) {
    for (auto& e : tweens_)
        if (e.id == id && !e.dead && e.owner.alive()) return &e;
    return nullptr;
}
const Tweens::Entry* Tweens::find(std::uint64_t id) const {
    for (const auto& e : tweens_)
        if (e.id == id && !e.dead && e.owner.alive()) return &e;
    return nullptr;
}

void Tweens::cancel(TweenHandle h) {
    if (auto* e = find(h.id())) e->dead = true;
}
void Tweens::pause(TweenHandle h, Micros now) {
    auto* e = find(h.id());
    if (!e || e->paused) return;
    e->paused = true;
    e->pausedAt = now;
}
void Tweens::resume(TweenHandle h, Micros now) {
    auto* e = find(h.id());
    if (!e || !e->paused) return;
    e->paused = false;
    // Paused at 1000 ms and resumed at 1600 ms, created moves 600 ms later, so elapsed time
    // continues where it stopped.
    e->created += now - e->pausedAt;  // the paused stretch does not count
}
bool Tweens::isActive(TweenHandle h) const { return find(h.id()) != nullptr; }

std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return !e.dead && e.owner.alive(); }));
}

void Tweens::advance(Micros t, const std::function<void(Micros)>& setNow) {
    // Entries added while this runs (by onComplete) are advanced from the next frame on.
    const std::size_t n = tweens_.size();
    struct Due {
        Micros at;
        std::function<void()> fn;
        Owner owner;
    };
    std::vector<Due> done;
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = tweens_[i];
        if (e.dead || e.paused) continue;
        auto obj = e.target.lock();
        if (gone(obj) || !e.owner.alive()) {
            e.dead = true;  // its object left the display, or its owner went: end silently
            continue;
        }
        // Negative while the delay lasts. Created at 1000 ms with a 200 ms delay, a tween seen at
        // 1300 ms has run for 100 ms.
        const Micros elapsed = t - e.created - e.delay;
        if (elapsed < 0) continue;
        if (!e.started) {
            e.started = true;
            if (!e.isFrom) {  // a to tween takes its start values when the delay ends
                for (int k = 0; k < 6; ++k) {
                    if (!(e.mask & (1u << k))) continue;
                    e.from[k] = get(*obj, k);
                    const double v = *param(e.params, k);
                    e.to[k] = e.params.delta ? e.from[k] + v : v;
                }
            }
            if (e.params.onStart) done.push_back({e.created + e.delay, e.params.onStart, e.owner});
        }
        // A tween of zero length is complete at once, which also avoids dividing by zero. At p = 1
        // the easing is bypassed, so q is exactly 1 whatever the curve returns there.
        const double p = e.time <= 0 ? 1.0 : std::min(1.0, static_cast<double>(elapsed) / static_cast<double>(e.time));
        const double q = p >= 1.0 ? 1.0 : e.params.easing(p);
        for (int k = 0; k < 6; ++k)
            if (e.mask & (1u << k)) set(*obj, k, e.from[k] + (e.to[k] - e.from[k]) * q);
        if (p >= 1.0) {
            e.dead = true;
            // Completion is dated by the schedule, not the step: a 510 ms tween made at 0 is
            // noticed at 516.667 ms but its callback sees 510 ms, so a follow-up tween can start
            // from there.
            if (e.params.onComplete) done.push_back({e.created + e.delay + e.time, e.params.onComplete, e.owner});
        }
    }
    // Callbacks run after every tween has written its values for this frame, in order.
    for (auto& d : done) {
        if (!d.owner.alive()) continue;  // an earlier callback ended its owner
        if (setNow) setNow(std::min(d.at, t));
        OwnerScope scope(d.owner);
        d.fn();
    }
    // Callbacks may have left the clock at an earlier time, so it is put back to t.
    if (setNow) setNow(t);
    std::erase_if(tweens_, [](const Entry& e) { return e.dead; });
}

}  // namespace platform
