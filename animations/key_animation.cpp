// The key on the star track of key rounds and on the third story page.
#include "animations/FrameTable.h"

namespace animations {
namespace {

class KeyAnimation : public FrameTable {
  public:
    explicit KeyAnimation(int factor = 1) : FrameTable(keyAnimationLayout(), factor) {}
};
class KeyAnimation2x : public KeyAnimation {
  public:
    KeyAnimation2x() : KeyAnimation(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(KeyAnimation, "key_animation");
PLATFORM_REGISTER_MODULE(KeyAnimation2x, "key_animation@2x");

}  // namespace animations
