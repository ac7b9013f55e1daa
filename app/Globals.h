#pragma once
// The values scenes hand each other. Scene changes carry no data: every scene reads and
// writes these at the moment of use. std::optional marks values whose absence differs from
// false or 0 (a scene tests for it).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/core/Timer.h"
#include "platform/core/Tween.h"
#include "platform/display/Display.h"
#include "platform/store/Store.h"

namespace app {

struct Globals {
    // Screen metrics, content units, set once at start-up.
    double screenW = 480, screenH = 320;
    double viewableScreenW = 480, viewableScreenH = 320;
    double screenOffsetW = 0;

    // Fonts. fontName_4 is never set, so texts naming it use the default font.
    std::string fontName_1, fontName_2, fontName_3, fontName_4;

    // Per-device constants.
    bool isTablet = false;
    bool isIphone_audio = false;
    double timerCompensation = 2.3;  // content units per clock tick
    double title_topSpace = 6;

    // Round and mission hand-off.
    std::optional<std::string> currentRound;  // "1_1" .. "4_12"
    std::optional<int> category;              // 1..4
    std::optional<int> backgroundNumber;      // 1..4
    std::optional<bool> free_play_mode;
    std::optional<bool> flappyGame;
    std::optional<int> totalScore;      // 0..100
    std::optional<int> player_time;     // whole seconds left
    std::optional<std::string> roundFailed;  // "yes" or "false"
    std::optional<int> pet;             // 1..16
    std::optional<int> score;           // minigame points
    std::optional<int> miniGame_number;
    std::optional<std::string> pageName;
    std::optional<int> slideNumber_back, slideNumber, slideNumber_prev;

    // The round's full-screen tap blocker; the pause overlay hides it when play goes on.
    std::weak_ptr<platform::DisplayObject> protectionScreen_2;

    // Timer and tween registries: entries by a name each scene picks.
    std::map<std::string, platform::TimerHandle> timerStash;
    std::map<std::string, platform::TweenHandle> transitionStash;

    // Set by the carousel built last: moves it to slide n ("snap": at once).
    std::function<void(int n, const std::string& mode)> gotoSlide;
    // Set by the carousel built last: colours its page dots after slideNumber(_back).
    std::function<void()> checker_arrow;

    // What the level tiles (module_game_M_R) leave for the level selects. The scroll and
    // texts carry "1_R" in every mission, so they are keyed by the round R (1..12); the
    // stars and the values read from the store carry the mission too and are keyed by the
    // round identifier ("2_5"). Each draw replaces the entries of its round; the objects
    // belong to the level select's tile group once inserted.
    std::map<int, std::shared_ptr<platform::Image>> button_game_1_R;  // the scroll
    std::map<int, std::shared_ptr<platform::Text>> text_game_1_R;     // the round number
    std::map<int, std::shared_ptr<platform::Text>> text_game_1_R_1;   // the label "Level"
    std::map<std::string, std::array<std::shared_ptr<platform::Image>, 3>> game_M_R_star;  // stars 1..3
    std::array<std::shared_ptr<platform::Image>, 3> achievement;  // achievement_1..3 (round-1 tiles)
    // Store values as the tile last read them (absent: no entry or nullopt).
    std::map<std::string, std::optional<platform::StoreValue>> game_M_R_isPlayable;
    std::map<std::string, std::optional<platform::StoreValue>> achieved_star_M_R;
    std::map<std::string, std::optional<platform::StoreValue>> countStars_M_R;
    // insert_game_1_R: the insert function of the tile module of round R loaded last.
    std::map<int, std::function<void()>> insert_game_1_R;

    // Made by the icon insert modules, inserted by the calling menu into its own view
    // (which then owns them); each call replaces the previous object.
    std::shared_ptr<platform::Image> iconBack, iconHome, iconSettings;

    // Shared sounds loaded at start-up, by their global names ("audio_button", ...).
    std::map<std::string, platform::SoundHandle> sounds;

    // Values the scenario runner reads and writes by name that have no typed field here.
    std::map<std::string, nlohmann::json> extra;
};

Globals& g();
void resetGlobals();

// Cancel every registered timer (tween) and start the registry afresh.
void cancelAllTimers();
void cancelAllTransitions();

// Shared value by its global name, for the scenario runner: null when absent.
nlohmann::json getValue(const std::string& name);
// A value of the wrong type, or a number out of the range of its field (a whole-number
// field takes at most a billion either way, a measure at most a million), is refused and
// leaves the field as it was.
enum class SetResult { Ok, WrongType, OutOfRange };
SetResult setValue(const std::string& name, const nlohmann::json& v);

}  // namespace app
