/*
 * Turns the opaque parts of an image into outlines and convex pieces. traceOutline reads the
 * pixels into a mask, traceMask walks the pixel edges into closed loops, simplify thins out their
 * corners, and convexPieces cuts each loop up. Coordinates are pixels from the image's centre with
 * y pointing down, so a positive signedArea means clockwise on screen; the hull and the convexity
 * tests rely on that order. An image that cannot be found or read gives an empty result and a
 * message.
 */
#include "platform/physics/Outline.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/core/Log.h"
#include "platform/system/AssetReport.h"
#include "platform/system/SdlFiles.h"
#include "platform/system/System.h"

namespace platform {

namespace outline {

namespace {

// Twice the signed area of triangle o, a, b; positive when the turn is clockwise on screen. For
// (0,0), (1,0), (1,1) it is 1.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool samePoint(Point a, Point b) {
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Both ends coincide, so there is no direction to project on and the division below would be
    // by zero.
    if (len2 == 0) return std::hypot(p.x - a.x, p.y - a.y);
    // Clamping keeps the nearest point on the segment: past either end, the distance is to that
    // end.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Drops repeated corners and corners on a straight run (including spikes that turn back).
Polygon tidy(const Polygon& in) {
    Polygon p;
    for (const auto& q : in)
        if (p.empty() || !samePoint(p.back(), q)) p.push_back(q);
    while (p.size() > 1 && samePoint(p.front(), p.back())) p.pop_back();
    // Removing one corner can put its neighbours on a straight line, so passes repeat until one
    // removes nothing. The result may have as few as two corners left, which is why callers check
    // for three.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Point a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            if (std::abs(cross(a, b, c)) < 1e-9) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // At i = 0 this wraps round, and the loop's ++i brings it back to 0, so the corner
                // that moved into this place is examined too.
                --i;
            }
        }
    }
    return p;
}

// The first test finds a true crossing, where each segment's ends lie on opposite sides of the
// other. The four tests after it catch touching and overlap: (0,0)-(2,0) and (1,0)-(1,1) meet
// because d3 is 0 and (1,0) lies within the first.
bool segmentsTouch(Point a, Point b, Point c, Point d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // Only compares bounding boxes, so it means "on the segment" just when the cross product has
    // already shown r to be on the line.
    auto onSeg = [](Point p, Point q, Point r) {
        return std::min(p.x, q.x) - 1e-12 <= r.x && r.x <= std::max(p.x, q.x) + 1e-12 &&
               std::min(p.y, q.y) - 1e-12 <= r.y && r.y <= std::max(p.y, q.y) + 1e-12;
    };
    if (std::abs(d1) < 1e-12 && onSeg(c, d, a)) return true;
    if (std::abs(d2) < 1e-12 && onSeg(c, d, b)) return true;
    if (std::abs(d3) < 1e-12 && onSeg(a, b, c)) return true;
    if (std::abs(d4) < 1e-12 && onSeg(a, b, d)) return true;
    return false;
}

// Marks in keep the corners strictly between first and last that stray more than tol from the line
// joining them. The caller marks the two ends itself. last may equal p.size(), which stands for
// corner 0 reached again.
void douglasPeucker(const Polygon& p, std::size_t first, std::size_t last, double tol,
                    std::vector<bool>& keep) {
    if (last <= first + 1) return;
    double worst = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(p[i], p[first], p[last % p.size()]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    // The corner farthest off splits the run, and each half is measured against its own, closer
    // line. If even that one is within tol, the whole run between the ends goes.
    if (worst > tol) {
        keep[at] = true;
        douglasPeucker(p, first, at, tol, keep);
        douglasPeucker(p, at, last, tol, keep);
    }
}

// Expects corners in positive-area order; a convex polygon listed the other way round fails.
// Straight corners pass.
bool isConvex(const Polygon& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-9) return false;
    return true;
}

}  // namespace

// The shoelace sum: the square (0,0), (2,0), (2,2), (0,2) adds up to 8 and gives 4, and the
// reverse order gives -4.
double signedArea(const Polygon& p) {
    double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// Compares every pair of edges that are not neighbours, so the cost grows with the square of the
// corner count. An edge folding back on its neighbour is not noticed here; tidy removes such
// spikes beforehand.
bool isSimple(const Polygon& p) {
    const std::size_t n = p.size();
    if (n < 3) return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            if (segmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// The mask is row by row. Pixels outside it count as clear, so a shape touching the image's border
// still gets a closed loop.
std::vector<Polygon> traceMask(const std::vector<bool>& opaque, int width, int height) {
    std::vector<Polygon> out;
    if (width <= 0 || height <= 0 || opaque.size() < static_cast<std::size_t>(width) * height) return out;
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && opaque[static_cast<std::size_t>(y) * width + x];
    };
    // Edges between an opaque and a clear pixel run along pixel corners, turning clockwise
    // round the opaque side: 0 right, 1 down, 2 left, 3 up.
    const int vw = width + 1;
    // One byte for each pixel corner, with bit d set when an edge leaves it in direction d. There
    // is one more corner than pixels both across and down.
    std::vector<std::uint8_t> outgoing(static_cast<std::size_t>(vw) * (height + 1), 0);
    auto vid = [&](int x, int y) { return static_cast<std::size_t>(y) * vw + x; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!at(x, y)) continue;
            // A lone pixel at (0,0) sets right at (0,0), down at (1,0), left at (1,1) and up at
            // (0,1): one clockwise loop. An edge between two opaque pixels is not set from either
            // side.
            if (!at(x, y - 1)) outgoing[vid(x, y)] |= 1;
            if (!at(x + 1, y)) outgoing[vid(x + 1, y)] |= 2;
            if (!at(x, y + 1)) outgoing[vid(x + 1, y + 1)] |= 4;
            if (!at(x - 1, y)) outgoing[vid(x, y + 1)] |= 8;
        }
    static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    std::vector<std::uint8_t> used(outgoing.size(), 0);
    for (int sy = 0; sy <= height; ++sy)
        for (int sx = 0; sx <= width; ++sx) {
            for (int sd = 0; sd < 4; ++sd) {
                // Each edge belongs to one loop, so an edge already walked must not start another.
                if (!(outgoing[vid(sx, sy)] & (1 << sd)) || (used[vid(sx, sy)] & (1 << sd))) continue;
                Polygon loop;
                int x = sx, y = sy, d = sd;
                for (;;) {
                    used[vid(x, y)] |= static_cast<std::uint8_t>(1 << d);
                    // Moves the origin to the image's centre: at width 4, x runs from -2 to 2.
                    loop.push_back({x - width / 2.0, y - height / 2.0});
                    x += dx[d];
                    y += dy[d];
                    // Turn right first, so pixels that touch only at a corner stay apart.
                    const std::uint8_t here = outgoing[vid(x, y)];
                    const int order[3] = {(d + 1) % 4, d, (d + 3) % 4};
                    int next = -1;
                    for (int cand : order)
                        if (here & (1 << cand)) {
                            next = cand;
                            break;
                        }
                    // A loop can pass its first corner twice where pixels meet diagonally, so it
                    // is closed only when it would also leave in the first direction.
                    if (next < 0 || (x == sx && y == sy && next == sd)) break;
                    d = next;
                }
                Polygon p = tidy(loop);
                // Clockwise loops bound opaque islands; the others are holes, which stay filled.
                if (p.size() >= 3 && signedArea(p) > 0) out.push_back(std::move(p));
            }
        }
    return out;
}

// Thinning needs fixed ends, which a ring lacks, so corner 0 and the corner farthest from it are
// kept and the two runs between them are thinned separately. A tolerance of 0 or less only tidies.
Polygon simplify(const Polygon& closed, double tolerance) {
    Polygon p = tidy(closed);
    if (p.size() <= 3 || tolerance <= 0) return p;
    std::size_t far = 0;
    double best = -1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double d = std::hypot(p[i].x - p[0].x, p[i].y - p[0].y);
        if (d > best) {
            best = d;
            far = i;
        }
    }
    std::vector<bool> keep(p.size(), false);
    keep[0] = keep[far] = true;
    douglasPeucker(p, 0, far, tolerance, keep);
    douglasPeucker(p, far, p.size(), tolerance, keep);
    Polygon out;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (keep[i]) out.push_back(p[i]);
    // Corner 0 was kept whatever its shape and may now lie on a straight run. The result can have
    // fewer than three corners.
    return tidy(out);
}

// Builds the hull in two sweeps over the sorted points, dropping corners that do not turn
// clockwise on screen, so the result has positive area and no straight corners. Points all on one
// line give just two.
Polygon convexHull(Polygon pts) {
    std::sort(pts.begin(), pts.end(),
              [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), samePoint), pts.end());
    if (pts.size() < 3) return pts;
    Polygon h(2 * pts.size());
    std::size_t k = 0;
    for (const auto& p : pts) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0) --k;
        h[k++] = p;
    }
    // Returns from the last point to the first. t stops this sweep from removing corners that the
    // first one settled.
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The second sweep ends on the starting point again, so that repeat is cut off.
    h.resize(k - 1);
    return h;
}

// maxCorners must be at least 3, since the fan advances by maxCorners - 2. Pieces come back in
// positive-area order whichever way the input ran; fewer than three real corners give none.
std::vector<Polygon> convexPieces(const Polygon& polygon, std::size_t maxCorners) {
    Polygon p = tidy(polygon);
    if (p.size() < 3) return {};
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    // The fallback when the polygon cannot be cut up. It fills in any notches, so it may cover
    // more than the polygon did.
    auto hullPieces = [&](const Polygon& src) -> std::vector<Polygon> {
        Polygon h = convexHull(src);
        if (h.size() < 3) return {};
        if (h.size() <= maxCorners) return {h};
        // A hull with too many corners becomes a fan of pieces sharing its first corner.
        std::vector<Polygon> fan;
        // Ten hull corners with a limit of 8 give corners 0 to 7, then 0, 7, 8, 9. Corner 7 is in
        // both, so no gap is left between them.
        for (std::size_t i = 1; i + 1 < h.size(); i += maxCorners - 2) {
            Polygon piece{h[0]};
            for (std::size_t j = i; j < h.size() && j <= i + maxCorners - 2; ++j) piece.push_back(h[j]);
            if (piece.size() >= 3) fan.push_back(piece);
        }
        return fan;
    };
    if (isConvex(p) && p.size() <= maxCorners) return {p};
    if (!isSimple(p)) return hullPieces(p);

    // Ear clipping into triangles (as corner indices) ...
    std::vector<std::size_t> idx(p.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::vector<std::vector<std::size_t>> parts;
    // Each round cuts off one corner as a triangle, so n corners end as n - 2 triangles. Indices
    // into p are kept instead of points, so that shared edges can be matched exactly later.
    while (idx.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                              ic = idx[(i + 1) % idx.size()];
            const Point a = p[ia], b = p[ib], c = p[ic];
            // A corner that turns inward or runs straight cannot be an ear.
            if (cross(a, b, c) <= 1e-12) continue;
            bool inside = false;
            for (std::size_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                const Point q = p[j];
                // A corner on the triangle's border counts as inside too, which rules out cuts
                // that would run through another corner.
                if (cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            parts.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // With no ear to be found the loop could not end, so the triangles cut so far are dropped
        // and the hull takes their place.
        if (!clipped) return hullPieces(p);
    }
    parts.push_back(idx);

    // ... then neighbours merged while the union stays convex and small enough.
    auto toPolygon = [&](const std::vector<std::size_t>& ids) {
        Polygon q;
        for (auto i : ids) q.push_back(p[i]);
        return q;
    };
    bool merged = true;
    // One merge ends all the inner loops, because the erase shifts the parts; the search then
    // starts over. Every merge leaves one part fewer, so this finishes.
    while (merged) {
        merged = false;
        for (std::size_t a = 0; a < parts.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < parts.size() && !merged; ++b) {
                const auto& P = parts[a];
                const auto& Q = parts[b];
                for (std::size_t i = 0; i < P.size() && !merged; ++i) {
                    const std::size_t u = P[i], v = P[(i + 1) % P.size()];
                    auto it = std::find(Q.begin(), Q.end(), v);
                    if (it == Q.end()) continue;
                    const std::size_t qi = static_cast<std::size_t>(it - Q.begin());
                    // Both parts run the same way round, so a shared edge is u to v in P but v to
                    // u in Q.
                    if (Q[(qi + 1) % Q.size()] != u) continue;
                    // P from v round to u, then Q strictly between u and v.
                    std::vector<std::size_t> m;
                    // With P = 0, 1, 2 and Q = 0, 2, 3, the shared edge has u = 2 and v = 0: P
                    // gives 0, 1, 2 and Q adds 3, making 0, 1, 2, 3.
                    for (std::size_t k = 0; k < P.size(); ++k) m.push_back(P[(i + 1 + k) % P.size()]);
                    for (std::size_t k = 2; k < Q.size(); ++k) m.push_back(Q[(qi + k) % Q.size()]);
                    // Corners on a straight run add nothing.
                    std::vector<std::size_t> lean;
                    for (std::size_t k = 0; k < m.size(); ++k) {
                        const Point pa = p[m[(k + m.size() - 1) % m.size()]], pb = p[m[k]],
                                    pc = p[m[(k + 1) % m.size()]];
                        if (std::abs(cross(pa, pb, pc)) > 1e-12) lean.push_back(m[k]);
                    }
                    // The limit applies after straight corners are gone, so a union may pass
                    // although its raw list was too long.
                    if (lean.size() > maxCorners || !isConvex(toPolygon(lean))) continue;
                    parts[a] = lean;
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
            }
    }
    std::vector<Polygon> out;
    for (const auto& ids : parts) out.push_back(toPolygon(ids));
    return out;
}

}  // namespace outline

Outline traceOutline(const std::string& imagePath, double coarseness) {
    Outline result;
    std::string file = system::assetPath(imagePath);
    if (!system::fileExists(file)) file = display::resolveImage(imagePath);
    if (file.empty()) {
        system::reportMissingAsset(imagePath, "outline: image missing: " + imagePath +
                                                  " (bodies shaped by it use their object's rectangle)");
        return result;
    }
    SDL_Surface* loaded = system::loadImageFile(file);
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so alpha is byte
    // 3 of each pixel below. A failed load and a failed conversion both end in the null check.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        logOnce("outline: cannot read " + imagePath + ": " + SDL_GetError() +
                " (bodies shaped by it use their object's rectangle)");
        return result;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<bool> opaque(static_cast<std::size_t>(w) * h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which can be more than four times the width.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        // Alpha 128 and up is solid, 127 and below is clear, so faint edges and shadows stay
        // outside the shape.
        for (int x = 0; x < w; ++x) opaque[static_cast<std::size_t>(y) * w + x] = row[x * 4 + 3] >= 128;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    result.imageWidth = w;
    result.imageHeight = h;

    for (const auto& loop : outline::traceMask(opaque, w, h)) {
        // A coarse simplification may cross itself; then a finer one is tried, and at last
        // the island's hull, which always covers it.
        Polygon simple;
        // A coarseness of 4 tries 4, 2, 1, 0.5 and then 0. At 0 the hull steps in if needed, so
        // the loop ends; a negative coarseness starts at 0.
        for (double tol = std::max(0.0, coarseness); !simple.size(); tol = tol > 0.5 ? tol / 2 : 0) {
            Polygon s = outline::simplify(loop, tol);
            if (s.size() >= 3 && std::abs(outline::signedArea(s)) > 1e-6 && outline::isSimple(s)) simple = s;
            if (tol == 0 && simple.empty()) simple = outline::convexHull(loop);
        }
        auto pieces = outline::convexPieces(simple);
        // An island without pieces is left out of contours as well, so each contour listed has at
        // least one piece. The pieces of all islands share one flat list.
        if (pieces.empty()) continue;
        result.contours.push_back(simple);
        for (auto& piece : pieces) result.pieces.push_back(std::move(piece));
    }
    if (result.pieces.empty())
        logOnce("outline: no opaque pixels in " + imagePath +
                " (bodies shaped by it use their object's rectangle)");
    return result;
}

}  // namespace platform
