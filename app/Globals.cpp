#include "app/Globals.h"

#include <cmath>
#include <memory>

#include "platform/record/Recorder.h"

namespace app {

namespace {
std::unique_ptr<Globals>& slot() {
    static std::unique_ptr<Globals> s = std::make_unique<Globals>();
    return s;
}

template <class T>
nlohmann::json opt(const std::optional<T>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

// Measures (screen sizes, offsets) past a million content units mean nothing and would
// reach the physics world and the arithmetic of every scene.
constexpr double kMaxMeasure = 1e6;

// A whole-number field takes a whole number (its fraction dropped) of at most a billion
// either way: what the game counts and hands on is far smaller, and the headroom keeps
// the scenes' own arithmetic on it (a slide plus one, a score plus the time) inside an int.
constexpr double kMaxWhole = 1e9;

bool fitsWhole(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxWhole);
    if (v.is_number_integer()) return std::abs(static_cast<double>(v.get<std::int64_t>())) <= kMaxWhole;
    const double d = v.get<double>();
    return std::isfinite(d) && std::abs(std::trunc(d)) <= kMaxWhole;
}

template <class T>
SetResult assign(std::optional<T>& field, const nlohmann::json& v) {
    if (v.is_null()) {
        field.reset();
        return SetResult::Ok;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return SetResult::WrongType;
    } else if constexpr (std::is_same_v<T, int>) {
        if (!v.is_number()) return SetResult::WrongType;
        if (!fitsWhole(v)) return SetResult::OutOfRange;
    } else {
        if (!v.is_string()) return SetResult::WrongType;
    }
    field = v.get<T>();
    return SetResult::Ok;
}

struct Accessor {
    std::function<nlohmann::json()> get;
    std::function<SetResult(const nlohmann::json&)> set;
};

#define OPT_FIELD(f) {#f, {[] { return opt(g().f); }, [](const nlohmann::json& v) { return assign(g().f, v); }}}
#define MEASURE_FIELD(f, atLeastOne)                                           \
    {#f,                                                                      \
     {[] { return nlohmann::json(g().f); }, [](const nlohmann::json& v) {     \
          if (!v.is_number()) return SetResult::WrongType;                    \
          const double d = v.get<double>();                                   \
          if (!std::isfinite(d) || std::abs(d) > kMaxMeasure) return SetResult::OutOfRange; \
          if (atLeastOne && !(d >= 1)) return SetResult::OutOfRange;          \
          g().f = d;                                                          \
          return SetResult::Ok;                                               \
      }}}
#define NUM_FIELD(f) MEASURE_FIELD(f, false)
// The screen's sizes: the scenes divide by them, so a size of 0, -0 or below is refused,
// and so is one under a content unit (a quotient past every measure).
#define SIZE_FIELD(f) MEASURE_FIELD(f, true)
#define STR_FIELD(f)                                                          \
    {#f,                                                                      \
     {[] { return g().f.empty() ? nlohmann::json(nullptr) : nlohmann::json(g().f); }, [](const nlohmann::json& v) { \
          if (!v.is_string()) return SetResult::WrongType;                    \
          g().f = v.get<std::string>();                                       \
          return SetResult::Ok;                                               \
      }}}
#define BOOL_FIELD(f)                                                         \
    {#f,                                                                      \
     {[] { return nlohmann::json(g().f); }, [](const nlohmann::json& v) {     \
          if (!v.is_boolean()) return SetResult::WrongType;                   \
          g().f = v.get<bool>();                                              \
          return SetResult::Ok;                                               \
      }}}

const std::map<std::string, Accessor>& accessors() {
    static const std::map<std::string, Accessor> table = {
        SIZE_FIELD(screenW), SIZE_FIELD(screenH), SIZE_FIELD(viewableScreenW), SIZE_FIELD(viewableScreenH),
        NUM_FIELD(screenOffsetW), STR_FIELD(fontName_1), STR_FIELD(fontName_2), STR_FIELD(fontName_3),
        STR_FIELD(fontName_4), BOOL_FIELD(isTablet), BOOL_FIELD(isIphone_audio), NUM_FIELD(timerCompensation),
        NUM_FIELD(title_topSpace), OPT_FIELD(currentRound), OPT_FIELD(category), OPT_FIELD(backgroundNumber),
        OPT_FIELD(free_play_mode), OPT_FIELD(flappyGame), OPT_FIELD(totalScore), OPT_FIELD(player_time),
        OPT_FIELD(roundFailed), OPT_FIELD(pet), OPT_FIELD(score), OPT_FIELD(miniGame_number), OPT_FIELD(pageName),
        OPT_FIELD(slideNumber_back), OPT_FIELD(slideNumber), OPT_FIELD(slideNumber_prev),
    };
    return table;
}
}  // namespace

Globals& g() { return *slot(); }

void resetGlobals() { slot() = std::make_unique<Globals>(); }

void cancelAllTimers() {
    // Swap first: a cancelled timer's own callback may be running and register anew.
    auto old = std::move(g().timerStash);
    g().timerStash = {};
    for (auto& [name, h] : old) h.cancel();
}

void cancelAllTransitions() {
    auto old = std::move(g().transitionStash);
    g().transitionStash = {};
    for (auto& [name, h] : old) h.cancel();
}

nlohmann::json getValue(const std::string& name) {
    if (auto it = accessors().find(name); it != accessors().end()) return it->second.get();
    if (auto it = g().extra.find(name); it != g().extra.end()) return it->second;
    // Layout numbers the scenes note only for the runner.
    if (auto* r = platform::Recorder::installed())
        if (const auto* v = r->noted(name)) return *v;
    return nullptr;
}

SetResult setValue(const std::string& name, const nlohmann::json& v) {
    if (auto it = accessors().find(name); it != accessors().end()) return it->second.set(v);
    if (v.is_null())
        g().extra.erase(name);
    else
        g().extra[name] = v;
    return SetResult::Ok;
}

}  // namespace app
