/*
 * Draws cartoon artwork as vector shapes through cairo. Path builders such as roundRect and
 * starPath only add to the context's current path; the gradient fills and fill paint that path and
 * keep it, and outline strokes it and leaves it empty. A shape is therefore built, filled, then
 * outlined, in that order, and the finished pictures (buttons, stars, trees, the sun) are chains
 * of these steps. The cairo context is the shared state: path, source colour and line settings
 * carry over from one call to the next unless a function saves and restores them, and saving does
 * not cover the path.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace art {

const Rgb kInk = {0.23, 0.15, 0.10, 1};

// Reads up to six hex digits after an optional '#'. "#f5a800" gives 245/255, 168/255 and 0. Text
// without hex digits leaves v at 0, which is black.
Rgb hex(const char* text, double alpha) {
    unsigned v = 0;
    std::sscanf(text + (text[0] == '#' ? 1 : 0), "%6x", &v);
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha};
}

// Linear in all four channels, alpha included. t is not clamped, so values outside 0..1 run past a
// or b.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}

void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Cairo has only cubic curves, so each cubic control point is set two thirds of the way from an
// end point to the single quadratic one. From x 0 over control 3 to 6, they land on 2 and 4. Move
// to a start point first, since the curve is worked out from the current point.
void quadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    double x0 = 0, y0 = 0;
    if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap. A 40 by 10 box
    // asked for radius 8 gets 5 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would first draw a line from the old current point to the
    // start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into an error state, so an empty
    // ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path survives the restore but the scaling does not, so a later stroke has the same width
    // all the way round.
    cairo_restore(cr);
}

// Outer and inner corners alternate, half a point apart: five points make ten corners, 36 degrees
// each. The -90 puts the first tip straight up when the rotation is 0.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = (rotationDeg - 90) * M_PI / 180 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Two mirrored curves run from the bottom tip, 0.9 s below the centre, to the notch 0.35 s above
// it and back.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.2, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.9, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// Above y0 and below y1 the end colours simply continue, so the range need not match the shape
// exactly. The path stays for an outline to follow.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this gives up only the one from
    // creation.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fill(cairo_t* cr, Rgb c) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
}

void outline(cairo_t* cr, double width, Rgb c) {
    // Even with no line to draw the path is dropped, or the next shape would be joined to this
    // one.
    if (width <= 0) {
        cairo_new_path(cr);
        return;
    }
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void blob(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double lineWidth) {
    fillVertical(cr, y0, y1, top, bottom);
    outline(cr, lineWidth);
}

// Gives overlapping shapes one common outline. The stroke comes first at double width, then the
// fill hides its inner half and the seams between the parts, leaving lw visible outside. This
// needs opaque fill colours; see-through ones would let the seams show.
void unionShape(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double lw, Rgb ink) {
    setColour(cr, ink);
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // Overlaps of shapes drawn in the same direction stay solid under this rule; even-odd would
    // punch holes in them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, y0, y1, top, bottom);
    cairo_new_path(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundRect(cr, x + w * 0.06, y + h * 0.07, w * 0.88, h * 0.42, r * 0.8);
    fillVertical(cr, y, y + h * 0.5, {1, 1, 1, 0.55}, {1, 1, 1, 0.05});
    cairo_new_path(cr);
}

Font readingFont(double size) {
    return {"Andika", true, size};
}
Font displayFont(double size) {
    return {"Comic Neue", true, size};
}
// The weight is part of the family name, so bold is not asked for on top.
Font logoFont(double size) {
    return {"Lato Black", false, size};
}

static void applyFont(cairo_t* cr, const Font& font) {
    cairo_select_font_face(cr, font.family, CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
}

// Sizes are those of the inked box, not the advance, so a string of spaces measures 0 by 0. The
// caller's font is restored.
void measure(cairo_t* cr, const std::string& t, const Font& font, double& w, double& h) {
    cairo_save(cr);
    applyFont(cr, font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    w = e.width;
    h = e.height;
    cairo_restore(cr);
}

// Centres the ink of the text on (cx, cy), which is why the bearings are subtracted: with cx 100,
// width 40 and bearing 2, x is 78 and the ink runs from 80 to 120. Start with an empty path, or
// what is left in it is painted along with the letters.
void text(cairo_t* cr, const std::string& t, double cx, double cy, const Font& font, const TextStyle& style) {
    cairo_save(cr);
    applyFont(cr, font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    double x = cx - e.width / 2 - e.x_bearing;
    double y = cy - e.height / 2 - e.y_bearing;
    if (style.shadow.a > 0) {
        cairo_move_to(cr, x, y + style.shadowDy);
        cairo_text_path(cr, t.c_str());
        setColour(cr, style.shadow);
        cairo_fill_preserve(cr);
        if (style.lineWidth > 0) {
            cairo_set_line_width(cr, style.lineWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
        // With no line width the shadow's path is still there and would be painted again in the
        // text colour.
        cairo_new_path(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, t.c_str());
    if (style.lineWidth > 0) {
        setColour(cr, style.stroke);
        cairo_set_line_width(cr, style.lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The fill that follows covers the inner half of this line, so only half of lineWidth
        // shows around the letters.
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Centred across like text, but set on a fixed baseline, so words with and without descenders line
// up.
void textOnBaseline(cairo_t* cr, const std::string& t, double cx, double baseline, const Font& font,
                    const TextStyle& style) {
    cairo_save(cr);
    applyFont(cr, font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t.c_str(), &e);
    double x = cx - e.width / 2 - e.x_bearing;
    if (style.lineWidth > 0 || style.shadow.a > 0) {
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, t.c_str());
        setColour(cr, style.stroke);
        cairo_set_line_width(cr, style.lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (style.lineWidth > 0) cairo_stroke(cr);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, t.c_str());
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

double xHeight(cairo_t* cr, const Font& font) {
    double w = 0, h = 0;
    measure(cr, "x", font, w, h);
    return h;
}

// Only ever shrinks, by 5% a step: a text 110 wide at size 40 fits a width of 100 after two steps,
// at about 36.1. After 60 steps, near 4.6% of the first size, it gives up and returns a font that
// may still be too large.
Font fitFont(cairo_t* cr, const std::string& t, Font font, double maxW, double maxH) {
    double w = 0, h = 0;
    for (int i = 0; i < 60; ++i) {
        measure(cr, t, font, w, h);
        if (w <= maxW && h <= maxH) break;
        font.size *= 0.95;
    }
    return font;
}

void glossyButton(cairo_t* cr, double x, double y, double w, double h, Rgb base) {
    double r = h * 0.42;
    double lw = std::max(1.5, h * 0.06);
    // Drop shadow first, so the button seems to stand off the page.
    roundRect(cr, x + lw, y + lw * 1.6, w - lw * 2, h - lw * 2, r);
    setColour(cr, {0, 0, 0, 0.25});
    cairo_fill(cr);
    // The insets keep the outline inside the given box and let the shadow show below. With h 50,
    // lw is 3: the outlined body ends at 47 and the shadow at 48.8.
    roundRect(cr, x + lw / 2, y + lw / 2, w - lw * 1.5, h - lw * 2, r);
    blob(cr, lighter(base, 0.25), darker(base, 0.2), y, y + h, lw);
    gloss(cr, x + lw / 2, y + lw / 2, w - lw * 1.5, h - lw * 2, r);
}

void goldStar(cairo_t* cr, double cx, double cy, double outer, double lw) {
    starPath(cr, cx, cy, outer, outer * 0.48);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillRadial(cr, cx - outer * 0.2, cy - outer * 0.3, outer * 1.3, hex("#fff6a8"), hex("#f5a800"));
    outline(cr, lw, hex("#a65c00"));
    // A little shine on the upper left arm.
    ellipse(cr, cx - outer * 0.22, cy - outer * 0.25, outer * 0.16, outer * 0.09);
    setColour(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    // Both control points coincide close to the centre, which pulls each side inwards and leaves
    // four thin points.
    cairo_curve_to(cr, cx + s * 0.12, cy - s * 0.12, cx + s * 0.12, cy - s * 0.12, cx + s, cy);
    cairo_curve_to(cr, cx + s * 0.12, cy + s * 0.12, cx + s * 0.12, cy + s * 0.12, cx, cy + s);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.12, cy + s * 0.12, cx - s, cy);
    cairo_curve_to(cr, cx - s * 0.12, cy - s * 0.12, cx - s * 0.12, cy - s * 0.12, cx, cy - s);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

// Only builds the path, replacing any earlier one; painting is left to the caller. The same seed
// gives the same cloud.
void cloudShape(cairo_t* cr, double cx, double cy, double w, double h, int seed) {
    Rand rnd(seed);
    // Overlapping puffs over a flat base: the classic cartoon cloud.
    int puffs = 4 + seed % 2;
    cairo_new_path(cr);
    for (int i = 0; i < puffs; ++i) {
        double t = (i + 0.5) / puffs;
        double px = cx - w / 2 + w * t;
        double lift = std::sin(t * M_PI);
        // Puffs swell towards the middle: of four, the outer ones have a radius near 0.36 h and
        // the inner ones near 0.48 h, before the random factor.
        double r = h * (0.28 + 0.22 * lift) * rnd.range(0.9, 1.1);
        ellipse(cr, px, cy + h * 0.18 - r * 0.55, r * 1.05, r);
    }
    roundRect(cr, cx - w / 2 + h * 0.1, cy - h * 0.05, w - h * 0.2, h * 0.42, h * 0.2);
}

void hillsBand(cairo_t* cr, double w, double baseY, double amp, double periods, double phase, Rgb top,
               Rgb bottom, double bottomY) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, bottomY);
    for (int i = 0; i <= 96; ++i) {
        double x = w * i / 96.0;
        double t = x / w * periods * 2 * M_PI + phase;
        // The weights 0.6 and 0.4 add up to 1, so the ridge stays within amp of baseY and the
        // gradient can start at baseY - amp. With a whole number of periods both ends have the
        // same height, so copies join side by side. w must not be 0, as t divides by it.
        double y = baseY - amp * (0.6 * std::sin(t) + 0.4 * std::sin(2 * t + 1.3));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, bottomY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - amp, bottomY, top, bottom);
    cairo_new_path(cr);
}

// Collects the tufts in one path and fills them together at the end. s must be above 0, or x would
// never reach x1.
void grassTufts(cairo_t* cr, double x0, double x1, double y, double s, Rgb c, int seed) {
    Rand rnd(seed);
    setColour(cr, c);
    for (double x = x0; x < x1; x += s * rnd.range(1.2, 2.6)) {
        double h = s * rnd.range(0.6, 1.1);
        cairo_move_to(cr, x - s * 0.35, y);
        quadTo(cr, x - s * 0.3, y - h * 0.5, x - s * 0.5, y - h);
        quadTo(cr, x, y - h * 0.4, x + s * 0.05, y - h * 1.1);
        quadTo(cr, x + s * 0.15, y - h * 0.4, x + s * 0.55, y - h * 0.8);
        quadTo(cr, x + s * 0.3, y - h * 0.4, x + s * 0.35, y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void flower(cairo_t* cr, double cx, double cy, double r, Rgb petal) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5;
        ellipse(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, r * 0.65, r * 0.65);
    }
    fill(cr, petal);
    outline(cr, r * 0.18, darker(petal, 0.4));
    // The petals reach inwards only to 0.25 r from the centre, so this disc covers the gap between
    // them.
    ellipse(cr, cx, cy, r * 0.55, r * 0.55);
    fill(cr, hex("#ffd23f"));
    outline(cr, r * 0.15, hex("#b07a00"));
}

void tree(cairo_t* cr, double cx, double groundY, double s, Rgb leaves) {
    double lw = std::max(1.0, s * 0.04);
    // Trunk.
    cairo_move_to(cr, cx - s * 0.12, groundY);
    quadTo(cr, cx - s * 0.08, groundY - s * 0.5, cx - s * 0.1, groundY - s * 0.9);
    cairo_line_to(cr, cx + s * 0.1, groundY - s * 0.9);
    quadTo(cr, cx + s * 0.08, groundY - s * 0.5, cx + s * 0.14, groundY);
    cairo_close_path(cr);
    blob(cr, hex("#a0683a"), hex("#6e4424"), groundY - s, groundY, lw);
    // Crown of three puffs.
    double top = groundY - s * 1.55;
    ellipse(cr, cx - s * 0.32, top + s * 0.55, s * 0.38, s * 0.34);
    ellipse(cr, cx + s * 0.32, top + s * 0.55, s * 0.38, s * 0.34);
    ellipse(cr, cx, top + s * 0.3, s * 0.45, s * 0.4);
    // Painted after the trunk, whose flat top at 0.9 s above the ground disappears behind the
    // puffs.
    unionShape(cr, top - s * 0.1, top + s * 0.9, lighter(leaves, 0.25), darker(leaves, 0.2), lw);
    ellipse(cr, cx - s * 0.15, top + s * 0.15, s * 0.16, s * 0.09);
    setColour(cr, {1, 1, 1, 0.3});
    cairo_fill(cr);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Each ray starts at 1.15 r, clear of the disc and its outline, and comes to a point at
        // 1.6 r.
        cairo_move_to(cr, cx + std::cos(a - 0.12) * r * 1.15, cy + std::sin(a - 0.12) * r * 1.15);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.6, cy + std::sin(a) * r * 1.6);
        cairo_line_to(cr, cx + std::cos(a + 0.12) * r * 1.15, cy + std::sin(a + 0.12) * r * 1.15);
        cairo_close_path(cr);
    }
    setColour(cr, hex("#ffe066", 0.8));
    cairo_fill(cr);
    ellipse(cr, cx, cy, r, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, hex("#fffbe0"), hex("#ffc300"));
    outline(cr, r * 0.06, hex("#e08e00"));
    cairo_restore(cr);
}

// An xorshift step, so a seed repeats its whole sequence. The state must not be 0, which would
// stay 0 for ever. The low 24 bits divided by 2^24 give a value from 0 up to, but not including,
// 1.
double Rand::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xffffff) / double(0x1000000);
}

}  // namespace art
