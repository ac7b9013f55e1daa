/*
 * Drives the level select menus of missions 1 to 4, in their normal and free-play forms, through
 * simulated touches and a hand-advanced clock. A test seeds the store, opens a menu by scene name,
 * then checks the display tree, the audio log and the shared state in g(), such as currentRound
 * and flappyGame. Seeding comes before open(), because the expected locks, title position and
 * warning depend on what the store then holds. Reading audioLog() also empties it, so a bare call
 * discards earlier entries and each later check sees just what followed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "tests/menus/MenuFixture.h"

using app::g;
using platform::StoreValue;
using platform::TouchPhase;

namespace {

// Column centres 64 units apart, used by both rows of six tiles.
constexpr double kTileX[] = {78, 142, 206, 270, 334, 398};

// Turns tile numbers 1 to 12 into touch points and shares the timing check used after releases.
// Tile 8, for example, gives column index 7 % 6 = 1, so x is 142, and y is 190 because it lies in
// the second row.
class LevelSelectTest : public testing_support::MenuFixture {
  protected:
    platform::Store& store() { return engine().store(); }
    // Centre of tile R on screen.
    double tileX(int r) { return kTileX[(r - 1) % 6]; }
    double tileY(int r) { return r <= 6 ? 102 : 190; }
    std::shared_ptr<platform::Image> tile(int r) { return g().button_game_1_R[r]; }
    void startTitleMusic() {
        platform::PlayOptions o;
        o.channel = app::channel::titleMusic;
        platform::audio().play(g().sounds["audio_soundtrack_start"], o);
        audioLog();
    }
    // Runs the 100 ms timer of a release out, to within a frame.
    void expectOpensAfter100(const std::string& scene) {
        // The two steps bracket the timer: after 83 ms the old scene must still be up, and after
        // 117 ms in total the new one must have replaced it. Call this directly after the release,
        // since time spent in between would narrow or miss the bracket.
        const std::string before = sceneName();
        advance(83);
        EXPECT_EQ(sceneName(), before);
        advance(34);
        EXPECT_EQ(sceneName(), scene);
    }
};

// With nothing saved, mission 1 opens its first tile and every other tile stays shut. A locked
// first round is also what brings the warning layer, so missions 2 to 4 have one layer more.
TEST_F(LevelSelectTest, EmptyStoreOnEachMission) {
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        open("menu_category_" + std::to_string(m));
        EXPECT_EQ(g().pageName, "menu_category_" + std::to_string(m));
        EXPECT_EQ(g().category, m);

        // Layers: background, tiles (18 up), title, and the warning layer on missions 2-4.
        ASSERT_EQ(view().childCount(), m == 1 ? 3u : 4u);
        auto& tiles = dynamic_cast<platform::Group&>(*view().child(1));
        EXPECT_EQ(tiles.y, -18);
        // Child order matters here. Tile 1 fills indexes 0 to 5 (scroll, number, label, three
        // stars), the achievement images take 6 to 8, and tile 2 starts at 9. The other eleven
        // tiles bring the count to 75, and two more children make 77.
        ASSERT_EQ(tiles.childCount(), 12u * 6 + 3 + 2);
        EXPECT_EQ(tiles.child(0), tile(1));
        EXPECT_EQ(tiles.child(1), g().text_game_1_R[1]);
        EXPECT_EQ(tiles.child(2), g().text_game_1_R_1[1]);
        EXPECT_EQ(tiles.child(3), g().game_M_R_star[std::to_string(m) + "_1"][0]);
        EXPECT_EQ(tiles.child(6), g().achievement[0]);
        EXPECT_EQ(tiles.child(9), tile(2));
        for (int r = 1; r <= 12; ++r) {
            // A touch listener is present just on open tiles, so its presence stands for the
            // unlock state.
            EXPECT_EQ(tile(r)->hasTouchListener(), m == 1 && r == 1) << r;
            EXPECT_EQ(tile(r)->toScreen(0, 0).y, tileY(r));
        }
        auto& background = dynamic_cast<platform::Group&>(*view().child(0));
        EXPECT_EQ(background.child(2), g().iconBack);
        EXPECT_EQ(background.child(3), g().iconSettings);

        // Each text is drawn twice, the second copy one unit to the left of the first, hence two
        // matches per string.
        auto caption = texts("Level " + std::to_string(m) + " Words (120 words)");
        ASSERT_EQ(caption.size(), 2u);
        EXPECT_TRUE(caption[0]->visible);
        EXPECT_EQ(caption[0]->font, "");  // the default font
        EXPECT_EQ(caption[0]->fontSize, 12);
        EXPECT_EQ(caption[0]->toScreen(0, 0).y, 254);
        EXPECT_EQ(caption[1]->x, caption[0]->x - 1);
        EXPECT_TRUE(images("images/button_ninjaGame.png").empty());

        auto title = texts("MISSION " + std::to_string(m));
        ASSERT_EQ(title.size(), 2u);
        EXPECT_EQ(title[0]->fontSize, 25);
        EXPECT_EQ(title[0]->color, platform::Color::rgb(0, 0, 0));
        EXPECT_EQ(title[1]->color, platform::Color::rgb(1, 1, 1));
        auto dog = images("images/polly_warning.png");
        if (m == 1) {
            EXPECT_EQ(title[0]->parent()->y, -60);  // slides in
            EXPECT_TRUE(dog.empty());
        } else {
            EXPECT_EQ(title[0]->parent()->y, 0);
            ASSERT_EQ(dog.size(), 1u);
            EXPECT_EQ(dog[0]->x, 480);  // half beyond the right edge
            EXPECT_EQ(dog[0]->y, 228.5);
        }
        // Brackets the warning sound between 480 and 520 ms after opening. The first check empties
        // the log, so the second counts new entries alone. By then the dog has come in from 480 to
        // rest at 411.5.
        advance(480);
        EXPECT_EQ(count(audioLog(), "play", "audio_slide"), 0);
        advance(40);
        EXPECT_EQ(count(audioLog(), "play", "audio_slide"), m == 1 ? 0 : 1);
        if (m > 1) {
            EXPECT_EQ(dog[0]->x, 411.5);
        }
        advance(500);
        EXPECT_EQ(title[0]->parent()->y, 0);
        // Opening a menu must not write to the store, not even defaults for absent keys.
        EXPECT_TRUE(store().all().empty());
    }
}

// The sound's timer is not tied to the scene: it still fires after the back icon has led to
// another menu, since more than 500 ms pass in total.
TEST_F(LevelSelectTest, TheWarningSoundStillPlaysWhenTheScreenIsLeftEarly) {
    open("menu_category_3");
    advance(100);
    press(20, 20);  // the back icon
    advance(50);
    ASSERT_EQ(sceneName(), "menu");
    audioLog();
    advance(400);
    EXPECT_EQ(count(audioLog(), "play", "audio_slide"), 1);
}

TEST_F(LevelSelectTest, AnUnlockedFirstRoundSlidesTheTitleInAndStartsTheRound) {
    store().set("game_2_1_isPlayable", 1.0);
    open("menu_category_2");
    // Checked before any time passes, while the title is still at its starting offset above the
    // screen.
    EXPECT_EQ(texts("MISSION 2")[0]->parent()->y, -60);
    EXPECT_TRUE(images("images/polly_warning.png").empty());
    EXPECT_TRUE(tile(1)->hasTouchListener());
    advance(600);
    EXPECT_EQ(count(audioLog(), "audio_slide"), 0);
    press(tileX(1), tileY(1));
    EXPECT_EQ(g().currentRound, "2_1");
    // Mission 2 goes straight to the game; it is round 1_1 that leads to a story scene instead.
    expectOpensAfter100("game");
}

TEST_F(LevelSelectTest, TilePressStopsTheMusicAndTheReleaseAnywhereStartsTheRoundOnce) {
    store().set("game_1_2_isPlayable", 1.0);
    open("menu_category_1");
    startTitleMusic();

    touch(TouchPhase::Began, tileX(3), tileY(3));  // locked: nothing at all
    touch(TouchPhase::Ended, tileX(3), tileY(3));
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::titleMusic));
    EXPECT_TRUE(audioLog().empty());

    // Muting first makes the reset to 1 on release visible. The bare audioLog() then drops the
    // entry of this call, so the exact comparison below holds.
    platform::audio().setMasterVolume(0);
    audioLog();
    touch(TouchPhase::Began, tileX(2), tileY(2));
    EXPECT_EQ(audioLog(), std::vector<std::string>{"stop 16"});
    EXPECT_EQ(tile(2)->alpha, 0.5);
    // Only the scroll image dims on press; the number drawn over it keeps full alpha.
    EXPECT_EQ(g().text_game_1_R[2]->alpha, 1);
    // The pressed tile has captured the touch, so moves and the release reach it even far outside
    // its bounds.
    touch(TouchPhase::Moved, 400, 300);  // slides off the tile
    EXPECT_EQ(tile(2)->alpha, 0.5);
    touch(TouchPhase::Ended, 400, 300);
    EXPECT_EQ(tile(2)->alpha, 1);
    EXPECT_EQ(g().currentRound, "1_2");
    EXPECT_FALSE(g().flappyGame);
    EXPECT_EQ(platform::audio().masterVolume(), 1);
    auto log = audioLog();
    EXPECT_EQ(count(log, "setMasterVolume"), 1);
    EXPECT_EQ(count(log, "eventSound", "audio_button"), 1);  // the click, by platform
    // The release removes the listener, which is what keeps a second tap during the 100 ms wait
    // from starting the round again. The build count of 1 below confirms it.
    EXPECT_FALSE(tile(2)->hasTouchListener());
    advance(20);
    press(tileX(2), tileY(2));  // a second release does nothing
    EXPECT_TRUE(audioLog().empty());
    EXPECT_EQ(sceneName(), "menu_category_1");
    advance(50);
    EXPECT_EQ(sceneName(), "game");
    EXPECT_EQ(*built["game"], 1);
    // The capture must be gone once the scene has changed, or the next menu's touches would go to
    // a dead tile.
    EXPECT_EQ(platform::display::touchCapture(), nullptr);

    open("menu_category_1");
    press(tileX(1), tileY(1));
    EXPECT_EQ(g().currentRound, "1_1");
    expectOpensAfter100("story_1_1");
}

// Releasing one of these tiles looks at game_N_isPlayed, where N is the round number without the
// mission. A numeric 1 still counts as unmarked and is overwritten with 2, while 5 counts as
// marked and stays 5.
TEST_F(LevelSelectTest, RoundMarkersAreSavedAtTheFirstReleaseOfTilesFourSevenAndTen) {
    struct Case {
        std::optional<StoreValue> marker;
        bool unmarked;  // saves 2 and leaves the master volume
    };
    const std::vector<Case> cases = {
        {std::nullopt, true},
        {1.0, true},
        {2.0, false},
        {5.0, false},
        {StoreValue{std::string("2")}, true},  // a text where a number is due counts as not marked
    };
    store().set("game_3_4_isPlayable", 1.0);
    store().set("game_3_7_isPlayable", 1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker ? nlohmann::json(c.marker->index() ? "text" : "number").dump() : "absent");
        // Clears the 2 that the previous case may have saved, so that the absent case really
        // starts without a marker.
        store().remove("game_4_isPlayed");
        if (c.marker) store().set("game_4_isPlayed", *c.marker);
        open("menu_category_3");
        press(tileX(4), tileY(4));
        auto log = audioLog();
        // An unmarked round skips the volume reset, yet the click sounds in both cases.
        EXPECT_EQ(count(log, "setMasterVolume"), c.unmarked ? 0 : 1);
        EXPECT_EQ(count(log, "audio_button"), 1);
        EXPECT_EQ(store().get("game_4_isPlayed"), c.unmarked ? std::optional<StoreValue>(2.0) : c.marker);
        EXPECT_EQ(g().currentRound, "3_4");
        expectOpensAfter100("game");
    }

    // One marker per round number, shared by every mission and both kinds of level select.
    open("menu_category_2_fp");
    press(tileX(7), tileY(7));
    EXPECT_EQ(store().getNumber("game_7_isPlayed"), 2);
    EXPECT_EQ(count(audioLog(), "setMasterVolume"), 0);
    open("menu_category_3");
    press(tileX(7), tileY(7));
    EXPECT_EQ(count(audioLog(), "setMasterVolume"), 1);
    // Tile 10 was never pressed, so its marker must not appear as a side effect of the others.
    EXPECT_FALSE(store().get("game_10_isPlayed"));
}

TEST_F(LevelSelectTest, TileTwelveAndTheMinigameButton) {
    store().set("game_3_12_isPlayable", 1.0);
    store().set("mission3_completed", std::string("yes"));
    open("menu_category_3");
    // On a completed mission the caption objects still exist but are hidden, and the minigame
    // button is shown.
    for (const auto& t : texts("Level 3 Words (120 words)")) EXPECT_FALSE(t->visible);
    auto buttons = images("images/button_ninjaGame.png");
    ASSERT_EQ(buttons.size(), 1u);
    auto button = buttons[0];
    EXPECT_EQ(button->toScreen(0, 0).y, 260);  // not moved with the tiles
    EXPECT_EQ(button->x, 240);

    press(tileX(12), tileY(12));
    EXPECT_EQ(g().currentRound, "3_12");
    EXPECT_EQ(g().flappyGame, true);
    expectOpensAfter100("game");

    // Tile 12 has just set this flag, so it is cleared to prove that the button sets it by itself.
    g().flappyGame = false;
    open("menu_category_3");
    startTitleMusic();
    button = images("images/button_ninjaGame.png")[0];
    // The button differs from a tile: it clicks and fades the music on press, where a tile stops
    // the music on press and clicks on release.
    touch(TouchPhase::Began, 240, 260);
    EXPECT_EQ(button->alpha, 0.5);
    auto log = audioLog();
    EXPECT_EQ(count(log, "audio_button"), 1);
    EXPECT_EQ(count(log, "fade 16", "=0.0"), 1);
    // A value other than 1 shows that the button's release leaves the master volume alone, unlike
    // a tile's.
    platform::audio().setMasterVolume(0.5);
    audioLog();
    touch(TouchPhase::Ended, 20, 300);  // lifted away from the button
    EXPECT_EQ(button->alpha, 1);
    EXPECT_EQ(g().currentRound, "3_12");
    EXPECT_EQ(g().flappyGame, true);
    EXPECT_EQ(platform::audio().masterVolume(), 0.5);
    EXPECT_TRUE(audioLog().empty());
    // Round and flag equal those of tile 12; the scene opened is what differs.
    expectOpensAfter100("minigame_3");

    // Only the text "yes" completes a mission.
    for (StoreValue v : {StoreValue{1.0}, StoreValue{std::string("Yes")}}) {
        store().set("mission3_completed", v);
        open("menu_category_3");
        EXPECT_TRUE(images("images/button_ninjaGame.png").empty());
        EXPECT_TRUE(texts("Level 3 Words (120 words)")[0]->visible);
    }
}

// A tile opens on the number 1 exactly: the text "1" and the number 2 both leave it shut. Tile 6
// is the counter-check, and shows that a tile can be open while the one before it is locked.
TEST_F(LevelSelectTest, UnlockValuesOfTheWrongTypeKeepTilesShut) {
    store().set("game_1_2_isPlayable", std::string("1"));
    store().set("game_1_5_isPlayable", 2.0);
    store().set("game_1_6_isPlayable", 1.0);
    open("menu_category_1");
    EXPECT_FALSE(tile(2)->hasTouchListener());
    EXPECT_FALSE(tile(5)->hasTouchListener());
    EXPECT_TRUE(tile(6)->hasTouchListener());

    // The text "yes" completes a mission but does not unlock a round, so mission 4 still warns.
    store().set("game_4_1_isPlayable", std::string("yes"));
    open("menu_category_4");
    EXPECT_FALSE(tile(1)->hasTouchListener());
    EXPECT_EQ(images("images/polly_warning.png").size(), 1u);
}

TEST_F(LevelSelectTest, FreePlayTilesAreAllOpenAndShowNoProgress) {
    // Full stars and an achievement are saved on purpose, so their absence on screen cannot come
    // from an empty store.
    for (int m = 1; m <= 4; ++m)
        for (int r = 1; r <= 12; ++r)
            store().set("countStars_" + std::to_string(m) + "_" + std::to_string(r), 3.0);
    store().set("whatAchievement", 2.0);
    // Compared after the loop to show that opening these menus and playing round 1 saves nothing.
    // Tile 1 is used because tiles 4, 7 and 10 do save a marker, in free play too.
    const auto before = store().all();
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        const std::string name = "menu_category_" + std::to_string(m) + "_fp";
        open(name);
        EXPECT_EQ(g().pageName, name);
        EXPECT_EQ(g().category, m);
        ASSERT_EQ(view().childCount(), 3u);
        auto& tiles = dynamic_cast<platform::Group&>(*view().child(1));
        EXPECT_EQ(tiles.y, -18);
        // Three children per tile put tile r at index 3 * (r - 1), so tile 5 starts at 12.
        ASSERT_EQ(tiles.childCount(), 36u);  // scroll, number, label; nothing else
        for (int r = 1; r <= 12; ++r) {
            EXPECT_EQ(tiles.child(3 * (r - 1)), tile(r));
            EXPECT_EQ(tiles.child(3 * (r - 1) + 1), g().text_game_1_R[r]);
            EXPECT_EQ(tile(r)->path, "images/menu_scroll.png");
            EXPECT_TRUE(tile(r)->hasTouchListener());
            EXPECT_EQ(g().text_game_1_R[r]->text(), std::to_string(r));
            EXPECT_EQ(g().text_game_1_R[r]->color, platform::Color::rgb(0, 0, 0));
            EXPECT_EQ(g().text_game_1_R_1[r]->color, platform::Color::rgb(0, 0, 0));
            EXPECT_EQ(tile(r)->toScreen(0, 0).x, tileX(r));
            EXPECT_EQ(tile(r)->toScreen(0, 0).y, tileY(r));
        }
        EXPECT_TRUE(images("images/star").empty());
        EXPECT_TRUE(images("images/polly_warning.png").empty());
        EXPECT_TRUE(texts("Level " + std::to_string(m) + " Words (120 words)").empty());
        // No mission is marked completed in the store, so free play offers the minigame
        // regardless.
        EXPECT_EQ(images("images/button_ninjaGame.png").size(), 1u);
        // Missions 2 to 4 show the title in place at once, although their first tile is open and
        // no warning appears.
        EXPECT_EQ(texts("MISSION " + std::to_string(m))[0]->parent()->y, m == 1 ? -60 : 0);

        press(tileX(1), tileY(1));
        EXPECT_EQ(g().currentRound, std::to_string(m) + "_1");
        expectOpensAfter100(m == 1 ? "story_1_1" : "game");
    }
    EXPECT_EQ(store().all(), before);

    open("menu_category_4_fp");
    touch(TouchPhase::Began, 240, 260);
    touch(TouchPhase::Ended, 240, 260);
    EXPECT_EQ(g().currentRound, "4_12");
    expectOpensAfter100("minigame_4");

    open("menu_category_2_fp");
    press(20, 20);  // the back icon returns to the free-play carousel
    advance(40);
    EXPECT_EQ(sceneName(), "menu_fp");
}

}  // namespace

// The menus on screens whose shape crops the design: after the real start-up, so the
// screen metrics are those of the device.
TEST_F(LevelSelectTest, MenusFollowTheVisibleEdgesOnCroppedScreens) {
    // The design is 480 by 320 units, scaled to fill the screen. The tablet scales by 1536 / 320 =
    // 4.8 and shows 2048 / 4.8 = 426.67 columns, losing 80 / 3 on each side. The phone scales by
    // 2400 / 480 = 5 and shows 1080 / 5 = 216 rows, losing 52 at the top and 52 at the bottom.
    struct Case {
        testing_support::DeviceOptions device;
        double left, top, right, bottom;  // visible edges in content units
        bool tablet;
    } cases[] = {
        {{"iPhone OS", "iPad", 2048, 1536}, 80.0 / 3, 0, 480 - 80.0 / 3, 320, true},  // columns cropped
        {{"Android", "Phone", 2400, 1080}, 0, 52, 480, 268, false},                   // rows cropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.model);
        bootApp(c.device);
        app::startup();
        advance(20);
        // screenOffsetW holds the crop of both sides together, so half of it is the left edge.
        ASSERT_DOUBLE_EQ(g().screenOffsetW / 2, c.left);
        // Rounding down comes before the fixed offset: 17.5 gives 20 on the tablet, and 69.5 gives
        // 72 on the phone.
        const double iconY = std::floor(c.top + 17.5) + 3;
        // The bar sits 27 above the visible bottom: 293 on the tablet, 241 on the phone.
        const double bar = std::floor(c.bottom) - 27;

        open("menu");
        EXPECT_DOUBLE_EQ(g().iconHome->x, c.left + 20);
        EXPECT_DOUBLE_EQ(g().iconHome->y, iconY);
        EXPECT_DOUBLE_EQ(g().iconSettings->x, c.left + 54);
        EXPECT_DOUBLE_EQ(g().iconSettings->y, iconY);
        EXPECT_DOUBLE_EQ(images("images/menu_bottom.png").at(0)->y, bar);
        auto freePlay = images("images/button_freePlay.png").at(0);
        EXPECT_DOUBLE_EQ(freePlay->y, std::floor(c.bottom) - 27.5);
        // Horizontally this button follows the full design width, not the visible edge: 51.43 on
        // the phone, and 20 more on the tablet, which is less than its crop of 26.67.
        EXPECT_DOUBLE_EQ(freePlay->x, 480.0 / 14 * 1.5 + (c.tablet ? 20 : 0));

        // Mission 2 with its first round still locked: the dog warns from the right edge.
        open("menu_category_2");
        EXPECT_DOUBLE_EQ(g().iconBack->x, c.left + 20);
        EXPECT_DOUBLE_EQ(g().iconBack->y, iconY);
        EXPECT_DOUBLE_EQ(g().iconSettings->x, c.left + 54);
        EXPECT_DOUBLE_EQ(images("images/menu_bottom.png").at(0)->y, bar);
        // Long enough for the dog to have finished its slide.
        advance(600);
        auto dog = images("images/polly_warning.png").at(0);
        // The edge is rounded down first, so the tablet gives 453 - 68.5 = 384.5. The phone keeps
        // the uncropped 411.5 for x, but its y rises from 228.5 to 176.5.
        EXPECT_DOUBLE_EQ(dog->x, std::floor(c.right) - 68.5);
        EXPECT_DOUBLE_EQ(dog->y, std::floor(c.bottom) - 91.5);
    }
}
