// The dog jumping for joy after the tenth correct answer.
#include "animations/FrameTable.h"

namespace animations {
namespace {

class PollyJumping : public FrameTable {
  public:
    explicit PollyJumping(int factor = 1) : FrameTable(pollyJumpingLayout(), factor) {}
};
class PollyJumping2x : public PollyJumping {
  public:
    PollyJumping2x() : PollyJumping(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(PollyJumping, "polly_jumping");
PLATFORM_REGISTER_MODULE(PollyJumping2x, "polly_jumping@2x");

}  // namespace animations
