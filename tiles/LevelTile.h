#pragma once
// The level tiles: one insert module per round of every mission, module_game_M_R
// (M 1..4, R 1..12), all 48 made from one routine and registered under their own names.
//
// A module's one function, insert_game_1_R, draws the tile of its round from the store:
// the scroll, the label "Level", the round number, three stars for the best result and,
// on round-1 tiles, three hidden achievement badges. It leaves the objects in the shared
// values of app::Globals (button_game_1_R, text_game_1_R, text_game_1_R_1,
// game_M_R_star, achievement) outside any group, for the level select to insert into its
// tile group; it attaches no touch handling, plays nothing and starts no timer.
// Positions are content units of the tile group; sizes are content units.
#include <functional>
#include <string>

#include "platform/Platform.h"

namespace tiles {

// Where a tile's scroll stands (its centre), in the tile group's coordinates.
struct TileSpot {
    double x = 0, y = 0;
};
TileSpot scrollSpot(int round);

// "2_5" for round 5 of mission 2.
std::string roundId(int mission, int round);
// "module_game_2_5".
std::string moduleName(int mission, int round);

class LevelTileModule : public platform::Module {
  public:
    LevelTileModule(int mission, int round);

    int mission() const { return mission_; }
    int round() const { return round_; }
    // "insert_game_1_R": the one entry of the module's table.
    const std::string& functionName() const { return functionName_; }
    // The module's one function: draws the tile anew (new objects every call).
    std::function<void()> insert_game_1_R;

  private:
    void draw();
    int mission_, round_;
    std::string functionName_;
};

// The tile module of round R of mission M, loaded once per run (null when out of range).
LevelTileModule* requireTile(int mission, int round);

}  // namespace tiles
