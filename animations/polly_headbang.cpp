// The dog banging its head, one of the two dogs of the word round.
#include "animations/FrameNames.h"
#include "animations/FrameTable.h"

namespace animations {
namespace {

// One column, played from the bottom cell up.
std::vector<platform::Point> corners() {
    return {{2, 332}, {2, 266}, {2, 200}, {2, 134}, {2, 68}, {2, 2}};
}

class PollyHeadbang : public FrameTable {
  public:
    explicit PollyHeadbang(int factor = 1)
        : FrameTable(96, 64, 100, 398, corners(), numberedNames("skeleton-animation_", 1, 6, 2), factor) {}
};
class PollyHeadbang2x : public PollyHeadbang {
  public:
    PollyHeadbang2x() : PollyHeadbang(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(PollyHeadbang, "polly_headbang");
PLATFORM_REGISTER_MODULE(PollyHeadbang2x, "polly_headbang@2x");

}  // namespace animations
