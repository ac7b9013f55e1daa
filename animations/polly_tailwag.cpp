// The dog wagging its tail, the other dog of the word round.
#include "animations/FrameTable.h"

namespace animations {
namespace {

class PollyTailwag : public FrameTable {
  public:
    explicit PollyTailwag(int factor = 1) : FrameTable(pollyTailwagLayout(), factor) {}
};
class PollyTailwag2x : public PollyTailwag {
  public:
    PollyTailwag2x() : PollyTailwag(2) {}
};

}  // namespace

PLATFORM_REGISTER_MODULE(PollyTailwag, "polly_tailwag");
PLATFORM_REGISTER_MODULE(PollyTailwag2x, "polly_tailwag@2x");

}  // namespace animations
