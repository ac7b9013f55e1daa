/*
 * Builds the level-select screen of one mission, in normal mode or free play, and starts the round
 * that is tapped. In normal mode buildTiles takes each tile from its module and opens only the
 * unlocked ones; in free play buildPlainTiles draws twelve plain tiles and opens them all. Both
 * pass open tiles to activate, which sets the current round and switches scene. Tile objects
 * travel through the button_game_1_R and text_game_1_R globals, whatever the mission.
 */
#include "menus/LevelSelect.h"

#include <cmath>

#include "app/Button.h"
#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/Keys.h"
#include "app/NavigationIcons.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "menus/MenuShared.h"
#include "tiles/LevelTile.h"

namespace menus {

namespace {

using namespace platform;

const Color kBlack = Color::rgb(0, 0, 0);
const Color kWhite = Color::rgb(1, 1, 1);

// Only the number 1 opens a round; a text or another number keeps it shut.
bool isOne(const std::optional<StoreValue>& v) {
    // The type is tested before std::get, which throws on the wrong alternative. An empty value
    // and the text "1" both give false.
    return v && std::holds_alternative<double>(*v) && std::get<double>(*v) == 1;
}

// A text and its white copy one unit up and left, which gives the dark edge below right.
std::array<std::shared_ptr<Text>, 2> shadowedText(Group* parent, const std::string& text, double x, double y,
                                                  const std::string& font, double size) {
    auto dark = display::makeText(parent, {.text = text, .x = x, .y = y, .font = font, .fontSize = size});
    dark->setColor(kBlack);
    auto light =
        display::makeText(parent, {.text = text, .x = x - 1, .y = y - 1, .font = font, .fontSize = size});
    light->setColor(kWhite);
    // Both texts are returned because a caller that hides or moves the words has to treat the pair
    // alike.
    return {dark, light};
}

void slideTitleIn(const std::shared_ptr<Group>& titleLayer) {
    tween::from(titleLayer, {.y = -60, .time = 1000, .easing = easing::outQuad});
}

}  // namespace

// Makes a tile start its round. The caller decides whether the round is open; nothing is checked
// here, and a tile never passed in gets no button behaviour from this class.
void LevelSelect::activate(const std::shared_ptr<Image>& scroll, int round) const {
    const int mission = mission_;
    // One start per visit.
    app::makeButton(*scroll, {.once = true,
                              .onPress = [] { audio().stop(app::channel::titleMusic); },
                              .onRelease =
                                  [mission, round] {
                                      // Global state is set on release, ahead of the delayed scene
                                      // switch, so the next scene finds the round already chosen.
                                      auto& g = app::g();
                                      g.currentRound = tiles::roundId(mission, round);
                                      if (round == 12) g.flappyGame = true;
                                      // Mission 1's first round goes through the story; every
                                      // other round, 12 included, opens the round scene directly.
                                      const std::string scene = mission == 1 && round == 1
                                                                    ? app::scene::kStoryStart
                                                                    : app::scene::kRound;
                                      // Rounds 4, 7 and 10 keep a marker, shared by every mission
                                      // and both kinds of level select; their first release leaves
                                      // the master volume as it is and sets the marker.
                                      auto& store = Engine::get().store();
                                      const std::string key = "game_" + std::to_string(round) + "_isPlayed";
                                      bool firstPlay = false;
                                      if (round == 4 || round == 7 || round == 10) {
                                          auto marker = store.get(key);
                                          // Only a stored number other than 1 counts as played. A
                                          // missing marker, a text or the number 1 all make this a
                                          // first play; the 2 written below ends that.
                                          firstPlay = !(marker && std::holds_alternative<double>(*marker) &&
                                                        std::get<double>(*marker) != 1);
                                      }
                                      if (!firstPlay) audio().setMasterVolume(1);
                                      app::scene::switchLater(100, scene);
                                      app::playButtonClick();
                                      // Written after firstPlay has been used, so this release
                                      // still counts as the first and the next one does not.
                                      if (firstPlay) store.set(key, 2.0);
                                  }});
}

// Fills the tile layer from the tile modules. A round whose module or scroll is missing is skipped
// whole, and for round 1 that also means neither the title slide nor the warning.
void LevelSelect::buildTiles(Group& tileLayer, const std::shared_ptr<Group>& titleLayer,
                             Group* warningLayer) {
    auto& g = app::g();
    auto& store = Engine::get().store();
    for (int r = 1; r <= 12; ++r) {
        auto* module = tiles::requireTile(mission_, r);
        if (!module) continue;
        // The module leaves its scroll in a global slot, so the slot is read only after this call.
        module->insert_game_1_R();
        const std::string id = tiles::roundId(mission_, r);
        auto scroll = g.button_game_1_R[r];
        if (!scroll) continue;
        // Insertion order is stacking order: the scroll first, then its texts and stars, so they
        // show on top of it.
        tileLayer.insert(scroll);
        tileLayer.insert(g.text_game_1_R[r]);
        tileLayer.insert(g.text_game_1_R_1[r]);
        for (const auto& star : g.game_M_R_star[id]) tileLayer.insert(star);
        if (r == 1)
            for (const auto& badge : g.achievement) tileLayer.insert(badge);

        bool active;
        // Round 1 of mission 1 is open without any record, so a new player has somewhere to start.
        // Rounds 1 and 2 are otherwise read from the store, rounds 3 to 12 from the globals; a
        // missing value keeps the round shut.
        if (mission_ == 1 && r == 1)
            active = true;
        else if (r <= 2)
            active = isOne(store.get(app::keys::isPlayable(id)));
        else
            active = isOne(g.game_M_R_isPlayable[id]);
        if (active) activate(scroll, r);

        // Mission 1 is left out because create slides its title in itself. For later missions the
        // title moves only when round 1 is open; otherwise it simply stands in place.
        if (r == 1 && mission_ > 1) {
            if (active) {
                slideTitleIn(titleLayer);
            } else if (warningLayer) {
                // Round 1 still locked: the dog warns instead, and its sound comes even
                // when the screen is left before it.
                timer::schedule(500, [](const TimerEvent&) { playSlideSound(); });
                const double right = std::floor(g.screenW - g.screenOffsetW * 0.5);
                auto dog = display::makeImage(warningLayer, "images/polly_warning.png", 137, 163);
                // 68.5 is half the picture's width, so the dog ends with its right edge at right.
                // The tween starts it 68.5 further out, half past that edge.
                dog->x = right - 68.5;
                dog->y = visibleBottom() - 91.5;
                tween::from(dog, {.x = right, .time = 500, .easing = easing::outQuad});
            }
        }
    }
}

// The free-play counterpart of buildTiles: no store lookups, no stars and no locked rounds. It
// fills the same global slots, replacing what an earlier level select left there.
void LevelSelect::buildPlainTiles(Group& tileLayer) {
    auto& g = app::g();
    for (int r = 1; r <= 12; ++r) {
        const tiles::TileSpot at = tiles::scrollSpot(r);
        auto scroll = display::makeImage(&tileLayer, "images/menu_scroll.png", 55, 65);
        scroll->x = at.x;
        scroll->y = at.y;
        auto number = display::makeText(
            &tileLayer,
            {.text = std::to_string(r), .x = at.x, .y = at.y + 14, .font = g.fontName_3, .fontSize = 28});
        auto label = display::makeText(
            &tileLayer, {.text = "Level", .x = at.x, .y = at.y - 10, .font = g.fontName_3, .fontSize = 15});
        number->setColor(kBlack);
        label->setColor(kBlack);
        g.button_game_1_R[r] = scroll;
        g.text_game_1_R[r] = number;
        g.text_game_1_R_1[r] = label;
        activate(scroll, r);
    }
}

// Opens the mission's minigame under round 12's id. Unlike a tile, which stops the title music at
// once, this button fades it over a second.
void LevelSelect::addMinigameButton(Group& background) {
    auto& g = app::g();
    auto button = display::makeImage(&background, "images/button_ninjaGame.png", 160, 24);
    button->x = g.screenW / 2;
    button->y = g.screenH / 2 + 100;
    const int mission = mission_;
    app::makeButton(*button, {.click = app::Click::OnPress,
                              .onPress = [] { audio().fade(app::channel::titleMusic, 1000, 0); },
                              .onRelease =
                                  [mission] {
                                      app::g().currentRound = tiles::roundId(mission, 12);
                                      app::g().flappyGame = true;
                                  },
                              .delayMs = 100,
                              .afterDelay = [mission] { scenes::switchTo(app::scene::minigame(mission)); }});
}

void LevelSelect::create() {
    auto& g = app::g();
    const double W = g.screenW, H = g.screenH;
    Group* view = this->view();

    g.pageName = app::scene::levelSelect(mission_, freePlay_);
    auto background = display::makeGroup(view);
    auto tileLayer = display::makeGroup(view);
    auto titleLayer = display::makeGroup(view);
    std::shared_ptr<Group> warningLayer;
    // Made last so the warning lies above the tiles and the title. It stays null for mission 1 and
    // for free play, where no warning is shown.
    if (!freePlay_ && mission_ > 1) warningLayer = display::makeGroup(view);
    tileLayer->y = -18;
    g.category = mission_;

    auto bg = display::makeImage(background.get(), "images/menu_background.jpg", 480, 320);
    bg->x = W / 2;
    bg->y = H / 2;
    auto bar = display::makeImage(background.get(), "images/menu_bottom.png", 480, 54);
    bar->x = W / 2;
    bar->y = visibleBottom() - 27;

    shadowedText(titleLayer.get(), "MISSION " + std::to_string(mission_), W / 2, H / 18 * 3, g.fontName_3,
                 25);
    if (mission_ == 1) slideTitleIn(titleLayer);

    // The two modes use different back modules, though both hand their icon over in the same
    // global.
    if (auto* back = module<app::ModuleIconBack>(freePlay_ ? "module_icon_back_fp" : "module_icon_back")) {
        back->insert_module_icon_back();
        if (g.iconBack) background->insert(g.iconBack);
    }
    if (auto* settings = module<app::ModuleIconSettings>("module_icon_settings")) {
        settings->insert_module_icon_settings();
        if (g.iconSettings) background->insert(g.iconSettings);
    }

    if (freePlay_) {
        buildPlainTiles(*tileLayer);
        addMinigameButton(*background);
        // Free play ends here: no word caption, and the minigame button is there whether or not
        // the mission was completed.
        return;
    }

    buildTiles(*tileLayer, titleLayer, warningLayer.get());

    // Read after buildTiles has filled the slot. The caption goes into the same layer as the
    // tiles, so this y can be used as it is, without the layer's shift of -18.
    const auto tile12 = g.button_game_1_R[12];
    const double y12 = tile12 ? tile12->y : tiles::scrollSpot(12).y;
    const std::string words = "Level " + std::to_string(mission_) + " Words (120 words)";
    auto caption = shadowedText(tileLayer.get(), words, W / 2, y12 + 64, g.fontName_4, 12);

    if (Engine::get().store().getString(app::keys::missionCompleted(mission_)) == "yes") {
        addMinigameButton(*background);
        // Both the dark text and its white copy are hidden, or a shadow would stay behind.
        for (auto& t : caption) t->visible = false;
    }
}

namespace {
// The variable exists for its initialiser, which registers the scenes during static
// initialisation; the value itself is not read.
[[maybe_unused]] const bool registered = [] {
    // Each mission gets two scenes, normal and free play. Their names come from the same
    // levelSelect function the carousel uses for its tap targets, and m and fp are captured by
    // value because the loops are over when a scene is made.
    for (int m = 1; m <= app::scene::kMissionCount; ++m)
        for (bool fp : {false, true})
            SceneRegistry::add(app::scene::levelSelect(m, fp),
                               [m, fp] { return std::unique_ptr<Scene>(new LevelSelect(m, fp)); });
    return true;
}();
}  // namespace

}  // namespace menus
