#pragma once
// Colours. A triple with any channel above 1 is on the 0-255 scale, otherwise on 0-1;
// channels clamp to the range. So (179, 79, 41) is brown and (1, 1, 1) is white.
#include <algorithm>

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // always 0..1 once built

    static Color rgb(double r, double g, double b, double a = 1.0) {
        const bool byte = r > 1 || g > 1 || b > 1;
        const double k = byte ? 1.0 / 255.0 : 1.0;
        auto c = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
        // Alpha follows the same scale as the colour channels when it is above 1.
        const double ak = a > 1 ? 1.0 / 255.0 : 1.0;
        return Color{c(r * k), c(g * k), c(b * k), c(a * ak)};
    }
    static Color gray(double v, double a = 1.0) { return rgb(v, v, v, a); }
    bool operator==(const Color&) const = default;
};

}  // namespace platform
