// Drawing helpers shared by every picture of the asset pack.
// All coordinates are design units of the picture being drawn; the caller has
// already scaled the Cairo context for the "@2x" variant, so nothing here
// needs to know the output resolution.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" (or "#rrggbbaa") to a colour.
Rgb hex(const char* text, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white by t (0..1)
Rgb darker(Rgb c, double t);   // towards black by t (0..1)

// The one outline colour of the whole pack: a warm dark brown reads softer than black.
extern const Rgb kInk;

void setColour(cairo_t* cr, Rgb c);

// Quadratic curve from the current point (Cairo only has cubic ones).
void quadTo(cairo_t* cr, double cx, double cy, double x, double y);

// Path builders (they start a new sub-path, they do not fill).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotationDeg = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a vertical gradient from top colour at y0 to bottom
// colour at y1, keeping the path for a following outline.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer);
void fill(cairo_t* cr, Rgb c);                          // keeps the path
void outline(cairo_t* cr, double width, Rgb c = kInk);  // strokes and clears the path

// Filled shape with gradient and outline in one go.
void blob(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double lineWidth);

// Fills a path made of overlapping pieces (puffs of a cloud) with one outline
// round the whole: stroke wide first, then fill over the inner half.
void unionShape(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double lineWidth, Rgb ink = kInk);

// A soft white highlight across the upper part of a rounded rectangle: the glossy look.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r);

// Text. Fonts go through fontconfig by family name.
struct Font {
    const char* family = "Andika";
    bool bold = true;
    double size = 16;
};
// Reading font of the word cards and captions; display font of buttons and signs.
Font readingFont(double size);
Font displayFont(double size);
Font logoFont(double size);

struct TextStyle {
    Rgb fill = {1, 1, 1, 1};
    Rgb stroke = kInk;
    double lineWidth = 0;  // 0: no outline
    Rgb shadow = {0, 0, 0, 0};
    double shadowDy = 0;
};

// Width and height of the ink of a text in design units.
void measure(cairo_t* cr, const std::string& text, const Font& font, double& w, double& h);
// Draws a text whose ink box is centred on (cx, cy).
void text(cairo_t* cr, const std::string& text, double cx, double cy, const Font& font,
          const TextStyle& style);
// Draws a text centred across on cx with its baseline at y: lines and cards that
// must line up whatever letters they hold (descenders, capitals) use this.
void textOnBaseline(cairo_t* cr, const std::string& text, double cx, double baseline, const Font& font,
                    const TextStyle& style);
// Height of a lowercase x in this font: centring on it keeps words steady.
double xHeight(cairo_t* cr, const Font& font);
// Largest size, at most font.size, at which the text fits maxW x maxH.
Font fitFont(cairo_t* cr, const std::string& text, Font font, double maxW, double maxH);

// Ready-made pieces used by several pictures.
void glossyButton(cairo_t* cr, double x, double y, double w, double h, Rgb base);
void goldStar(cairo_t* cr, double cx, double cy, double outer, double lineWidth);
void sparkle(cairo_t* cr, double cx, double cy, double size, Rgb c);
void cloudShape(cairo_t* cr, double cx, double cy, double w, double h, int seed);
void hillsBand(cairo_t* cr, double w, double baseY, double amp, double periods, double phase, Rgb top,
               Rgb bottom, double bottomY);
void grassTufts(cairo_t* cr, double x0, double x1, double y, double size, Rgb c, int seed);
void flower(cairo_t* cr, double cx, double cy, double r, Rgb petal);
void tree(cairo_t* cr, double cx, double groundY, double size, Rgb leaves);
void sun(cairo_t* cr, double cx, double cy, double r);

// Deterministic pseudo-random numbers for scattered details (confetti, grass).
class Rand {
  public:
    explicit Rand(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    unsigned state_;
};

}  // namespace art
