#pragma once
// Round identifiers: "M_R" with mission M 1..4 and round R 1..12, decimal without leading
// zeros ("1_1" .. "4_12"). Persisted keys and scene names are built from them, so
// anything else is refused rather than turned into a key.
#include <optional>
#include <string>

namespace round_id {

struct RoundId {
    int mission = 0;  // 1..4
    int round = 0;    // 1..12
    std::string text() const { return std::to_string(mission) + "_" + std::to_string(round); }
    bool isKeyRound() const { return round % 3 == 0; }
};

// The round named by text, or nothing when it is not one of the 48 identifiers.
std::optional<RoundId> parse(const std::string& text);
std::optional<RoundId> parse(const std::optional<std::string>& text);

}  // namespace round_id
