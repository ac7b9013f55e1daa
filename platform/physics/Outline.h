#pragma once
// Body outlines traced from an image's opaque pixels.
//
// Units: pixels of the traced image file, measured from the image's centre, y down. When
// an outline shapes a body it is stretched over the object's size, so the file's
// resolution does not matter.
#include <string>
#include <vector>

#include "platform/display/Display.h"

namespace platform {

using Polygon = std::vector<Point>;

struct Outline {
    // One closed polygon per opaque island (holes are filled), simplified.
    std::vector<Polygon> contours;
    // The same area cut into convex pieces of at most 8 corners each, as bodies take them.
    std::vector<Polygon> pieces;
    double imageWidth = 0, imageHeight = 0;
    bool empty() const { return pieces.empty(); }
};

// Traces the opaque pixels (alpha 128 and up) of an image file. The path is relative to
// the asset folder, like display images (an absolute path is taken as it is); the plain
// file is traced, or the variant on show when only that exists. The outline stays within
// `coarseness` pixels of the pixels' edge: a larger coarseness gives fewer corners. A
// missing image or one without opaque pixels gives an empty outline and one console line;
// bodies shaped by an empty outline use their object's rectangle.
Outline traceOutline(const std::string& imagePath, double coarseness);

namespace outline {
// The steps of traceOutline, open for tests. `opaque` is width x height, row by row.
std::vector<Polygon> traceMask(const std::vector<bool>& opaque, int width, int height);
// Douglas-Peucker on a closed polygon: no dropped corner lies farther than tolerance away.
Polygon simplify(const Polygon& closed, double tolerance);
// Convex pieces of a simple polygon (either winding), each with at most maxCorners
// corners; the convex hull when the polygon is not simple.
std::vector<Polygon> convexPieces(const Polygon& polygon, std::size_t maxCorners = 8);
Polygon convexHull(Polygon points);
double signedArea(const Polygon& p);  // positive for clockwise on screen (y down)
bool isSimple(const Polygon& p);
}  // namespace outline

}  // namespace platform
