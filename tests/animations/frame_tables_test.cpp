/*
 * Checks five sprite-sheet frame tables, reached by module name, against expected sizes, cells and
 * frame names. One test holds all five to a common packing grid, and a second pins frames that
 * repeat a cell or run in an unusual order. The others compare each table with its "@2x" twin and
 * check that a table is shared and can be turned into a sheet image. Frame numbers from
 * getFrameIndex start at 1 while the frames vector starts at 0, so frame n is frames[n - 1].
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "animations/FrameTable.h"
#include "tests/support/GameFixture.h"

using animations::FrameTable;

namespace {

struct SheetCase {
    const char* module;
    int frames, w, h, sheetW, sheetH;
    platform::Frame first;
    const char* firstName;
    const char* lastName;
    // Lower than frames when an animation shows a cell more than once: key_animation plays 11
    // frames over 6 cells.
    int distinctCells;
};

// Sheet sizes follow from the grid: polly_jumping is 10 columns of 65 + 2 plus 2, or 672 wide, and
// 2 rows of 95 + 2 plus 2, or 196 high.
const SheetCase kSheets[] = {
    {"key_animation",
     11,
     46,
     56,
     290,
     60,
     {242, 2, 46, 56},
     "skeleton-animation0",
     "skeleton-animation90",
     6},
    {"lock_anim", 17, 233, 310, 1412, 938, {1177, 314, 233, 310}, "lock_anim_0001", "lock_anim_0017", 17},
    {"polly_headbang",
     6,
     96,
     64,
     100,
     398,
     {2, 332, 96, 64},
     "skeleton-animation_01",
     "skeleton-animation_06",
     6},
    {"polly_jumping",
     21,
     65,
     95,
     672,
     196,
     {605, 99, 65, 95},
     "skeleton-animation_001",
     "skeleton-animation_021",
     20},
    {"polly_tailwag",
     9,
     97,
     65,
     794,
     69,
     {695, 2, 97, 65},
     "skeleton-animation_01",
     "skeleton-animation_09",
     8},
};

// Two entries count as the same when they cut the same rectangle, which is how repeated cells are
// recognised below.
bool same(const platform::Frame& a, const platform::Frame& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class FrameTableTest : public testing_support::GameFixture {
  protected:
    const FrameTable& table(const std::string& name) {
        auto* t = platform::module<FrameTable>(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
};

}  // namespace

TEST_F(FrameTableTest, EverySheetFollowsThePackingRulesAndNamesItsFramesInOrder) {
    for (const auto& c : kSheets) {
        SCOPED_TRACE(c.module);
        const auto& t = table(c.module);
        const auto& s = t.getSheet();
        // Fatal on a mismatch, because front() on an empty vector is undefined.
        ASSERT_EQ(s.frames.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(s.sheetContentWidth, c.sheetW);
        EXPECT_EQ(s.sheetContentHeight, c.sheetH);
        EXPECT_TRUE(same(s.frames.front(), c.first));
        int right = 0, bottom = 0;
        std::set<std::pair<int, int>> cells;
        for (const auto& f : s.frames) {
            EXPECT_EQ(f.width, c.w);
            EXPECT_EQ(f.height, c.h);
            // Cells sit on a grid of the frame size plus a 2 px gap, 2 px in from the edges.
            EXPECT_EQ((f.x - 2) % (c.w + 2), 0);
            // For lock_anim the row step is 312, so its first frame at y 314 lies in the second
            // row: (314 - 2) % 312 is 0.
            EXPECT_EQ((f.y - 2) % (c.h + 2), 0);
            right = std::max(right, f.x + f.width);
            bottom = std::max(bottom, f.y + f.height);
            // The set drops repeats, so its size is the number of different cells rather than of
            // frames.
            cells.insert({f.x, f.y});
        }
        // The farthest cell plus the 2 px edge must reach the sheet size exactly: for
        // key_animation 242 + 46 + 2 is 290.
        EXPECT_EQ(right + 2, c.sheetW);
        EXPECT_EQ(bottom + 2, c.sheetH);
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(c.distinctCells));
        // Names are not shared even where cells are: each frame has its own entry.
        EXPECT_EQ(t.frameIndex.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(t.getFrameIndex(c.firstName), 1);
        EXPECT_EQ(t.getFrameIndex(c.lastName), c.frames);
    }
}

TEST_F(FrameTableTest, RepeatedCellsAndTheKeysOddLastName) {
    const auto& key = table("key_animation");
    // The names count from 0, so "skeleton-animation5" is frame 6. The eleventh frame breaks that
    // pattern: it answers to 90, and 10 is unknown.
    EXPECT_EQ(key.getFrameIndex("skeleton-animation90"), 11);
    EXPECT_EQ(key.getFrameIndex("skeleton-animation10"), std::nullopt);
    EXPECT_EQ(key.getFrameIndex("skeleton-animation5"), 6);
    const auto& kf = key.getSheet().frames;
    // Right to left over the six cells, then back: frame 6 is the leftmost, 7..11 mirror 5..1.
    EXPECT_EQ(kf[5].x, 2);
    // For i = 7 this compares kf[6] with kf[4], and for i = 11 kf[10] with kf[0].
    for (int i = 7; i <= 11; ++i) EXPECT_TRUE(same(kf[i - 1], kf[11 - i])) << i;

    // Frame 21 returns to the cell of frame 1, which leaves 20 distinct cells for 21 frames.
    const auto& jump = table("polly_jumping").getSheet().frames;
    EXPECT_TRUE(same(jump[20], jump[0]));
    EXPECT_TRUE(same(jump[1], platform::Frame{605, 2, 65, 95}));
    EXPECT_TRUE(same(jump[19], platform::Frame{2, 2, 65, 95}));
    const auto& wag = table("polly_tailwag").getSheet().frames;
    EXPECT_TRUE(same(wag[8], wag[0]));
    EXPECT_TRUE(same(wag[7], platform::Frame{2, 2, 97, 65}));

    // The sheet has room for 6 x 3 = 18 cells but 17 frames; the bottom right cell, at (1177,
    // 626), must stay unused.
    for (const auto& f : table("lock_anim").getSheet().frames) EXPECT_FALSE(f.x == 1177 && f.y == 626);
    EXPECT_TRUE(same(table("lock_anim").getSheet().frames[16], platform::Frame{2, 2, 233, 310}));
}

TEST_F(FrameTableTest, TwinsHoldEveryNumberDoubledUnderTheSameNames) {
    for (const auto& c : kSheets) {
        SCOPED_TRACE(c.module);
        const auto& one = table(c.module);
        const auto& two = table(std::string(c.module) + "@2x");
        EXPECT_EQ(two.getSheet().sheetContentWidth, 2 * one.getSheet().sheetContentWidth);
        EXPECT_EQ(two.getSheet().sheetContentHeight, 2 * one.getSheet().sheetContentHeight);
        // The loop indexes both vectors by the length of the first, so unequal sizes must end the
        // test here.
        ASSERT_EQ(two.getSheet().frames.size(), one.getSheet().frames.size());
        for (std::size_t i = 0; i < one.getSheet().frames.size(); ++i) {
            const auto& a = one.getSheet().frames[i];
            EXPECT_TRUE(same(two.getSheet().frames[i], {2 * a.x, 2 * a.y, 2 * a.width, 2 * a.height})) << i;
        }
        // Equal names and numbers let a caller swap one table for the other without touching its
        // frame lookups.
        EXPECT_EQ(two.frameIndex, one.frameIndex);
    }
}

TEST_F(FrameTableTest, OneTableServesEveryUserAndCutsItsOwnSheetImage) {
    // Compares addresses, not contents: two lookups must give the very same sheet object.
    EXPECT_EQ(&table("polly_headbang").getSheet(), &table("polly_headbang").getSheet());
    auto sheet = animations::makeSheet("key_animation");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->path, "animations/key_animation.png");
    EXPECT_EQ(sheet->frames.size(), 11u);
    EXPECT_EQ(sheet->sheetWidth, 290);
    // An unknown name yields null, which callers have to check before use.
    EXPECT_EQ(animations::makeSheet("no_such_sheet"), nullptr);
}
