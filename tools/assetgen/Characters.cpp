/*
 * Draws the pack's cartoon figures as vector art with Cairo: a posable dog seen from the front and
 * from the side, sixteen numbered pets, a crying boy, a stretching man and a tear. Each entry
 * point saves the context, maps its own design coordinates into the caller's box, paints from back
 * to front so that later pieces hide the joints of earlier ones, and restores the context. The
 * small helpers expect an empty current path, add their pieces to it and use it up. The path is
 * the state they all share: shape() and outline() clear it, while fill() keeps it and must be
 * followed by cairo_new_path() when no outline comes next.
 */
#include "Characters.h"

#include <cmath>

#include "ArtKit.h"

namespace art {

namespace {

// The fur, ear, cream and collar colours serve both views of the dog, so one change here keeps the
// two views matching.
const Rgb kFur = hex("#f0b060");
const Rgb kFurDark = hex("#c9853a");
const Rgb kCream = hex("#fff1d8");
const Rgb kEar = hex("#8a5228");
// Also used outside the dog: the cat and squirrel ears, the cat's nose and the rabbit's ears and
// nose take this pink, so changing it recolours them too.
const Rgb kPink = hex("#ff8fa3");
const Rgb kCollar = hex("#e8383d");

// Places a figure drawn in a bw x bh frame into the box, keeping its shape:
// centred across, standing on the bottom edge.
void fitFrame(cairo_t* cr, double x, double y, double w, double h, double bw, double bh) {
    // The smaller ratio wins, so the figure never overflows the box. A 100 x 130 frame in a 200 x
    // 200 box gives s = min(2, 1.54) = 1.54: the figure is about 154 wide, starts 23 from the left
    // and fills the full height.
    double s = std::min(w / bw, h / bh);
    // The offset is in the caller's units, so it has to come before the scale. Both calls change
    // the context for good, so the caller must have saved it. Line widths used afterwards are
    // scaled along with the figure.
    cairo_translate(cr, x + (w - bw * s) / 2, y + h - bh * s);
    cairo_scale(cr, s, s);
}

// Finishes the current path: fills it, strokes it in the ink colour and leaves the path empty.
// Several sub-paths may be queued first, and they then share one fill and one gradient.
void shape(cairo_t* cr, Rgb c, double lw, double y0 = 0, double y1 = 0) {
    // The defaults of 0 and 0 give a flat fill. A gradient needs y1 below y0 on the page, and both
    // are read in the coordinates in force at this call, so inside a rotated part the gradient
    // turns with it.
    if (y1 > y0)
        fillVertical(cr, y0, y1, lighter(c, 0.15), darker(c, 0.12));
    else
        fill(cr, c);
    outline(cr, lw);
}

// Big shiny cartoon eye.
void eye(cairo_t* cr, double cx, double cy, double r, Rgb iris = hex("#2b1a10")) {
    // Everything is a multiple of r, so eyes of different sizes keep their look: r = 10 gives an
    // eye 20 wide and 23 high with an outline of 1.5.
    ellipse(cr, cx, cy, r, r * 1.15);
    fill(cr, iris);
    outline(cr, r * 0.15);
    // The highlights are offset the same way for every eye instead of being mirrored, so a pair of
    // eyes seems lit from one side.
    ellipse(cr, cx - r * 0.3, cy - r * 0.4, r * 0.38, r * 0.38);
    setColour(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    // Still painted in white: cairo_fill() clears the path but leaves the source colour set above.
    ellipse(cr, cx + r * 0.35, cy + r * 0.35, r * 0.16, r * 0.16);
    cairo_fill(cr);
}

// Both cheeks go into one path, so the half-transparent pink is laid down once. Side views pass
// the same x twice to get a single cheek; under Cairo's default winding rule the two equal
// ellipses fill as one, with no darker double layer.
void cheeks(cairo_t* cr, double lx, double rx, double y, double r) {
    ellipse(cr, lx, y, r, r * 0.65);
    ellipse(cr, rx, y, r, r * 0.65);
    setColour(cr, {1, 0.45, 0.55, 0.45});
    cairo_fill(cr);
}

// Here w is half the width of the mouth. Two sagging curves meet just below cy, giving the rounded
// W of a muzzle: w = 9 at cy = 51 runs 9 to each side, sags to about 55.5 and meets in the middle
// at 51.9.
void smile(cairo_t* cr, double cx, double cy, double w, double lw) {
    cairo_move_to(cr, cx - w, cy);
    cairo_curve_to(cr, cx - w * 0.6, cy + w * 0.7, cx - w * 0.1, cy + w * 0.6, cx, cy + w * 0.1);
    cairo_curve_to(cr, cx + w * 0.1, cy + w * 0.6, cx + w * 0.6, cy + w * 0.7, cx + w, cy);
    outline(cr, lw);
}

// The anchor (cx, cy) is not the middle of the shape: the nose reaches about 0.95 r above it and
// 0.6 r below it.
void nose(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - r, cy - r * 0.5);
    cairo_curve_to(cr, cx - r, cy - r * 1.1, cx + r, cy - r * 1.1, cx + r, cy - r * 0.5);
    cairo_curve_to(cr, cx + r, cy, cx + r * 0.3, cy + r * 0.6, cx, cy + r * 0.6);
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.6, cx - r, cy, cx - r, cy - r * 0.5);
    cairo_close_path(cr);
    fill(cr, hex("#2a1a14"));
    outline(cr, r * 0.2);
    ellipse(cr, cx - r * 0.35, cy - r * 0.55, r * 0.3, r * 0.18);
    setColour(cr, {1, 1, 1, 0.8});
    cairo_fill(cr);
}

}  // namespace

// ---------------------------------------------------------------- Polly, front

void dogFront(cairo_t* cr, double x, double y, double w, double h, const DogPose& p) {
    cairo_save(cr);
    fitFrame(cr, x, y, w, h, 100, 130);
    // In frame units. The parts below are only moved and rotated, never scaled again, so this
    // width is the same on all of them.
    const double lw = 2.6;
    // Tail, behind everything, wagging about its root at the right hip.
    cairo_save(cr);
    cairo_translate(cr, 72, 108);
    // Moving the origin to the root first makes the rotation turn about that point. The pose angle
    // is in degrees and is added to a rest angle of -35, so a tailAngle of 35 shows the tail
    // exactly as the curves below draw it.
    cairo_rotate(cr, (-35 + p.tailAngle) * M_PI / 180);
    cairo_move_to(cr, 0, 4);
    cairo_curve_to(cr, 14, 2, 22, -8, 24, -22);
    cairo_curve_to(cr, 25, -27, 31, -26, 30, -20);
    cairo_curve_to(cr, 28, -4, 16, 10, 0, 10);
    cairo_close_path(cr);
    shape(cr, kFur, lw);
    cairo_restore(cr);
    // Body and haunches.
    ellipse(cr, 50, 97, 29, 28);
    // The gradient limits follow the ellipse, which spans 69 to 125; if a body part is moved, its
    // limits have to move with it.
    shape(cr, kFur, lw, 70, 125);
    ellipse(cr, 26, 117, 14, 11);
    ellipse(cr, 74, 117, 14, 11);
    shape(cr, kFur, lw, 105, 128);
    ellipse(cr, 50, 101, 16, 21);
    fill(cr, kCream);
    // The belly has no outline, so its path is still there after the fill. Without this call the
    // next leg would add to it, and the belly would be refilled in the leg's colour and outlined.
    cairo_new_path(cr);
    // Front legs; the right one may be raised in a wave.
    for (int side = 0; side < 2; ++side) {
        double lx = side == 0 ? 40 : 60;
        // The raised leg replaces the standing one on the right: the continue at the end of this
        // branch skips the straight leg and its paw.
        if (p.pawUp && side == 1) {
            cairo_move_to(cr, 58, 92);
            cairo_curve_to(cr, 68, 88, 76, 80, 80, 66);
            // A limb of even thickness is made by stroking one curve twice, wide in ink and then
            // narrower in fur. The visible rim is half the difference, (14.5 - 9.5) / 2 = 2.5,
            // close to the outline of the other parts. The curve is built again in between because
            // outline() clears the path.
            outline(cr, 14.5, kInk);
            cairo_move_to(cr, 58, 92);
            cairo_curve_to(cr, 68, 88, 76, 80, 80, 66);
            outline(cr, 9.5, kFur);
            ellipse(cr, 81, 62, 8, 7.5);
            shape(cr, kCream, lw);
            ellipse(cr, 81, 64, 3.2, 2.6);
            fill(cr, kPink);
            cairo_new_path(cr);
            // Three toe pads at x 77.4, 81 and 84.6, the middle one a unit higher so that they
            // form an arc.
            for (int t = -1; t <= 1; ++t) ellipse(cr, 81 + t * 3.6, 58.5 - (t == 0 ? 1 : 0), 1.5, 1.4);
            fill(cr, kPink);
            cairo_new_path(cr);
            continue;
        }
        roundRect(cr, lx - 6, 84, 12, 40, 6);
        shape(cr, kFur, lw, 84, 124);
        ellipse(cr, lx, 123, 8, 5.5);
        shape(cr, kCream, lw);
        cairo_move_to(cr, lx - 2.5, 120);
        cairo_line_to(cr, lx - 2.5, 126);
        cairo_move_to(cr, lx + 2.5, 120);
        cairo_line_to(cr, lx + 2.5, 126);
        outline(cr, 1.2);
    }
    // Collar with its tag.
    cairo_move_to(cr, 30, 68);
    cairo_curve_to(cr, 40, 76, 60, 76, 70, 68);
    // The same double stroke as the raised leg, with a rim of 1.25. In this view the collar is
    // drawn before the head transform, so it stays put when the head tilts or drops.
    outline(cr, 7.5, kInk);
    cairo_move_to(cr, 30, 68);
    cairo_curve_to(cr, 40, 76, 60, 76, 70, 68);
    outline(cr, 5, kCollar);
    ellipse(cr, 50, 78.5, 4.5, 4.5);
    shape(cr, hex("#ffd23f"), 1.4);
    // Head, tilting about the neck.
    cairo_save(cr);
    // Move to the neck, rotate, move back: the head turns about (50, 66) while all the code up to
    // the matching restore can use plain upright frame coordinates. A positive headDrop lowers the
    // whole head by that many frame units.
    cairo_translate(cr, 50, 66 + p.headDrop);
    cairo_rotate(cr, p.headTilt * M_PI / 180);
    cairo_translate(cr, -50, -66);
    // Multiplying each x by side mirrors one ear drawing into two. The ears come before the head
    // so that its ellipse covers their inner edges.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, 50 + side * 26, 22);
        // This angle is in radians, while headTilt and tailAngle are in degrees. An earLift of 0
        // gives 0.25, about 14 degrees, and 1 gives 1.65, about 95 degrees.
        cairo_rotate(cr, side * (0.25 + p.earLift * 1.4));
        cairo_move_to(cr, -6 * side, -4);
        cairo_curve_to(cr, 10 * side, -8, 12 * side, 20, 6 * side, 34);
        cairo_curve_to(cr, 2 * side, 40, -6 * side, 38, -7 * side, 30);
        cairo_curve_to(cr, -9 * side, 20, -10 * side, 6, -6 * side, -4);
        cairo_close_path(cr);
        shape(cr, kEar, lw);
        cairo_restore(cr);
    }
    ellipse(cr, 50, 40, 31, 27);
    shape(cr, kFur, lw, 12, 67);
    // A brown patch round one eye makes Polly easy to know.
    ellipse(cr, 63, 34, 10, 9);
    // The patch is filled without an outline and comes before the eyes, so the right eye at (62,
    // 35) sits on top of it.
    fill(cr, kFurDark);
    cairo_new_path(cr);
    ellipse(cr, 50, 53, 17, 12);
    fill(cr, kCream);
    cairo_new_path(cr);
    eye(cr, 38, 35, 4.6);
    eye(cr, 62, 35, 4.6);
    cairo_move_to(cr, 33, 26);
    quadTo(cr, 38, 23, 43, 26);
    cairo_move_to(cr, 57, 26);
    quadTo(cr, 62, 23, 67, 26);
    outline(cr, 1.6);
    cheeks(cr, 31, 69, 46, 4.5);
    // A switch, not a scale: above 0.3 the mouth is drawn at one fixed size, otherwise only the
    // smile shows. It comes before the smile and the nose so that their lines stay on top.
    if (p.mouthOpen > 0.3) {
        cairo_move_to(cr, 41, 54);
        cairo_curve_to(cr, 42, 66, 58, 66, 59, 54);
        cairo_close_path(cr);
        shape(cr, hex("#7a2630"), 1.8);
        ellipse(cr, 50, 61, 5.5, 4.2);
        fill(cr, kPink);
        cairo_new_path(cr);
    }
    smile(cr, 50, 51, 9, 1.8);
    nose(cr, 50, 48, 5.5);
    cairo_restore(cr);
    cairo_restore(cr);
}

// ----------------------------------------------------------------- Polly, side

void dogSide(cairo_t* cr, double x, double y, double w, double h, const DogPose& p) {
    cairo_save(cr);
    fitFrame(cr, x, y, w, h, 100, 68);
    const double lw = 2.2;
    // A crouch lowers the whole dog and shortens the legs by the same amount, so the paws stay on
    // the ground. With crouch = 1 the hip moves from 40 to 46 and the leg shrinks from 19 to 13;
    // both cases end at 59 when the leg is upright.
    double squash = p.crouch * 6;
    cairo_translate(cr, 0, squash);
    // Tail.
    cairo_save(cr);
    cairo_translate(cr, 21, 32);
    cairo_rotate(cr, (-40 + p.tailAngle) * M_PI / 180);
    cairo_move_to(cr, 0, -3);
    cairo_curve_to(cr, -8, -6, -14, -14, -15, -24);
    cairo_curve_to(cr, -15, -28, -10, -28, -10, -24);
    cairo_curve_to(cr, -8, -14, -2, -9, 3, -8);
    cairo_close_path(cr);
    shape(cr, kFur, lw);
    cairo_restore(cr);
    // Legs: far pair darker, near pair in front of the body.
    auto leg = [&](double lx, double angleDeg, Rgb c) {
        // Draws one leg hanging from a hip at y 40 and turned about it. The paw sits 1.5 ahead of
        // the leg's centre, towards the dog's front, and turns with the leg.
        cairo_save(cr);
        cairo_translate(cr, lx, 40);
        cairo_rotate(cr, angleDeg * M_PI / 180);
        double len = 19 - squash;
        roundRect(cr, -4.5, 0, 9, len, 4.5);
        shape(cr, c, lw);
        ellipse(cr, 1.5, len - 1, 6, 3.6);
        shape(cr, kCream, lw);
        cairo_restore(cr);
    };
    // The dog faces right, and a positive angle swings a foot backwards. The hind legs take the
    // plus sign and the front legs the minus, so the pairs move apart. With stretch = 1 the far
    // legs turn 35 degrees and the near ones 42, which keeps the two pairs from lining up.
    double spread = p.stretch * 35;
    leg(30, spread, kFurDark);
    leg(62, -spread, kFurDark);
    // Painted between the two pairs of legs: it hides the tops of the far legs, while the near
    // legs go over it.
    ellipse(cr, 44, 36, 28, 14.5);
    shape(cr, kFur, lw, 20, 52);
    ellipse(cr, 46, 44, 17, 5.5);
    fill(cr, kCream);
    cairo_new_path(cr);
    leg(24, spread * 1.2, kFur);
    leg(57, -spread * 1.2, kFur);
    // Head about the neck.
    cairo_save(cr);
    // The same turn about the neck as in the front view, but here the collar is drawn inside it
    // and so follows the head.
    cairo_translate(cr, 66, 30 + p.headDrop);
    cairo_rotate(cr, p.headTilt * M_PI / 180);
    cairo_translate(cr, -66, -30);
    cairo_move_to(cr, 58, 25);
    cairo_curve_to(cr, 63, 34, 72, 36, 76, 33);
    outline(cr, 6.5, kInk);
    cairo_move_to(cr, 58, 25);
    cairo_curve_to(cr, 63, 34, 72, 36, 76, 33);
    outline(cr, 4.2, kCollar);
    ellipse(cr, 74, 19, 16, 14.5);
    shape(cr, kFur, lw, 4, 34);
    ellipse(cr, 88, 24, 10, 7.5);
    shape(cr, kCream, lw);
    ellipse(cr, 74, 19, 15, 13.5);  // head again over the muzzle's seam
    // This second head ellipse is one unit smaller each way, so it hides the muzzle's edge but
    // leaves the outline round the head showing. It must come before the nose, eye and cheek, or
    // it would paint over part of the face.
    fill(cr, kFur);
    cairo_new_path(cr);
    nose(cr, 96, 21, 3.6);
    eye(cr, 80, 15, 2.8);
    cheeks(cr, 84, 84, 23, 2.8);
    if (p.mouthOpen > 0.3) {
        cairo_move_to(cr, 84, 28);
        cairo_curve_to(cr, 86, 33, 93, 32, 95, 27);
        outline(cr, 1.4);
        ellipse(cr, 89, 31.5, 3, 2.4);
        shape(cr, kPink, 1.1);
    }
    cairo_save(cr);
    // The ear hangs from the top of the head down its back; excitement lifts it.
    cairo_translate(cr, 66, 8);
    // In radians again, from about 20 degrees at rest to about 89 at an earLift of 1. As the dog
    // faces right, the growing angle swings the tip out behind the head. The ear is drawn last so
    // that it lies over the head.
    cairo_rotate(cr, 0.35 + p.earLift * 1.2);
    cairo_move_to(cr, -3, -3);
    cairo_curve_to(cr, 5, -6, 8, 10, 4, 19);
    cairo_curve_to(cr, 1, 23, -5, 21, -5, 15);
    cairo_curve_to(cr, -6, 8, -6, 2, -3, -3);
    cairo_close_path(cr);
    shape(cr, kEar, lw);
    cairo_restore(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

// ----------------------------------------------------------------------- Pets

namespace {

// Outline width for the pets in their 200-unit square. It shrinks with the pet: drawn at size 50,
// a pet has an outline of 1.
const double kLw = 4;

void sittingBody(cairo_t* cr, Rgb c, Rgb belly, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry);
    shape(cr, c, kLw, cy - ry, cy + ry);
    ellipse(cr, cx, cy + ry * 0.15, rx * 0.55, ry * 0.7);
    fill(cr, belly);
    cairo_new_path(cr);
}

// The gap is measured from the middle to each foot, so the two centres lie twice that far apart.
void feet(cairo_t* cr, double cx, double y, double gap, double r, Rgb c) {
    ellipse(cr, cx - gap, y, r * 1.3, r * 0.8);
    ellipse(cr, cx + gap, y, r * 1.3, r * 0.8);
    shape(cr, c, kLw);
}

// Places the cheeks from the eyes, so a wider or bigger pair of eyes carries them along. A spread
// of 17 and an eye radius of 7 put the cheeks 27.2 to each side and 15.4 below the eyes, with a
// radius of 6.3.
void face(cairo_t* cr, double cx, double cy, double spread, double eyeR) {
    eye(cr, cx - spread, cy, eyeR);
    eye(cr, cx + spread, cy, eyeR);
    cheeks(cr, cx - spread * 1.6, cx + spread * 1.6, cy + eyeR * 2.2, eyeR * 0.9);
}

// Here width is half the base, which is centred on (bx, by). The inner ear has half that base, and
// its tip is half a width lower: with width = 16 and the tip at y 20, the inner tip is at y 28.
// Only the outer ear is outlined.
void pointedEar(cairo_t* cr, double bx, double by, double tipX, double tipY, double width, Rgb c, Rgb inner) {
    cairo_move_to(cr, bx - width, by);
    quadTo(cr, tipX - width * 0.2, tipY + width * 0.3, tipX, tipY);
    quadTo(cr, tipX + width * 0.2, tipY + width * 0.3, bx + width, by);
    cairo_close_path(cr);
    shape(cr, c, kLw);
    cairo_move_to(cr, bx - width * 0.5, by);
    quadTo(cr, tipX, tipY + width * 0.6, tipX, tipY + width * 0.5);
    quadTo(cr, tipX, tipY + width * 0.6, bx + width * 0.5, by);
    cairo_close_path(cr);
    fill(cr, inner);
    cairo_new_path(cr);
}

// Here w is the half width. The curves reach only halfway to their control points, so w = 11 and h
// = 10 give a beak 22 wide that rises 2.5 above cy and drops 7 below it.
void beak(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_move_to(cr, cx - w, cy);
    quadTo(cr, cx, cy - h * 0.5, cx + w, cy);
    quadTo(cr, cx, cy + h * 1.4, cx - w, cy);
    cairo_close_path(cr);
    shape(cr, hex("#ff9d1e"), kLw * 0.8);
}

// Works in the 200-unit square that pet() sets up. The tail and ears come before the body and
// head, which cover their roots.
void catPet(cairo_t* cr, Rgb fur, Rgb belly, Rgb eyes, bool stripes) {
    // Tail curling round the side.
    cairo_move_to(cr, 130, 165);
    cairo_curve_to(cr, 175, 160, 180, 110, 160, 95);
    outline(cr, 20, kInk);
    cairo_move_to(cr, 130, 165);
    cairo_curve_to(cr, 175, 160, 180, 110, 160, 95);
    outline(cr, 13, fur);
    sittingBody(cr, fur, belly, 100, 140, 45, 45);
    feet(cr, 100, 182, 20, 12, belly);
    pointedEar(cr, 68, 62, 60, 20, 16, fur, kPink);
    pointedEar(cr, 132, 62, 140, 20, 16, fur, kPink);
    ellipse(cr, 100, 78, 48, 40);
    shape(cr, fur, kLw, 38, 118);
    // All the stripes share one path and one stroke in a darker shade of the fur. They are drawn
    // after the head and body they lie on, but before the muzzle and eyes, which must stay on top.
    if (stripes) {
        // The forehead stripes lean together towards the nose: the outer two run from 12 units off
        // the middle to 10.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, 100 + i * 12, 40);
            cairo_line_to(cr, 100 + i * 10, 54);
        }
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 62, 130 + i * 14);
            cairo_line_to(cr, 74, 132 + i * 14);
            cairo_move_to(cr, 138, 130 + i * 14);
            cairo_line_to(cr, 126, 132 + i * 14);
        }
        outline(cr, 5, darker(fur, 0.25));
    }
    ellipse(cr, 100, 92, 20, 13);
    fill(cr, belly);
    cairo_new_path(cr);
    eye(cr, 82, 74, 7, eyes);
    eye(cr, 118, 74, 7, eyes);
    cheeks(cr, 70, 130, 95, 7);
    cairo_move_to(cr, 95, 87);
    cairo_line_to(cr, 105, 87);
    cairo_line_to(cr, 100, 93);
    cairo_close_path(cr);
    shape(cr, kPink, 2.5);
    smile(cr, 100, 94, 8, 2.5);
    // The whiskers fan out: they start 5 apart beside the muzzle and end 8 apart at the tips.
    for (int s = -1; s <= 1; s += 2)
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 100 + s * 22, 90 + i * 5);
            cairo_line_to(cr, 100 + s * 46, 84 + i * 8);
        }
    outline(cr, 1.8);
}

void puppy(cairo_t* cr, Rgb fur, Rgb ears, Rgb belly, bool spots) {
    cairo_move_to(cr, 140, 160);
    cairo_curve_to(cr, 170, 150, 172, 125, 165, 112);
    outline(cr, 16, kInk);
    cairo_move_to(cr, 140, 160);
    cairo_curve_to(cr, 170, 150, 172, 125, 165, 112);
    outline(cr, 10, fur);
    sittingBody(cr, fur, belly, 100, 145, 42, 40);
    feet(cr, 100, 183, 20, 12, belly);
    // The ears are centred right on the sides of the head, 46 from the middle, so the head drawn
    // next hides their inner halves and they seem to hang from behind it.
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, 100 + s * 46, 80, 14, 30);
        shape(cr, ears, kLw);
    }
    ellipse(cr, 100, 78, 46, 40);
    shape(cr, fur, kLw, 38, 118);
    // The spots have their own fixed colour, whatever the fur. Two lie on the head and two on the
    // body, and being drawn before the muzzle and face they cannot cover an eye.
    if (spots) {
        ellipse(cr, 78, 60, 10, 8);
        ellipse(cr, 124, 98, 7, 6);
        ellipse(cr, 75, 140, 9, 8);
        ellipse(cr, 120, 160, 8, 7);
        fill(cr, hex("#2b2b33"));
        cairo_new_path(cr);
    }
    ellipse(cr, 100, 96, 22, 15);
    fill(cr, belly);
    cairo_new_path(cr);
    face(cr, 100, 74, 17, 7);
    nose(cr, 100, 92, 7);
    smile(cr, 100, 98, 9, 2.5);
}

}  // namespace

// Paints pet n into the square of side s whose top left corner is (x, y). Numbers from 1 to 16
// have a picture; any other draws no animal, only the shadow if that is asked for. The side must
// not be 0, because Cairo refuses a scale of 0 and puts the context into an error state.
void pet(cairo_t* cr, int n, double x, double y, double s, bool shadow) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // From here on every pet uses a fixed 200 x 200 square, with its feet near y 184.
    cairo_scale(cr, s / 200, s / 200);
    if (shadow) {
        ellipse(cr, 100, 188, 62, 9);
        setColour(cr, {0, 0, 0, 0.18});
        cairo_fill(cr);
    }
    switch (n) {
        case 1: {  // squirrel with an acorn
            Rgb fur = hex("#d9782d");
            cairo_move_to(cr, 120, 175);
            cairo_curve_to(cr, 200, 170, 200, 60, 160, 30);
            cairo_curve_to(cr, 135, 15, 115, 45, 140, 60);
            cairo_curve_to(cr, 165, 80, 160, 140, 118, 150);
            cairo_close_path(cr);
            shape(cr, lighter(fur, 0.1), kLw, 20, 175);
            cairo_move_to(cr, 150, 50);
            cairo_curve_to(cr, 175, 70, 172, 130, 140, 150);
            outline(cr, 3, darker(fur, 0.3));
            sittingBody(cr, fur, hex("#ffe3c2"), 95, 140, 38, 42);
            feet(cr, 95, 182, 18, 11, fur);
            pointedEar(cr, 72, 56, 66, 24, 11, fur, kPink);
            pointedEar(cr, 116, 56, 122, 24, 11, fur, kPink);
            ellipse(cr, 95, 78, 38, 33);
            shape(cr, fur, kLw, 45, 111);
            ellipse(cr, 95, 92, 16, 11);
            fill(cr, hex("#ffe3c2"));
            cairo_new_path(cr);
            face(cr, 95, 74, 15, 6);
            nose(cr, 95, 88, 4.5);
            smile(cr, 95, 93, 6, 2.2);
            ellipse(cr, 95, 140, 13, 15);
            shape(cr, hex("#b36b2c"), kLw);
            // With y pointing down, angles run clockwise, so the arc from pi to 2 pi is the upper
            // half of the circle. Closing it gives the flat underside of the acorn's cap.
            cairo_arc(cr, 95, 132, 14, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            shape(cr, hex("#6e4424"), kLw);
            break;
        }
        case 2: {  // rabbit
            Rgb fur = hex("#f4f1ee");
            // Each ear turns about its root by about 10 degrees, the sign of s2 making it lean
            // outwards. The roots reach y 61 or so and the head begins at 52, so the head hides
            // them.
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                cairo_save(cr);
                cairo_translate(cr, 100 + s2 * 20, 55);
                cairo_rotate(cr, s2 * 0.18);
                ellipse(cr, 0, -28, 13, 34);
                shape(cr, fur, kLw);
                ellipse(cr, 0, -26, 6.5, 25);
                fill(cr, kPink);
                // Needed even though a restore follows: Cairo does not keep the path in the saved
                // state, so the inner ear would otherwise leak into the next shape.
                cairo_new_path(cr);
                cairo_restore(cr);
            }
            ellipse(cr, 150, 165, 14, 13);
            shape(cr, {1, 1, 1, 1}, kLw);
            sittingBody(cr, fur, {1, 1, 1, 1}, 100, 143, 44, 42);
            feet(cr, 100, 183, 22, 13, fur);
            ellipse(cr, 100, 88, 42, 36);
            shape(cr, fur, kLw, 52, 124);
            face(cr, 100, 84, 16, 6.5);
            ellipse(cr, 100, 100, 5, 3.5);
            shape(cr, kPink, 2);
            smile(cr, 100, 104, 7, 2.2);
            roundRect(cr, 94, 106, 12, 8, 2);
            shape(cr, {1, 1, 1, 1}, 2);
            break;
        }
        case 3: {  // turtle
            Rgb skin = hex("#8fd16a");
            // The legs, tail, neck and head all come before the shell, which then covers the
            // places where they join it.
            for (double fx : {55.0, 85.0, 120.0, 150.0}) {
                ellipse(cr, fx, 168, 13, 14);
                shape(cr, skin, kLw);
            }
            ellipse(cr, 35, 160, 12, 6);
            shape(cr, skin, kLw);
            cairo_move_to(cr, 140, 120);
            cairo_curve_to(cr, 150, 80, 175, 70, 180, 92);
            cairo_curve_to(cr, 185, 120, 165, 130, 150, 150);
            cairo_close_path(cr);
            shape(cr, skin, kLw);
            ellipse(cr, 170, 84, 24, 22);
            shape(cr, skin, kLw, 62, 106);
            eye(cr, 176, 80, 5.5);
            smile(cr, 178, 92, 6, 2.2);
            cheeks(cr, 166, 166, 92, 5);
            cairo_move_to(cr, 20, 160);
            cairo_curve_to(cr, 20, 60, 160, 60, 160, 160);
            cairo_close_path(cr);
            shape(cr, hex("#3f9f4a"), kLw, 70, 160);
            cairo_set_line_width(cr, 3);
            for (int i = 0; i < 3; ++i) {
                // Three shell plates at x 48, 90 and 132, the middle one 24 higher to follow the
                // dome. Their inner radius of 15 is close to the outer 17, so the six points come
                // out blunt.
                double hx = 48 + i * 42, hy = 118 - (i == 1 ? 24 : 0);
                starPath(cr, hx, hy, 17, 15, 6, 0);
            }
            fill(cr, hex("#6cc25a"));
            outline(cr, 3, hex("#24662e"));
            // The rim covers the straight lower edge of the dome, which closes at y 160, and the
            // tops of the legs.
            roundRect(cr, 15, 150, 150, 16, 8);
            shape(cr, hex("#d8c36a"), kLw);
            break;
        }
        case 4: {  // hedgehog
            Rgb spines = hex("#7a5234");
            cairo_save(cr);
            // Shrinks the animal about its ground line: the point (104, 186) lands on (100, 186),
            // so y 186 stays where it is. The nose at x 188 ends up near 174. Outlines shrink too,
            // from 4 to about 3.5.
            cairo_translate(cr, 100, 186);
            cairo_scale(cr, 0.88, 0.88);
            cairo_translate(cr, -104, -186);
            cairo_new_path(cr);
            // A crown of spikes over the back, from the tail round to the neck.
            const int spikes = 17;
            // Walks 35 points along an arc from 0.97 pi to 1.87 pi, which passes over the top
            // because y points down. Even points stand out at 1.28 times the radius and odd ones
            // lie at 1.0, so both ends are tips: 18 tips with 17 notches between them.
            for (int i = 0; i <= spikes * 2; ++i) {
                double a = M_PI * (0.97 + 0.9 * i / (spikes * 2.0));
                double r = (i % 2) ? 1.0 : 1.28;
                double px = 98 + std::cos(a) * 66 * r, py = 150 + std::sin(a) * 60 * r;
                if (i == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            cairo_line_to(cr, 150, 165);
            cairo_line_to(cr, 40, 168);
            cairo_close_path(cr);
            shape(cr, spines, kLw, 40, 170);
            ellipse(cr, 105, 140, 62, 42);
            shape(cr, hex("#a87550"), kLw, 100, 180);
            cairo_move_to(cr, 120, 100);
            cairo_curve_to(cr, 160, 95, 185, 120, 190, 135);
            cairo_curve_to(cr, 170, 160, 130, 170, 110, 160);
            cairo_close_path(cr);
            shape(cr, hex("#f3d7b0"), kLw);
            nose(cr, 188, 134, 6);
            eye(cr, 150, 124, 6);
            cheeks(cr, 160, 160, 145, 6);
            feet(cr, 100, 182, 30, 11, hex("#f3d7b0"));
            ellipse(cr, 128, 110, 9, 7);
            shape(cr, hex("#f3d7b0"), 3);
            cairo_restore(cr);
            break;
        }
        case 5: {  // bluebird
            Rgb blue = hex("#4aa3ea");
            cairo_move_to(cr, 50, 130);
            cairo_line_to(cr, 15, 110);
            cairo_line_to(cr, 20, 140);
            cairo_line_to(cr, 10, 160);
            cairo_line_to(cr, 55, 150);
            cairo_close_path(cr);
            shape(cr, darker(blue, 0.2), kLw);
            // The legs are drawn before the body so that it hides their upper ends. The toes
            // spread from 12 to 20 units either side of x 95.
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                cairo_move_to(cr, 95 + s2 * 12, 170);
                cairo_line_to(cr, 95 + s2 * 12, 188);
                cairo_move_to(cr, 95 + s2 * 12, 188);
                cairo_line_to(cr, 95 + s2 * 20, 190);
            }
            outline(cr, 4, hex("#e08a1e"));
            ellipse(cr, 100, 115, 62, 58);
            shape(cr, blue, kLw, 57, 173);
            ellipse(cr, 108, 135, 34, 32);
            fill(cr, hex("#ffe8c8"));
            cairo_new_path(cr);
            cairo_move_to(cr, 60, 110);
            cairo_curve_to(cr, 40, 140, 60, 165, 95, 150);
            cairo_curve_to(cr, 85, 135, 80, 120, 60, 110);
            cairo_close_path(cr);
            shape(cr, darker(blue, 0.15), kLw);
            face(cr, 112, 95, 16, 7);
            beak(cr, 112, 112, 11, 10);
            break;
        }
        case 6: {  // snake
            Rgb green = hex("#7ccc4c");
            ellipse(cr, 100, 165, 70, 22);
            shape(cr, green, kLw, 143, 187);
            ellipse(cr, 100, 140, 52, 18);
            shape(cr, lighter(green, 0.1), kLw, 122, 158);
            cairo_move_to(cr, 70, 135);
            cairo_curve_to(cr, 60, 90, 130, 100, 120, 60);
            // The rim is (30 - 22) / 2 = 4, the same as the pets' outline, so the neck matches the
            // coils. The head is painted later and covers the neck's upper end.
            outline(cr, 30, kInk);
            cairo_move_to(cr, 70, 135);
            cairo_curve_to(cr, 60, 90, 130, 100, 120, 60);
            outline(cr, 22, green);
            for (double sx : {50.0, 90.0, 130.0, 150.0}) {
                ellipse(cr, sx, 168, 7, 5);
            }
            ellipse(cr, 85, 140, 6, 4);
            ellipse(cr, 120, 138, 6, 4);
            fill(cr, hex("#f6d64a"));
            cairo_new_path(cr);
            ellipse(cr, 122, 52, 30, 24);
            shape(cr, green, kLw, 28, 76);
            face(cr, 122, 48, 12, 6);
            smile(cr, 122, 62, 8, 2.2);
            // The tongue starts at y 70, inside the head, which ends at 76, so it has to be drawn
            // after it. The second sub-path adds the other prong of the fork.
            cairo_move_to(cr, 122, 70);
            cairo_line_to(cr, 122, 84);
            cairo_line_to(cr, 117, 90);
            cairo_move_to(cr, 122, 84);
            cairo_line_to(cr, 127, 90);
            outline(cr, 2.5, hex("#e33b4a"));
            break;
        }
        case 7: {  // duckling
            Rgb yellow = hex("#ffd93b");
            feet(cr, 100, 184, 22, 12, hex("#ff9d1e"));
            ellipse(cr, 95, 140, 60, 42);
            shape(cr, yellow, kLw, 98, 182);
            cairo_move_to(cr, 38, 125);
            cairo_line_to(cr, 22, 108);
            cairo_line_to(cr, 45, 115);
            cairo_close_path(cr);
            shape(cr, yellow, kLw);
            cairo_move_to(cr, 60, 135);
            cairo_curve_to(cr, 70, 165, 110, 165, 115, 140);
            outline(cr, 3.5);
            ellipse(cr, 115, 72, 38, 36);
            shape(cr, yellow, kLw, 36, 108);
            cairo_move_to(cr, 112, 38);
            cairo_curve_to(cr, 108, 25, 122, 24, 118, 38);
            outline(cr, 3.5);
            // The eyes are centred on x 118 and the bill on 122, while the head is centred on 115,
            // so the duckling seems to look a little to the side.
            eye(cr, 103, 68, 6.5);
            eye(cr, 133, 68, 6.5);
            cheeks(cr, 95, 142, 86, 6);
            roundRect(cr, 102, 82, 40, 15, 7);
            shape(cr, hex("#ff9d1e"), kLw * 0.8);
            break;
        }
        case 8: {  // penguin
            feet(cr, 100, 184, 20, 13, hex("#ff9d1e"));
            ellipse(cr, 100, 110, 60, 75);
            shape(cr, hex("#2d3547"), kLw, 35, 185);
            ellipse(cr, 100, 122, 42, 58);
            fill(cr, hex("#fbfbff"));
            cairo_new_path(cr);
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                cairo_move_to(cr, 100 + s2 * 56, 95);
                cairo_curve_to(cr, 100 + s2 * 85, 120, 100 + s2 * 80, 150, 100 + s2 * 62, 155);
                cairo_close_path(cr);
                shape(cr, hex("#2d3547"), kLw);
            }
            // The two white patches touch at x 100 and are filled together without an outline, so
            // no line divides them. Their centres match the eyes, which face() puts 15 to each
            // side.
            ellipse(cr, 85, 78, 15, 16);
            ellipse(cr, 115, 78, 15, 16);
            fill(cr, hex("#fbfbff"));
            cairo_new_path(cr);
            face(cr, 100, 78, 15, 7);
            beak(cr, 100, 95, 10, 9);
            break;
        }
        case 9: {  // piglet
            Rgb pink = hex("#ffb3c1");
            cairo_move_to(cr, 150, 140);
            cairo_curve_to(cr, 175, 130, 165, 110, 158, 122);
            cairo_curve_to(cr, 152, 132, 172, 140, 180, 125);
            outline(cr, 4, darker(pink, 0.35));
            sittingBody(cr, pink, lighter(pink, 0.3), 100, 140, 52, 44);
            feet(cr, 100, 182, 24, 12, darker(pink, 0.1));
            pointedEar(cr, 66, 60, 52, 28, 14, pink, darker(pink, 0.15));
            pointedEar(cr, 134, 60, 148, 28, 14, pink, darker(pink, 0.15));
            ellipse(cr, 100, 84, 48, 40);
            shape(cr, pink, kLw, 44, 124);
            face(cr, 100, 74, 20, 6.5);
            ellipse(cr, 100, 98, 18, 12);
            shape(cr, hex("#ff8fa8"), kLw * 0.8);
            ellipse(cr, 94, 98, 3, 4.5);
            ellipse(cr, 106, 98, 3, 4.5);
            fill(cr, hex("#b3475e"));
            cairo_new_path(cr);
            break;
        }
        case 10:  // ginger cat
            catPet(cr, hex("#f59c42"), hex("#fff0dc"), hex("#2b1a10"), true);
            break;
        case 11: {  // owl
            Rgb brown = hex("#9a6a45");
            feet(cr, 100, 184, 18, 10, hex("#ff9d1e"));
            ellipse(cr, 100, 115, 62, 72);
            shape(cr, brown, kLw, 43, 187);
            ellipse(cr, 100, 135, 40, 45);
            fill(cr, hex("#e8cfa8"));
            cairo_new_path(cr);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Nine feather marks in three columns and three rows, gathered into one path
                    // for a single stroke. Each is 12 wide and sags 3, half the depth of its
                    // control point.
                    cairo_move_to(cr, 78 + j * 22, 120 + i * 18);
                    quadTo(cr, 84 + j * 22, 126 + i * 18, 90 + j * 22, 120 + i * 18);
                }
            outline(cr, 2.5, darker(brown, 0.2));
            // The owl has no separate head to cover the ear bases, so they stand right on the edge
            // of the body: at x 62 the top of the ellipse is at about y 58, the base used here.
            // Moving or resizing the body means moving them as well.
            pointedEar(cr, 62, 58, 50, 25, 12, brown, darker(brown, 0.2));
            pointedEar(cr, 138, 58, 150, 25, 12, brown, darker(brown, 0.2));
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                ellipse(cr, 100 + s2 * 24, 80, 22, 22);
                shape(cr, {1, 1, 1, 1}, kLw);
                eye(cr, 100 + s2 * 24, 80, 10);
            }
            beak(cr, 100, 100, 8, 12);
            break;
        }
        case 12:  // spotted puppy
            puppy(cr, hex("#ffffff"), hex("#3b3b44"), hex("#f4f0ea"), true);
            break;
        case 13: {  // hen
            Rgb white = hex("#fffaf0");
            feet(cr, 100, 184, 20, 11, hex("#ff9d1e"));
            cairo_move_to(cr, 45, 120);
            cairo_curve_to(cr, 20, 80, 40, 70, 55, 100);
            cairo_close_path(cr);
            shape(cr, white, kLw);
            ellipse(cr, 100, 135, 58, 48);
            shape(cr, white, kLw, 87, 183);
            cairo_move_to(cr, 75, 130);
            cairo_curve_to(cr, 85, 165, 120, 165, 125, 135);
            outline(cr, 3.5);
            for (int i = 0; i < 3; ++i) {
                // The comb goes in before the head: its lobes reach down to y 52 and the head
                // starts at 46, so their lower ends disappear behind it.
                ellipse(cr, 112 + i * 11, 42 - (i == 1 ? 5 : 0), 8, 10);
            }
            shape(cr, hex("#e8383d"), kLw * 0.8);
            ellipse(cr, 122, 80, 36, 34);
            shape(cr, white, kLw, 46, 114);
            face(cr, 122, 74, 13, 6);
            beak(cr, 122, 92, 9, 8);
            ellipse(cr, 122, 106, 6, 8);
            shape(cr, hex("#e8383d"), 2.5);
            break;
        }
        case 14:  // black cat
            catPet(cr, hex("#33323d"), hex("#4a4858"), hex("#7ad63a"), false);
            break;
        case 15: {  // brown puppy with a bone
            puppy(cr, hex("#b87a4b"), hex("#6e4424"), hex("#f2d6b3"), false);
            cairo_save(cr);
            cairo_translate(cr, 100, 106);
            roundRect(cr, -24, -4, 48, 8, 4);
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                ellipse(cr, s2 * 26, -5, 6.5, 6.5);
                ellipse(cr, s2 * 26, 5, 6.5, 6.5);
            }
            // The bar and the four knobs overlap. Under the winding rule, pieces running the same
            // way round fill as one solid bone, while the even-odd rule would leave holes in the
            // overlaps. The restore below brings back the former rule.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            shape(cr, hex("#fff8e8"), 3);
            cairo_restore(cr);
            break;
        }
        case 16: {  // grey puppy in a T-shirt
            puppy(cr, hex("#c9ccd6"), hex("#7d8293"), hex("#eef0f5"), false);
            // The shirt is painted over the finished puppy. It begins at y 118, where the head
            // ends, and stops at 172, so the face and the feet stay visible.
            cairo_move_to(cr, 62, 118);
            cairo_line_to(cr, 138, 118);
            cairo_line_to(cr, 150, 140);
            cairo_line_to(cr, 136, 146);
            cairo_line_to(cr, 134, 172);
            cairo_line_to(cr, 66, 172);
            cairo_line_to(cr, 64, 146);
            cairo_line_to(cr, 50, 140);
            cairo_close_path(cr);
            shape(cr, hex("#3a86e8"), kLw, 118, 172);
            starPath(cr, 100, 146, 13, 6);
            shape(cr, hex("#ffd23f"), 2.5);
            cairo_move_to(cr, 86, 118);
            quadTo(cr, 100, 128, 114, 118);
            outline(cr, 3);
            break;
        }
        default:
            break;
    }
    cairo_restore(cr);
}

// ------------------------------------------------------------------ The people

void cryingBoy(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    fitFrame(cr, 0, 0, w, h, 92, 137);
    const double lw = 2.2;
    Rgb skin = hex("#f6c9a0");
    // Legs and shoes.
    roundRect(cr, 32, 96, 11, 32, 4);
    roundRect(cr, 49, 96, 11, 32, 4);
    shape(cr, hex("#3b5ba9"), lw, 96, 128);
    ellipse(cr, 36, 130, 10, 5);
    ellipse(cr, 56, 130, 10, 5);
    shape(cr, hex("#c0392b"), lw);
    // Shirt with stripes.
    roundRect(cr, 24, 62, 44, 40, 12);
    shape(cr, hex("#ffb830"), lw, 62, 102);
    cairo_move_to(cr, 26, 80);
    cairo_line_to(cr, 66, 80);
    cairo_move_to(cr, 26, 90);
    cairo_line_to(cr, 66, 90);
    outline(cr, 3, hex("#ff7a30"));
    // Arms, fists rubbing the eyes.
    for (int s = -1; s <= 1; s += 2) {
        // The arms are double strokes with a rim of 1.75. Their upper ends, near (30, 46) and (62,
        // 46), vanish under the head painted next, which is why the fists are drawn at the very
        // end, in front of the face.
        cairo_move_to(cr, 46 + s * 20, 68);
        cairo_curve_to(cr, 46 + s * 34, 80, 46 + s * 28, 55, 46 + s * 16, 46);
        outline(cr, 10, kInk);
        cairo_move_to(cr, 46 + s * 20, 68);
        cairo_curve_to(cr, 46 + s * 34, 80, 46 + s * 28, 55, 46 + s * 16, 46);
        outline(cr, 6.5, hex("#ffb830"));
    }
    // Head.
    ellipse(cr, 46, 36, 24, 25);
    shape(cr, skin, lw, 11, 61);
    // Hair.
    cairo_move_to(cr, 22, 34);
    cairo_curve_to(cr, 18, 8, 70, 2, 71, 32);
    cairo_curve_to(cr, 62, 22, 50, 26, 44, 18);
    cairo_curve_to(cr, 40, 26, 30, 24, 22, 34);
    cairo_close_path(cr);
    shape(cr, hex("#7a4a22"), lw);
    // Closed crying eyes and a sad, open mouth.
    cairo_move_to(cr, 33, 37);
    quadTo(cr, 38, 33, 42, 37);
    cairo_move_to(cr, 50, 37);
    quadTo(cr, 55, 33, 59, 37);
    outline(cr, 2);
    ellipse(cr, 46, 50, 6, 4);
    shape(cr, hex("#8a2d3a"), 1.6);
    cheeks(cr, 31, 61, 44, 4);
    // Fists.
    ellipse(cr, 30, 45, 6, 6);
    ellipse(cr, 62, 45, 6, 6);
    shape(cr, skin, lw);
    cairo_restore(cr);
}

void stretchingDad(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    fitFrame(cr, 0, 0, w, h, 231, 473);
    // The page lays this tall picture out from the bottom of the screen, its top far above
    // the screen: on the widest screen (19.5:9) only the rows from 256 down show, and on every
    // screen the caption covers the rows from 401 down. Dad stretches with his arms out wide
    // rather than straight up, so that all of him, hands to feet, fits between the two.
    constexpr double kTopRow = 258, kFeetRow = 399;  // where he goes in the picture
    // Both limits include the outline: the hand ellipses start at 138 - 18 = 120 and the legs end
    // at 470, and half the line width of 4 adds 2 to each. Change the hands, legs or line width
    // and these have to follow.
    constexpr double kHands = 118, kSoles = 472;     // his drawing below, top to bottom
    // This gives 141 / 354, about 0.4, so the line width of 4 comes out near 1.6.
    const double k = (kFeetRow - kTopRow) / (kSoles - kHands);
    // Puts the soles on row 399 and the hands on row 258, shrinking about the middle of the
    // picture. The hands reach x 245 in the drawing, beyond the 231-wide frame, and only this
    // shrink brings them back inside, to about 167.
    cairo_translate(cr, 115.5, kFeetRow);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -115.5, -kSoles);
    const double lw = 4;
    Rgb skin = hex("#f1c096");
    Rgb pyjama = hex("#6fa8dc");
    // Arms stretched up and out, hands level with the top of his cap.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, 115 + s * 40, 252);
        cairo_curve_to(cr, 115 + s * 75, 235, 115 + s * 100, 190, 115 + s * 112, 150);
        // A double stroke with a rim of 3.5. The arms come first so that the body covers the
        // shoulder ends.
        outline(cr, 30, kInk);
        cairo_move_to(cr, 115 + s * 40, 252);
        cairo_curve_to(cr, 115 + s * 75, 235, 115 + s * 100, 190, 115 + s * 112, 150);
        outline(cr, 23, pyjama);
        ellipse(cr, 115 + s * 114, 138, 16, 18);
        shape(cr, skin, lw);
    }
    // Legs.
    roundRect(cr, 68, 360, 40, 110, 14);
    roundRect(cr, 123, 360, 40, 110, 14);
    shape(cr, pyjama, lw, 360, 470);
    // Body.
    roundRect(cr, 60, 240, 111, 140, 36);
    shape(cr, pyjama, lw, 240, 380);
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, 115, 265 + i * 28, 4, 4);
    }
    fill(cr, {1, 1, 1, 1});
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        // The stripes stop 4 short of the body's sides at 60 and 171, clear of its outline.
        cairo_move_to(cr, 64, 262 + i * 26);
        cairo_line_to(cr, 167, 262 + i * 26);
    }
    outline(cr, 3, lighter(pyjama, 0.35));
    // Head with a big yawn.
    ellipse(cr, 115, 200, 42, 46);
    shape(cr, skin, lw, 154, 246);
    cairo_move_to(cr, 72, 196);
    cairo_curve_to(cr, 65, 140, 165, 140, 158, 196);
    cairo_curve_to(cr, 140, 170, 100, 170, 72, 196);
    cairo_close_path(cr);
    shape(cr, hex("#5a3a20"), lw);
    cairo_move_to(cr, 92, 200);
    quadTo(cr, 100, 195, 108, 200);
    cairo_move_to(cr, 122, 200);
    quadTo(cr, 130, 195, 138, 200);
    outline(cr, 3.5);
    ellipse(cr, 115, 226, 11, 13);
    shape(cr, hex("#8a2d3a"), 3);
    cheeks(cr, 88, 142, 218, 7);
    // Nightcap.
    cairo_move_to(cr, 78, 172);
    cairo_curve_to(cr, 90, 120, 150, 120, 160, 150);
    cairo_curve_to(cr, 175, 170, 185, 150, 190, 175);
    cairo_curve_to(cr, 160, 160, 140, 170, 78, 172);
    cairo_close_path(cr);
    shape(cr, hex("#e8383d"), lw);
    // The bobble sits just below (190, 175), where the tip of the cap ends, and hides that point.
    ellipse(cr, 190, 177, 11, 11);
    shape(cr, {1, 1, 1, 1}, lw);
    cairo_restore(cr);
}

// Draws a tear in a w x h box at the origin, using the size directly without a scale, so its
// outline stays 1.2 at any size.
void tear(cairo_t* cr, double w, double h, bool left) {
    cairo_save(cr);
    if (!left) {
        // Maps x to w - x, so the one drop below serves both eyes: its tip is at 1.5 for the left
        // tear and at w - 1.5 for the other. The highlight is mirrored with it.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // A drop lying on its side, pointing back at the eye it came from.
    cairo_move_to(cr, 1.5, h * 0.5);
    // The ends are set in by 1.5 so that the outline is not cut off at the box. The curves stay
    // well inside the height as well, from about 0.18 h to 0.82 h.
    cairo_curve_to(cr, w * 0.4, h * 0.05, w - 1, h * 0.1, w - 1.5, h * 0.5);
    cairo_curve_to(cr, w - 1, h * 0.9, w * 0.4, h * 0.95, 1.5, h * 0.5);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, hex("#d8f3ff"), hex("#3fa9f5"));
    outline(cr, 1.2, hex("#1b6fb3"));
    ellipse(cr, w * 0.62, h * 0.38, w * 0.1, h * 0.1);
    setColour(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
