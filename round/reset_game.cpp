// The restart relay: discards the round and enters it again, so the round starts over
// from its create with the same round, mode and mission.
#include "app/SceneNames.h"
#include "platform/Platform.h"

namespace {

class ResetGame : public platform::Scene {
  public:
    void show(platform::Phase p) override {
        if (p != platform::Phase::After) return;
        platform::scenes::discard(app::scene::kRound);
        platform::scenes::switchTo(app::scene::kRound);
    }
};

}  // namespace

PLATFORM_REGISTER_SCENE(ResetGame, app::scene::kRestart);
