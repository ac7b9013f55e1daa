#pragma once
// Where each frame of the animated figures' sprite sheets lies: the one copy of these
// numbers. The game cuts the sheets by them (FrameTable) and the asset generator draws the
// sheets cell for cell by them, so the two cannot drift apart. Pixels of the
// normal-resolution sheet image; x, y are a cell's top-left corner. Needs nothing of the
// engine, so the generator can use it on its own.
#include <string>
#include <vector>

#include "animations/FrameNames.h"

namespace animations {

struct Cell {
    int x = 0, y = 0;
};

struct SheetLayout {
    int frameW = 0, frameH = 0;  // every frame of a sheet has the same size
    int sheetW = 0, sheetH = 0;
    std::vector<Cell> frames;        // frame 1 first; a cell may serve several frames
    std::vector<std::string> names;  // frame names, in frame order
};

// The key on the star track: six cells in one row; the frames swing from the rightmost
// cell to the leftmost and back. The eleventh frame is named 90, not 10.
inline SheetLayout keyAnimationLayout() {
    SheetLayout l{46, 56, 290, 60, {}, numberedNames("skeleton-animation", 0, 9, 1)};
    for (int x : {242, 194, 146, 98, 50, 2, 50, 98, 146, 194, 242}) l.frames.push_back({x, 2});
    l.names.push_back("skeleton-animation90");
    return l;
}

// The padlock: a grid of six columns and three rows; the cell at (1177, 626) is never used.
inline SheetLayout lockAnimLayout() {
    return {233,
            310,
            1412,
            938,
            {{1177, 314},
             {942, 626},
             {942, 314},
             {707, 626},
             {707, 314},
             {1177, 2},
             {942, 2},
             {707, 2},
             {472, 626},
             {472, 314},
             {472, 2},
             {237, 626},
             {237, 314},
             {237, 2},
             {2, 626},
             {2, 314},
             {2, 2}},
            numberedNames("lock_anim_", 1, 17, 4)};
}

// The dog banging its head: one column, played from the bottom cell up.
inline SheetLayout pollyHeadbangLayout() {
    SheetLayout l{96, 64, 100, 398, {}, numberedNames("skeleton-animation_", 1, 6, 2)};
    for (int i = 0; i < 6; ++i) l.frames.push_back({2, 332 - 66 * i});
    return l;
}

// The dog jumping: ten columns of two rows, from the rightmost column to the leftmost,
// lower cell before upper; the last frame shows the first cell again so the jump ends
// where it began.
inline SheetLayout pollyJumpingLayout() {
    SheetLayout l{65, 95, 672, 196, {}, numberedNames("skeleton-animation_", 1, 21, 3)};
    for (int col = 9; col >= 0; --col) {
        l.frames.push_back({2 + 67 * col, 99});
        l.frames.push_back({2 + 67 * col, 2});
    }
    l.frames.push_back(l.frames.front());
    return l;
}

// The dog wagging its tail: one row from right to left; the ninth frame shows the first
// cell again.
inline SheetLayout pollyTailwagLayout() {
    SheetLayout l{97, 65, 794, 69, {}, numberedNames("skeleton-animation_", 1, 9, 2)};
    for (int col = 7; col >= 0; --col) l.frames.push_back({2 + 99 * col, 2});
    l.frames.push_back(l.frames.front());
    return l;
}

}  // namespace animations
