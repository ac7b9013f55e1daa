// The dog banging its head, one of the two dogs of the word round.
#include "animations/FrameTable.h"

namespace animations {
namespace {

class PollyHeadbang : public FrameTable {
  public:
    explicit PollyHeadbang(int factor = 1) : FrameTable(pollyHeadbangLayout(), factor) {}
};
class PollyHeadbang2x : public PollyHeadbang {
  public:
    PollyHeadbang2x() : PollyHeadbang(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(PollyHeadbang, "polly_headbang");
PLATFORM_REGISTER_MODULE(PollyHeadbang2x, "polly_headbang@2x");

}  // namespace animations
