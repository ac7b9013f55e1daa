#pragma once
// One-shot and repeating timers on the engine clock (ms).
//
// Every tick that falls due is delivered in order, also several in one frame, each at
// its own due time (the engine clock reads that due time inside the listener). The next
// due time is the last due time plus the delay, so a repeating timer never drifts.
// Pause keeps the rest of the interval; resume waits it out. Cancelling a finished or
// cancelled timer does nothing. Handles are plain ids: they never dangle. A timer belongs
// to the application unless it is given an owner, and so runs to its end wherever the
// scene that started it has gone (see Owner).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Owner.h"
#include "platform/core/Time.h"

namespace platform {

class TimerHandle;

struct TimerEvent {
    int count = 0;  // 1 for the first tick
    double time = 0;  // due time of this tick, ms since launch
};

using TimerListener = std::function<void(const TimerEvent&)>;

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const TimerHandle&) const = default;

    void cancel() const;
    void pause() const;
    void resume() const;
    bool isActive() const;  // not finished and not cancelled (paused counts as active)

private:
    std::uint64_t id_ = 0;
};

namespace timer {
// iterations: 1 for one shot, N for N ticks, 0 or -1 for without end.
TimerHandle schedule(double delayMs, TimerListener listener, int iterations = 1, Owner owner = Owner::application());
void cancel(TimerHandle h);
void pause(TimerHandle h);
void resume(TimerHandle h);
}  // namespace timer

class Timers {
public:
    TimerHandle start(Micros now, double delayMs, TimerListener listener, int iterations,
                      Owner owner = Owner::application());
    void cancel(TimerHandle h);
    void pause(TimerHandle h, Micros now);
    void resume(TimerHandle h, Micros now);
    bool isActive(TimerHandle h) const;
    // Fires every tick due at or before t, in due order; setNow is called with each due time.
    void fireDue(Micros t, const std::function<void(Micros)>& setNow);
    std::size_t activeCount() const;
    // Due time (ms) of the earliest running timer; a large number when none runs.
    double nextDue() const;
    void clear() { timers_.clear(); }

private:
    struct Entry {
        std::uint64_t id;
        Micros due;
        Micros delay;
        int iterations;  // <= 0: endless
        int count = 0;
        bool paused = false;
        Micros remaining = 0;
        bool dead = false;
        TimerListener listener;
        Owner owner;
    };
    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    std::vector<Entry> timers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
