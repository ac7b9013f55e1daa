// Every single picture of the pack (sprite sheets and word cards live apart).
#include <algorithm>
#include <cmath>
#include <vector>

#include "ArtKit.h"
#include "Characters.h"
#include "Pack.h"

namespace assetgen {

using namespace art;

namespace {

using Draw = std::function<void(cairo_t*)>;

// The fourth number of an Rgb is its opacity, so this is solid white. The mask picture relies on
// that as well as the lettering and icons.
const Rgb kWhite = {1, 1, 1, 1};
// Shared by the coloured buttons, the mission number and the sash, so a change here shows in many
// pictures. Labels much bigger or smaller than those spell out their own style instead: "Start" at
// size 30 uses 4 where this has 3, and "Reset" at size 12 uses 2.2.
const TextStyle kButtonText = {kWhite, kInk, 3, {0, 0, 0, 0.25}, 1.5};

// ------------------------------------------------------------ backgrounds

void sky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    // Starts at the origin and covers the full w by h, so it must be the first thing a scene
    // paints. The fills used here leave the path in place so that an outline can follow. Where
    // none follows, as here, cairo_new_path drops it, or the next shape would be added to this
    // rectangle.
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, bottom);
    cairo_new_path(cr);
}

void clouds(cairo_t* cr, double w, double h, int seed, double alpha = 0.95) {
    Rand rnd(seed);
    // The centre stays within the upper part of the picture: for h = 320, cy lies between 25.6 and
    // 96. Width drives everything else, so a cloud 80 wide is 36 tall and its gradient runs from
    // 24 above the centre to 20 below. Adding i to the seed gives the four clouds different shape
    // seeds.
    for (int i = 0; i < 4; ++i) {
        double cx = rnd.range(0.1, 0.9) * w, cy = rnd.range(0.08, 0.3) * h;
        double cw = rnd.range(60, 100);
        cloudShape(cr, cx, cy, cw, cw * 0.45, seed + i);
        fillVertical(cr, cy - cw * 0.3, cy + cw * 0.25, {1, 1, 1, alpha}, {0.88, 0.94, 1, alpha});
        cairo_new_path(cr);
    }
}

// Paints from far to near, since later layers cover earlier ones: sky, sun, clouds, far hills,
// near hills, grass, flowers. The seed goes to the clouds, the tufts and the flower scatter, and
// the hills, sun and colours stay the same, so two meadows with different seeds look like the same
// countryside.
void meadow(cairo_t* cr, double w, double h, int seed) {
    sky(cr, w, h, hex("#5bb8f0"), hex("#d4f1ff"));
    sun(cr, w * 0.86, h * 0.16, 24);
    clouds(cr, w, h, seed);
    hillsBand(cr, w, h * 0.62, 18, 1.5, 0.4, hex("#9fdc6a"), hex("#6cbf45"), h);
    hillsBand(cr, w, h * 0.74, 14, 2, 2.1, hex("#7fd052"), hex("#4ea534"), h);
    grassTufts(cr, 0, w, h * 0.98, 10, hex("#3f8f2b"), seed);
    // Flowers get a seed of their own rather than the one given to the clouds and grass. Their
    // heights run from 0.8 to 0.95 of h, which is 256 to 304 in a 320-high scene, below the near
    // hill's line at 236.8. The colours go round in threes.
    Rand rnd(seed * 7);
    for (int i = 0; i < 9; ++i)
        flower(cr, rnd.range(10, w - 10), rnd.range(h * 0.8, h * 0.95), 4,
               i % 3 == 0   ? hex("#ff7aa8")
               : i % 3 == 1 ? hex("#fff07a")
                            : hex("#ffffff"));
}

void beach(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex("#48a6e8"), hex("#c8ecff"));
    sun(cr, w * 0.15, h * 0.15, 22);
    clouds(cr, w, h, 11);
    // The water is filled right down to the bottom although sand covers it from about 0.8 of h.
    // The sand's top edge is wavy, so there has to be water behind it wherever it dips.
    cairo_rectangle(cr, 0, h * 0.55, w, h * 0.45);
    fillVertical(cr, h * 0.55, h, hex("#2fa4d9"), hex("#1c7fb8"));
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        double y = h * 0.6 + i * 12;
        cairo_move_to(cr, 0, y);
        // One pass draws a whole ripple, 20 units long: a crest 10 wide and then a trough 10 wide,
        // ending at the height it began. Because the test is x <= w, the last ripple starts at the
        // right edge and runs past it, so no line stops short. For h = 320 the five lines lie at
        // 192, 204, 216, 228 and 240, above the sand.
        for (double x = 0; x <= w; x += 20)
            quadTo(cr, x + 5, y - 4, x + 10, y), quadTo(cr, x + 15, y + 4, x + 20, y);
        outline(cr, 1.5, {1, 1, 1, 0.35});
    }
    hillsBand(cr, w, h * 0.8, 10, 1, 0.8, hex("#ffe4a3"), hex("#f2c46d"), h);
    // A beach ball and a shell for the eye to find.
    ellipse(cr, w * 0.82, h * 0.86, 14, 14);
    fill(cr, {1, 1, 1, 1});
    outline(cr, 2);
    // Three wedges make the ball's coloured panels. They start 2.09 radians apart, a third of a
    // turn, and span 1.05, a sixth, so white gaps of equal size are left between them. The move to
    // the centre first makes cairo_arc join on with a straight edge, and closing the path gives
    // the other one.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * 0.82, h * 0.86);
        cairo_arc(cr, w * 0.82, h * 0.86, 14, i * 2.09, i * 2.09 + 1.05);
        cairo_close_path(cr);
    }
    fill(cr, hex("#ff5a5f"));
    outline(cr, 2);
    starPath(cr, w * 0.2, h * 0.92, 9, 4);
    fill(cr, hex("#ff8c5a"));
    outline(cr, 1.5);
}

void forest(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex("#f7b267"), hex("#ffe8b8"));
    sun(cr, w * 0.5, h * 0.3, 26);
    hillsBand(cr, w, h * 0.6, 16, 1.5, 1.2, hex("#c9a44a"), hex("#a8812e"), h);
    // Seven trunks at x = 30, 102 and so on up to 462 span a 480-wide scene. The remainders of i
    // vary height, size and colour without a random source. The trees are painted between the two
    // hill bands, so the nearer band covers whatever reaches below its crest.
    for (int i = 0; i < 7; ++i)
        tree(cr, 30 + i * 72, h * 0.78 + (i % 2) * 8, 50 + (i % 3) * 8,
             i % 2 ? hex("#e8742c") : hex("#d9a52c"));
    hillsBand(cr, w, h * 0.85, 8, 2, 0.2, hex("#a7c957"), hex("#6a994e"), h);
    grassTufts(cr, 0, w, h * 0.99, 9, hex("#4f7a36"), 5);
}

void snowy(cairo_t* cr, double w, double h) {
    sky(cr, w, h, hex("#3d5a9e"), hex("#a8c6f0"));
    // The forty flakes are gathered into one path and filled in one go, so two that overlap do not
    // add up to a brighter spot at 0.8 opacity. They are painted before the moon and the
    // mountains, which hide the ones that fall behind them.
    Rand rnd(21);
    for (int i = 0; i < 40; ++i) {
        ellipse(cr, rnd.range(0, w), rnd.range(0, h * 0.7), 1.5, 1.5);
    }
    setColour(cr, {1, 1, 1, 0.8});
    cairo_fill(cr);
    ellipse(cr, w * 0.8, h * 0.18, 18, 18);
    fillRadial(cr, w * 0.78, h * 0.16, 20, hex("#ffffff"), hex("#e6ecff"));
    cairo_new_path(cr);
    // Mountains with snow caps.
    for (int i = 0; i < 3; ++i) {
        // For a 480 by 320 picture the peaks stand at x = 96, 249.6 and 403.2, and the middle one
        // is lower, with its top at 115.2 against 89.6. They share a foot line at 0.75 of h.
        // Neighbours overlap, being 260 wide and about 154 apart, so the one to the right covers
        // the one to the left.
        double mx = w * (0.2 + i * 0.32), top = h * (0.28 + (i % 2) * 0.08);
        cairo_move_to(cr, mx - 130, h * 0.75);
        cairo_line_to(cr, mx, top);
        cairo_line_to(cr, mx + 130, h * 0.75);
        cairo_close_path(cr);
        fillVertical(cr, top, h * 0.75, hex("#7b8fc4"), hex("#50629a"));
        outline(cr, 2);
        // The cap is placed from the peak in fixed units and does not follow the slope. On the
        // tall peaks the rock is only about 28 wide either side at 32 below the top, so the
        // corners at 38 hang over the edge like drifted snow. The points at 18, 0 and 18 make the
        // ragged lower edge.
        cairo_move_to(cr, mx - 38, top + 32);
        cairo_line_to(cr, mx, top);
        cairo_line_to(cr, mx + 38, top + 32);
        cairo_line_to(cr, mx + 18, top + 26);
        cairo_line_to(cr, mx, top + 36);
        cairo_line_to(cr, mx - 18, top + 26);
        cairo_close_path(cr);
        fill(cr, {1, 1, 1, 1});
        outline(cr, 1.5);
    }
    hillsBand(cr, w, h * 0.78, 12, 1.5, 0.5, hex("#ffffff"), hex("#d6e4f5"), h);
    for (int i = 0; i < 5; ++i) {
        double tx = 40 + i * 100, ty = h * 0.9;
        // Each fir is three stacked triangles, rising 14 a tier and losing 3 of half-width. A tier
        // is 22 tall, so it overlaps the next by 8 and leaves no gap in the trunkless tree. The
        // tiers share one path, which is filled first and outlined after, so the edges inside the
        // overlaps stay visible as branches.
        for (int j = 0; j < 3; ++j) {
            cairo_move_to(cr, tx - 18 + j * 3, ty - j * 14);
            cairo_line_to(cr, tx, ty - 22 - j * 14);
            cairo_line_to(cr, tx + 18 - j * 3, ty - j * 14);
            cairo_close_path(cr);
        }
        fill(cr, hex("#2f7d4f"));
        outline(cr, 1.5);
    }
}

void rays(cairo_t* cr, double cx, double cy, double r, int count, Rgb a, Rgb b) {
    // The full turn is cut into count equal wedges, painted in turn with b and a. An even count is
    // needed for the last wedge to differ from the first, and the full-screen callers pass 20, 24
    // and 28. Their radius of 600 reaches past the corners, which lie about 300 from the centre at
    // the farthest. Separate fills let a and b be see-through.
    for (int i = 0; i < count; ++i) {
        double a0 = i * 2 * M_PI / count, a1 = (i + 1) * 2 * M_PI / count;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
        setColour(cr, i % 2 ? a : b);
        cairo_fill(cr);
    }
}

void room(cairo_t* cr, double w, double h, bool night) {
    // Scenery is painted back to front: wall, window, floor, rug and then the bed, which covers
    // part of the rug. The wall, floor and rug scale with w and h, but the window's size and the
    // bed's main measures are fixed units, made to fit a picture 480 by 320.
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, night ? hex("#6c6fc4") : hex("#ffe2b8"), night ? hex("#4a4c9a") : hex("#ffc98a"));
    cairo_new_path(cr);
    // Wallpaper dots.
    for (int y = 10; y < h * 0.7; y += 28)
        for (int x = (y / 28) % 2 * 14 + 8; x < w; x += 28) ellipse(cr, x, y, 3, 3);
    // The wallpaper dots are one path filled once. Integer division picks the row's parity, so
    // every other row is moved half a step: row y = 10 starts at x = 8, and row y = 38 starts at x
    // = 22. Dots behind the window and the bed are simply painted over.
    setColour(cr, {1, 1, 1, 0.18});
    cairo_fill(cr);
    // Window, on the left wall: the bed stands on the right.
    double wx = 16, wy = h * 0.22, ww = 80, wh = 80;
    roundRect(cr, wx, wy, ww, wh, 6);
    fillVertical(cr, wy, wy + wh, night ? hex("#1f2a5c") : hex("#6cc3f5"),
                 night ? hex("#3b4c8c") : hex("#c8ecff"));
    // The same rectangle is stroked twice, first 6 wide in near white and then 2 wide in the dark
    // outline colour, which leaves a pale frame with a thin line along its middle. It is built
    // again in between because outline uses up the path.
    outline(cr, 6, hex("#f4f4f4"));
    roundRect(cr, wx, wy, ww, wh, 6);
    outline(cr, 2);
    cairo_move_to(cr, wx + ww / 2, wy);
    cairo_line_to(cr, wx + ww / 2, wy + wh);
    cairo_move_to(cr, wx, wy + wh / 2);
    cairo_line_to(cr, wx + ww, wy + wh / 2);
    outline(cr, 4, hex("#f4f4f4"));
    // The crescent is a pale disc with a second, smaller disc laid over it, moved 6 right and 4
    // up. That one is painted in the colour at the top of the night sky, so if the window's night
    // gradient changes, this colour has to change with it or the covering disc will show.
    if (night) {
        cairo_arc(cr, wx + 30, wy + 25, 12, 0, 2 * M_PI);
        fill(cr, hex("#fff4b0"));
        cairo_new_path(cr);
        cairo_arc(cr, wx + 36, wy + 21, 10, 0, 2 * M_PI);
        fill(cr, hex("#1f2a5c"));
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) sparkle(cr, wx + 70 + (i % 2) * 20, wy + 15 + i * 17, 4, hex("#fff4b0"));
    }
    // Floor boards.
    cairo_rectangle(cr, 0, h * 0.75, w, h * 0.25);
    fillVertical(cr, h * 0.75, h, hex("#c98b52"), hex("#9a6332"));
    cairo_new_path(cr);
    // The board lines start on the floor's own top edge and lie 14 apart, at 240 to 310 in a
    // 320-high room. They are stroked together as one thin, half-clear path.
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 0, h * 0.75 + i * 14);
        cairo_line_to(cr, w, h * 0.75 + i * 14);
    }
    outline(cr, 1.2, {0.35, 0.2, 0.1, 0.4});
    // Rug.
    ellipse(cr, w * 0.5, h * 0.9, 120, 18);
    fill(cr, hex("#e86a8a"));
    outline(cr, 2);
    // Dad's big bed fills the right of the room, seen a little from above, its foot towards
    // the middle. The page lays the dog out from the top of the screen and this picture from
    // the bottom, so the dog's paws land 50 units apart on different screens: the sheet
    // reaches from high on the wall to near the floor, and the dog stands on it on every screen.
    const double foot = 196, sheetTop = 92, sheetFront = 250;
    // The bed goes on in covering order: frame, leg, mattress, sheet, creases, pillow, footboard.
    // Widths of w - foot + 10 run 10 past the right edge, from 196 to 490 in a 480-wide room, so
    // the outline at that end falls outside the picture and the bed seems to carry on.
    roundRect(cr, foot + 4, sheetFront + 14, w - foot + 10, 26, 6);  // frame
    fillVertical(cr, sheetFront + 14, sheetFront + 40, hex("#b5743c"), hex("#7a4a22"));
    outline(cr, 2.5);
    roundRect(cr, foot + 16, sheetFront + 36, 12, 14, 3);  // a leg
    fill(cr, hex("#7a4a22"));
    outline(cr, 2);
    roundRect(cr, foot, sheetFront - 4, w - foot + 10, 26, 10);  // mattress side
    fillVertical(cr, sheetFront - 4, sheetFront + 22, hex("#e8f0ff"), hex("#b9c9ea"));
    outline(cr, 2.5);
    // Only the left edge slants, from 222 at the back to 196 at the front, and the right edge runs
    // straight down 5 units beyond the picture. The front edge ends 4 below sheetFront and so
    // covers the mattress's top outline, which lies 4 above it.
    cairo_move_to(cr, foot + 26, sheetTop);  // the sheet, narrowing away from us
    cairo_line_to(cr, w + 5, sheetTop);
    cairo_line_to(cr, w + 5, sheetFront + 4);
    cairo_line_to(cr, foot, sheetFront + 4);
    cairo_close_path(cr);
    fillVertical(cr, sheetTop, sheetFront, hex("#e4f0ff"), hex("#c3d6f6"));
    outline(cr, 2.5);
    // Seven rows, from y = 104 to 236. The fmod term moves every other row by 11: 104 leaves 16
    // and gives 8, 126 leaves 38 and gives 19, and 148 is back to 8. It relies on the row step of
    // 22 being half of 44, so change the two together.
    for (double y = sheetTop + 12; y < sheetFront - 6; y += 22)  // little stars on the sheet
        for (double x = foot + 30 + std::fmod(y, 44) / 2; x < w; x += 44) starPath(cr, x, y, 3.2, 1.4);
    fill(cr, {1, 1, 1, 0.9});
    cairo_new_path(cr);
    // The creases lie at a quarter, half and three quarters of the sheet's depth: 131.5, 171 and
    // 210.5. Each starts 6 further left than the one behind it, which follows the slant of the
    // sheet's left edge.
    for (int i = 1; i < 4; ++i) {  // soft creases
        const double y = sheetTop + i * (sheetFront - sheetTop) / 4;
        cairo_move_to(cr, foot + 40 - i * 6, y);
        quadTo(cr, foot + 120, y + 8, foot + 190, y - 2);
    }
    outline(cr, 1.5, {0.55, 0.62, 0.8, 0.5});
    roundRect(cr, w - 70, sheetTop + 18, 62, 34, 14);  // pillow
    fillVertical(cr, sheetTop + 18, sheetTop + 52, kWhite, hex("#e6ecf8"));
    outline(cr, 2.5);
    // The board is painted last so that it covers the left ends of the mattress and frame. It
    // begins at 142 and is 156 tall, so it ends at 298, the same value the gradient below stops
    // at. Moving sheetTop or sheetFront keeps those two in step.
    roundRect(cr, foot - 14, sheetTop + 50, 20, sheetFront - sheetTop - 2, 7);  // footboard
    fillVertical(cr, sheetTop + 50, sheetFront + 48, hex("#c98b52"), hex("#8a5228"));
    outline(cr, 2.5);
    ellipse(cr, foot - 4, sheetTop + 46, 9, 9);
    fillRadial(cr, foot - 6, sheetTop + 43, 9, hex("#e0a86a"), hex("#9a6332"));
    outline(cr, 2);
}

// ---------------------------------------------------------------- buttons

void iconButton(cairo_t* cr, double w, double h, Rgb base) {
    // Three ellipses make a raised button: shadow, body and shine. In a 35 by 35 picture the body
    // ends at 32.5 and the shadow at 34, so a rim of 1.5 shows underneath. The symbol is left to
    // the caller, who must draw it afterwards or the body would cover it.
    ellipse(cr, w / 2, h / 2 + 1, w / 2 - 1.5, h / 2 - 2);
    setColour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2.5);
    fillVertical(cr, 0, h, lighter(base, 0.3), darker(base, 0.15));
    outline(cr, 1.8);
    ellipse(cr, w / 2, h * 0.32, w * 0.3, h * 0.15);
    setColour(cr, {1, 1, 1, 0.4});
    cairo_fill(cr);
}

void arrowLeft(cairo_t* cr, double cx, double cy, double s) {
    // Builds a path and paints nothing: the caller fills and outlines it, which lets the same
    // shape take other colours. The arrow reaches s either side of cx, with the tip at cx - s and
    // the head's corners 0.8 s above and below cy.
    cairo_move_to(cr, cx - s, cy);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.8);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.35);
    cairo_line_to(cr, cx + s, cy - s * 0.35);
    cairo_line_to(cr, cx + s, cy + s * 0.35);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.35);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.8);
    cairo_close_path(cr);
}

void house(cairo_t* cr, double cx, double cy, double s) {
    // Also a bare path, left for the caller to paint. The walk goes round the roof, down the right
    // wall, and then in and up around the doorway, so the door is a notch in the outline and shows
    // the button behind it without needing a colour of its own.
    cairo_move_to(cr, cx - s, cy - s * 0.05);
    cairo_line_to(cr, cx, cy - s * 0.9);
    cairo_line_to(cr, cx + s, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.7, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.7, cy + s * 0.8);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.8);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.7, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.7, cy - s * 0.05);
    cairo_close_path(cr);
}

void replayArrow(cairo_t* cr, double cx, double cy, double r, double lw) {
    // cairo_arc draws a line from the current point if there is one, so any leftover path must go
    // first. The arc covers 1.8 pi, or 324 degrees, leaving a gap of 36 degrees near the top. It
    // is stroked wide in the dark colour and then narrower in white, which gives a 1.25 rim on
    // both sides.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, -M_PI * 0.35, M_PI * 1.45);
    outline(cr, lw + 2.5);
    cairo_arc(cr, cx, cy, r, -M_PI * 0.35, M_PI * 1.45);
    outline(cr, lw, kWhite);
    // This must be the arc's own start angle, since the arrowhead is placed around that end. For r
    // = 9 the end lies about 4.1 right of the centre and 8 above it. Unlike the other icon shapes,
    // this function does its own filling and outlining.
    double a = -M_PI * 0.35;
    double tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
    cairo_move_to(cr, tx + r * 0.55, ty - r * 0.1);
    cairo_line_to(cr, tx - r * 0.25, ty - r * 0.65);
    cairo_line_to(cr, tx - r * 0.1, ty + r * 0.45);
    cairo_close_path(cr);
    fill(cr, kWhite);
    outline(cr, 1.3);
}

void playTriangle(cairo_t* cr, double cx, double cy, double s) {
    // The shape reaches 0.6 s to the left and s to the right, which puts its centre of gravity
    // within 0.07 s of cx, so the triangle looks centred on the point given. It leaves a path for
    // the caller, and two calls in a row can be painted together.
    cairo_move_to(cr, cx - s * 0.6, cy - s);
    cairo_line_to(cr, cx + s, cy);
    cairo_line_to(cr, cx - s * 0.6, cy + s);
    cairo_close_path(cr);
}

// A wide result-screen button: icon on the left, word on the right.
Draw wideButton(Rgb base, std::string label, int icon) {
    // The returned function is kept in the picture list and runs after this one has ended, so it
    // must hold its own copies of colour, label and icon. Capturing by reference would leave it
    // reading dead parameters.
    return [=](cairo_t* cr) {
        glossyButton(cr, 1, 1, 100, 45, base);
        double ix = 22, iy = 21.5;
        switch (icon) {
            case 0:
                replayArrow(cr, ix, iy, 9, 3.5);
                break;
            case 1:
                house(cr, ix, iy, 11);
                break;
            case 2:
                playTriangle(cr, ix, iy, 10);
                break;
            case 3:
                playTriangle(cr, ix - 3, iy, 8);
                playTriangle(cr, ix + 6, iy, 8);
                break;
        }
        // Icon 0 has painted itself by now, while the house and the triangles have left a path
        // waiting. Icon 3 leaves two triangles in that path and both are painted here. A new icon
        // must either leave a path too or be excluded here like number 0.
        if (icon != 0) {
            fill(cr, kWhite);
            outline(cr, 1.8);
        }
        // The label may take up 58 units centred on 66, so it stays between 37 and 95. That clears
        // the icon around x = 22 and the button's right edge at 101.
        Font f = fitFont(cr, label, displayFont(20), 58, 22);
        text(cr, label, 66, 21.5, f, kButtonText);
    };
}

// --------------------------------------------------------------- captions

void caption(cairo_t* cr, double w, double h, const std::string& words) {
    // The inset of 1.5 leaves room for half of the 2.5 wide outline, so the border is not cut off
    // at the picture's edge.
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, 12);
    fillVertical(cr, 0, h, hex("#fffaf0", 0.95), hex("#ffe9c4", 0.95));
    outline(cr, 2.5, hex("#b07a3c"));
    std::vector<std::string> lines;
    // Splits the words at newlines. The loop's condition does the searching, and the push after
    // the loop adds the rest, so there is at least one line even for text without a newline, and
    // the division by lines.size() below cannot be by zero. A newline at the very end would add an
    // empty line and make the others smaller.
    size_t start = 0;
    for (size_t nl; (nl = words.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(words.substr(start, nl - start));
    lines.push_back(words.substr(start));
    // The height left after 5 units at the top and bottom is shared out equally. For the 327 by 51
    // caption with two lines that is 20.5 a line, a starting font of 16.4, and line centres at
    // 15.25 and 35.75.
    double lineH = (h - 10) / lines.size();
    Font f = readingFont(lineH * 0.8);
    // The font from one line is handed on to the next, and the last result is used for the
    // drawing. That gives the whole caption one size, where fitting the lines separately would set
    // short lines bigger than long ones.
    for (const auto& line : lines) f = fitFont(cr, line, f, w - 20, lineH * 0.8);
    // Baselines are placed by the height of the small letters: three quarters of it below the
    // line's centre. One font for the caption means one value does for all its lines, and they
    // stay evenly spaced whichever letters they contain.
    double xh = xHeight(cr, f);
    for (size_t i = 0; i < lines.size(); ++i)
        textOnBaseline(cr, lines[i], w / 2, 5 + lineH * (i + 0.5) + xh * 0.75, f,
                       {hex("#5a3312"), kInk, 0, {0, 0, 0, 0}, 0});
}

// ----------------------------------------------------------- small pieces

void woodPlank(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, hex("#d9a066"), hex("#a86b35"));
    outline(cr, 2.2);
    // Two grain lines, a third and two thirds of the way down. They stop 8 short of both ends so
    // that they do not run into the plank's rounded corners, and they bend by 2 units one way and
    // then the other.
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x + 8, y + h * i / 3);
        cairo_curve_to(cr, x + w * 0.3, y + h * i / 3 - 2, x + w * 0.6, y + h * i / 3 + 2, x + w - 8,
                       y + h * i / 3);
    }
    outline(cr, 1, {0.4, 0.22, 0.1, 0.35});
}

void cageBars(cairo_t* cr, double x0, double x1, double y0, double y1, int bars, double lw, Rgb c) {
    // The count is of gaps, so bars + 1 lines are drawn, with the outer ones exactly at x0 and x1.
    // With 22, 255 and 7 that is eight bars about 33.3 apart. It must not be zero, because it is
    // the divisor. The dark pass for the whole row comes first and the coloured pass goes over it,
    // leaving 1.25 of rim.
    for (int i = 0; i <= bars; ++i) {
        double x = x0 + (x1 - x0) * i / bars;
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x, y1);
    }
    outline(cr, lw + 2.5);
    for (int i = 0; i <= bars; ++i) {
        double x = x0 + (x1 - x0) * i / bars;
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x, y1);
    }
    outline(cr, lw, c);
}

void chalkboard(cairo_t* cr, double w, double h, bool bonus) {
    double frame = 12;
    // The legs go down before the board, which hides their upper ends: in the 227-high picture
    // they start at 136 and the board reaches to about 197. They are stroked in the dark colour at
    // 9 and then in wood at 6. The bonus board has no legs and so uses nearly the whole height.
    if (!bonus) {
        // Easel legs below the board.
        cairo_move_to(cr, w * 0.25, h * 0.6);
        cairo_line_to(cr, w * 0.15, h - 2);
        cairo_move_to(cr, w * 0.75, h * 0.6);
        cairo_line_to(cr, w * 0.85, h - 2);
        outline(cr, 9);
        cairo_move_to(cr, w * 0.25, h * 0.6);
        cairo_line_to(cr, w * 0.15, h - 2);
        cairo_move_to(cr, w * 0.75, h * 0.6);
        cairo_line_to(cr, w * 0.85, h - 2);
        outline(cr, 6, hex("#a86b35"));
    }
    double bh = bonus ? h - 4 : h * 0.86;
    roundRect(cr, 2, 2, w - 4, bh, 10);
    fillVertical(cr, 2, bh, hex("#d9a066"), hex("#9a6332"));
    outline(cr, 2.5);
    // The slate is inset by the frame's width on all four sides, so the wood painted before it
    // remains as a border. Both rectangles derive from bh, which keeps them together for the short
    // board on legs and for the full-height one.
    roundRect(cr, 2 + frame, 2 + frame, w - 4 - frame * 2, bh - frame * 2, 5);
    fillVertical(cr, frame, bh - frame, hex("#3f7a5a"), hex("#2a5a40"));
    outline(cr, 2);
    // Faint chalk smudges make it read as a real board.
    Rand rnd(bonus ? 3 : 4);
    // Start points keep clear of the frame, and the right limit is wider, at 30, because a smudge
    // runs 24 units on from its start. The five are collected into one very faint stroke. A
    // different seed for each kind of board puts the smudges in different places.
    for (int i = 0; i < 5; ++i) {
        double sx = rnd.range(frame + 15, w - frame - 30), sy = rnd.range(frame + 15, bh - frame - 10);
        cairo_move_to(cr, sx, sy);
        cairo_curve_to(cr, sx + 8, sy - 4, sx + 16, sy + 3, sx + 24, sy - 1);
    }
    outline(cr, 3, {1, 1, 1, 0.08});
    roundRect(cr, w * 0.3, bh - frame + 2, w * 0.4, 6, 3);
    fill(cr, hex("#8a5228"));
    outline(cr, 1.2);
    roundRect(cr, w * 0.35, bh - frame - 1, 16, 4, 2);
    fill(cr, kWhite);
    cairo_new_path(cr);
}

void padlockIcon(cairo_t* cr, double cx, double cy, double s, Rgb body) {
    // The path is cleared first so that the arc does not begin with a line from an earlier shape.
    // Angles from pi to two pi go over the top, because y points down. The first pass adds just
    // the right leg, since the left one is covered by the second pass and the body.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.3, s * 0.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.5, cy);
    outline(cr, s * 0.28);
    cairo_arc(cr, cx, cy - s * 0.3, s * 0.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + s * 0.5, cy);
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.5, cy);
    outline(cr, s * 0.16, hex("#c9ced8"));
    // The body starts 0.1 s above cy while the shackle's legs run down to cy, so it hides their
    // cut ends and must be painted after them. Measures, line widths included, are multiples of s,
    // which is why the same lock works at 6.5 on a level tile and at 14 on a panel.
    roundRect(cr, cx - s * 0.75, cy - s * 0.1, s * 1.5, s * 1.1, s * 0.2);
    fillVertical(cr, cy - s * 0.1, cy + s, lighter(body, 0.3), darker(body, 0.15));
    outline(cr, s * 0.1);
    ellipse(cr, cx, cy + s * 0.3, s * 0.14, s * 0.14);
    fill(cr, kInk);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.3);
    cairo_line_to(cr, cx, cy + s * 0.65);
    outline(cr, s * 0.12);
}

void keyShape(cairo_t* cr, double len, double ringR, double lw) {
    // A key lying along +x from the origin (ring centre).
    ellipse(cr, 0, 0, ringR, ringR);
    // Shaft and teeth overlap the ring on purpose, and the winding rule keeps the overlaps filled.
    // With len 48 and ringR 10 the shaft runs from x = 7 to 45, and the teeth start at 36 and 42,
    // so the key ends at 45.5, slightly short of len.
    cairo_rectangle(cr, ringR * 0.7, -ringR * 0.22, len - ringR, ringR * 0.44);
    cairo_rectangle(cr, len - ringR * 1.2, 0, ringR * 0.35, ringR * 0.75);
    cairo_rectangle(cr, len - ringR * 0.6, 0, ringR * 0.35, ringR * 0.55);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, -ringR, ringR, hex("#ffe680"), hex("#e0a000"));
    outline(cr, lw, hex("#8a5a00"));
    ellipse(cr, 0, 0, ringR * 0.45, ringR * 0.45);
    // The hole is punched out so that the background shows through the ring. CLEAR wipes whatever
    // is under it, not just the key, so nothing should be drawn behind the key in the same
    // picture. The operator stays set until changed, and everything after it would erase too,
    // hence the return to OVER.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    ellipse(cr, 0, 0, ringR * 0.45, ringR * 0.45);
    outline(cr, lw * 0.8, hex("#8a5a00"));
}

// Tab labels sit on the white tabs of the parents' frame, so they are dark: the
// page on show in the frame's own blue, the others in a quieter grey-blue. The frame
// places each label `shift` units right of its tab's centre, so the word is drawn that
// far left of the picture's middle and stands centred on its tab.
void tab(cairo_t* cr, const std::string& label, bool on, double shift) {
    // The picture is 82 wide, so 41 is its middle. A shift of 14 puts the word at x = 27 and
    // allows it 50 units, which leaves 2 free at the left edge. The width is twice the distance to
    // that edge, so it holds for shifts of zero or more, where the left side is the nearer one.
    const double cx = 41 - shift;
    Font f = fitFont(cr, label, {"Lato", true, 11}, 2 * cx - 4, 9.5);
    double xh = xHeight(cr, f);
    textOnBaseline(cr, label, cx, 5.5 + xh * 0.75, f, {on ? hex("#1d6bc6") : hex("#5a6b85"), kInk, 0, {}, 0});
    if (on) {
        // The marker under the word is 34 wide whatever the label's length, and it is centred on
        // the word rather than on the picture, so that it sits on the tab too.
        roundRect(cr, cx - 17, 10.4, 34, 1.6, 0.8);
        fill(cr, hex("#ffb020"));
        cairo_new_path(cr);
    }
}

void toggle(cairo_t* cr, bool on) {
    roundRect(cr, 1, 1, 57, 21, 10.5);
    fillVertical(cr, 1, 22, on ? hex("#6fdc6f") : hex("#c9ced8"), on ? hex("#38a838") : hex("#9aa1ad"));
    outline(cr, 1.6);
    Font f = {"Lato", true, 9};
    // Word and knob sit at opposite ends: with the switch on, the knob is at 46 and the word at
    // 20, and with it off they are at 12 and 39. Drawn the other way round, the knob would cover
    // the word.
    text(cr, on ? "ON" : "OFF", on ? 20 : 39, 11.5, f, {kWhite, kInk, 0, {0, 0, 0, 0.3}, 0.7});
    double kx = on ? 46 : 12;
    ellipse(cr, kx, 11.5, 9, 9);
    fillVertical(cr, 2, 21, hex("#ffffff"), hex("#dfe3ea"));
    outline(cr, 1.4);
}

// The card of a mission picture (190 x 172): its rounded face and its frame.
void missionCard(cairo_t* cr) {
    // Leaves only a path, which callers clip to or stroke. The slide, the sash and the frame take
    // the card's outline from here, so the sash picture lines up with the mission picture it is
    // laid over. It spans 2 to 186 across and 1 to 167 down.
    roundRect(cr, 2, 1, 184, 166, 18);
}
void missionCardFrame(cairo_t* cr) {
    // The path is asked for twice because the first outline uses it up. The white stroke of 5 goes
    // under the dark one of 2, which leaves a white band of 1.5 on both sides of the line.
    missionCard(cr);
    outline(cr, 5, kWhite);
    missionCard(cr);
    outline(cr, 2);
}

void missionSlide(cairo_t* cr, int m) {
    const double w = 190, h = 172;
    // The shadow reaches 187 by 169 while the card ends at 186 by 167, so a thin strip of it shows
    // along the right and the bottom. It has to be painted before the card.
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    setColour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    missionCard(cr);
    // Two saves are nested: the outer one holds the state without the clip and the inner one the
    // state without the scale. Both are undone before the frame, because the frame's stroke lies
    // half outside the card and the clip would cut that half away.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_save(cr);
    // The scenes are laid out for 480 by 320, and this squeezes them into 190 by 172. The factors
    // differ, about 0.40 across and 0.54 down, so shapes come out narrower than in the full-screen
    // picture.
    cairo_scale(cr, w / 480.0, h / 320.0 * 1.0);
    // The scene for a mission matches the one chosen for background_game_1 to 4 further down, so a
    // change of order has to be made in both places. Numbers other than 1 to 3 get the snow scene.
    switch (m) {
        case 1:
            meadow(cr, 480, 320, 1);
            break;
        case 2:
            beach(cr, 480, 320);
            break;
        case 3:
            forest(cr, 480, 320);
            break;
        default:
            snowy(cr, 480, 320);
            break;
    }
    cairo_restore(cr);
    cairo_restore(cr);
    missionCardFrame(cr);
    // The four pets this mission frees wait in the picture.
    for (int i = 0; i < 4; ++i) pet(cr, 4 * (m - 1) + i + 1, 12 + i * 42, 96, 50);
    ellipse(cr, 34, 32, 22, 22);
    fillVertical(cr, 10, 54, hex("#ffe066"), hex("#f5a800"));
    outline(cr, 2.5);
    text(cr, std::to_string(m), 34, 32, displayFont(28), kButtonText);
}

// The free-play copy's second picture, drawn over the mission picture at the same place: a
// sash in the Free Play button's purple across the card's top-right corner, its ends
// tucked under the card's frame, so the picture, the pets and the number stay in sight.
void freePlaySash(cairo_t* cr, int m) {
    // The clip and the turned axes are both dropped by the single restore near the end. The frame
    // comes after that, upright and unclipped, and covers the sash's cut ends.
    cairo_save(cr);
    missionCard(cr);
    cairo_clip(cr);
    // From here on x runs along the sash, down to the right at 45 degrees, and y runs across it.
    // The middle line meets the card's top and right edges about 57 units either way from the new
    // origin. Strips of 120 therefore overshoot and are trimmed by the clip, while the stars at 42
    // stay in view.
    cairo_translate(cr, 146, 42);
    cairo_rotate(cr, M_PI / 4);
    const double half = 14;  // half the sash's width
    cairo_rectangle(cr, -120, -half + 4, 240, 2 * half);
    setColour(cr, {0, 0, 0, 0.22});
    cairo_fill(cr);
    cairo_rectangle(cr, -120, -half, 240, 2 * half);
    fillVertical(cr, -half, half, hex("#9b6cff"), hex("#5a3fd0"));
    cairo_new_path(cr);
    for (double y : {-half, half}) {
        cairo_move_to(cr, -120, y);
        cairo_line_to(cr, 120, y);
    }
    outline(cr, 2);
    // Stitches along both edges.
    const double dash[] = {4, 3};
    // Dashes of 4 with gaps of 3. The pattern is part of the drawing state and would apply to
    // strokes that follow, so it is switched off again before the lettering and the stars are
    // drawn.
    cairo_set_dash(cr, dash, 2, 0);
    for (double y : {-half + 3.5, half - 3.5}) {
        cairo_move_to(cr, -120, y);
        cairo_line_to(cr, 120, y);
    }
    outline(cr, 1, {1, 1, 1, 0.6});
    cairo_set_dash(cr, nullptr, 0, 0);
    text(cr, "free play", 0, 0.5, displayFont(12), kButtonText);
    // A star either side, one more turned for each mission so no two sashes are alike.
    for (double x : {-42.0, 42.0}) {
        starPath(cr, x, 0, 6, 2.8, 5, 18.0 * m);
        fill(cr, hex("#ffd23f"));
        outline(cr, 1.2);
    }
    cairo_restore(cr);
    missionCardFrame(cr);
}

// The rescue cage's domed roof, in units of the cage front picture (277 x 181): its inner
// edge is the cubic from the right end over two control points to the left end.
constexpr double kRoofInner[4][2] = {{259, 52}, {240, 14}, {37, 14}, {18, 52}};
// The picture of the cage front strokes the roof with this width, and petScaleUnderRoof adds half
// of it to the inner edge, since half of a stroke lies outside its path. Both use the constant so
// that a thicker roof also pushes the pets down.
constexpr double kRoofLine = 3;  // outline width of the roof
// The rescue shows the pet (200 x 200) 16 units above the cage's centre, both centred
// across: pet picture (0, 0) lies at cage (38.5, -25.5).
constexpr double kPetInCageX = 277 / 2.0 - 100, kPetInCageY = 181 / 2.0 - 16 - 100;
// Pets stand with their feet about here in their picture; they shrink towards this point.
constexpr double kPetFeetX = 100, kPetFeetY = 192;

// The lowest point of the roof's inner edge over cage x, or a very low value outside the dome.
double roofBottomAt(double cageX) {
    // Starts so low that a column the roof does not reach gives a limit no pet can be above.
    // Returning 0 there instead would turn down pets for ink beside the dome.
    double best = -1e9;
    for (int i = 0; i <= 2000; ++i) {
        // Evaluates the cubic directly, with the four weights adding up to 1. Half way along, t =
        // 0.5, the weights are 1/8, 3/8, 3/8 and 1/8, which gives x = 138.5 and y = 23.5, the top
        // of the inner edge.
        const double t = i / 2000.0, u = 1 - t;
        const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        double x = 0, y = 0;
        for (int k = 0; k < 4; ++k) x += w[k] * kRoofInner[k][0], y += w[k] * kRoofInner[k][1];
        // Samples count for a column when they are within 0.75 of it. One step of t moves x by
        // less than 0.17, so columns under the dome are sure to catch several. Taking the largest
        // y picks the lowest bit of roof near the column, which is the strict choice where the
        // edge is steep.
        if (std::abs(x - cageX) < 0.75) best = std::max(best, y);
    }
    return best;
}

// The scale (at most 1, about the feet) at which pet n sits wholly under the cage roof,
// so no ear or tail pokes through it. The pet is drawn once at 2 pixels a unit on a
// scratch canvas with room around it, and every inked pixel is tested.
double petScaleUnderRoof(int n) {
    // The canvas covers picture coordinates from -50 to 250 both ways, so ears or tails that leave
    // the 200 by 200 box are still tested. That makes 300 units, or 600 pixels a side.
    constexpr int kPad = 50, kRes = 2, kSide = (200 + 2 * kPad) * kRes;
    // Opacity is the one thing that matters for this test, so the canvas stores one byte a pixel
    // and no colours. A new image surface starts fully clear, which is what makes a byte above
    // zero mean ink.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kRes, kRes);
    cairo_translate(cr, kPad, kPad);
    // Drawn without the shadow, as in the finished pet picture, so the test sees the same ink that
    // will be shown. It is drawn at full size: the shrinking is worked out on the points
    // afterwards and needs no second drawing.
    pet(cr, n, 0, 0, 200, false);
    cairo_destroy(cr);
    // Cairo asks for a flush before its pixels are read directly. Rows are stepped by the stride
    // because cairo may pad them beyond the picture's width.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    struct Point {
        double x, y;
    };
    // Holds the centres of inked pixels, hence the half, in picture units: column 100 becomes
    // 100.5 / 2 - 50 = 0.25. Even the faintest edge pixel counts. The points are copied out so
    // that the surface can be destroyed before the search starts.
    std::vector<Point> ink;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            if (data[j * stride + i] > 0) ink.push_back({(i + 0.5) / kRes - kPad, (j + 0.5) / kRes - kPad});
    cairo_surface_destroy(surface);
    double floor[400];
    // One limit for each whole cage column, worked out once, since roofBottomAt walks 2001 samples
    // a call. Index 60 stands for cage x = 0, which leaves room for ink left of the cage. Half the
    // outline and 2 units of air are added, so in the middle of the dome the limit is about 23.5 +
    // 1.5 + 2 = 27.
    for (int cx = 0; cx < 400; ++cx) floor[cx] = roofBottomAt(cx - 60) + kRoofLine / 2 + 2;
    // Tries sizes from the largest down in steps of one hundredth and takes the first that fits,
    // so a pet shrinks no more than it has to. One point too high is enough to reject a size.
    for (double k = 1; k > 0.5; k -= 0.01) {
        bool fits = true;
        for (const Point& p : ink) {
            // Shrinks the point towards the feet and moves it into cage units. A point at (100,
            // 40) with k = 1 lands at cage y 14.5, above the limit of about 27, so that size
            // fails. With k = 0.9 it lands at 192 - 136.8 - 25.5 = 29.7 and passes.
            const double x = kPetFeetX + (p.x - kPetFeetX) * k + kPetInCageX;
            const double y = kPetFeetY + (p.y - kPetFeetY) * k + kPetInCageY;
            // Rounds to the nearest cage column and adds the same 60 the table was built with. The
            // bounds are checked before the table is read, and ink outside its range counts as
            // fitting.
            const int column = static_cast<int>(std::lround(x)) + 60;
            if (column >= 0 && column < 400 && y < floor[column]) {
                fits = false;
                break;
            }
        }
        if (fits) return k;
    }
    // The smallest size handed out. It is returned without a test of its own, after the larger
    // ones have failed.
    return 0.5;
}

}  // namespace

const std::string& storyCaption(int page) {
    // Static, so the returned reference stays valid for as long as the program runs. The newlines
    // are where caption breaks the text into lines.
    static const std::string captions[] = {
        "Oh no! Sam's pets are gone!\nThey are locked in cages far away.",
        "Polly the dog wakes up Dad.\nWe must help Sam!",
        "Read the words to win stars.\nTen stars make a key!",
        "Help Polly open the cages.\nReady? Let's go!",
        "You did it! All the pets are free.\nThank you for reading with Polly!",
    };
    // Pages count from 1, and beyond the fifth they start over: page 6 gives the first caption
    // again. The number must be at least 1, because in C++ the remainder of a negative number is
    // negative and would index before the array.
    return captions[(page - 1) % 5];
}

// The level tile writes its number 14 units below the scroll's centre in a big font:
// slim rolls at the very ends of the 65-unit scroll leave the digits clear of the bottom roll.
constexpr double kScrollRollHeight = 4.8, kScrollRollTop = 0.9, kScrollRollBottom = 65 - 0.9 - 4.8;

// Builds a list of names, sizes and drawing functions, and draws nothing itself. The functions
// outlive this call inside the list, so those that need a loop variable copy it, as with [m], [n]
// or [i, medals]. A reference to one would be dead by the time the picture is drawn.
std::vector<Picture> scenePictures() {
    std::vector<Picture> list;
    // Puts the folder in front of the name and files the picture under the group "main", so both
    // are set in one place. The sizes are the design units the drawing code uses, and the function
    // is moved into the list, not copied.
    auto add = [&](std::string path, int w, int h, Draw draw) {
        list.push_back({"images/" + path, w, h, std::move(draw), "main"});
    };

    // ------------------------------------------------------------ title
    add("background_start.jpg", 480, 320, [](cairo_t* cr) {
        meadow(cr, 480, 320, 3);
        tree(cr, 60, 250, 70, hex("#5cb85c"));
        tree(cr, 430, 240, 60, hex("#4caf50"));
        rays(cr, 240, 120, 0, 1, kWhite, kWhite);
    });
    add("button_alsoTry.png", 54, 71, [](cairo_t* cr) {
        roundRect(cr, 4, 2, 46, 46, 11);
        fillVertical(cr, 2, 48, hex("#9b6cff"), hex("#5a3fd0"));
        outline(cr, 2);
        // The star is painted before the gloss, so the button's shine lies over it as well as over
        // the purple.
        starPath(cr, 27, 25, 15, 7);
        fill(cr, hex("#ffd23f"));
        outline(cr, 1.8);
        gloss(cr, 4, 2, 46, 46, 11);
        Font f = fitFont(cr, "also try", displayFont(12), 52, 14);
        text(cr, "also try", 27, 60, f, {kWhite, kInk, 2.5, {0, 0, 0, 0}, 0});
    });
    add("button_alsoTry_note.png", 96, 47, [](cairo_t* cr) {
        // The note hangs below and left of the also-try button: its tail points up and
        // right, at the button.
        roundRect(cr, 2, 11, 92, 34, 10);
        cairo_move_to(cr, 68, 12);
        cairo_line_to(cr, 90, 1.5);
        cairo_line_to(cr, 82, 12);
        fill(cr, kWhite);
        outline(cr, 1.8);
        // A white patch 1 unit smaller on each side, laid over the first box. It wipes out the
        // stretch of outline that runs between the box and its tail, so the two read as one
        // bubble, while the rest of the border stays visible around it.
        roundRect(cr, 3, 12, 90, 32, 9);
        fill(cr, kWhite);
        cairo_new_path(cr);
        text(cr, "Tap twice", 48, 21, displayFont(11), {hex("#5a3fd0"), kInk, 0, {}, 0});
        text(cr, "to open the store", 48, 34, displayFont(9.5), {kInk, kInk, 0, {}, 0});
    });
    add("button_dashboard.png", 142, 35, [](cairo_t* cr) {
        glossyButton(cr, 1, 1, 140, 33, hex("#5aa0e8"));
        padlockIcon(cr, 20, 15, 9, hex("#ffd23f"));
        text(cr, "Parents", 80, 16.5, displayFont(17), kButtonText);
    });
    for (int k = 1; k <= 2; ++k)
        add("start_sign_" + std::to_string(k) + ".png", 181, 45, [k](cairo_t* cr) {
            woodPlank(cr, 3, 2, 175, 40, 8);
            for (double nx : {12.0, 169.0}) {
                ellipse(cr, nx, 10, 2.5, 2.5);
                fill(cr, hex("#6e4424"));
                cairo_new_path(cr);
            }
            std::string label = k == 1 ? "quorvel.com" : "Quorvel Mom";
            Font f = fitFont(cr, label, displayFont(19), 150, 24);
            text(cr, label, 90.5, 17, f, {hex("#fff4d6"), kInk, 3, {0, 0, 0, 0}, 0});
        });
    add("alert_childLocked.png", 110, 29, [](cairo_t* cr) {
        roundRect(cr, 1.5, 1.5, 107, 26, 13);
        fillVertical(cr, 1, 28, hex("#fff7c2"), hex("#ffe27a"));
        outline(cr, 1.8);
        text(cr, "Grown-ups: tap twice", 55, 14.5,
             fitFont(cr, "Grown-ups: tap twice", displayFont(11), 98, 14), {kInk, kInk, 0, {}, 0});
    });
    add("start_title.png", 232, 126, [](cairo_t* cr) {
        // A cloud of a sign behind chunky, many-coloured letters.
        cloudShape(cr, 116, 66, 210, 100, 4);
        unionShape(cr, 10, 120, hex("#ffffff"), hex("#e4f3ff"), 3);
        // The colours are matched to the letters by index, so there must be at least as many of
        // them as letters. Both number nine, and a longer title needs more colours.
        const char* letters = "Tibbleroo";
        const char* colours[] = {"#ff5a5f", "#ff9f1c", "#ffd23f", "#5bc85b", "#3fa9f5",
                                 "#9b6cff", "#ff5a5f", "#ff9f1c", "#3fa9f5"};
        double x = 20;
        Font f = logoFont(40);
        // Letters are placed one at a time so that they can differ in colour and height. Each is
        // centred on its own measured width, and x then moves on by that width plus 3, so a narrow
        // "i" takes less room than a "T". Even places sit at y = 65 and odd ones at 59, which
        // makes the word bounce.
        for (int i = 0; letters[i]; ++i) {
            std::string ch(1, letters[i]);
            double w = 0, h = 0;
            measure(cr, ch, f, w, h);
            double y = 62 + (i % 2 ? -3 : 3);
            text(cr, ch, x + w / 2, y, f, {hex(colours[i]), kInk, 5, {0, 0, 0, 0.3}, 3});
            x += w + 3;
        }
        Font small = displayFont(14);
        text(cr, "read with Polly", 116, 96, small, {hex("#5a3312"), kInk, 0, {}, 0});
        sparkle(cr, 24, 26, 7, hex("#ffd23f"));
        sparkle(cr, 210, 100, 6, hex("#ffd23f"));
    });
    add("start_dog.png", 138, 179, [](cairo_t* cr) {
        DogPose p;
        p.pawUp = true;
        p.headTilt = -6;
        dogFront(cr, 2, 2, 134, 175, p);
    });
    add("button_start.png", 142, 65, [](cairo_t* cr) {
        glossyButton(cr, 1, 1, 140, 63, hex("#4cc24c"));
        playTriangle(cr, 30, 30, 13);
        fill(cr, kWhite);
        outline(cr, 2.2);
        text(cr, "Start", 88, 30, displayFont(30), {kWhite, kInk, 4, {0, 0, 0, 0.25}, 2});
    });
    add("button_round_back.png", 35, 35, [](cairo_t* cr) {
        iconButton(cr, 35, 35, hex("#ff9f1c"));
        arrowLeft(cr, 17.5, 17, 9.5);
        fill(cr, kWhite);
        outline(cr, 1.6);
    });
    add("icon_settings.png", 35, 35, [](cairo_t* cr) {
        iconButton(cr, 35, 35, hex("#8a94a8"));
        cairo_new_path(cr);
        // Sixteen arcs of 22.5 degrees, with radii of 11 and 8 in turn, make a wheel with eight
        // teeth. Nothing moves the pen between them: cairo_arc joins on from the end of the last
        // arc with a straight line, and those lines form the sides of the teeth.
        for (int i = 0; i < 16; ++i) {
            double a = i * M_PI / 8, r = (i % 2 == 0) ? 11 : 8;
            double a2 = a + M_PI / 8;
            cairo_arc(cr, 17.5, 17, r, a, a2);
        }
        cairo_close_path(cr);
        fill(cr, kWhite);
        outline(cr, 1.5);
        ellipse(cr, 17.5, 17, 3.8, 3.8);
        fill(cr, hex("#8a94a8"));
        outline(cr, 1.3);
    });

    // ------------------------------------------------------------ word round
    for (int m = 1; m <= 4; ++m)
        add("background_game_" + std::to_string(m) + ".jpg", 480, 320, [m](cairo_t* cr) {
            // The same scenes in the same order as in missionSlide, so the round looks like the
            // picture that was chosen for it. The meadow has a different seed here, which gives it
            // other clouds and flowers.
            switch (m) {
                case 1:
                    meadow(cr, 480, 320, 7);
                    break;
                case 2:
                    beach(cr, 480, 320);
                    break;
                case 3:
                    forest(cr, 480, 320);
                    break;
                default:
                    snowy(cr, 480, 320);
                    break;
            }
        });
    add("icon_hole.png", 33, 13, [](cairo_t* cr) {
        ellipse(cr, 16.5, 6.5, 15.5, 5.5);
        fillVertical(cr, 1, 12, hex("#2a1a10"), hex("#5a3a22"));
        outline(cr, 1.5, hex("#8a5a32"));
        ellipse(cr, 16.5, 8.5, 11, 2.5);
        setColour(cr, {0, 0, 0, 0.35});
        cairo_fill(cr);
    });
    add("icon_star.png", 21, 21, [](cairo_t* cr) { goldStar(cr, 10.5, 11, 9.5, 1.3); });
    add("scroll_game.png", 150, 274, [](cairo_t* cr) {
        // A parchment banner hanging from a wooden rod: the stand of a word card.
        roundRect(cr, 14, 16, 122, 246, 6);
        fillVertical(cr, 16, 262, hex("#fff4d6"), hex("#f2d9a2"));
        outline(cr, 2.5, hex("#9a6a35"));
        // The notched hem is painted over the lower end of the sheet, from 240 down, in a gradient
        // that starts in the colour the sheet ended with. Its points reach 266 and 262, and the
        // notches go up to 250.
        cairo_move_to(cr, 14, 262);
        cairo_line_to(cr, 44, 250);
        cairo_line_to(cr, 75, 266);
        cairo_line_to(cr, 106, 250);
        cairo_line_to(cr, 136, 262);
        cairo_line_to(cr, 136, 240);
        cairo_line_to(cr, 14, 240);
        cairo_close_path(cr);
        fillVertical(cr, 240, 266, hex("#f2d9a2"), hex("#e0bf7c"));
        outline(cr, 2.5, hex("#9a6a35"));
        roundRect(cr, 2, 6, 146, 16, 8);
        fillVertical(cr, 6, 22, hex("#c98b52"), hex("#7a4a22"));
        outline(cr, 2.2);
        for (double x : {6.0, 144.0}) {
            ellipse(cr, x, 14, 6, 9);
            fill(cr, hex("#e8383d"));
            outline(cr, 1.8);
        }
        cairo_move_to(cr, 40, 7);
        cairo_line_to(cr, 75, -2);
        cairo_line_to(cr, 110, 7);
        outline(cr, 1.8);
    });
    add("header_bar.png", 480, 50, [](cairo_t* cr) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 480, 0);
        cairo_line_to(cr, 480, 38);
        // Twelve scallops of 40 units, from right to left, bring the pen exactly to x = 0, where
        // closing the path draws the left side. The control points are at 48, but a curve like
        // this goes only three quarters of the way to them, so the lowest point is 38 + 7.5 =
        // 45.5.
        for (double x = 480; x > 0; x -= 40) cairo_curve_to(cr, x - 10, 48, x - 30, 48, x - 40, 38);
        cairo_close_path(cr);
        fillVertical(cr, 0, 48, hex("#ffb347", 0.95), hex("#f08a24", 0.95));
        outline(cr, 2.5);
        cairo_rectangle(cr, 0, 0, 480, 14);
        fillVertical(cr, 0, 14, {1, 1, 1, 0.35}, {1, 1, 1, 0});
        cairo_new_path(cr);
    });
    add("button_pause.png", 63, 60, [](cairo_t* cr) {
        iconButton(cr, 63, 60, hex("#3fa9f5"));
        roundRect(cr, 20, 16, 8, 27, 3);
        roundRect(cr, 35, 16, 8, 27, 3);
        fill(cr, kWhite);
        outline(cr, 2.2);
    });
    add("paws.png", 62, 69, [](cairo_t* cr) {
        Rgb c = hex("#8a4fd9");
        ellipse(cr, 31, 47, 17, 15);
        // The toes fan out over the pad at 216, 252, 288 and 324 degrees, which is upwards because
        // y points down. The first lies at about (10.8, 29.3). Pad and toes are one path, so the
        // gradient runs across the whole paw and not across each part.
        for (int i = 0; i < 4; ++i) {
            double a = M_PI * (1.2 + i * 0.2);
            ellipse(cr, 31 + std::cos(a) * 25, 44 + std::sin(a) * 25, 7.5, 9);
        }
        fillVertical(cr, 10, 64, lighter(c, 0.2), darker(c, 0.1));
        outline(cr, 2.2);
    });
    add("clear.png", 480, 320, [](cairo_t*) {});
    add("splat.png", 125, 136, [](cairo_t* cr) {
        Rand rnd(9);
        cairo_new_path(cr);
        const int n = 14;
        // Goes round with long and short spikes in turn: 55 or 38, varied by a factor of 0.85 to
        // 1.1. Both the second control point and the end point are the tip itself, which makes the
        // corners sharp. The loop runs to n inclusive to come back to the first angle, and closing
        // the path bridges any difference in radius.
        for (int i = 0; i <= n; ++i) {
            double a = i * 2 * M_PI / n;
            double r = (i % 2 ? 38 : 55) * rnd.range(0.85, 1.1);
            double x = 62.5 + std::cos(a) * r, y = 68 + std::sin(a) * r * 1.05;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_curve_to(cr, 62.5 + std::cos(a - 0.3) * r * 0.9, 68 + std::sin(a - 0.3) * r * 0.9, x, y,
                               x, y);
        }
        cairo_close_path(cr);
        // Loose drops join the same path and take the same gradient and outline as the splat.
        // Their centres stay 8 from the picture's edges, so a drop of radius 5 is not cut off.
        for (int i = 0; i < 6; ++i) ellipse(cr, rnd.range(8, 117), rnd.range(8, 128), 5, 5);
        fillRadial(cr, 55, 60, 70, hex("#c7f06a", 0.92), hex("#6fbf2a", 0.92));
        outline(cr, 2.5, hex("#3f7a1a"));
        ellipse(cr, 48, 50, 12, 7);
        setColour(cr, {1, 1, 1, 0.45});
        cairo_fill(cr);
    });
    add("clock_back.png", 119, 23, [](cairo_t* cr) {
        roundRect(cr, 1, 1, 117, 21, 10.5);
        fillVertical(cr, 1, 22, hex("#3a2a20"), hex("#5a4434"));
        outline(cr, 1.5);
    });
    add("clock.png", 119, 23, [](cairo_t* cr) {
        // A frame whose window is exactly where the time bar lies (x 7.5..111.5, y 7..18).
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        roundRect(cr, 0.5, 0.5, 118, 22, 11);
        roundRect(cr, 7.5, 7, 104, 11, 5);
        fillVertical(cr, 0, 23, hex("#ffe680"), hex("#e09a00"));
        // The two rectangles were one path so that the even-odd rule would leave the inner one
        // empty, as the window. Now each is built again and outlined separately, with no fill
        // between them, so the window stays clear.
        cairo_new_path(cr);
        roundRect(cr, 0.5, 0.5, 118, 22, 11);
        outline(cr, 1.2);
        roundRect(cr, 7.5, 7, 104, 11, 5);
        outline(cr, 1.2);
        // A little shine along the top rail.
        roundRect(cr, 10, 2, 99, 3, 1.5);
        setColour(cr, {1, 1, 1, 0.55});
        cairo_fill(cr);
    });
    add("mask_bar.png", 232, 136, [](cairo_t* cr) {
        // The mask is centred 60 right of the bar's centre at the bar layer's y 0, so the
        // bar lies 8..112 left of the mask's centre and 7.5..18.5 below it. The window
        // reaches further down to keep the bar visible when the top of the screen is cut
        // off (the bar then sits lower in the layer). Opaque white shows, clear hides.
        cairo_rectangle(cr, 4, 68 + 6, 104, 58);
        // The numbers follow from the mask's centre at (116, 68): 112 to 8 left of it is x = 4 to
        // 108, and the bar's rows are 75.5 to 86.5. The window spans 74 to 132, which leaves 1.5
        // above the bar and the spare room below it.
        setColour(cr, kWhite);
        cairo_fill(cr);
    });
    add("icon_replay.png", 35, 35, [](cairo_t* cr) {
        iconButton(cr, 35, 35, hex("#4cc24c"));
        // A speaker with sound waves: "hear the word again".
        cairo_move_to(cr, 8, 14);
        cairo_line_to(cr, 12, 14);
        cairo_line_to(cr, 18, 9);
        cairo_line_to(cr, 18, 26);
        cairo_line_to(cr, 12, 21);
        cairo_line_to(cr, 8, 21);
        cairo_close_path(cr);
        fill(cr, kWhite);
        outline(cr, 1.4);
        // Two sound waves, at radius 5 and 9.5, open 0.8 radians above and below the middle. A
        // wide dark stroke and a narrower white one give them the same rim as the speaker. No
        // cairo_new_path is needed, as each outline has already emptied the path.
        for (int i = 0; i < 2; ++i) {
            cairo_arc(cr, 18, 17.5, 5 + i * 4.5, -0.8, 0.8);
            outline(cr, 3.6);
            cairo_arc(cr, 18, 17.5, 5 + i * 4.5, -0.8, 0.8);
            outline(cr, 2, kWhite);
        }
    });

    // ------------------------------------------------------------ results
    add("background_score.jpg", 480, 320, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 480, 320);
        fillVertical(cr, 0, 320, hex("#7ec8f5"), hex("#bde6ff"));
        cairo_new_path(cr);
        rays(cr, 240, 140, 600, 24, hex("#8fd0f7"), hex("#a9dcfa"));
        hillsBand(cr, 480, 265, 12, 1.5, 0.3, hex("#8fd85a"), hex("#5cb33a"), 320);
        grassTufts(cr, 0, 480, 318, 10, hex("#3f8f2b"), 13);
    });
    add("score_dog.png", 200, 239, [](cairo_t* cr) {
        DogPose p;
        p.pawUp = true;
        p.earLift = 0.3;
        dogFront(cr, 4, 4, 192, 233, p);
    });
    add("chalkboard.png", 200, 227, [](cairo_t* cr) { chalkboard(cr, 200, 227, false); });
    add("score_streamers.png", 110, 77, [](cairo_t* cr) {
        // Drawn for the top-left corner; the right-hand copy is this mirrored. The board's
        // caption stands below the inner end of the bunting, so everything below it stays
        // within the outer 55 units: the ribbons hang down the screen's edge.
        const char* colours[] = {"#ff5a5f", "#ffd23f", "#3fa9f5", "#5bc85b", "#9b6cff"};
        for (int i = 0; i < 5; ++i) {
            // A small function because the same curve is needed twice: once for the dark edge at 6
            // and once for the colour at 3.5. It captures by reference, which is fine since it is
            // used up within the same turn of the loop.
            auto ribbon = [&] {
                cairo_move_to(cr, 4 + i * 7, 2);
                cairo_curve_to(cr, 22 + i * 7, 22, -2 + i * 6, 38 + i * 3, 10 + i * 8, 52 + i * 5);
            };
            ribbon();
            outline(cr, 6);
            ribbon();
            outline(cr, 3.5, hex(colours[i]));
        }
        // Bunting along the top.
        for (int i = 0; i < 5; ++i) {
            double x = 4 + i * 21;
            cairo_move_to(cr, x, 3);
            cairo_line_to(cr, x + 18, 3);
            cairo_line_to(cr, x + 9, 24);
            cairo_close_path(cr);
            fill(cr, hex(colours[(i + 2) % 5]));
            outline(cr, 1.5);
        }
        sparkle(cr, 46, 38, 6, hex("#ffd23f"));
        sparkle(cr, 24, 68, 5, hex("#ff9fd0"));
    });
    // The last argument picks the icon inside wideButton: 0 the round arrow, 1 the house, 2 one
    // triangle and 3 two.
    add("gameover_buttonReplay.png", 102, 47, wideButton(hex("#ff9f1c"), "Replay", 0));
    add("gameover_buttonHome.png", 102, 47, wideButton(hex("#3fa9f5"), "Home", 1));
    add("gameover_buttonNext.png", 102, 47, wideButton(hex("#4cc24c"), "Next", 3));
    add("gameover_buttonPlay.png", 102, 47, wideButton(hex("#4cc24c"), "Play", 2));
    add("star_white.png", 42, 40, [](cairo_t* cr) {
        starPath(cr, 21, 21.5, 19, 9);
        fill(cr, {1, 1, 1, 0.9});
        outline(cr, 2, hex("#8a94a8"));
    });
    add("star_yellow.png", 42, 40, [](cairo_t* cr) { goldStar(cr, 21, 21.5, 19, 2); });

    // ------------------------------------------------------------ rescue
    for (int n = 1; n <= 16; ++n)
        add("pet_" + std::to_string(n) + ".png", 200, 200, [n](cairo_t* cr) {
            // The rescue spins this picture, so it carries no shadow; and it must fit in the cage.
            const double k = petScaleUnderRoof(n);
            // Read from the bottom up: move the feet to the origin, scale, and move them back. The
            // feet stay at (100, 192) for any k, so a shrunken pet still stands on the cage floor.
            // This is the same sum as in petScaleUnderRoof, without the step into cage units, and
            // the two have to agree or the test proves nothing.
            cairo_translate(cr, kPetFeetX, kPetFeetY);
            cairo_scale(cr, k, k);
            cairo_translate(cr, -kPetFeetX, -kPetFeetY);
            pet(cr, n, 0, 0, 200, false);
        });
    add("background_saveAnimal.jpg", 480, 320, [](cairo_t* cr) {
        meadow(cr, 480, 320, 17);
        tree(cr, 50, 240, 80, hex("#5cb85c"));
        tree(cr, 440, 235, 70, hex("#4caf50"));
    });
    add("award_confetti.png", 468, 181, [](cairo_t* cr) {
        Rand rnd(31);
        const char* colours[] = {"#ff5a5f", "#ffd23f", "#3fa9f5", "#5bc85b", "#9b6cff", "#ff9fd0"};
        for (int i = 0; i < 90; ++i) {
            // Centres stay 6 from the edges and no piece reaches further than 5 from its centre,
            // so they are whole at any angle. Shape goes by i % 3 and colour by i % 6, which ties
            // them together: a given colour comes in one shape, for example the first and fourth
            // as strips.
            double x = rnd.range(6, 462), y = rnd.range(6, 175);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rnd.range(0, M_PI));
            int kind = i % 3;
            if (kind == 0)
                cairo_rectangle(cr, -4, -2, 8, 4);
            else if (kind == 1)
                ellipse(cr, 0, 0, 3, 3);
            else
                starPath(cr, 0, 0, 5, 2.2);
            fill(cr, hex(colours[i % 6]));
            outline(cr, 0.8);
            cairo_restore(cr);
        }
    });
    add("award_cage_b.png", 255, 173, [](cairo_t* cr) {
        // The back half of the cage: its floor and the bars behind the pet.
        cageBars(cr, 30, 225, 20, 150, 9, 3, hex("#a8b0bf"));
        ellipse(cr, 127.5, 152, 122, 18);
        fillVertical(cr, 134, 170, hex("#d9a066"), hex("#9a6332"));
        outline(cr, 3);
        ellipse(cr, 127.5, 148, 105, 11);
        fill(cr, hex("#f2e0a8"));
        outline(cr, 1.5);
    });
    add("award_cage.png", 277, 181, [](cairo_t* cr) {
        // The front of the cage: domed top, ring and the front bars.
        cageBars(cr, 22, 255, 40, 160, 7, 4.5, hex("#d4dae6"));
        // The outer edge runs left to right and the inner edge comes back right to left, which is
        // why the points of kRoofInner start at the right end. Taking them from the table keeps
        // this drawing in step with roofBottomAt. Typed in here as numbers, the roof could move
        // without the pets being refitted.
        cairo_move_to(cr, 18, 45);
        cairo_curve_to(cr, 30, 0, 247, 0, 259, 45);
        cairo_line_to(cr, kRoofInner[0][0], kRoofInner[0][1]);
        cairo_curve_to(cr, kRoofInner[1][0], kRoofInner[1][1], kRoofInner[2][0], kRoofInner[2][1],
                       kRoofInner[3][0], kRoofInner[3][1]);
        cairo_close_path(cr);
        fillVertical(cr, 10, 52, hex("#f2f5fa"), hex("#a8b0bf"));
        outline(cr, kRoofLine);
        // The base is painted over the bars, which reach down to 160, and hides their ends behind
        // a band from 150 to 166.
        roundRect(cr, 14, 150, 249, 16, 8);
        fillVertical(cr, 150, 166, hex("#e8383d"), hex("#a82028"));
        outline(cr, 3);
        ellipse(cr, 138.5, 10, 10, 8);
        outline(cr, 7);
        ellipse(cr, 138.5, 10, 10, 8);
        outline(cr, 4, hex("#d4dae6"));
    });

    // ------------------------------------------------------------ level tiles
    add("menu_scroll.png", 55, 65, [](cairo_t* cr) {
        roundRect(cr, 6, 6, 43, 53, 4);
        fillVertical(cr, 6, 59, hex("#fff4d6"), hex("#f2d9a2"));
        outline(cr, 2, hex("#9a6a35"));
        // The two rolls differ only in height on the tile: 0.9 to 5.7 at the top and 59.3 to 64.1
        // at the bottom. The locked tile uses the same constants, so the scroll does not shift
        // when one picture takes the place of the other.
        for (double y : {kScrollRollTop, kScrollRollBottom}) {
            roundRect(cr, 2, y, 51, kScrollRollHeight, kScrollRollHeight / 2);
            fillVertical(cr, y, y + kScrollRollHeight, hex("#d9a066"), hex("#9a6332"));
            outline(cr, 1.8);
        }
    });
    add("menu_scroll_unfinished.png", 55, 65, [](cairo_t* cr) {
        roundRect(cr, 6, 6, 43, 53, 4);
        fillVertical(cr, 6, 59, hex("#e4e4e4"), hex("#bdbdbd"));
        outline(cr, 2, hex("#7a7a7a"));
        for (double y : {kScrollRollTop, kScrollRollBottom}) {
            roundRect(cr, 2, y, 51, kScrollRollHeight, kScrollRollHeight / 2);
            fillVertical(cr, y, y + kScrollRollHeight, hex("#a8a8a8"), hex("#7a7a7a"));
            outline(cr, 1.8);
        }
        // A small padlock hangs on the top rod: the tile writes "Level" and its number
        // across the middle.
        padlockIcon(cr, 45, 9, 6.5, hex("#ffd23f"));
    });
    add("star.png", 12, 12, [](cairo_t* cr) { goldStar(cr, 6, 6.5, 5.6, 0.8); });
    const char* medals[] = {"#ffd23f", "#d4dae6", "#e09a5a"};
    for (int i = 0; i < 3; ++i)
        add("achievement_" + std::to_string(i + 1) + ".png", 35, 36, [i, medals](cairo_t* cr) {
            Rgb c = hex(medals[i]);
            // The ribbon is a V, stroked dark and then red. Its point at y = 16 lies under the
            // medal, whose disc begins at 9.5, so the disc must come after it.
            cairo_move_to(cr, 10, 2);
            cairo_line_to(cr, 17.5, 16);
            cairo_line_to(cr, 25, 2);
            outline(cr, 7);
            cairo_move_to(cr, 10, 2);
            cairo_line_to(cr, 17.5, 16);
            cairo_line_to(cr, 25, 2);
            outline(cr, 4.5, hex("#e8383d"));
            ellipse(cr, 17.5, 22, 12.5, 12.5);
            fillRadial(cr, 14, 18, 15, lighter(c, 0.5), darker(c, 0.15));
            outline(cr, 1.8);
            starPath(cr, 17.5, 22.5, 7, 3.2);
            fill(cr, lighter(c, 0.6));
            outline(cr, 1.2, darker(c, 0.4));
        });

    // ------------------------------------------------------------ menus
    add("menu_background.jpg", 480, 320, [](cairo_t* cr) {
        sky(cr, 480, 320, hex("#6cc3f5"), hex("#e0f6ff"));
        // Every other ray is fully clear and the rest are white at 0.08, so the sky's own gradient
        // carries the colour. The clouds and hills come later and cover the rays.
        rays(cr, 240, 160, 600, 20, {1, 1, 1, 0.08}, {1, 1, 1, 0});
        clouds(cr, 480, 320, 41);
        hillsBand(cr, 480, 280, 10, 2, 0.9, hex("#9fdc6a"), hex("#6cbf45"), 320);
    });
    add("menu_bottom.png", 480, 54, [](cairo_t* cr) {
        hillsBand(cr, 480, 14, 6, 3, 0.2, hex("#7fd052"), hex("#3f8f2b"), 54);
        grassTufts(cr, 0, 480, 16, 8, hex("#5cb33a"), 3);
        Rand rnd(5);
        for (int i = 0; i < 8; ++i)
            flower(cr, rnd.range(10, 470), rnd.range(24, 48), 3.5, i % 2 ? hex("#ff7aa8") : hex("#fff07a"));
    });
    add("button_freePlay.png", 69, 43, [](cairo_t* cr) {
        glossyButton(cr, 1, 1, 67, 41, hex("#9b6cff"));
        text(cr, "Free", 34, 13, displayFont(13), kButtonText);
        text(cr, "Play", 34, 27, displayFont(13), kButtonText);
    });
    add("dot.png", 11, 11, [](cairo_t* cr) {
        ellipse(cr, 5.5, 5.5, 4.8, 4.8);
        fill(cr, kWhite);
        outline(cr, 0.8, {0, 0, 0, 0.3});
    });
    add("glass.png", 480, 420, [](cairo_t* cr) {
        // A faint sheen over the mission picture only: the pane spans the screen, and
        // neighbouring panes overlap, so anything drawn outside the picture would show.
        const double x = 145, y = 140, w = 190, h = 172;
        roundRect(cr, x, y, w, h, 14);
        fillVertical(cr, y, y + h, {1, 1, 1, 0.16}, {1, 1, 1, 0.0});
        // The streak of light starts 8 inside the pane's edges and narrows towards the lower left.
        // Together with the pane it keeps to x 145 to 335 and y 140 to 312, the size of a mission
        // picture centred across the 480-wide screen.
        cairo_move_to(cr, x + 18, y + 8);
        cairo_line_to(cr, x + 70, y + 8);
        cairo_line_to(cr, x + 8, y + 96);
        cairo_line_to(cr, x + 8, y + 30);
        cairo_close_path(cr);
        setColour(cr, {1, 1, 1, 0.18});
        cairo_fill(cr);
    });
    for (int m = 1; m <= 4; ++m) {
        add("menu_mission_" + std::to_string(m) + ".png", 190, 172,
            [m](cairo_t* cr) { missionSlide(cr, m); });
    }
    add("missionAccomplished.png", 123, 51, [](cairo_t* cr) {
        // Both ribbon ends share one path and are painted before the banner. They reach in to 18
        // and 105, and the banner covers 12 to 111, so their inner edges are hidden and they seem
        // to come from behind it.
        cairo_move_to(cr, 2, 14);
        cairo_line_to(cr, 18, 14);
        cairo_line_to(cr, 18, 40);
        cairo_line_to(cr, 2, 40);
        cairo_line_to(cr, 9, 27);
        cairo_close_path(cr);
        cairo_move_to(cr, 121, 14);
        cairo_line_to(cr, 105, 14);
        cairo_line_to(cr, 105, 40);
        cairo_line_to(cr, 121, 40);
        cairo_line_to(cr, 114, 27);
        cairo_close_path(cr);
        fill(cr, hex("#c2282e"));
        outline(cr, 1.8);
        roundRect(cr, 12, 8, 99, 30, 5);
        fillVertical(cr, 8, 38, hex("#ff6b6b"), hex("#e8383d"));
        outline(cr, 2);
        text(cr, "Well done!", 61.5, 23, displayFont(15), kButtonText);
        goldStar(cr, 61.5, 43, 7, 1);
    });
    for (int m = 1; m <= 4; ++m)
        add("menu_mission_" + std::to_string(m) + "b.png", 190, 172,
            [m](cairo_t* cr) { freePlaySash(cr, m); });
    add("polly_warning.png", 137, 163, [](cairo_t* cr) {
        DogPose p;
        p.pawUp = true;
        p.mouthOpen = 0;
        p.headTilt = 8;
        // The dog's box starts at y = 30 to leave the top of the picture to the sign. The sign is
        // painted afterwards and ends at 42, so it lies in front of the dog where the two meet.
        dogFront(cr, 0, 30, 137, 133, p);
        // A sign with a padlock: "finish round 1 first".
        roundRect(cr, 70, 2, 62, 40, 8);
        fillVertical(cr, 2, 42, hex("#fff7c2"), hex("#ffd23f"));
        outline(cr, 2);
        padlockIcon(cr, 101, 18, 11, hex("#ff9f1c"));
    });
    add("button_ninjaGame.png", 160, 24, [](cairo_t* cr) {
        glossyButton(cr, 1, 1, 158, 22, hex("#ff5a5f"));
        text(cr, "Bonus Game", 80, 11, displayFont(14), {kWhite, kInk, 2.5, {}, 0});
    });

    // ------------------------------------------------------------ minigame
    add("floor.png", 600, 200, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 600, 200);
        fillVertical(cr, 0, 200, hex("#c98b52"), hex("#8a5a32"));
        cairo_new_path(cr);
        // The floor scrolls modulo 35 units, so its pattern repeats every 35.
        for (int x = -35; x < 635; x += 35) {
            cairo_move_to(cr, x, 16);
            cairo_line_to(cr, x + 18, 16);
            cairo_line_to(cr, x + 4, 200);
            cairo_line_to(cr, x - 14, 200);
            cairo_close_path(cr);
        }
        setColour(cr, {1, 1, 1, 0.08});
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 0, 600, 16);
        fillVertical(cr, 0, 16, hex("#8fe05a"), hex("#4ea534"));
        cairo_new_path(cr);
        for (int x = 0; x < 600; x += 35) {
            cairo_move_to(cr, x, 16);
            quadTo(cr, x + 8.75, 26, x + 17.5, 16);
            quadTo(cr, x + 26.25, 26, x + 35, 16);
        }
        cairo_line_to(cr, 600, 14);
        cairo_line_to(cr, 0, 14);
        cairo_close_path(cr);
        fill(cr, hex("#4ea534"));
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 1);
        cairo_line_to(cr, 600, 1);
        outline(cr, 2);
    });
    add("background.png", 480, 73, [](cairo_t* cr) {
        // Two strips lie side by side, so the hills meet seamlessly at the edges.
        hillsBand(cr, 480, 35, 18, 2, 0, hex("#b6e38a"), hex("#7cc35a"), 73);
        hillsBand(cr, 480, 52, 10, 3, 1.0, hex("#8fd85a"), hex("#5cb33a"), 73);
    });
    auto wall = [](bool top) {
        return [top](cairo_t* cr) {
            // A candy-striped pole with a cap at the end that faces the gap.
            cairo_save(cr);
            // The pole is drawn one way up, with its cap at the top. For the upper wall the axes
            // are turned over, so y becomes 500 - y: the cap moves from rows 1 to 27 to rows 473
            // to 499, at the end facing the gap. The slant of the stripes is mirrored as well.
            if (top) {
                cairo_translate(cr, 0, 500);
                cairo_scale(cr, 1, -1);
            }
            roundRect(cr, 6, 20, 60, 482, 4);
            fillVertical(cr, 0, 500, hex("#ffffff"), hex("#f0f0f0"));
            cairo_save(cr);
            // The clip uses up the pole's path and keeps the slanted stripes, which are drawn the
            // full 72 wide, within the 60-wide pole. It is lifted before the outline, whose outer
            // half would be lost otherwise, and the rectangle is built again for it. The body runs
            // to 502, past the picture, so its far end shows no closing line.
            cairo_clip(cr);
            for (int y = 0; y < 540; y += 30) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, 72, y - 24);
                cairo_line_to(cr, 72, y - 10);
                cairo_line_to(cr, 0, y + 14);
                cairo_close_path(cr);
            }
            setColour(cr, hex("#ff5a5f"));
            cairo_fill(cr);
            cairo_restore(cr);
            roundRect(cr, 6, 20, 60, 482, 4);
            outline(cr, 2.5);
            cairo_rectangle(cr, 14, 20, 10, 480);
            setColour(cr, {1, 1, 1, 0.35});
            cairo_fill(cr);
            roundRect(cr, 1, 1, 70, 26, 8);
            fillVertical(cr, 1, 27, hex("#7fd052"), hex("#3f8f2b"));
            outline(cr, 2.5);
            cairo_restore(cr);
        };
    };
    add("top_wall.png", 72, 500, wall(true));
    add("bottom_wall.png", 72, 500, wall(false));
    add("cookie.png", 50, 16, [](cairo_t* cr) {
        // A dog biscuit in the shape of a bone.
        roundRect(cr, 8, 4, 34, 8, 3);
        for (double x : {8.0, 42.0}) {
            ellipse(cr, x, 4.8, 4.5, 4);
            ellipse(cr, x, 11.2, 4.5, 4);
        }
        // The bar and four knobs overlap in a single path. The winding rule keeps the overlaps
        // solid, where even-odd would punch holes in them.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        fillVertical(cr, 0, 16, hex("#f2c477"), hex("#c98b3a"));
        outline(cr, 1.4);
        for (double x : {18.0, 25.0, 32.0}) {
            ellipse(cr, x, 8, 1, 1);
        }
        fill(cr, hex("#8a5a22"));
        cairo_new_path(cr);
    });
    add("chalkboard_bonus.png", 225, 195, [](cairo_t* cr) { chalkboard(cr, 225, 195, true); });

    // ------------------------------------------------------------ story
    add("story_5a_bg.jpg", 480, 320, [](cairo_t* cr) {
        meadow(cr, 480, 320, 23);
        const char* colours[] = {"#ff5a5f", "#ffd23f", "#3fa9f5", "#5bc85b", "#9b6cff"};
        for (int row = 0; row < 2; ++row) {
            double y0 = 70 + row * 30;
            cairo_move_to(cr, 0, y0);
            cairo_curve_to(cr, 160, y0 + 40, 320, y0 + 40, 480, y0);
            outline(cr, 1.5);
            for (int i = 0; i < 12; ++i) {
                // The flags hang on the string because this is the same curve written out. With
                // its control points at thirds across and 40 down, x is 480 t and the drop is 120
                // t (1 - t), which is 30 in the middle. A change to the curve above has to be
                // repeated in this sum.
                double t = (i + 0.5) / 12, x = 480 * t;
                double y = y0 + 30 * 4 * t * (1 - t);
                cairo_move_to(cr, x - 9, y);
                cairo_line_to(cr, x + 9, y);
                cairo_line_to(cr, x, y + 20);
                cairo_close_path(cr);
                fill(cr, hex(colours[(i + row) % 5]));
                outline(cr, 1.2);
            }
        }
    });
    add("story_5a_text.png", 327, 51, [](cairo_t* cr) { caption(cr, 327, 51, storyCaption(5)); });
    add("story_4a_polly.png", 138, 179, [](cairo_t* cr) {
        DogPose p;
        p.earLift = 0.5;
        p.tailAngle = 20;
        dogFront(cr, 2, 2, 134, 175, p);
    });
    add("story_1a_bg.jpg", 480, 320, [](cairo_t* cr) {
        meadow(cr, 480, 320, 29);
        // A garden fence behind the boy.
        for (int x = 0; x < 480; x += 30) {
            cairo_move_to(cr, x + 4, 250);
            cairo_line_to(cr, x + 4, 180);
            cairo_line_to(cr, x + 14, 168);
            cairo_line_to(cr, x + 24, 180);
            cairo_line_to(cr, x + 24, 250);
            cairo_close_path(cr);
        }
        cairo_rectangle(cr, 0, 190, 480, 8);
        cairo_rectangle(cr, 0, 228, 480, 8);
        fill(cr, hex("#fffaf0"));
        outline(cr, 1.8);
        tree(cr, 420, 230, 60, hex("#5cb85c"));
    });
    add("story_1a_text.png", 326, 50, [](cairo_t* cr) { caption(cr, 326, 50, storyCaption(1)); });
    add("story_1a_cage.png", 98, 83, [](cairo_t* cr) {
        // An empty cage whose door (a picture of its own) hangs open on the right.
        cageBars(cr, 8, 86, 18, 72, 6, 2.2, hex("#c9ced8"));
        cairo_move_to(cr, 4, 22);
        cairo_curve_to(cr, 10, 0, 84, 0, 92, 22);
        outline(cr, 5.5);
        cairo_move_to(cr, 4, 22);
        cairo_curve_to(cr, 10, 0, 84, 0, 92, 22);
        outline(cr, 3.5, hex("#e8ecf2"));
        roundRect(cr, 2, 70, 94, 11, 5);
        fillVertical(cr, 70, 81, hex("#e8383d"), hex("#a82028"));
        outline(cr, 2);
    });
    add("story_1a_cage_door.png", 37, 56, [](cairo_t* cr) {
        roundRect(cr, 3, 3, 31, 50, 4);
        outline(cr, 5);
        roundRect(cr, 3, 3, 31, 50, 4);
        outline(cr, 3, hex("#e8ecf2"));
        // One gap means two bars, at x = 12 and 25. They run nearly the full height of the frame
        // and are painted over its top and bottom edges.
        cageBars(cr, 12, 25, 4, 52, 1, 2, hex("#c9ced8"));
    });
    add("story_1a_boy.png", 92, 137, [](cairo_t* cr) { cryingBoy(cr, 92, 137); });
    add("story_1a_tear_left.png", 21, 15, [](cairo_t* cr) { tear(cr, 21, 15, true); });
    add("story_1a_tear_right.png", 21, 15, [](cairo_t* cr) { tear(cr, 21, 15, false); });
    add("story_2a_bg.jpg", 480, 320, [](cairo_t* cr) { room(cr, 480, 320, false); });
    add("story_2a_text.png", 339, 55, [](cairo_t* cr) { caption(cr, 339, 55, storyCaption(2)); });
    add("story_2a_bed.png", 480, 86, [](cairo_t* cr) {
        // The edge of a big quilt hanging down from the top of the screen. The page puts the
        // dog behind it, its top 57 units below the quilt's top edge: the quilt stops above
        // that, so none of the dog hides under it.
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 480, 0);
        cairo_line_to(cr, 480, 38);
        // Sixteen scallops of 30 units lead back to x = 0. With control points 20 below the edge
        // they hang three quarters of that, to y = 53. The outline adds 1.5, so the quilt ends at
        // 54.5, above the dog's top at 57. Deeper scallops would use up that small margin.
        for (double x = 480; x > 0; x -= 30) cairo_curve_to(cr, x - 5, 58, x - 25, 58, x - 30, 38);
        cairo_close_path(cr);
        fillVertical(cr, 0, 54, hex("#7fb8ff"), hex("#4a86e0"));
        outline(cr, 3);
        // Two rows of stars, at y = 10 and 27. The second is moved by 30, half the spacing of 60,
        // so its stars fall between those above. Both stay clear of the hem line at 32 by their
        // centres.
        for (int x = 15; x < 480; x += 60)
            for (int y = 10; y < 30; y += 17) {
                starPath(cr, x + (y > 10 ? 30 : 0), y, 6, 2.6);
            }
        fill(cr, hex("#fff4b0"));
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 32);
        cairo_line_to(cr, 480, 32);
        outline(cr, 3, {1, 1, 1, 0.6});
    });
    add("story_2a_polly.png", 236, 147, [](cairo_t* cr) {
        // The page lays the dog out from the top of the screen and the caption from the
        // bottom: on the widest screen (19.5:9) the caption covers the dog's picture from
        // row 98 down, so the dog stands in its upper rows.
        DogPose p;
        p.earLift = 0.6;
        p.tailAngle = 25;
        dogSide(cr, 4, 2, 228, 93, p);
    });
    add("story_2a_man.png", 231, 473, [](cairo_t* cr) { stretchingDad(cr, 231, 473); });
    add("story_3a_text.png", 358, 53, [](cairo_t* cr) {
        // The star row's stars reach up to 32 units above the bottom of the screen, the
        // caption's own bottom is 25 above it, and on a tablet the key stands 13 units in from
        // the caption's right end: the box is drawn smaller, at the top of its picture.
        cairo_translate(cr, 13, 0);
        caption(cr, 332, 46, storyCaption(3));
    });
    add("story_3a_animals.png", 325, 245, [](cairo_t* cr) {
        // Pets waiting behind bars, one cage for each mission. The page lays this picture out
        // from the bottom of the screen: on the widest screen (19.5:9) its rows above 54 are
        // above the screen, and on every screen the caption covers its rows from 230 down,
        // so the two rows of cages stand between the two.
        constexpr double top = 56, bottom = 228, gap = 8;
        // Works out at (228 - 56 - 8) / 2 = 82. The cages stand at x = 12 and 170, with tops at 56
        // and 146. A pet's box takes rows 16 to 78 of its cage, so a smaller height would push the
        // feet through the floor.
        const double cageH = (bottom - top - gap) / 2;
        for (int i = 0; i < 4; ++i) {
            double cx = 12 + (i % 2) * 158, cy = top + (i / 2) * (cageH + gap);
            roundRect(cr, cx, cy, 143, cageH, 10);
            fillVertical(cr, cy, cy + cageH, hex("#fff4d6", 0.9), hex("#f2d9a2", 0.9));
            outline(cr, 2.5);
            // Shows the first two pets of each mission: 1 and 2, 5 and 6, 9 and 10, 13 and 14.
            // They are drawn between the panel and the bars, which is what puts them inside the
            // cage.
            pet(cr, 4 * i + 1, cx + 10, cy + 16, 62);
            pet(cr, 4 * i + 2, cx + 71, cy + 16, 62);
            cageBars(cr, cx + 6, cx + 137, cy + 6, cy + cageH - 6, 8, 2, hex("#c9ced8"));
        }
    });
    add("story_4a_bg.jpg", 480, 320, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 480, 320);
        fillVertical(cr, 0, 320, hex("#ffcf5a"), hex("#ff8c42"));
        cairo_new_path(cr);
        rays(cr, 240, 160, 600, 28, {1, 1, 1, 0.12}, {1, 1, 1, 0});
    });
    add("story_4_bge.png", 269, 269, [](cairo_t* cr) {
        // A spinning starburst behind the dog.
        cairo_save(cr);
        ellipse(cr, 134.5, 134.5, 133, 133);
        cairo_clip(cr);
        const char* colours[] = {"#ff5a5f", "#ffd23f", "#3fa9f5", "#5bc85b", "#9b6cff", "#ff9f1c"};
        // Twenty-four wedges of 15 degrees take the six colours in turn, so the pattern repeats
        // every quarter turn and has no seam. They reach 140 while the disc ends at 133, and the
        // clip trims them to a clean circle.
        for (int i = 0; i < 24; ++i) {
            cairo_move_to(cr, 134.5, 134.5);
            cairo_arc(cr, 134.5, 134.5, 140, i * M_PI / 12, (i + 1) * M_PI / 12);
            cairo_close_path(cr);
            setColour(cr, hex(colours[i % 6], 0.85));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        ellipse(cr, 134.5, 134.5, 60, 60);
        fillRadial(cr, 134.5, 134.5, 60, {1, 1, 1, 0.9}, {1, 1, 1, 0});
        cairo_new_path(cr);
    });
    add("story_4a_text.png", 339, 50, [](cairo_t* cr) { caption(cr, 339, 50, storyCaption(4)); });

    // ------------------------------------------------------------ parents' area
    add("button_exit.png", 35, 44, [](cairo_t* cr) {
        // The button is given 35 by 35 although the picture is 44 high, which keeps it round and
        // leaves the rows below for the word.
        iconButton(cr, 35, 35, hex("#ff5a5f"));
        cairo_move_to(cr, 11, 11);
        cairo_line_to(cr, 24, 24);
        cairo_move_to(cr, 24, 11);
        cairo_line_to(cr, 11, 24);
        outline(cr, 6.5);
        cairo_move_to(cr, 11, 11);
        cairo_line_to(cr, 24, 24);
        cairo_move_to(cr, 24, 11);
        cairo_line_to(cr, 11, 24);
        outline(cr, 3.8, kWhite);
        text(cr, "exit", 17.5, 39.5, displayFont(9.5), {kWhite, kInk, 2, {}, 0});
    });
    add("dashboard_childLock.png", 223, 172, [](cairo_t* cr) {
        roundRect(cr, 3, 4, 217, 165, 18);
        setColour(cr, {0, 0, 0, 0.3});
        cairo_fill(cr);
        roundRect(cr, 2, 2, 217, 165, 18);
        fillVertical(cr, 2, 167, hex("#fffaf0"), hex("#ffe9c4"));
        outline(cr, 3, hex("#b07a3c"));
        padlockIcon(cr, 111.5, 32, 14, hex("#ffd23f"));
        text(cr, "For grown-ups", 111.5, 66, readingFont(17), {hex("#5a3312"), kInk, 0, {}, 0});
        text(cr, "Double tap the key to go on", 111.5, 86,
             fitFont(cr, "Double tap the key to go on", readingFont(12), 195, 14), {kInk, kInk, 0, {}, 0});
        roundRect(cr, 60, 116, 103, 38, 10);
        fill(cr, hex("#f2d9a2"));
        outline(cr, 1.6, hex("#b07a3c"));
    });
    add("dashboard_key.png", 64, 28, [](cairo_t* cr) {
        cairo_save(cr);
        // Puts the ring's centre at x = 13, so the ring starts at 3, and with a length of 48 the
        // key ends at 58.5 in a picture 64 wide. The margins leave room for the outline.
        cairo_translate(cr, 13, 14);
        keyShape(cr, 48, 10, 1.8);
        cairo_restore(cr);
    });
    // With the label shifts of the parents' frame.
    struct TabLabel {
        const char *name, *label;
        double shift;
    };
    for (TabLabel t : {TabLabel{"home", "HOME", 3}, TabLabel{"settings", "SETTINGS", 9},
                       TabLabel{"moreApps", "MORE APPS", 3}, TabLabel{"about", "ABOUT", 14}}) {
        // The on and off pictures of a tab get the same label and shift, and so the same font and
        // place. The word then stays still when one replaces the other, and only its colour and
        // the marker change.
        std::string name = t.name, label = t.label;
        add("dashboard_tabOn_" + name + ".png", 82, 12,
            [label, t](cairo_t* cr) { tab(cr, label, true, t.shift); });
        add("dashboard_tabOff_" + name + ".png", 82, 12,
            [label, t](cairo_t* cr) { tab(cr, label, false, t.shift); });
    }
    add("dashboard_tabOff_exit.png", 82, 12, [](cairo_t* cr) { tab(cr, "EXIT", false, 18); });
    add("dashboard_quorvel.png", 181, 77, [](cairo_t* cr) {
        sun(cr, 36, 38, 18);
        ellipse(cr, 30, 36, 2.2, 2.8);
        ellipse(cr, 42, 36, 2.2, 2.8);
        fill(cr, kInk);
        cairo_new_path(cr);
        cairo_move_to(cr, 30, 43);
        quadTo(cr, 36, 50, 42, 43);
        outline(cr, 1.8);
        text(cr, "Quorvel", 115, 34, logoFont(30), {hex("#ff7a30"), kInk, 3, {0, 0, 0, 0.2}, 2});
        text(cr, "games for little readers", 115, 58,
             fitFont(cr, "games for little readers", {"Lato", true, 11}, 120, 12),
             {hex("#5a3312"), kInk, 0, {}, 0});
    });
    add("dashboard_quorvelMom.png", 198, 65, [](cairo_t* cr) {
        heartPath(cr, 30, 32, 20);
        fillVertical(cr, 10, 55, hex("#ff8fb8"), hex("#e8386d"));
        outline(cr, 2.5);
        text(cr, "Quorvel Mom", 118, 28, fitFont(cr, "Quorvel Mom", logoFont(26), 140, 30),
             {hex("#e8386d"), kInk, 2.5, {0, 0, 0, 0.2}, 1.5});
        text(cr, "tips for parents", 118, 50, {"Lato", true, 11}, {hex("#5a3312"), kInk, 0, {}, 0});
    });
    add("dashboard_contact.png", 178, 46, [](cairo_t* cr) {
        glossyButton(cr, 1, 1, 176, 44, hex("#3fa9f5"));
        roundRect(cr, 16, 12, 28, 19, 3);
        fill(cr, kWhite);
        outline(cr, 1.6);
        cairo_move_to(cr, 16, 13);
        cairo_line_to(cr, 30, 24);
        cairo_line_to(cr, 44, 13);
        outline(cr, 1.6);
        text(cr, "Contact us", 106, 21.5, displayFont(18), kButtonText);
    });
    add("dashboard_rate.png", 176, 43, [](cairo_t* cr) {
        glossyButton(cr, 1, 1, 174, 41, hex("#ff9f1c"));
        for (int i = 0; i < 3; ++i) goldStar(cr, 16 + i * 13, 20, 7, 1);
        text(cr, "Rate this app", 115, 20, fitFont(cr, "Rate this app", displayFont(18), 100, 22),
             kButtonText);
    });
    add("title_follow.png", 70, 9, [](cairo_t* cr) {
        text(cr, "FOLLOW US", 35, 4.5, {"Lato", true, 9}, {hex("#5a3312"), kInk, 0, {}, 0});
    });
    struct Social {
        const char *file, *colour;
        int kind;
    };
    for (Social s : {Social{"icon_facebook.png", "#3b5bdb", 0}, Social{"icon_twitter.png", "#1da1f2", 1},
                     Social{"icon_youtube.png", "#e8383d", 2}}) {
        add(s.file, 37, 37, [s](cairo_t* cr) {
            roundRect(cr, 1.5, 1.5, 34, 34, 8);
            fillVertical(cr, 1, 36, lighter(hex(s.colour), 0.2), darker(hex(s.colour), 0.1));
            outline(cr, 1.6);
            // The kind selects the white symbol on the badge: a letter, a bird or a play sign.
            if (s.kind == 0) {
                text(cr, "f", 19.5, 20, logoFont(28), {kWhite, kInk, 0, {}, 0});
            } else if (s.kind == 1) {
                // A little bird in flight.
                ellipse(cr, 18, 20, 9, 7);
                ellipse(cr, 24, 14, 5, 5);
                // The beak and wing are left open, as a fill closes them by itself. The parts of
                // the bird overlap and are filled together in white with no outline, so no seams
                // show between them.
                cairo_move_to(cr, 28, 12);
                cairo_line_to(cr, 33, 13);
                cairo_line_to(cr, 28, 16);
                cairo_move_to(cr, 12, 18);
                cairo_curve_to(cr, 6, 10, 12, 6, 18, 16);
                fill(cr, kWhite);
                cairo_new_path(cr);
            } else {
                roundRect(cr, 7, 10, 23, 17, 5);
                fill(cr, kWhite);
                cairo_new_path(cr);
                // The triangle is painted in the badge's own base colour over the white plate, so
                // that it looks cut out of it.
                playTriangle(cr, 19, 18.5, 5);
                fill(cr, hex(s.colour));
                cairo_new_path(cr);
            }
        });
    }
    add("dashboard_box_1.png", 237, 46, [](cairo_t* cr) {
        roundRect(cr, 1.5, 1.5, 234, 43, 10);
        fillVertical(cr, 1, 45, hex("#ffffff", 0.95), hex("#eef3fa", 0.95));
        outline(cr, 1.6, hex("#a8b4c8"));
    });
    add("dashboard_settings_on.png", 59, 23, [](cairo_t* cr) { toggle(cr, true); });
    add("dashboard_settings_off.png", 59, 23, [](cairo_t* cr) { toggle(cr, false); });
    add("dashboard_button_reset.png", 57, 25, [](cairo_t* cr) {
        glossyButton(cr, 1, 1, 55, 23, hex("#ff5a5f"));
        text(cr, "Reset", 28, 11.5, displayFont(12), {kWhite, kInk, 2.2, {}, 0});
    });
    return list;
}

}  // namespace assetgen
