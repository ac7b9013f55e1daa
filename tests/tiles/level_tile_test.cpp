/*
 * Checks the level select's tiles by writing unlock values, ratings and achievement levels to the
 * store, drawing a tile and then reading both the display objects in the globals and what the draw
 * saved back. Buttons and texts sit in slots indexed by round alone, so a draw replaces those of
 * the same round in another mission and must be checked before the next one. Stars and unlock
 * values are keyed by mission and round, and the three badges come from round-1 tiles only.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/Platform.h"
#include "tests/support/GameFixture.h"
#include "tiles/LevelTile.h"

using platform::StoreValue;

namespace {

const platform::Color kBrown = platform::Color::rgb(179, 79, 41);
const platform::Color kBlack = platform::Color::rgb(0, 0, 0);
const platform::Color kWhite = platform::Color::rgb(1, 1, 1);

class LevelTileTest : public testing_support::GameFixture {
  protected:
    // The font name is set after the base set-up, because that boots the engine and resets the
    // globals.
    void SetUp() override {
        GameFixture::SetUp();
        app::g().fontName_3 = "HoboStd";
    }
    platform::Store& store() { return engine().store(); }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks.
    void draw(int m, int r) {
        auto* tile = tiles::requireTile(m, r);
        ASSERT_NE(tile, nullptr);
        tile->insert_game_1_R();
    }
    // Counts by picture path, as a tile has star objects for unearned stars too. The lookup with
    // at() throws if that tile has not been drawn, and it adds no entry that a later count() would
    // find.
    int earnedStars(const std::string& id) {
        int n = 0;
        for (auto& s : app::g().game_M_R_star.at(id)) n += s->path == "images/star.png";
        return n;
    }
    // Which badge shows (1..3 for achievement_1..3), 0 for none.
    int shownBadge() {
        int shown = 0;
        for (int k = 0; k < 3; ++k)
            if (app::g().achievement[k]->visible) {
                // The loop runs on after the first visible badge so that a second one is reported
                // instead of being hidden by an early return.
                EXPECT_EQ(shown, 0) << "more than one badge shows";
                shown = k + 1;
            }
        return shown;
    }
    // An absent value writes nothing and does not erase an old one, so callers that reuse a key
    // clear it first.
    void put(const std::string& key, const std::optional<StoreValue>& v) {
        if (v) store().set(key, *v);
    }
};

TEST_F(LevelTileTest, EmptyStoreShowsEveryTileLockedButTheFirstAndSavesNothing) {
    for (int m = 1; m <= 4; ++m)
        for (int r = 1; r <= 12; ++r) {
            SCOPED_TRACE(tiles::roundId(m, r));
            draw(m, r);
            auto& g = app::g();
            // Tile 1_1 is the only one that is open without a stored unlock value.
            const bool first = m == 1 && r == 1;
            EXPECT_EQ(g.button_game_1_R[r]->path,
                      first ? "images/menu_scroll.png" : "images/menu_scroll_unfinished.png");
            EXPECT_EQ(g.button_game_1_R[r]->alpha, 1);
            EXPECT_EQ(g.text_game_1_R_1[r]->text(), "Level");
            EXPECT_EQ(g.text_game_1_R_1[r]->color, first ? kBlack : kBrown);
            EXPECT_EQ(g.text_game_1_R_1[r]->alpha, 1);
            EXPECT_EQ(g.text_game_1_R[r]->text(), std::to_string(r));
            EXPECT_EQ(g.text_game_1_R[r]->color, first ? kBlack : kBrown);
            EXPECT_EQ(g.text_game_1_R[r]->alpha, first ? 1 : 0.5);
            // A locked tile leaves an entry in the map although its store key is absent, while the
            // first tile makes no entry at all.
            EXPECT_EQ(g.game_M_R_isPlayable.count(tiles::roundId(m, r)), first ? 0u : 1u);
            EXPECT_EQ(earnedStars(tiles::roundId(m, r)), 0);
            // Nothing goes into a group: the level select inserts them.
            EXPECT_EQ(g.button_game_1_R[r]->parent(), nullptr);
            EXPECT_EQ(g.game_M_R_star[tiles::roundId(m, r)][0]->parent(), nullptr);
            // Other rounds make no badges, so looking there would only see the ones from the last
            // round-1 tile.
            if (r == 1) {
                EXPECT_EQ(shownBadge(), 0);
            }
        }
    EXPECT_TRUE(store().all().empty());
    EXPECT_EQ(engine().stage().sceneLayer->childCount(), 0u);  // no object left behind
}

TEST_F(LevelTileTest, GridStarsAndBadgesStandWhereTheLevelSelectExpectsThem) {
    const double xs[] = {78, 142, 206, 270, 334, 398};
    for (int r = 1; r <= 12; ++r) {
        SCOPED_TRACE(r);
        if (r == 12) store().set("game_3_12_isPlayable", 1.0);  // the lock state does not move it
        draw(3, r);
        auto& g = app::g();
        // Six tiles to a row, 64 apart: round 8 gives index 7 % 6 = 1, so x is 142, and it lies in
        // the second row at y 208.
        const double x = xs[(r - 1) % 6], y = r <= 6 ? 120 : 208;
        EXPECT_DOUBLE_EQ(g.button_game_1_R[r]->x, x);
        EXPECT_DOUBLE_EQ(g.button_game_1_R[r]->y, y);
        EXPECT_DOUBLE_EQ(g.button_game_1_R[r]->width(), 55);
        EXPECT_DOUBLE_EQ(g.button_game_1_R[r]->height(), 65);
        EXPECT_DOUBLE_EQ(g.text_game_1_R_1[r]->y, y - 10);
        EXPECT_DOUBLE_EQ(g.text_game_1_R[r]->x, x);  // two-digit numbers centre too
        EXPECT_DOUBLE_EQ(g.text_game_1_R[r]->y, y + 14);
        EXPECT_EQ(g.text_game_1_R[r]->fontSize, 28);
        EXPECT_EQ(g.text_game_1_R_1[r]->fontSize, 15);
        EXPECT_EQ(g.text_game_1_R[r]->font, "HoboStd");
        const auto& stars = g.game_M_R_star[tiles::roundId(3, r)];
        // The middle star is centred on the tile: for round 1 at x 78 the stars stand at 64, 78
        // and 92, all at y 159.
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(stars[k]->x, x - 14 + 14 * k);
            EXPECT_DOUBLE_EQ(stars[k]->y, y + 39);
            EXPECT_DOUBLE_EQ(stars[k]->width(), 12);
        }
    }
    // These are still the badges of the round-1 draw, since rounds 2 to 12 left them alone. They
    // stand on the first tile's centre.
    for (int k = 0; k < 3; ++k) {
        const auto& b = app::g().achievement[k];
        EXPECT_EQ(b->path, "images/achievement_" + std::to_string(k + 1) + ".png");
        EXPECT_DOUBLE_EQ(b->x, 78);
        EXPECT_DOUBLE_EQ(b->y, 120);
        EXPECT_DOUBLE_EQ(b->width(), 35);
        EXPECT_DOUBLE_EQ(b->height(), 36);
    }
}

TEST_F(LevelTileTest, UnlockValueGivesOpenLockedOrOddLook) {
    struct Case {
        int mission, round;
        // No value means that the key is missing from the store.
        std::optional<StoreValue> value;
        std::string scroll;
        double scrollAlpha;
        // Has to be given per case, because the colour for an odd value depends on the tile: 1_2
        // and 2_3 turn white, while 1_4, 2_1 and 4_9 stay brown.
        platform::Color color;
        double numberAlpha;
    };
    const std::string open = "images/menu_scroll.png", locked = "images/menu_scroll_unfinished.png";
    const std::vector<Case> cases = {
        {1, 2, 1.0, open, 1, kBlack, 1},
        {2, 1, 1.0, open, 1, kBlack, 1},
        {4, 12, 1.0, open, 1, kBlack, 1},
        {1, 2, std::nullopt, locked, 1, kBrown, 0.5},
        {3, 7, std::nullopt, locked, 1, kBrown, 0.5},
        // Values the game never writes: invisible scroll, readable number.
        {1, 2, StoreValue{std::string("1")}, open, 0, kWhite, 1},
        {2, 3, 2.0, open, 0, kWhite, 1},
        {1, 4, 2.0, open, 0, kBrown, 1},
        {2, 1, StoreValue{std::string("yes")}, open, 0, kBrown, 1},
        {4, 9, 0.0, open, 0, kBrown, 1},
    };
    for (const auto& c : cases) {
        const std::string id = tiles::roundId(c.mission, c.round);
        SCOPED_TRACE(id);
        // Tile 1_2 comes up several times. Without the removal, its case with no value would still
        // find the 1.0 of the first case and show an open tile.
        store().remove("game_" + id + "_isPlayable");
        put("game_" + id + "_isPlayable", c.value);
        draw(c.mission, c.round);
        auto& g = app::g();
        EXPECT_EQ(g.button_game_1_R[c.round]->path, c.scroll);
        EXPECT_EQ(g.button_game_1_R[c.round]->alpha, c.scrollAlpha);
        EXPECT_EQ(g.text_game_1_R_1[c.round]->color, c.color);
        EXPECT_EQ(g.text_game_1_R[c.round]->color, c.color);
        EXPECT_EQ(g.text_game_1_R_1[c.round]->alpha, 1);
        EXPECT_EQ(g.text_game_1_R[c.round]->alpha, c.numberAlpha);
        // The global keeps the value as stored, type included: the text "1" stays a text and is
        // not turned into a number.
        EXPECT_EQ(g.game_M_R_isPlayable[id], c.value);
    }
}

TEST_F(LevelTileTest, BestResultMergeFollowsTheTable) {
    struct Case {
        std::optional<StoreValue> best, latest;
        int shown;
        // Empty means that the draw must leave the stored best as it was, even when that is an odd
        // value.
        std::optional<double> saved;  // new achieved_star value, if any
    };
    const auto n = [](double v) { return std::optional<StoreValue>(v); };
    const auto none = std::optional<StoreValue>();
    const auto text = [](const char* s) { return std::optional<StoreValue>(std::string(s)); };
    // A latest result of 1 to 3 is saved when it beats the best, and a missing, zero or text best
    // loses to it: best 1 with latest 2 shows and saves 2, best 3 with latest 1 shows 3 and saves
    // nothing. The odd rows pin down what is shown outside that range, such as best 5 with latest
    // 2, which shows 3 stars and keeps the 5.
    const std::vector<Case> cases = {
        {none, none, 0, {}},
        {none, n(0), 0, {}},
        {none, n(1), 1, 1},
        {none, n(2), 2, 2},
        {none, n(3), 3, 3},
        {n(1), none, 1, {}},
        {n(1), n(0), 1, {}},
        {n(1), n(1), 1, {}},
        {n(1), n(2), 2, 2},
        {n(1), n(3), 3, 3},
        {n(2), none, 2, {}},
        {n(2), n(0), 2, {}},
        {n(2), n(1), 2, {}},
        {n(2), n(2), 2, {}},
        {n(2), n(3), 3, 3},
        {n(3), none, 3, {}},
        {n(3), n(0), 3, {}},
        {n(3), n(1), 3, {}},
        {n(3), n(2), 3, {}},
        {n(3), n(3), 3, {}},
        // Values the game never writes.
        {none, n(4), 0, {}},
        {none, n(1.5), 0, {}},
        {n(1), n(-1), 1, {}},
        {n(3), n(7), 0, {}},
        {n(5), n(2), 3, {}},
        {n(0), n(2), 2, 2},
        {n(0), none, 0, {}},
        {text("2"), n(3), 3, 3},
        {text("x"), none, 0, {}},
        {n(2), text("3"), 2, {}},
        {none, text("3"), 0, {}},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        // Each case needs an empty store, or a best saved by the previous one would stand in for a
        // missing value.
        store().deleteFile();
        put("achieved_star_2_5", c.best);
        put("countStars_2_5", c.latest);
        draw(2, 5);
        EXPECT_EQ(earnedStars("2_5"), c.shown);
        EXPECT_EQ(store().get("achieved_star_2_5"), c.saved ? std::optional<StoreValue>(*c.saved) : c.best);
        EXPECT_EQ(store().get("countStars_2_5"), c.latest);    // the latest is never touched
        EXPECT_EQ(app::g().achieved_star_M_R["2_5"], c.best);  // as read, before any save
        EXPECT_EQ(app::g().countStars_M_R["2_5"], c.latest);
        EXPECT_FALSE(store().get("game2isPlayable"));  // only round-1 tiles save it
        // The next draw shows the same and saves nothing more.
        const auto before = store().all();
        // After a save both values agree: best 1 with latest 2 became 2 and 2, so the second draw
        // finds no better result to write.
        draw(2, 5);
        EXPECT_EQ(earnedStars("2_5"), c.shown);
        EXPECT_EQ(store().all(), before);
    }
}

// The best is merged only when the tile is drawn. A rating that is overwritten before that is
// lost, here the 3 behind the 1.
TEST_F(LevelTileTest, ReplayBeforeAVisitOnlyTheLastRatingReachesTheBest) {
    store().set("countStars_1_4", 3.0);
    store().set("countStars_1_4", 1.0);  // Replay rated it again before the level select
    draw(1, 4);
    EXPECT_EQ(earnedStars("1_4"), 1);
    EXPECT_EQ(store().getNumber("achieved_star_1_4"), 1);
    // With a visit between the two results the best stays 3.
    store().set("countStars_1_5", 3.0);
    // This draw stores 3 as the best, so the later 1 cannot lower it.
    draw(1, 5);
    store().set("countStars_1_5", 1.0);
    draw(1, 5);
    EXPECT_EQ(earnedStars("1_5"), 3);
    EXPECT_EQ(store().getNumber("achieved_star_1_5"), 3);
}

TEST_F(LevelTileTest, RoundOneTileSavesTheExtraKeyOnlyForANewBestOfTwoOrThree) {
    store().set("countStars_1_1", 2.0);
    draw(1, 1);
    EXPECT_EQ(earnedStars("1_1"), 2);
    EXPECT_EQ(store().getNumber("achieved_star_1_1"), 2);
    EXPECT_EQ(store().getNumber("game2isPlayable"), 1);
    // Removed so that its absence after the next draw proves that an unchanged best does not write
    // it again.
    store().remove("game2isPlayable");
    draw(1, 1);  // nothing new: nothing saved
    EXPECT_FALSE(store().get("game2isPlayable"));

    // One star is a new best and is saved as such, but it does not write the extra key. The same
    // tile then rises from 1 to 3 and does, under the same key name although this is mission 3.
    store().set("countStars_3_1", 1.0);
    draw(3, 1);
    EXPECT_EQ(store().getNumber("achieved_star_3_1"), 1);
    EXPECT_FALSE(store().get("game2isPlayable"));
    store().set("countStars_3_1", 3.0);
    draw(3, 1);
    EXPECT_EQ(store().getNumber("game2isPlayable"), 1);
}

// A lower number is the better badge picture's counterpart in reverse order: level 1 shows
// achievement_3 and level 3 shows achievement_1, so badge = 4 - level for the levels 1 to 3. With
// 2 remembered, a new 1 shows badge 3 and is remembered, while a new 3 still shows badge 2 and
// leaves the 2 in place.
TEST_F(LevelTileTest, BadgeShowsTheLowerLevelAndRemembersIt) {
    struct Case {
        std::optional<StoreValue> remembered, fresh;
        int badge;  // 1..3: achievement_1..3; 0: none
        std::optional<StoreValue> rememberedAfter;
    };
    const auto n = [](double v) { return std::optional<StoreValue>(v); };
    const auto none = std::optional<StoreValue>();
    const auto text = [](const char* s) { return std::optional<StoreValue>(std::string(s)); };
    const std::vector<Case> cases = {
        {none, none, 0, none},
        {none, n(1), 3, n(1)},
        {none, n(2), 2, n(2)},
        {none, n(3), 1, n(3)},
        {n(1), n(1), 3, n(1)},
        {n(1), n(2), 3, n(1)},
        {n(1), n(3), 3, n(1)},
        {n(2), n(1), 3, n(1)},
        {n(2), n(2), 2, n(2)},
        {n(2), n(3), 2, n(2)},
        {n(3), n(1), 3, n(1)},
        {n(3), n(2), 2, n(2)},
        {n(3), n(3), 1, n(3)},
        // A remembered level with no new one keeps showing.
        {n(2), none, 2, n(2)},
        // Levels the game never writes.
        {none, n(0), 0, none},
        {n(2), n(0), 0, n(2)},
        {n(0), n(2), 0, n(0)},
        {n(5), n(2), 2, n(2)},
        {none, text("2"), 0, none},
        {text("1"), n(3), 1, n(3)},
        {n(2), n(2.5), 2, n(2)},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        store().deleteFile();
        put("whatPreviousAchievement", c.remembered);
        put("whatAchievement", c.fresh);
        // The trace line has already raised i, so the first case draws mission 2 and the fourth
        // draws mission 1.
        draw(1 + i % 4, 1);  // every round-1 tile does the same
        EXPECT_EQ(shownBadge(), c.badge);
        EXPECT_EQ(store().get("whatPreviousAchievement"), c.rememberedAfter);
        EXPECT_EQ(store().get("whatAchievement"), c.fresh);
    }
}

TEST_F(LevelTileTest, OtherTilesMakeNoBadges) {
    draw(1, 1);
    // Compared by identity: drawing round 2 must leave the very same object in the slot, not an
    // equal new one.
    auto badge = app::g().achievement[0];
    draw(1, 2);
    EXPECT_EQ(app::g().achievement[0], badge);
}

// The order of loading matters. Both missions' modules for round 5 put their function into the
// same global slot, so mission 2 must be loaded second to own it. Asking for mission 1 again
// returns the loaded module and does not take the slot back.
TEST_F(LevelTileTest, EachModuleDrawsItsOwnRoundWhateverTheSharedGlobalHolds) {
    auto* m15 = tiles::requireTile(1, 5);
    auto* m25 = tiles::requireTile(2, 5);
    EXPECT_EQ(tiles::requireTile(1, 5), m15);  // loaded once: the same table
    EXPECT_EQ(m15->functionName(), "insert_game_1_5");
    EXPECT_EQ(m25->functionName(), "insert_game_1_5");
    EXPECT_EQ(platform::module<tiles::LevelTileModule>("module_game_4_12")->round(), 12);
    // There are only four missions, and asking for a tile beyond them gives null.
    EXPECT_EQ(tiles::requireTile(5, 1), nullptr);

    store().set("game_1_5_isPlayable", 1.0);
    store().set("countStars_1_5", 2.0);
    store().set("countStars_2_5", 3.0);
    app::g().insert_game_1_R[5]();  // the global: mission 2's function, loaded last
    // The unlock value was stored for 1_5 only, so a locked picture shows that mission 2's tile
    // was drawn. Its three stars appear even though it is locked.
    EXPECT_EQ(app::g().button_game_1_R[5]->path, "images/menu_scroll_unfinished.png");
    EXPECT_EQ(earnedStars("2_5"), 3);
    EXPECT_FALSE(app::g().game_M_R_star.count("1_5"));
    // Called through its own module, mission 1 draws its own tile and takes over the shared button
    // slot of round 5.
    m15->insert_game_1_R();
    EXPECT_EQ(app::g().button_game_1_R[5]->path, "images/menu_scroll.png");
    EXPECT_EQ(earnedStars("1_5"), 2);
    EXPECT_EQ(earnedStars("2_5"), 3);  // the stars carry the mission: both sets live
}

}  // namespace
