#include "tiles/LevelTile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/Globals.h"
#include "app/Keys.h"

namespace tiles {

namespace {

const platform::Color kBrown = platform::Color::rgb(179, 79, 41);
const platform::Color kBlack = platform::Color::rgb(0, 0, 0);

// Only a stored number counts; a text where a number is due reads as absent.
std::optional<double> numberOf(const std::optional<platform::StoreValue>& v) {
    if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
    return std::nullopt;
}

bool isLevel(const std::optional<double>& v) {
    return v && (*v == 1 || *v == 2 || *v == 3);
}

// Created for the caller's group: the object starts outside every group.
template <class T>
std::shared_ptr<T> detached(std::shared_ptr<T> obj) {
    obj->detach();
    return obj;
}

enum class Look { Open, Locked, Odd };

}  // namespace

TileSpot scrollSpot(int round) {
    const auto& g = app::g();
    const double dx = -162 + 64 * ((round - 1) % 6);
    const double y = round <= 6 ? g.screenH / 8 * 3 : g.screenH / 8 * 5.2;
    return {g.screenW / 2 + dx, y};
}

std::string roundId(int mission, int round) {
    return std::to_string(mission) + "_" + std::to_string(round);
}

std::string moduleName(int mission, int round) {
    return "module_game_" + roundId(mission, round);
}

LevelTileModule::LevelTileModule(int mission, int round)
    : mission_(mission), round_(round), functionName_("insert_game_1_" + std::to_string(round)) {
    insert_game_1_R = [this] { draw(); };
    // The four missions' modules of one round share this global name: the last loaded wins.
    app::g().insert_game_1_R[round_] = insert_game_1_R;
}

void LevelTileModule::draw() {
    auto& g = app::g();
    auto& store = platform::Engine::get().store();
    const std::string id = roundId(mission_, round_);
    const TileSpot at = scrollSpot(round_);

    // Lock state: round 1_1 is always open and reads nothing.
    Look look = Look::Open;
    if (!(mission_ == 1 && round_ == 1)) {
        auto unlock = store.get(app::keys::isPlayable(id));
        g.game_M_R_isPlayable[id] = unlock;
        if (!unlock)
            look = Look::Locked;
        else if (!std::holds_alternative<double>(*unlock) || std::get<double>(*unlock) != 1)
            look = Look::Odd;
    }

    auto scroll = detached(platform::display::makeImage(
        nullptr, look == Look::Locked ? "images/menu_scroll_unfinished.png" : "images/menu_scroll.png", 55,
        65));
    scroll->x = at.x;
    scroll->y = at.y;
    // A value the game never writes leaves an invisible scroll with readable texts.
    scroll->alpha = look == Look::Odd ? 0 : 1;

    auto label = detached(platform::display::makeText(
        nullptr, {.text = "Level", .x = at.x, .y = at.y - 10, .font = g.fontName_3, .fontSize = 15}));
    auto number = detached(platform::display::makeText(
        nullptr,
        {.text = std::to_string(round_), .x = at.x, .y = at.y + 14, .font = g.fontName_3, .fontSize = 28}));
    switch (look) {
        case Look::Open:
            label->setColor(kBlack);
            number->setColor(kBlack);
            break;
        case Look::Locked:
            label->setColor(kBrown);
            number->setColor(kBrown);
            number->alpha = 0.5;
            break;
        case Look::Odd:
            // Tiles 2 and 3 never got a colour before their lock step; the others start brown.
            if (round_ != 2 && round_ != 3) {
                label->setColor(kBrown);
                number->setColor(kBrown);
            }
            break;
    }
    g.button_game_1_R[round_] = scroll;
    g.text_game_1_R_1[round_] = label;
    g.text_game_1_R[round_] = number;

    // Stars: fold the latest result into the best, show the larger.
    const std::string bestKey = "achieved_star_" + id;
    auto bestValue = store.get(bestKey);
    auto latestValue = store.get(app::keys::countStars(id));
    g.achieved_star_M_R[id] = bestValue;
    g.countStars_M_R[id] = latestValue;
    const auto best = numberOf(bestValue);
    const auto latest = numberOf(latestValue);
    int earned = 0;
    int newBest = 0;
    if (!best || (latest && *best < *latest)) {
        if (isLevel(latest)) {
            newBest = static_cast<int>(*latest);
            store.set(bestKey, static_cast<double>(newBest));
            earned = newBest;
        }
    } else {
        // A best outside 1..3 (never written by the game) shows as many stars as fit.
        earned = static_cast<int>(std::floor(std::clamp(*best, 0.0, 3.0)));
    }
    auto& stars = g.game_M_R_star[id];
    for (int k = 1; k <= 3; ++k) {
        auto star = detached(platform::display::makeImage(
            nullptr, k <= earned ? "images/star.png" : "images/star_white.png", 12, 12));
        star->x = at.x + 14 * (k - 2);
        star->y = at.y + 39;
        stars[k - 1] = star;
    }

    if (round_ != 1) return;
    if (newBest >= 2) store.set("game2isPlayable", 1.0);

    // Badges: the lower of the new and the remembered level shows, and is remembered.
    for (int k = 1; k <= 3; ++k) {
        auto badge = detached(platform::display::makeImage(
            nullptr, "images/achievement_" + std::to_string(k) + ".png", 35, 36));
        badge->x = at.x;
        badge->y = at.y;
        badge->visible = false;
        g.achievement[k - 1] = badge;
    }
    const auto fresh = numberOf(store.get("whatAchievement"));
    const auto remembered = numberOf(store.get("whatPreviousAchievement"));
    std::optional<double> shown;
    if (!remembered || (fresh && *fresh < *remembered)) {
        if (isLevel(fresh)) shown = fresh;
    } else if (isLevel(remembered)) {
        // Also when no new level is stored: the remembered one keeps showing.
        shown = remembered;
    }
    if (shown) {
        const int level = static_cast<int>(*shown);
        g.achievement[3 - level]->visible = true;  // level 3 is achievement_1, level 1 achievement_3
        store.set("whatPreviousAchievement", static_cast<double>(level));
    }
}

LevelTileModule* requireTile(int mission, int round) {
    if (mission < 1 || mission > 4 || round < 1 || round > 12) {
        platform::logLine("no level tile for mission " + std::to_string(mission) + ", round " +
                          std::to_string(round));
        return nullptr;
    }
    return platform::module<LevelTileModule>(moduleName(mission, round));
}

namespace {
// All 48 members register under their own names.
[[maybe_unused]] const bool registered = [] {
    for (int m = 1; m <= 4; ++m)
        for (int r = 1; r <= 12; ++r)
            platform::SceneRegistry::addModule(moduleName(m, r), [m, r] {
                return std::unique_ptr<platform::Module>(new LevelTileModule(m, r));
            });
    return true;
}();
}  // namespace

}  // namespace tiles
