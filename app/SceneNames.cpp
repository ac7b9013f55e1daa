/*
 * Builds scene names from a mission number and the free play flag, and switches scenes after a
 * delay. A mission outside the valid range is logged and yields an empty name or nullopt, which
 * callers must check before switching.
 */
#include "app/SceneNames.h"

#include "app/Globals.h"
#include "platform/Platform.h"

namespace app::scene {

bool isMission(int mission) {
    return mission >= 1 && mission <= kMissionCount;
}

std::string levelSelect(int mission, bool freePlay) {
    if (!isMission(mission)) {
        platform::logLine("no level select for mission " + std::to_string(mission));
        return "";
    }
    // Mission 2 in free play gives "menu_category_2_fp", otherwise "menu_category_2".
    return "menu_category_" + std::to_string(mission) + (freePlay ? "_fp" : "");
}

std::string minigame(int mission) {
    if (!isMission(mission)) {
        platform::logLine("no minigame for mission " + std::to_string(mission));
        return "";
    }
    // The mission number itself is the index, with no 1 subtracted, so the range check has to come
    // first.
    return kMinigames[mission];
}

std::optional<std::string> levelSelectOfCategory(const std::string& who) {
    const auto& g = app::g();
    if (!g.category || !isMission(*g.category)) {
        platform::logLine(who + ": Home has no mission to return to; the screen stays");
        return std::nullopt;
    }
    // An unset free_play_mode counts as false.
    return levelSelect(*g.category, g.free_play_mode.value_or(false));
}

void switchLater(double ms, const std::string& name) {
    platform::timer::schedule(ms, [name](const platform::TimerEvent&) { platform::scenes::switchTo(name); });
}

}  // namespace app::scene
