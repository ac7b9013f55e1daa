#pragma once
// The progress writers module_stars_0 .. module_stars_3: one per star count, each with
// whichRound(), which stores the rated result of the round in currentRound.
#include "platform/Platform.h"

namespace progress {

class StarsWriter : public platform::Module {
  public:
    explicit StarsWriter(int stars) : stars_(stars) {}
    // Saves countStars_M_R, after round 12 with 1..3 stars missionM_completed, and the
    // next round's unlock key. A currentRound outside the 48 rounds saves nothing.
    void whichRound() const;
    int stars() const { return stars_; }

  private:
    int stars_;
};

// The writer's module name for a star count 0..3 ("module_stars_2").
std::string starsModuleName(int stars);

}  // namespace progress
