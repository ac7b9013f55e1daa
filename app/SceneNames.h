#pragma once
// The names of the game's scenes, in one place, and the names built from a mission: its
// level selects and its minigame.
#include <optional>
#include <string>

namespace app::scene {

inline constexpr const char* kTitle = "menu_start";
inline constexpr const char* kMissions = "menu";
inline constexpr const char* kFreePlayMissions = "menu_fp";
// The copy of the free-play carousel; only the parental gate opens it, by `pageName`.
inline constexpr const char* kFreePlayMissionsCopy = "menu_free_play";
inline constexpr const char* kStoryStart = "story_1_1";
inline constexpr const char* kStoryPage2 = "story_1_2";
inline constexpr const char* kStoryPage3 = "story_1_3";
inline constexpr const char* kStoryPage4 = "story_1_4";
inline constexpr const char* kStoryFinale = "story_1_5";
inline constexpr const char* kRound = "game";
inline constexpr const char* kPause = "pauseScreen";
inline constexpr const char* kRestart = "reset_game";
inline constexpr const char* kRoundResult = "gameOver_score";
inline constexpr const char* kRescue = "save_animal";
inline constexpr const char* kMinigameResult = "gameOver_miniGame";
inline constexpr const char* kParentalGate = "dashboard_childLock";
inline constexpr const char* kParentsHome = "dashboard_home";
inline constexpr const char* kParentsSettings = "dashboard_settings";
inline constexpr const char* kParentsMoreApps = "dashboard_moreApps";
inline constexpr const char* kParentsAbout = "dashboard_about";

inline constexpr int kMissionCount = 4;

bool isMission(int mission);
// "menu_category_2", or "menu_category_2_fp" in free play. A mission outside 1..4 has no
// level select: empty, with a console line.
std::string levelSelect(int mission, bool freePlay);
// "minigame_3"; empty, with a console line, for a mission outside 1..4.
std::string minigame(int mission);
// The minigames by mission, 1 to 4.
inline constexpr const char* kMinigames[kMissionCount + 1] = {"", "minigame_1", "minigame_2", "minigame_3",
                                                               "minigame_4"};
// The level select to go back to: that of the mission in `category`, in the mode of
// `free_play_mode`. Nothing, with a console line naming `who`, when there is no mission to
// go back to; the screen then stays where it is.
std::optional<std::string> levelSelectOfCategory(const std::string& who);

// Asks for a scene ms from now, by a one-shot timer that is never registered, so no
// cancel of all stops it.
void switchLater(double ms, const std::string& name);

}  // namespace app::scene
