#pragma once
// Engine time. The engine counts time in whole microseconds since launch, and the game
// steps on a fixed 60 Hz grid of it: step n falls at n x 1000/60 ms, rounded to the
// microsecond. The game reads times as milliseconds (doubles); because every one of them
// is a whole number of microseconds, a rule like "within 300 ms" can be decided exactly
// at its boundary with withinMs().
#include <cmath>
#include <cstdint>

namespace platform {

using Micros = std::int64_t;

constexpr int kStepsPerSecond = 60;
// The length of one step in ms, for the per-step hooks (physics).
constexpr double kStepMs = 1000.0 / kStepsPerSecond;

// Time of step n: round(n x 1000000 / 60) us. 1000000 / 60 = 50000 / 3, and a third is
// never a half, so the integer form rounds exactly like the real number does.
constexpr Micros stepTime(std::uint64_t n) {
    return static_cast<Micros>((n * 50000 + 1) / 3);
}

inline Micros toMicros(double ms) {
    return static_cast<Micros>(std::llround(ms * 1000.0));
}
constexpr double toMs(Micros us) {
    return static_cast<double>(us) / 1000.0;
}

// True when `later` comes at most limitMs after `earlier` (all ms of engine time),
// decided in whole microseconds so that a time exactly at the limit counts as within.
inline bool withinMs(double earlier, double later, double limitMs) {
    return toMicros(later) - toMicros(earlier) <= toMicros(limitMs);
}

}  // namespace platform
