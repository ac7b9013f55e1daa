// The dog wagging its tail, the other dog of the word round.
#include "animations/FrameNames.h"
#include "animations/FrameTable.h"

namespace animations {
namespace {

// One row from right to left; the ninth frame shows the first cell again.
std::vector<platform::Point> corners() {
    std::vector<platform::Point> c;
    for (int col = 7; col >= 0; --col) c.push_back({2.0 + 99 * col, 2});
    c.push_back(c.front());
    return c;
}

class PollyTailwag : public FrameTable {
  public:
    explicit PollyTailwag(int factor = 1)
        : FrameTable(97, 65, 794, 69, corners(), numberedNames("skeleton-animation_", 1, 9, 2), factor) {}
};
class PollyTailwag2x : public PollyTailwag {
  public:
    PollyTailwag2x() : PollyTailwag(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(PollyTailwag, "polly_tailwag");
PLATFORM_REGISTER_MODULE(PollyTailwag2x, "polly_tailwag@2x");

}  // namespace animations
