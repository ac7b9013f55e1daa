// The padlock on the rescue scene's cage.
#include "animations/FrameTable.h"

namespace animations {
namespace {

class LockAnim : public FrameTable {
  public:
    explicit LockAnim(int factor = 1) : FrameTable(lockAnimLayout(), factor) {}
};
class LockAnim2x : public LockAnim {
  public:
    LockAnim2x() : LockAnim(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(LockAnim, "lock_anim");
PLATFORM_REGISTER_MODULE(LockAnim2x, "lock_anim@2x");

}  // namespace animations
