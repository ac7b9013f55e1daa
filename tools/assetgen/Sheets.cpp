// Sprite sheets. The animated figures' sheets follow the game's own frame tables cell
// for cell (animations/SheetLayouts.h, by which the game cuts them); the minigame sheets
// are plain rows of equal frames.
#include <cmath>
#include <map>
#include <utility>

#include "ArtKit.h"
#include "Characters.h"
#include "Pack.h"
#include "animations/SheetLayouts.h"

namespace assetgen {

using namespace art;

namespace {

// Draws each distinct cell once, with the picture of the first frame that uses it.
Picture sheet(const std::string& path, animations::SheetLayout table,
              std::function<void(cairo_t*, int frame, double w, double h)> drawFrame) {
    // The lambda keeps its own copies of table and drawFrame, because it runs after sheet has
    // returned.
    return {path, table.sheetW, table.sheetH,
            [table, drawFrame](cairo_t* cr) {
                std::map<std::pair<int, int>, bool> done;
                for (size_t i = 0; i < table.frames.size(); ++i) {
                    const animations::Cell c = table.frames[i];
                    // Looking up a new cell inserts false. If frames 1 and 3 share a cell, it is
                    // painted as frame 1 and frame 3 is skipped.
                    if (done[{c.x, c.y}]) continue;
                    done[{c.x, c.y}] = true;
                    cairo_save(cr);
                    cairo_rectangle(cr, c.x, c.y, table.frameW, table.frameH);
                    // Keeps a figure from spilling into neighbouring cells. The restore below
                    // lifts both this clip and the shifted origin before the next cell.
                    cairo_clip(cr);
                    cairo_translate(cr, c.x, c.y);
                    // drawFrame counts from 1, while the table index counts from 0.
                    drawFrame(cr, int(i) + 1, table.frameW, table.frameH);
                    cairo_restore(cr);
                }
            },
            "sheets"};
}

void key(cairo_t* cr, double angleDeg) {
    // Hangs from its ring and swings about it.
    cairo_save(cr);
    // Moves the origin to the centre of the ring, so the rotation pivots there and all later
    // coordinates are relative to it.
    cairo_translate(cr, 23, 11);
    cairo_rotate(cr, angleDeg * M_PI / 180);
    ellipse(cr, 0, 0, 9, 9);
    roundRect(cr, -2.6, 6, 5.2, 34, 2);
    cairo_rectangle(cr, 2, 29, 7, 4.5);
    cairo_rectangle(cr, 2, 36, 9, 4.5);
    // Ring, shaft and teeth are filled as one path; the winding rule keeps their overlaps solid
    // where even-odd would cut holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, -9, 42, hex("#fff0a0"), hex("#e09a00"));
    outline(cr, 1.6, hex("#7a4a00"));
    ellipse(cr, 0, 0, 4, 4);
    // Erases the middle of the ring to full transparency. The operator must go back to OVER
    // afterwards, or the edge and highlight would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // cairo_fill used up the path, so the hole is traced again for its edge.
    ellipse(cr, 0, 0, 4, 4);
    outline(cr, 1.3, hex("#7a4a00"));
    ellipse(cr, -3.5, -4, 2, 1.3);
    setColour(cr, {1, 1, 1, 0.8});
    cairo_fill(cr);
    cairo_restore(cr);
}

void padlock(cairo_t* cr, int frame) {
    // Frames 1-6: the key turns in the keyhole; 7-17: the shackle lifts and swings open.
    double turn = std::min(1.0, (frame - 1) / 5.0);
    // turn goes from 0 at frame 1 to 1 at frame 6 and stays there. t then takes over, from 1/11 at
    // frame 7 to 1 at frame 17.
    double t = frame <= 6 ? 0 : (frame - 6) / 11.0;
    // The first half of t lifts and the second half swings, so the shackle is fully raised before
    // it turns. At frame 12, t is 6/11: lift has reached 16 and swing is about 2.5 degrees.
    double lift = std::min(1.0, t * 2) * 16;
    double swing = std::max(0.0, t * 2 - 1) * 28;
    Rgb steel = hex("#c9ced8");
    // Drawn a little smaller than the cell, so the open shackle stays inside it.
    cairo_save(cr);
    // Translate, scale and translate back shrink the lock about (116.5, 306), which stays fixed.
    // The top of the body, at 130, moves to 306 - 176 * 0.86, about 154.6.
    cairo_translate(cr, 116.5, 306);
    cairo_scale(cr, 0.86, 0.86);
    cairo_translate(cr, -116.5, -306);
    // Shackle: its right leg is the hinge.
    cairo_save(cr);
    // Puts the pivot at the foot of the right leg. Since y grows downwards, subtracting lift
    // raises the shackle, and a positive swing carries the left leg upwards.
    cairo_translate(cr, 171, 150 - lift);
    cairo_rotate(cr, swing * M_PI / 180);
    cairo_translate(cr, -171, -150);
    cairo_new_path(cr);
    cairo_move_to(cr, 61, 150);
    cairo_line_to(cr, 61, 95);
    cairo_arc(cr, 116, 95, 55, M_PI, 2 * M_PI);
    cairo_line_to(cr, 171, 150);
    outline(cr, 34);
    // The same arch is stroked again, narrower: 26 over 34 leaves a rim 4 wide on either side of
    // the steel.
    cairo_move_to(cr, 61, 150);
    cairo_line_to(cr, 61, 95);
    cairo_arc(cr, 116, 95, 55, M_PI, 2 * M_PI);
    cairo_line_to(cr, 171, 150);
    outline(cr, 26, steel);
    cairo_move_to(cr, 55, 140);
    cairo_line_to(cr, 55, 95);
    cairo_arc(cr, 116, 95, 61, M_PI, 1.4 * M_PI);
    outline(cr, 5, {1, 1, 1, 0.6});
    cairo_restore(cr);
    // Body.
    roundRect(cr, 16, 130, 201, 172, 28);
    fillVertical(cr, 130, 302, hex("#ffe066"), hex("#e08e00"));
    outline(cr, 5);
    roundRect(cr, 30, 140, 173, 30, 15);
    setColour(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, giving centres (36, 190), (197, 190), (36,
        // 280) and (197, 280).
        ellipse(cr, 36 + (i % 2) * 161, 190 + (i / 2) * 90, 6, 6);
    }
    fill(cr, hex("#b36b00"));
    outline(cr, 2);
    // Keyhole plate and the key turning in it.
    ellipse(cr, 116.5, 220, 30, 30);
    fill(cr, hex("#fff4c2"));
    outline(cr, 4);
    cairo_save(cr);
    cairo_translate(cr, 116.5, 220);
    // A full turn value of 1 is a quarter circle. As turn stays at 1 after frame 6, the slot
    // remains turned while the shackle opens.
    cairo_rotate(cr, turn * M_PI / 2);
    roundRect(cr, -6, -6, 12, 40, 4);
    fill(cr, kInk);
    cairo_new_path(cr);
    // The part of the key outside the hole is drawn only while it turns; from frame 7 on just the
    // slot is left.
    if (frame <= 6) {
        ellipse(cr, 0, -28, 18, 18);
        roundRect(cr, -5, -14, 10, 18, 3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        fillVertical(cr, -46, 4, hex("#d8f0ff"), hex("#7fb3d9"));
        outline(cr, 3.5);
        ellipse(cr, 0, -28, 7, 7);
        fill(cr, hex("#fff4c2"));
        outline(cr, 3);
    }
    cairo_restore(cr);
    if (frame >= 14) {
        // Grows the sparkles from a quarter of their size at frame 14 to full size at frame 17.
        double s = (frame - 13) / 4.0;
        sparkle(cr, 40, 70, 14 * s, hex("#fff4b0"));
        sparkle(cr, 200, 40, 18 * s, hex("#fff4b0"));
        sparkle(cr, 215, 120, 10 * s, hex("#ffffff"));
    }
    cairo_restore(cr);
}

void flyer(cairo_t* cr, double x0, bool wingsUp) {
    // A round little bird in a 56 x 38 box from (x0, 1): inside both ways of cutting the sheet.
    cairo_save(cr);
    cairo_translate(cr, x0, 1);
    Rgb body = hex("#ffcc33");
    cairo_move_to(cr, 6, 18);
    cairo_line_to(cr, 0, 12);
    cairo_line_to(cr, 2, 22);
    cairo_line_to(cr, 0, 28);
    cairo_line_to(cr, 8, 25);
    cairo_close_path(cr);
    fill(cr, hex("#ff9d1e"));
    outline(cr, 1.5);
    ellipse(cr, 27, 21, 21, 16);
    fillVertical(cr, 5, 37, lighter(body, 0.3), darker(body, 0.1));
    outline(cr, 2);
    ellipse(cr, 30, 27, 12, 8);
    fill(cr, hex("#fff3c4"));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 22, 20);
    // The wing curve hangs below its root at (22, 20); a y scale of -1 mirrors it above, so both
    // poses share one path.
    cairo_scale(cr, 1, wingsUp ? -1 : 1);
    cairo_move_to(cr, -8, 0);
    cairo_curve_to(cr, -10, 14, 6, 18, 10, 2);
    cairo_close_path(cr);
    fill(cr, hex("#ff9d1e"));
    outline(cr, 1.8);
    cairo_restore(cr);
    ellipse(cr, 37, 15, 6, 6.5);
    fill(cr, {1, 1, 1, 1});
    outline(cr, 1.4);
    ellipse(cr, 38.5, 15.5, 3, 3.4);
    fill(cr, kInk);
    cairo_new_path(cr);
    ellipse(cr, 37.5, 14, 1.1, 1.1);
    setColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    cairo_move_to(cr, 46, 18);
    cairo_line_to(cr, 56, 21);
    cairo_line_to(cr, 46, 25);
    cairo_close_path(cr);
    fill(cr, hex("#ff7a1e"));
    outline(cr, 1.4);
    ellipse(cr, 40, 26, 3.5, 2.2);
    setColour(cr, {1, 0.45, 0.55, 0.5});
    cairo_fill(cr);
    cairo_restore(cr);
}

void tapHint(cairo_t* cr, bool pressed) {
    double dy = pressed ? 6 : 0;
    if (pressed)
        for (int i = 0; i < 2; ++i) {
            // The rings are drawn before the hand, which therefore covers them. The second is
            // larger and fainter: radii 21 and 8.5 at alpha 0.6, against 12 and 5 at 0.9.
            ellipse(cr, 34, 52, 12 + i * 9, 5 + i * 3.5);
            outline(cr, 2.2, {1, 1, 1, 0.9 - i * 0.3});
        }
    // A pointing hand.
    cairo_save(cr);
    cairo_translate(cr, 34, 10 + dy);
    roundRect(cr, -6, 0, 12, 34, 6);
    roundRect(cr, 2, 18, 22, 26, 8);
    roundRect(cr, -14, 24, 18, 22, 8);
    // Finger and palm shapes overlap and are filled as one path, so the winding rule is needed to
    // keep the overlaps solid.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, 0, 46, hex("#ffe0c2"), hex("#f2b890"));
    outline(cr, 2);
    cairo_move_to(cr, 8, 20);
    cairo_line_to(cr, 8, 30);
    cairo_move_to(cr, 16, 21);
    cairo_line_to(cr, 16, 30);
    outline(cr, 1.4);
    cairo_restore(cr);
    // Outside the saved transform, so the word stays put when the hand moves down by 6.
    text(cr, "Tap!", 84, 35, displayFont(24), {hex("#ffffff"), kInk, 3.5, {0, 0, 0, 0.3}, 2});
}

}  // namespace

std::vector<Picture> sheetPictures() {
    // Each entry only stores a draw function, and nothing is painted here. The animation entries
    // take their size and cells from a layout table, while the minigame entries give a fixed size
    // and place their own frames.
    std::vector<Picture> list;
    list.push_back(sheet("animations/key_animation.png", animations::keyAnimationLayout(),
                         [](cairo_t* cr, int f, double, double) {
                             // Frames 1 to 6 swing from -28 to 28 degrees in steps of 11.2.
                             key(cr, -28 + 56 * (f - 1) / 5.0);
                             // Sparkles appear at the two ends of the swing, on the side the key
                             // has swung to: right at frame 1, left at frame 6.
                             if (f == 1 || f == 6) sparkle(cr, f == 1 ? 40 : 6, 8, 4, hex("#fff4b0"));
                         }));
    list.push_back(sheet("animations/lock_anim.png", animations::lockAnimLayout(),
                         [](cairo_t* cr, int f, double, double) { padlock(cr, f); }));
    list.push_back(sheet("animations/polly_headbang.png", animations::pollyHeadbangLayout(),
                         [](cairo_t* cr, int f, double w, double h) {
                             DogPose p;
                             // t runs from 0 to 1 over frames 1 to 6, so the head tilts and drops
                             // while the ears settle. Frame 3 has t = 0.4: tilt 11.2, drop 1.2,
                             // ear lift 0.36.
                             double t = (f - 1) / 5.0;
                             p.headTilt = 28 * t;
                             p.headDrop = 3 * t;
                             p.earLift = 0.6 * (1 - t);
                             dogSide(cr, 1, 1, w - 2, h - 2, p);
                         }));
    list.push_back(sheet("animations/polly_tailwag.png", animations::pollyTailwagLayout(),
                         [](cairo_t* cr, int f, double w, double h) {
                             DogPose p;
                             // One full sine period takes 8 frames, so a ninth would equal the
                             // first and the wag loops smoothly. Frame 3 is one extreme at 38,
                             // frame 7 the other at -38; the head leans the opposite way by up to
                             // 4.
                             p.tailAngle = 38 * std::sin(2 * M_PI * (f - 1) / 8);
                             p.headTilt = -4 * std::sin(2 * M_PI * (f - 1) / 8);
                             dogSide(cr, 1, 1, w - 2, h - 2, p);
                         }));
    list.push_back(sheet("animations/polly_jumping.png", animations::pollyJumpingLayout(),
                         [](cairo_t* cr, int f, double w, double h) {
                             // One whole jump over frames 1-20; frame 21 repeats frame 1, on the ground.
                             double p = (f - 1) / 20.0;
                             DogPose pose;
                             double height = 0, tilt = 0;
                             if (p < 0.15) {
                                 // Crouches before take-off, on frames 2 and 3. The sine is 0 at
                                 // both ends of the phase, so the dog stands upright at frame 1
                                 // and is out of the crouch when the flight begins.
                                 pose.crouch = std::sin(p / 0.15 * M_PI);
                             } else if (p < 0.85) {
                                 // Rescales the flight, p from 0.15 to 0.85, to q from 0 to 1.
                                 // Frame 11 has p = 0.5 and q = 0.5: the top of the jump, with
                                 // height 48 and tilt 0.
                                 double q = (p - 0.15) / 0.7;
                                 height = 48 * std::sin(M_PI * q);
                                 pose.stretch = std::sin(M_PI * q) * 0.8;
                                 pose.earLift = std::sin(M_PI * q);
                                 tilt = -18 * std::cos(M_PI * q);
                                 pose.tailAngle = 30 * std::sin(M_PI * q);
                             } else {
                                 pose.crouch = std::sin((p - 0.85) / 0.15 * M_PI);
                             }
                             // The dog's height follows from the cell width at 100 to 68; h only
                             // sets where the ground is.
                             double dogH = (w - 2) * 68 / 100.0;
                             cairo_save(cr);
                             // Centre of the dog's box. Rotation and scaling work about this
                             // point, which is why dogSide is given offsets of minus half the
                             // size.
                             double cy = h - 1 - dogH / 2 - height;
                             cairo_translate(cr, w / 2, cy);
                             cairo_rotate(cr, tilt * M_PI / 180);
                             cairo_scale(cr, 0.92, 0.92);
                             dogSide(cr, -(w - 2) / 2, -dogH / 2, w - 2, dogH, pose);
                             cairo_restore(cr);
                             // The shadow is shown only on the ground: frames 1 to 4 and 18 to 21.
                             // At frame 5 the height is already about 10.7.
                             if (height < 1) {
                                 ellipse(cr, w / 2, h - 2, 20, 1.8);
                                 setColour(cr, {0, 0, 0, 0.15});
                                 cairo_fill(cr);
                             }
                         }));

    // Minigame sheets: equal frames side by side.
    list.push_back({"images/flappy_fly.png", 130, 42,
                    [](cairo_t* cr) {
                        // Mission 1 cuts this sheet in 62-wide frames, the others in 65-wide
                        // ones; each bird lies inside its frame either way.
                        flyer(cr, 3, true);
                        // This bird spans x 66 to 122, inside both 62 to 124 and 65 to 130.
                        flyer(cr, 66, false);
                    },
                    "sheets"});
    list.push_back({"images/tap_hint.png", 230, 70,
                    [](cairo_t* cr) {
                        tapHint(cr, false);
                        cairo_save(cr);
                        // The pressed frame starts at half the sheet's width of 230.
                        cairo_translate(cr, 115, 0);
                        tapHint(cr, true);
                        cairo_restore(cr);
                    },
                    "sheets"});
    list.push_back({"images/cloud.png", 384, 71,
                    [](cairo_t* cr) {
                        for (int k = 0; k < 3; ++k) {
                            // Centres of three 128-wide frames: 64, 192 and 320. The size passed
                            // for the cloud shrinks with each one, from 92 x 46 to 80 x 40.
                            double cx = 64 + 128 * k;
                            cloudShape(cr, cx, 40, 92 - k * 6, 46 - k * 3, 7 + k);
                            unionShape(cr, 8, 68, {1, 1, 1, 1}, hex("#dcecfb"), 1.8, hex("#9cc3e6"));
                        }
                    },
                    "sheets"});
    return list;
}

}  // namespace assetgen
