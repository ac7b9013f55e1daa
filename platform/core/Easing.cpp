/*
 * These curves are pure arithmetic on p with no state and no clamping, so a caller has to keep p
 * within [0, 1] itself.
 */
#include "platform/core/Easing.h"

#include <cmath>

namespace platform::easing {

double linear(double p) { return p; }
double inQuad(double p) { return p * p; }
double outQuad(double p) { return -p * (p - 2); }
double inOutQuad(double p) {
    p *= 2;
    if (p < 1) return 0.5 * p * p;
    p -= 1;
    return -0.5 * (p * (p - 2) - 1);
}
double inOutBack(double p) {
    // Raising s deepens the overshoot; here p = 0.25 gives about -0.1.
    const double s = 1.70158 * 1.525;
    p *= 2;
    if (p < 1) return 0.5 * (p * p * ((s + 1) * p - s));
    p -= 2;
    return 0.5 * (p * p * ((s + 1) * p + s) + 2);
}
double outBounce(double p) {
    if (p < 1 / 2.75) return 7.5625 * p * p;
    if (p < 2 / 2.75) {
        p -= 1.5 / 2.75;
        return 7.5625 * p * p + 0.75;
    }
    if (p < 2.5 / 2.75) {
        p -= 2.25 / 2.75;
        return 7.5625 * p * p + 0.9375;
    }
    p -= 2.625 / 2.75;
    return 7.5625 * p * p + 0.984375;
}
// At p = 1 the power still leaves 1/1024, so the end is returned exactly.
double outExpo(double p) { return p >= 1 ? 1 : 1 - std::pow(2, -10 * p); }

}  // namespace platform::easing
