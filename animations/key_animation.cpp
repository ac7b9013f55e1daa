// The key on the star track of key rounds and on the third story page.
#include "animations/FrameNames.h"
#include "animations/FrameTable.h"

namespace animations {
namespace {

// Six cells in one row; the frames swing from the rightmost cell to the leftmost and back.
std::vector<platform::Point> corners() {
    return {{242, 2}, {194, 2}, {146, 2}, {98, 2},  {50, 2}, {2, 2},
            {50, 2},  {98, 2},  {146, 2}, {194, 2}, {242, 2}};
}

std::vector<std::string> names() {
    auto n = numberedNames("skeleton-animation", 0, 9, 1);
    n.push_back("skeleton-animation90");  // the eleventh frame is named 90, not 10
    return n;
}

class KeyAnimation : public FrameTable {
  public:
    explicit KeyAnimation(int factor = 1) : FrameTable(46, 56, 290, 60, corners(), names(), factor) {}
};
class KeyAnimation2x : public KeyAnimation {
  public:
    KeyAnimation2x() : KeyAnimation(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(KeyAnimation, "key_animation");
PLATFORM_REGISTER_MODULE(KeyAnimation2x, "key_animation@2x");

}  // namespace animations
