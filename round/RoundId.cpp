/*
 * Turns an identifier text into a mission and round by splitting at the first underscore and
 * checking both halves with one strict number reader.
 */
#include "round/RoundId.h"

namespace round_id {

namespace {
// A decimal number lo..hi written without sign or leading zeros.
std::optional<int> number(const std::string& s, int lo, int hi) {
    // Two digits at most also keeps v from overflowing; "03" and "" are refused here.
    if (s.empty() || s.size() > 2 || s[0] == '0') return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}
}  // namespace

std::optional<RoundId> parse(const std::string& text) {
    const auto sep = text.find('_');
    if (sep == std::string::npos) return std::nullopt;
    auto m = number(text.substr(0, sep), 1, 4);
    // In "1_2_3" this half is "2_3", too long for number, so it is refused.
    auto r = number(text.substr(sep + 1), 1, 12);
    if (!m || !r) return std::nullopt;
    return RoundId{*m, *r};
}

std::optional<RoundId> parse(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return parse(*text);
}

}  // namespace round_id
