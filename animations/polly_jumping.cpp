// The dog jumping for joy after the tenth correct answer.
#include "animations/FrameNames.h"
#include "animations/FrameTable.h"

namespace animations {
namespace {

// Ten columns of two rows, from the rightmost column to the leftmost, lower cell before
// upper; the last frame shows the first cell again so the jump ends where it began.
std::vector<platform::Point> corners() {
    std::vector<platform::Point> c;
    for (int col = 9; col >= 0; --col) {
        c.push_back({2.0 + 67 * col, 99});
        c.push_back({2.0 + 67 * col, 2});
    }
    c.push_back(c.front());
    return c;
}

class PollyJumping : public FrameTable {
  public:
    explicit PollyJumping(int factor = 1)
        : FrameTable(65, 95, 672, 196, corners(), numberedNames("skeleton-animation_", 1, 21, 3), factor) {}
};
class PollyJumping2x : public PollyJumping {
  public:
    PollyJumping2x() : PollyJumping(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(PollyJumping, "polly_jumping");
PLATFORM_REGISTER_MODULE(PollyJumping2x, "polly_jumping@2x");

}  // namespace animations
