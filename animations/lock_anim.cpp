// The padlock on the rescue scene's cage.
#include "animations/FrameNames.h"
#include "animations/FrameTable.h"

namespace animations {
namespace {

// A grid of six columns and three rows; the cell at (1177, 626) is never used.
std::vector<platform::Point> corners() {
    return {{1177, 314}, {942, 626}, {942, 314}, {707, 626}, {707, 314}, {1177, 2},
            {942, 2},    {707, 2},   {472, 626}, {472, 314}, {472, 2},   {237, 626},
            {237, 314},  {237, 2},   {2, 626},   {2, 314},   {2, 2}};
}

class LockAnim : public FrameTable {
  public:
    explicit LockAnim(int factor = 1)
        : FrameTable(233, 310, 1412, 938, corners(), numberedNames("lock_anim_", 1, 17, 4), factor) {}
};
class LockAnim2x : public LockAnim {
  public:
    LockAnim2x() : LockAnim(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(LockAnim, "lock_anim");
PLATFORM_REGISTER_MODULE(LockAnim2x, "lock_anim@2x");

}  // namespace animations
