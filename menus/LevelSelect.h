#pragma once
// The level selects: `menu_category_M` (normal mode, tiles drawn by the tile modules with
// their lock and stars) and `menu_category_M_fp` (free play, twelve plain open tiles),
// M the mission 1..4. A released tile starts its round (tile 1 of mission 1 the story
// first); the minigame button starts the mission's minigame. All units are content
// units, times ms.
//
// The view is built anew on every visit; nothing is registered in the shared timer or
// tween registries, and the 100 ms and 500 ms timers run on when the screen is left.
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace menus {

class LevelSelect : public platform::Scene {
  public:
    LevelSelect(int mission, bool freePlay) : mission_(mission), freePlay_(freePlay) {}
    void create() override;

  private:
    void buildTiles(platform::Group& tileLayer, const std::shared_ptr<platform::Group>& titleLayer,
                    platform::Group* warningLayer);
    void buildPlainTiles(platform::Group& tileLayer);
    void addMinigameButton(platform::Group& background);
    // Gives a tile's scroll its press and release.
    void activate(const std::shared_ptr<platform::Image>& scroll, int round) const;
    int mission_;
    bool freePlay_;
};

}  // namespace menus
