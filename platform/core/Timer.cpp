/*
 * Keeps timers in one vector in order of creation and repeatedly picks the earliest due one to
 * run. Handles carry only an id, which find() looks up, so cancel, pause and resume do nothing for
 * finished timers. Cancelled and finished entries are first marked dead, and fireDue() erases them
 * once its loop is over.
 */
#include "platform/core/Timer.h"

#include <algorithm>
#include <limits>

namespace platform {

TimerHandle Timers::start(Micros now, double delayMs, TimerListener listener, int iterations, Owner owner) {
    Entry e{.owner = std::move(owner)};
    e.id = nextId_++;
    e.delay = std::max<Micros>(0, toMicros(delayMs));
    e.due = now + e.delay;
    e.iterations = iterations;
    e.listener = std::move(listener);
    timers_.push_back(std::move(e));
    return TimerHandle(timers_.back().id);
}

Timers::Entry* Timers::find(std::uint64_t id) {
    for (auto& e : timers_)
        if (e.id == id && !e.dead && e.owner.alive()) return &e;
    return nullptr;
}
const Timers::Entry* Timers::find(std::uint64_t id) const {
    for (const auto& e : timers_)
        if (e.id == id && !e.dead && e.owner.alive()) return &e;
    return nullptr;
}

void Timers::cancel(TimerHandle h) {
    if (auto* e = find(h.id())) {
        e->dead = true;
        e->listener = nullptr;
    }
}

void Timers::pause(TimerHandle h, Micros now) {
    auto* e = find(h.id());
    if (!e || e->paused) return;
    e->paused = true;
    // With due at 900 ms and now at 650 ms, 250 ms remain; resuming at 2000 ms makes it due at
    // 2250 ms.
    e->remaining = std::max<Micros>(0, e->due - now);
}

void Timers::resume(TimerHandle h, Micros now) {
    auto* e = find(h.id());
    if (!e || !e->paused) return;
    e->paused = false;
    e->due = now + e->remaining;
}

bool Timers::isActive(TimerHandle h) const { return find(h.id()) != nullptr; }

std::size_t Timers::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Entry& e) { return !e.dead && e.owner.alive(); }));
}

double Timers::nextDue() const {
    Micros best = std::numeric_limits<Micros>::max();
    for (const auto& e : timers_)
        if (!e.dead && !e.paused && e.owner.alive()) best = std::min(best, e.due);
    return best == std::numeric_limits<Micros>::max() ? std::numeric_limits<double>::max() : toMs(best);
}

void Timers::fireDue(Micros t, const std::function<void(Micros)>& setNow) {
    // Rescans after every tick, since a listener may start, cancel or pause timers. A 10 ms
    // endless timer started at 0 ticks five times for t = 50 ms, at 10, 20, 30, 40 and 50.
    for (;;) {
        // The earliest due tick; ties go to the timer made first.
        Entry* next = nullptr;
        for (auto& e : timers_) {
            if (e.dead || e.paused || e.due > t) continue;
            if (!e.owner.alive()) {  // its owner went: it ends unheard
                e.dead = true;
                e.listener = nullptr;
                continue;
            }
            if (!next || e.due < next->due) next = &e;
        }
        if (!next) break;
        const Micros due = next->due;
        next->count += 1;
        const int count = next->count;
        const bool last = next->iterations > 0 && count >= next->iterations;
        TimerListener fn = next->listener;  // the vector may grow while it runs
        if (last) {
            // Marked dead before the listener runs, so inside its last tick the timer already
            // reads as inactive.
            next->dead = true;
            next->listener = nullptr;
        } else {
            next->due = due + std::max<Micros>(next->delay, 1000);  // a 0 ms repeat still advances
        }
        // The clock reads the due time during the tick, so a timer started with that time counts
        // its delay from it rather than from t.
        setNow(due);
        if (fn) {
            OwnerScope scope(next->owner);
            fn(TimerEvent{count, toMs(due)});
        }
    }
    std::erase_if(timers_, [](const Entry& e) { return e.dead; });
}

}  // namespace platform
