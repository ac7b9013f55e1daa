#pragma once
// Which mixer channel carries which sound, for the whole game. Every scene takes its
// channel numbers from here.
#include <set>

namespace app::channel {

constexpr int all = 0;          // stands for every channel
constexpr int flap = 1;         // the effect "flap"
constexpr int button = 2;       // the click audio_button, and the effect "score"
constexpr int score = 2;
constexpr int gameover = 3;     // the effect "gameover"
constexpr int select = 4;       // the effect "select"
constexpr int repeatWord = 5;   // the repeated word
constexpr int roundMusic = 8;   // audio/soundtrack_main.mp3
constexpr int minigameWin = 11; // audio_soundtrack_win on the minigame result screen
constexpr int titleMusic = 16;  // audio_soundtrack_start
constexpr int gateStops = 18;   // only ever stopped (by the parental gate)

// Channel-less plays never take these.
inline std::set<int> reserved() { return {1, 2, 3, 4, 5, 8, 11, 16, 18}; }

}  // namespace app::channel
