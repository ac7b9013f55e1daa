#pragma once
// Easing curves for tweens (Robert Penner's family). Each maps progress p in [0, 1]
// to eased progress; overshooting curves may leave [0, 1] in between.

namespace platform {

using Easing = double (*)(double p);

namespace easing {
double linear(double p);
double inQuad(double p);     // "ease-in"
double outQuad(double p);    // "ease-out"
double inOutQuad(double p);
double inOutBack(double p);  // "in-out with overshoot"
double outBounce(double p);  // "bounce-out"
double outExpo(double p);
}  // namespace easing

}  // namespace platform
