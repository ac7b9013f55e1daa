#pragma once
// Names that more than one file uses to reach the same value: keys of the key-value store
// and entries of the timer registry.
#include <array>
#include <string>

namespace app::keys {

// The soundtrack switch: absent or 1 on, 2 off.
inline constexpr const char* kCheckSound = "check_sound";

// Round identifiers are "M_R" ("2_5").
inline std::string isPlayable(const std::string& roundId) {
    return "game_" + roundId + "_isPlayable";
}
inline std::string countStars(const std::string& roundId) {
    return "countStars_" + roundId;
}
inline std::string missionCompleted(int mission) {
    return "mission" + std::to_string(mission) + "_completed";
}

// The round clock's entries in timerStash: the one-second tick, the decorative
// hundredths and the time bar.
inline constexpr std::array<const char*, 3> kClockTimers = {"single_playerTimer1", "single_playerTimer2",
                                                            "single_playerTimer3"};

}  // namespace app::keys
