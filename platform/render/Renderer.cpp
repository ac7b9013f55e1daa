/*
 * Paints the stage by flattening it into a back-to-front list of pieces and drawing those that
 * touch the changed rectangles. prepare builds the list, compares hashes with the previous frame
 * and works out the rectangles; draw clears and repaints inside them. p_ is the painter in use:
 * normally out_, but a probe while a piece is measured, so the same drawing code also yields
 * bounds. Textures, masks and text pictures are cached and stamped with now_, which decides when
 * they are dropped. Pieces hold bare pointers into the stage, so it must not change between
 * prepare and draw.
 */
#include "platform/render/Renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/display/ImageInfo.h"
#include "platform/render/FontCache.h"
#include "platform/render/Fonts.h"
#include "platform/system/AssetReport.h"
#include "platform/system/SdlFiles.h"
#include "platform/system/System.h"

namespace platform::render {

namespace {

// Channels are clamped to 0..1 first, as values outside would wrap in a Uint8. Only the opacity is
// multiplied by alpha, since painters take straight colours. A channel of 0.5 gives 127.5, which
// rounds to 128.
SDL_Color toSdl(Color c, double alpha) {
    auto byte = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

SDL_Color lerp(SDL_Color a, SDL_Color b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The difference is taken in int, so going down works as well: from 200 to 100 at t 0.25 gives
    // 175.
    auto mix = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Maps the four corners, since under rotation any of them may end up outermost. The result starts
// inside out, and a NaN coordinate fails the comparisons and leaves the limits alone, so a box
// made of NaN stays inside out and Measure::note drops it.
Bounds transformBounds(const Affine& t, const Bounds& b) {
    Bounds out{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (Point p :
         {Point{b.xMin, b.yMin}, Point{b.xMax, b.yMin}, Point{b.xMin, b.yMax}, Point{b.xMax, b.yMax}}) {
        const Point q = t.apply(p);
        out.xMin = std::min(out.xMin, q.x);
        out.yMin = std::min(out.yMin, q.y);
        out.xMax = std::max(out.xMax, q.x);
        out.yMax = std::max(out.yMax, q.y);
    }
    return out;
}

// Edges are rounded to the nearest pixel, halves upwards, and the size follows from the rounded
// edges: 10.4 to 20.5 becomes x 10, width 11. Boxes that share an edge round it alike, so they
// neither overlap nor leave a gap. floor is needed because a plain cast would round negative
// values towards zero. A reversed box gets size 0.
SDL_Rect pixelRect(const Bounds& b) {
    const int x0 = static_cast<int>(std::floor(b.xMin + 0.5)),
              y0 = static_cast<int>(std::floor(b.yMin + 0.5));
    const int x1 = static_cast<int>(std::floor(b.xMax + 0.5)),
              y1 = static_cast<int>(std::floor(b.yMax + 0.5));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Gives a plain zero rectangle when the two share nothing, so callers need to test only w and h.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

// Mirrored and unevenly scaled transforms pass too, as only the cross terms are looked at.
// drawText therefore checks the signs of a and d as well.
bool axisAligned(const Affine& m) {
    return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
}

// Pixels per unit as the geometric mean of both directions: 2 across and 8 down gives 4. The
// absolute value keeps mirrored transforms from giving the root of a negative number.
double unitScale(const Affine& m) {
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// Points of a rectangle's outline with rounded corners, clockwise from the top left.
std::vector<Point> roundedOutline(const Bounds& b, double r, int segments) {
    r = std::clamp(r, 0.0, std::min(b.width(), b.height()) / 2);
    std::vector<Point> pts;
    if (r <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    const Point centres[4] = {{b.xMin + r, b.yMin + r},
                              {b.xMax - r, b.yMin + r},
                              {b.xMax - r, b.yMax - r},
                              {b.xMin + r, b.yMax - r}};
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, the angle pi is the left side, so the first arc runs from (xMin,
        // yMin + r) to (xMin + r, yMin), and each later corner starts a quarter turn further on.
        // Both ends of an arc are included, which makes 4 * (segments + 1) points in all, against
        // four for a radius of 0. fillRing depends on these counts.
        const double start = M_PI + corner * M_PI / 2;
        for (int i = 0; i <= segments; ++i) {
            const double ang = start + (M_PI / 2) * i / segments;
            pts.push_back({centres[corner].x + r * std::cos(ang), centres[corner].y + r * std::sin(ang)});
        }
    }
    return pts;
}

// ---- signature ----

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    // The running value is folded into itself, so order counts: the same numbers in another order
    // give another hash.
    void mix(std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
    // Works on the bit pattern, so the smallest change of a value counts. 0.0 and -0.0 differ too,
    // which at worst costs a repaint.
    void num(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        mix(bits);
    }
    void str(const std::string& s) { mix(std::hash<std::string>{}(s)); }
    void color(const Color& c) {
        num(c.r);
        num(c.g);
        num(c.b);
        num(c.a);
    }
};

// Feeds in what the look of an object and its descendants depends on. A property that affects
// drawing but is not mixed in here could change without a repaint, so a new one needs a line
// below. The address goes in too, so another object with equal values counts as a change.
void hashObject(const DisplayObject& o, Hasher& hs) {
    hs.mix(reinterpret_cast<std::uintptr_t>(&o));
    hs.mix(o.visible);
    // A hidden object adds only its address and flag, so changes to it or its children cause no
    // repaint until it is shown.
    if (!o.visible) return;
    for (double v : {o.x, o.y, o.scaleX, o.scaleY, o.rotation, o.alpha, o.originX, o.originY}) hs.num(v);
    if (o.maskPath) {
        hs.str(*o.maskPath);
        for (double v : {o.maskOffsetX, o.maskOffsetY, o.maskScaleX, o.maskScaleY}) hs.num(v);
    }
    switch (o.kind()) {
        case Kind::Group:
        case Kind::ScrollView: {
            if (o.kind() == Kind::ScrollView) {
                const auto& sv = static_cast<const ScrollView&>(o);
                hs.num(sv.viewWidth);
                hs.num(sv.viewHeight);
                hs.mix(sv.noBackground);
                hs.color(sv.backgroundColor);
            }
            const auto& g = static_cast<const Group&>(o);
            hs.mix(g.childCount());
            for (const auto& c : g.children()) hashObject(*c, hs);
            break;
        }
        case Kind::Image: {
            const auto& img = static_cast<const Image&>(o);
            hs.num(img.width());
            hs.num(img.height());
            hs.str(img.resolvedPath);
            hs.color(img.tint);
            break;
        }
        case Kind::Sprite: {
            const auto& s = static_cast<const Sprite&>(o);
            hs.mix(reinterpret_cast<std::uintptr_t>(s.sheet.get()));
            hs.mix(static_cast<std::uint64_t>(s.sheetFrame()));
            break;
        }
        case Kind::Text: {
            const auto& t = static_cast<const Text&>(o);
            hs.str(t.text());
            hs.str(t.font);
            for (double v : {t.fontSize, t.wrapWidth, t.boxHeight, t.width(), t.height()}) hs.num(v);
            hs.mix(static_cast<std::uint64_t>(t.align));
            hs.color(t.color);
            break;
        }
        case Kind::Rect:
        case Kind::RoundedRect: {
            const auto& s = static_cast<const Shape&>(o);
            for (double v : {s.width(), s.height(), s.lineWidth, s.cornerRadius}) hs.num(v);
            hs.color(s.fill);
            hs.color(s.lineColor);
            hs.mix(s.gradient.has_value());
            if (s.gradient) {
                hs.color(s.gradient->top);
                hs.color(s.gradient->bottom);
            }
            break;
        }
        case Kind::Line: {
            const auto& l = static_cast<const Line&>(o);
            for (const auto& p : l.points) {
                hs.num(p.x);
                hs.num(p.y);
            }
            hs.num(l.lineWidth);
            hs.color(l.color);
            break;
        }
    }
}

Affine pixelTransform(int w, int h) {
    // Before any engine runs, the design size an engine starts with.
    const EngineConfig defaults;
    const double dw = Engine::running() ? display::designWidth() : defaults.designWidth;
    const double dh = Engine::running() ? display::designHeight() : defaults.designHeight;
    // The larger ratio makes the design area cover the target, and the longer direction runs over
    // the edges evenly. A 400 x 400 design on 1000 x 500 pixels gets s = max(2.5, 1.25) = 2.5 and
    // a vertical offset of (500 - 1000) / 2 = -250.
    const double s = std::max(w / dw, h / dh);
    return {s, 0, 0, s, (w - dw * s) / 2, (h - dh * s) / 2};
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    SDL_UnionRect(&a, &b, &out);
    return out;
}

std::int64_t areaOf(const SDL_Rect& r) {
    return static_cast<std::int64_t>(std::max(0, r.w)) * std::max(0, r.h);
}

// Joins rectangles that overlap or nearly touch, so each pixel is painted once and the
// painter is not asked for many slivers; too many, or most of the picture, is the whole.
std::vector<SDL_Rect> mergeDamage(std::vector<SDL_Rect> rects, const SDL_Rect& all, const SDL_Rect& picture) {
    constexpr int kNear = 8;  // pixels
    constexpr std::size_t kMaxRects = 48;
    for (auto& r : rects) r = intersect(r, picture);
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    // The search below starts over after each union, which gets slow with many rectangles. Past
    // 192 of them it is skipped and the whole target is painted.
    if (rects.size() > 4 * kMaxRects) return {all};
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // Gaps smaller than kNear are bridged: x 0 to 10 grows to -8 to 18, meets a
                // rectangle from 15 to 25, and the two become 0 to 25. The scan restarts after a
                // union because the larger rectangle may now reach ones it missed before.
                const SDL_Rect grown{rects[i].x - kNear, rects[i].y - kNear, rects[i].w + 2 * kNear,
                                     rects[i].h + 2 * kNear};
                if (!SDL_HasIntersection(&grown, &rects[j])) continue;
                rects[i] = unite(rects[i], rects[j]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
    }
    // An empty list passes through as it is, and prepare reports it as nothing to paint.
    std::int64_t total = 0;
    for (const auto& r : rects) total += areaOf(r);
    if (rects.size() > kMaxRects ||
        static_cast<double>(total) > Renderer::kWholeShare * static_cast<double>(areaOf(picture)))
        return {all};
    return rects;
}

// A painter that paints nothing and notes which pixels a piece would touch: the same draw
// calls give the same bounds, whatever the piece is.
class Measure final : public Painter {
  public:
    Measure(int w, int h) : w_(w), h_(h), clip_{0, 0, w, h} {}
    PaintImageRef upload(SDL_Surface*) override { return nullptr; }
    void clear() override {}
    void quad(const PaintImage* img, const Affine& m, const Bounds& b, SDL_Color,
              const SDL_FRect& uv) override {
        double pad = 1;
        if (img && img->w > 0 && img->h > 0 && uv.w > 0 && uv.h > 0) {
            // Rotated images fade out over half a texel beyond their edge.
            const double tx = std::hypot(m.a, m.b) * b.width() / (uv.w * img->w);
            const double ty = std::hypot(m.c, m.d) * b.height() / (uv.h * img->h);
            // tx and ty are pixels per texel: 100 units at scale 2 showing 50 texels give 4, so
            // pad grows from 1 to 3. Upright images are widened as well, which at worst repaints a
            // few more pixels.
            pad += 0.5 * std::max(tx, ty);
        }
        note(transformBounds(m, b), pad);
    }
    void gradientRect(const Affine& m, const Bounds& b, SDL_Color, SDL_Color) override {
        note(transformBounds(m, b), 1);
    }
    void triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>&) override {
        if (v.empty()) return;
        Bounds box{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
        for (const auto& p : v) {
            box.xMin = std::min<double>(box.xMin, p.position.x);
            box.yMin = std::min<double>(box.yMin, p.position.y);
            box.xMax = std::max<double>(box.xMax, p.position.x);
            box.yMax = std::max<double>(box.yMax, p.position.y);
        }
        note(box, 1);
    }
    void setClip(const SDL_Rect* r) override {
        const SDL_Rect all{0, 0, w_, h_};
        clip_ = r ? intersect(*r, all) : all;
    }
    int width() const override { return w_; }
    int height() const override { return h_; }
    bool beginLayer(int, int) override { return false; }  // measured as if drawn directly
    void endLayer(const SDL_Rect&, const std::vector<std::uint8_t>&) override {}
    SDL_Rect touched() const { return any_ ? box_ : SDL_Rect{0, 0, 0, 0}; }

  private:
    void note(const Bounds& b, double pad) {
        // Written as a negated test so that boxes with NaN limits are dropped along with
        // inside-out ones.
        if (!(b.xMin <= b.xMax && b.yMin <= b.yMax)) return;
        // Casting a double outside the range of int is undefined. With this limit the widths,
        // being differences of two such values, stay within about 2e8, which an int holds.
        auto px = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
        const SDL_Rect r = intersect({px(std::floor(b.xMin - pad)), px(std::floor(b.yMin - pad)),
                                      px(std::ceil(b.xMax + pad)) - px(std::floor(b.xMin - pad)),
                                      px(std::ceil(b.yMax + pad)) - px(std::floor(b.yMin - pad))},
                                     clip_);
        if (r.w <= 0 || r.h <= 0) return;
        box_ = any_ ? unite(box_, r) : r;
        any_ = true;
    }
    int w_, h_;
    SDL_Rect clip_;
    SDL_Rect box_{};
    bool any_ = false;
};

}  // namespace

Affine contentToPixels(int w, int h) {
    if (!Engine::running()) return pixelTransform(w, h);
    const auto& e = Engine::get();
    const auto& profile = e.config().profile;
    if (profile.pixelWidth == w && profile.pixelHeight == h) return pixelTransform(w, h);
    // The scenes were laid out for another shape: fit what they lay out, whole.
    const double vw = e.visibleWidth(), vh = e.visibleHeight();
    const double s = std::min(w / vw, h / vh);
    const double left = display::visibleLeft(), top = display::visibleTop();
    // left and top are taken off because the visible area need not start at design position 0, 0.
    // With 400 x 200 visible units on 800 x 600 pixels, s = min(2, 3) = 2, and the picture is 400
    // pixels high and starts 100 pixels down.
    return {s, 0, 0, s, (w - vw * s) / 2 - left * s, (h - vh * s) / 2 - top * s};
}

// The part of the target that scenes may paint. What lies outside it keeps the black that draw
// clears to.
SDL_Rect pictureArea(int w, int h) {
    if (!Engine::running()) return {0, 0, w, h};
    const auto& e = Engine::get();
    const auto& profile = e.config().profile;
    if (profile.pixelWidth == w && profile.pixelHeight == h) return {0, 0, w, h};
    const Affine m = contentToPixels(w, h);
    const double left = display::visibleLeft(), top = display::visibleTop();
    // The visible area is taken to have equal margins on opposite sides, so right and bottom
    // follow from left and top.
    const double right = display::designWidth() - left, bottom = display::designHeight() - top;
    return intersect(pixelRect(transformBounds(m, {left, top, right, bottom})), {0, 0, w, h});
}

// ---- Renderer ----

Renderer::~Renderer() = default;

// Condenses the size, the scene fade and the stage into one number, so a caller can tell whether a
// new frame would look different without preparing it.
std::uint64_t Renderer::signature(int w, int h) const {
    Hasher hs;
    hs.mix(static_cast<std::uint64_t>(w));
    hs.mix(static_cast<std::uint64_t>(h));
    if (!Engine::running()) return hs.h;
    auto& e = Engine::get();
    hs.num(e.scenes().fadeAlpha(e.now()));
    hashObject(e.stage(), hs);
    // What was resizing in the last frame is painted once more at rest (from its resampled
    // copy) even though nothing moved.
    hs.mix(settling_ ? frames_ : 0);
    return hs.h;
}

// Works out the next frame without painting it and returns false when no pixel needs painting.
// seen_ is replaced here and not in draw, so after a true result the matching draw has to come
// before the next prepare, or the changes count as painted already.
bool Renderer::prepare(int w, int h) {
    now_ = static_cast<double>(SDL_GetTicks64());
    ++frames_;
    clips_.clear();
    inLayer_ = false;
    const SDL_Rect all{0, 0, w, h};
    area_ = all;
    prepared_ = true;
    preparedW_ = w;
    preparedH_ = h;
    pieces_.clear();
    if (!Engine::running()) {
        rects_ = {all};
        return true;
    }
    auto& engine = Engine::get();
    Stage& stage = engine.stage();
    const SDL_Rect picture = pictureArea(w, h);
    const Affine root = contentToPixels(w, h) * stage.localTransform();
    const double fade = engine.scenes().fadeAlpha(engine.now());
    // Has to come before the pieces are measured: measuring runs the drawing code, which would
    // load missing pictures one by one.
    prefetch(stage);

    // The order of the list is the order of painting. The fade has no object and takes its place
    // just below the platform layer.
    for (const auto& layer : stage.children()) {
        // The scene fade darkens scenes and overlays, never the platform's alerts.
        if (layer == stage.platformLayer && fade > 0)
            addPiece(Piece::What::Fade, nullptr, Affine{}, fade, picture);
        if (stage.visible) collect(*layer, root, stage.alpha, picture);
    }

    settling_ = false;
    for (auto& piece : pieces_) {
        const Seen* prev = findSeen(pieceKey(piece));
        const bool sized = piece.what == Piece::What::Masked ||
                           (piece.what == Piece::What::Object &&
                            (piece.obj->kind() == Kind::Image || piece.obj->kind() == Kind::Sprite));
        // Resizing means that scale or rotation differ from the last frame; a plain move does not
        // count, as linear leaves the offset out. A piece that was not there before has nothing to
        // compare with and is drawn as at rest.
        piece.resizing = sized && prev && prev->linear != piece.linear;
        if (piece.resizing) {
            // Marks the look as that of a moving picture. In the first frame at rest the mark is
            // missing, so the look differs from the stored one and the piece is repainted from its
            // resampled copy.
            piece.look ^= 0x5bd1e995u;
            settling_ = true;
        }
        // Bounds are only needed to repaint parts; the GPU path paints everything anyway.
        // A piece that looks as it did covers what it covered.
        if (partial_) {
            if (prev && prev->look == piece.look)
                piece.bounds = prev->bounds;
            else
                measure(piece, all);
        }
    }
    // Painting parts relies on the last frame still being in the target, so a target that lost its
    // pixels or changed size is painted whole.
    const bool partial = partial_ && !whole_ && w == lastW_ && h == lastH_;
    rects_ = partial ? damage(all, picture) : std::vector<SDL_Rect>{all};

    // The pieces as they stand, for the next frame to compare with (sorted by key; the
    // vectors keep their room from frame to frame).
    seenNext_.clear();
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        seenNext_.push_back({pieceKey(pieces_[i]),
                             {pieces_[i].look, pieces_[i].linear, pieces_[i].bounds, static_cast<int>(i)}});
    std::sort(seenNext_.begin(), seenNext_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::swap(seen_, seenNext_);
    return !rects_.empty();
}

// Paints the rectangles found by prepare, which is called here if it has not run for this size.
// Inside each rectangle the pieces are drawn again back to front over black, so translucent ones
// blend with what lies beneath them and not with their own old pixels.
void Renderer::draw(int w, int h) {
    if (!prepared_ || preparedW_ != w || preparedH_ != h) prepare(w, h);
    prepared_ = false;
    const SDL_Rect all{0, 0, w, h};
    // The target lost its pixels after the changes were worked out: everything again.
    if (whole_) rects_ = {all};
    painted_ = rects_;
    pixelsPainted_ = 0;
    for (const auto& r : rects_) {
        pixelsPainted_ += static_cast<std::int64_t>(r.w) * r.h;
        area_ = r;
        p_->setClip(&r);
        p_->clear();
        // (Unmeasured, a piece's bounds are its clip.)
        for (const auto& piece : pieces_)
            if (SDL_HasIntersection(&piece.bounds, &r)) drawPiece(piece);
    }
    area_ = all;
    p_->setResizing(false);
    // The painter gets its full target back, so the clip of the last rectangle does not carry over
    // into later drawing.
    p_->setClip(nullptr);
    out_.endFrame();
    releaseUnused();
    pieces_.clear();  // they point into the stage, which may change before the next frame
    whole_ = false;
    lastW_ = w;
    lastH_ = h;
}

// A binary search, so seen_ has to be sorted by key, as prepare leaves it. A key that is not there
// gives seen_.size().
std::size_t Renderer::seenIndex(std::uint64_t key) const {
    const auto it = std::lower_bound(seen_.begin(), seen_.end(), key,
                                     [](const auto& e, std::uint64_t k) { return e.first < k; });
    return it != seen_.end() && it->first == key ? static_cast<std::size_t>(it - seen_.begin())
                                                 : seen_.size();
}

const Renderer::Seen* Renderer::findSeen(std::uint64_t key) const {
    const std::size_t at = seenIndex(key);
    return at < seen_.size() ? &seen_[at].second : nullptr;
}

// Address and kind together identify a piece from frame to frame. The shift leaves two low bits,
// enough for four kinds; a fifth would run into the address. The fade has no object, so its key is
// the kind alone.
std::uint64_t Renderer::pieceKey(const Piece& piece) {
    return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(piece.obj)) << 2) |
           static_cast<std::uint64_t>(piece.what);
}

// Flattens the tree: a group hands its transform, opacity and clip down to its children and adds
// no piece itself. A masked object stays one piece with its children, because the mask weighs
// their combined picture. Whatever is fully clear or clipped away is left out, which damage then
// treats like a piece that was removed.
void Renderer::collect(const DisplayObject& o, const Affine& parent, double alpha, const SDL_Rect& clip) {
    if (!o.visible) return;
    const double a = alpha * std::clamp(o.alpha, 0.0, 1.0);
    if (a <= 0 || clip.w <= 0 || clip.h <= 0) return;
    const Affine m = parent * o.localTransform();
    if (o.maskPath) {
        addPiece(Piece::What::Masked, &o, m, a, clip);
        return;
    }
    switch (o.kind()) {
        case Kind::Group:
            for (const auto& c : static_cast<const Group&>(o).children()) collect(*c, m, a, clip);
            break;
        case Kind::ScrollView: {
            const auto& sv = static_cast<const ScrollView&>(o);
            if (!sv.noBackground) addPiece(Piece::What::ScrollBackground, &o, m, a, clip);
            // Applies to the children only; the background above keeps the clip from outside.
            // Nested scroll views narrow it further.
            const SDL_Rect inner =
                intersect(clip, pixelRect(transformBounds(m, {0, 0, sv.viewWidth, sv.viewHeight})));
            for (const auto& c : sv.children()) collect(*c, m, a, inner);
            break;
        }
        default:
            addPiece(Piece::What::Object, &o, m, a, clip);
            break;
    }
}

void Renderer::addPiece(Piece::What what, const DisplayObject* o, const Affine& m, double alpha,
                        const SDL_Rect& clip) {
    Piece p;
    p.what = what;
    p.obj = o;
    p.m = m;
    p.alpha = alpha;
    p.clip = clip;
    p.bounds = clip;
    // One hasher serves both values. linear is read before the offset goes in, so it stands for
    // scale and rotation alone; what follows completes look.
    Hasher hs;
    hs.mix(static_cast<std::uint64_t>(what));
    for (double v : {m.a, m.b, m.c, m.d}) hs.num(v);
    p.linear = hs.h;
    hs.num(m.tx);
    hs.num(m.ty);
    hs.num(alpha);
    for (int v : {clip.x, clip.y, clip.w, clip.h}) hs.mix(static_cast<std::uint64_t>(v));
    // The children of a scroll view are pieces of their own. Hashing the whole view here would
    // repaint its background whenever one of them moved.
    if (what == Piece::What::ScrollBackground) {
        const auto& sv = static_cast<const ScrollView&>(*o);
        hs.num(sv.viewWidth);
        hs.num(sv.viewHeight);
        hs.color(sv.backgroundColor);
    } else if (o) {
        // A masked group as a whole, children and all; anything else by itself.
        hashObject(*o, hs);
    }
    p.look = hs.h;
    pieces_.push_back(p);
}

void Renderer::drawPiece(const Piece& piece) {
    SDL_Rect clip = intersect(piece.clip, area_);
    if (clip.w <= 0 || clip.h <= 0) return;
    // The stack starts with the piece's own clip, without area_, because drawMasked sizes its
    // layer by it. That way the outcome does not depend on which part is being repainted;
    // applyClip brings in area_ for the painter.
    clips_.assign(1, piece.clip);
    applyClip();
    p_->setResizing(piece.resizing);
    switch (piece.what) {
        case Piece::What::Object:
            drawContent(*piece.obj, piece.m, piece.alpha);
            break;
        case Piece::What::Masked:
            drawMasked(*piece.obj, piece.m, piece.alpha);
            break;
        case Piece::What::ScrollBackground: {
            const auto& sv = static_cast<const ScrollView&>(*piece.obj);
            p_->quad(nullptr, piece.m, {0, 0, sv.viewWidth, sv.viewHeight},
                     toSdl(sv.backgroundColor, piece.alpha), {0, 0, 1, 1});
            break;
        }
        case Piece::What::Fade:
            // Covers the whole target and is cut to the picture by the piece's clip.
            p_->quad(nullptr, Affine{},
                     {0, 0, static_cast<double>(p_->width()), static_cast<double>(p_->height())},
                     toSdl(Color{0, 0, 0, 1}, piece.alpha), {0, 0, 1, 1});
            break;
    }
    clips_.clear();
}

// Runs the ordinary drawing code against a probe, so the bounds follow whatever that code draws.
// p_ has to point to out_ again before this returns. Pictures and text lines are loaded on the
// way. A mask that needs a layer is ignored by the probe, so the bounds can be larger than what
// will show.
void Renderer::measure(Piece& piece, const SDL_Rect& all) {
    Measure probe(all.w, all.h);
    p_ = &probe;
    area_ = all;
    drawPiece(piece);
    p_ = &out_;
    piece.bounds = intersect(probe.touched(), piece.clip);
}

// A new piece adds its bounds, a vanished one the bounds it had, and a changed one both, since its
// old place has to be cleared and its new one filled.
std::vector<SDL_Rect> Renderer::damage(const SDL_Rect& all, const SDL_Rect& picture) {
    std::vector<SDL_Rect> rects;
    auto add = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) rects.push_back(r);
    };
    // Pieces that look as they did: only a change of order among them can change pixels.
    std::vector<std::pair<std::size_t, int>> kept;  // piece, its place in the last frame
    std::vector<bool> present(seen_.size(), false);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        const std::size_t at = seenIndex(pieceKey(p));
        if (at == seen_.size()) {
            add(p.bounds);
            continue;
        }
        present[at] = true;
        const Seen* it = &seen_[at].second;
        if (it->look != p.look) {
            add(p.bounds);
            add(it->bounds);
        } else {
            kept.emplace_back(i, it->order);
        }
    }
    for (std::size_t i = 0; i < seen_.size(); ++i)
        if (!present[i]) add(seen_[i].second.bounds);
    // The longest run of kept pieces still in their old order stays; the others went above
    // or below something, so they are painted again.
    std::vector<std::size_t> tails, prevIndex(kept.size(), SIZE_MAX);
    // tails[k] is the piece that ends a rising run of k + 1 pieces at the lowest old place, and
    // prevIndex links each piece to the one before it. If A B C D has become D A B C, the old
    // places read 3 0 1 2: the run 0 1 2 stays, and D alone is painted again.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto pos = std::lower_bound(tails.begin(), tails.end(), kept[i].second,
                                          [&](std::size_t t, int order) { return kept[t].second < order; });
        if (pos != tails.begin()) prevIndex[i] = *(pos - 1);
        if (pos == tails.end())
            tails.push_back(i);
        else
            *pos = i;
    }
    std::vector<bool> inOrder(kept.size(), false);
    // Follows the links back from the end of the longest run. SIZE_MAX marks the start of a run,
    // and also ends the loop at once when nothing was kept.
    for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = prevIndex[i])
        inOrder[i] = true;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!inOrder[i]) add(pieces_[kept[i].first].bounds);
    return mergeDamage(std::move(rects), all, picture);
}

// Inside a masked group: its children drawn one by one, as the group is one piece.
void Renderer::drawObject(const DisplayObject& o, const Affine& parent, double alpha) {
    if (!o.visible) return;
    const double a = alpha * std::clamp(o.alpha, 0.0, 1.0);
    if (a <= 0) return;
    // An empty clip has to be caught here, because applyClip then hands the painter the wider area
    // and the object would show in full.
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    const Affine m = parent * o.localTransform();
    if (o.maskPath)
        drawMasked(o, m, a);
    else
        drawContent(o, m, a);
}

// Draws an object without regard to its mask; m and a already contain its own transform and
// opacity. Groups and scroll views get here only within a masked piece, as collect takes the
// others apart.
void Renderer::drawContent(const DisplayObject& o, const Affine& m, double a) {
    switch (o.kind()) {
        case Kind::Group:
            for (const auto& c : static_cast<const Group&>(o).children()) drawObject(*c, m, a);
            break;
        case Kind::ScrollView: {
            const auto& sv = static_cast<const ScrollView&>(o);
            const Bounds view{0, 0, sv.viewWidth, sv.viewHeight};
            if (!sv.noBackground) p_->quad(nullptr, m, view, toSdl(sv.backgroundColor, a), {0, 0, 1, 1});
            pushClip(pixelRect(transformBounds(m, view)));
            for (const auto& c : sv.children()) drawObject(*c, m, a);
            popClip();
            break;
        }
        case Kind::Image:
            drawImage(static_cast<const Image&>(o), m, a);
            break;
        case Kind::Sprite:
            drawSprite(static_cast<const Sprite&>(o), m, a);
            break;
        case Kind::Text:
            drawText(static_cast<const Text&>(o), m, a);
            break;
        case Kind::Rect:
        case Kind::RoundedRect:
            drawShape(static_cast<const Shape&>(o), m, a);
            break;
        case Kind::Line:
            drawLine(static_cast<const Line&>(o), m, a);
            break;
    }
}

void Renderer::drawPlaceholder(const Affine& m, const Bounds& b, double alpha) {
    // A picture that is not there still shows where it would be and how large: a light
    // field with a dark outline and a cross from corner to corner.
    p_->quad(nullptr, m, b, toSdl(Color{0.6f, 0.6f, 0.6f, 1}, alpha), {0, 0, 1, 1});
    if (b.width() <= 0 || b.height() <= 0) return;
    const SDL_Color ink = toSdl(Color{0.2f, 0.2f, 0.2f, 1}, alpha);
    // Two pixels expressed in the object's units, but at most a quarter of the box, so that the
    // outline keeps an opening. At scale 0.5 that is 4 units, or 3 in a box 12 units wide.
    const double lw = std::min({2 / std::max(unitScale(m), 1e-6), b.width() / 4, b.height() / 4});
    fillRing(m, roundedOutline(b, 0, 1),
             roundedOutline({b.xMin + lw, b.yMin + lw, b.xMax - lw, b.yMax - lw}, 0, 1), ink);
    const double len = std::hypot(b.width(), b.height());
    // A vector at right angles to the diagonal, half a line width long. Added and taken away at
    // two opposite corners it gives the four points of one bar; the other bar uses its mirror
    // image.
    const double nx = -b.height() / len * lw / 2, ny = b.width() / len * lw / 2;
    fillPolygon(m,
                {{b.xMin + nx, b.yMin + ny},
                 {b.xMax + nx, b.yMax + ny},
                 {b.xMax - nx, b.yMax - ny},
                 {b.xMin - nx, b.yMin - ny}},
                {ink, ink, ink, ink});
    fillPolygon(m,
                {{b.xMin - nx, b.yMax + ny},
                 {b.xMax - nx, b.yMin + ny},
                 {b.xMax + nx, b.yMin - ny},
                 {b.xMin + nx, b.yMax - ny}},
                {ink, ink, ink, ink});
}

// colors needs one entry for each point. The centre gets their average, so a shaded shape runs
// smoothly through the middle. verts_ and indices_ are scratch space shared with fillRing and are
// filled anew on each call.
void Renderer::fillPolygon(const Affine& m, const std::vector<Point>& pts,
                           const std::vector<SDL_Color>& colors) {
    if (pts.size() < 3) return;
    verts_.clear();
    indices_.clear();
    // Convex outlines only: a fan from their centre (thin slivers from a corner fan show seams).
    Point c{0, 0};
    double r = 0, g = 0, b = 0, al = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        c.x += pts[i].x / pts.size();
        c.y += pts[i].y / pts.size();
        r += colors[i].r;
        g += colors[i].g;
        b += colors[i].b;
        al += colors[i].a;
    }
    const double n = static_cast<double>(pts.size());
    const Point cq = m.apply(c);
    verts_.push_back({{static_cast<float>(cq.x), static_cast<float>(cq.y)},
                      {static_cast<Uint8>(std::lround(r / n)), static_cast<Uint8>(std::lround(g / n)),
                       static_cast<Uint8>(std::lround(b / n)), static_cast<Uint8>(std::lround(al / n))},
                      {0, 0}});
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point q = m.apply(pts[i]);
        verts_.push_back({{static_cast<float>(q.x), static_cast<float>(q.y)}, colors[i], {0, 0}});
    }
    // Vertex 0 is the centre, so outline point i sits at i + 1. The modulo closes the fan: with 4
    // points the last triangle is 0, 4, 1.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<int>(i + 1));
        indices_.push_back(static_cast<int>((i + 1) % pts.size() + 1));
    }
    p_->triangles(verts_, indices_);
}

// Joins two outlines point by point, so points with the same index have to lie opposite each
// other. Outlines of unequal length draw nothing.
void Renderer::fillRing(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner,
                        SDL_Color c) {
    const std::size_t n = outer.size();
    if (n < 3 || inner.size() != n) return;
    verts_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Point o = m.apply(outer[i]), in = m.apply(inner[i]);
        verts_.push_back({{static_cast<float>(o.x), static_cast<float>(o.y)}, c, {0, 0}});
        verts_.push_back({{static_cast<float>(in.x), static_cast<float>(in.y)}, c, {0, 0}});
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Outer points have the even indices and inner ones the odd index that follows. With 4
        // points the last step joins 6 and 7 to 0 and 1, which closes the ring.
        const int o0 = static_cast<int>(2 * i), i0 = o0 + 1;
        const int o1 = static_cast<int>(2 * ((i + 1) % n)), i1 = o1 + 1;
        indices_.insert(indices_.end(), {o0, o1, i1, o0, i1, i0});
    }
    p_->triangles(verts_, indices_);
}

void Renderer::drawImage(const Image& img, const Affine& m, double a) {
    const Bounds b = img.localBounds();
    const PaintImage* t = img.missing ? nullptr : texture(img.resolvedPath);
    if (!t) {
        drawPlaceholder(m, b, a);
        return;
    }
    p_->quad(t, m, b, toSdl(img.tint, a), {0, 0, 1, 1});
}

void Renderer::drawSprite(const Sprite& s, const Affine& m, double a) {
    if (!s.sheet || s.sheet->frames.empty()) return;
    const auto& sheet = *s.sheet;
    // Frame numbers count from 1, and numbers outside the sheet are pulled in: 0 shows the first
    // frame, 9 of 8 the last.
    const int index = std::clamp(s.sheetFrame(), 1, static_cast<int>(sheet.frames.size())) - 1;
    const Frame& f = sheet.frames[static_cast<std::size_t>(index)];
    const Bounds b{-s.originX * f.width, -s.originY * f.height, (1 - s.originX) * f.width,
                   (1 - s.originY) * f.height};
    const PaintImage* t = sheet.missing ? nullptr : texture(sheet.resolvedPath);
    if (!t) {
        drawPlaceholder(m, b, a);
        return;
    }
    // Frames are in pixels of the normal-resolution file; the loaded variant may be larger.
    const double sw = sheet.sheetWidth > 0 ? sheet.sheetWidth : t->w;
    const double sh = sheet.sheetHeight > 0 ? sheet.sheetHeight : t->h;
    // Dividing by the size the frames were written for gives shares of the sheet that hold at any
    // resolution. A frame at x 128, 64 wide, on a 512 wide sheet gives 0.25 and 0.125, which are
    // pixels 256 to 384 of a 1024 wide variant.
    p_->quad(t, m, b, SDL_Color{255, 255, 255, toSdl(Color{}, a).a},
             {static_cast<float>(f.x / sw), static_cast<float>(f.y / sh), static_cast<float>(f.width / sw),
              static_cast<float>(f.height / sh)});
}

// Gives the rendered lines of a text at its present size and renders again when the font, pixel
// size or lines change. Colour and opacity are not in the key, because glyphs are rendered white
// and multiplied by the colour when drawn.
Renderer::TextEntry& Renderer::textEntry(const Text& t, double pxPerUnit) {
    const std::string path = fontPathFor(t.font);
    const int px = std::clamp(static_cast<int>(std::lround(t.fontSize * pxPerUnit)), 1, 1024);
    std::string key = path + '\x1f' + std::to_string(px);
    for (const auto& l : t.lines) key += '\x1f' + l;
    TextEntry& e = texts_[&t];
    e.lastUse = now_;
    // Entries are found by address, and a new text may be created where a deleted one used to be.
    // The expired owner shows that the entry belonged to another text.
    if (e.key == key && !e.owner.expired()) return e;
    e.lines.clear();
    e.owner = t.weak_from_this();
    e.key = key;
    // px was rounded, so this is the ratio really used: 10.3 units at scale 1 become 10 pixels, or
    // about 0.971 per unit. drawText turns it round to get from text pixels back to units.
    e.pxPerUnit = px / std::max(1e-6, t.fontSize);
    TTF_Font* font = FontCache::instance().get(path, px);
    TTF_Font* metrics = FontCache::instance().get(path, kMeasurePx);
    // Scaled from the measuring size, as in measureWithFont, so the lines take up the height the
    // layout was given. A skip of 75 at 64 pixels becomes 18.75 at 16.
    e.lineSkip = metrics ? TTF_FontLineSkip(metrics) * static_cast<double>(px) / kMeasurePx : px * 1.2;
    for (const auto& line : t.lines) {
        // A line already drawn in this font and size is drawn from its picture: a clock's
        // digits come round again every second.
        const std::string lineKey = path + '\x1f' + std::to_string(px) + '\x1f' + line;
        auto cached = lines_.find(lineKey);
        if (cached == lines_.end()) {
            PaintImageRef img;
            if (font && !line.empty()) {
                if (SDL_Surface* surf =
                        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                    SDL_Surface* argb = surf->format->format == SDL_PIXELFORMAT_ARGB8888
                                            ? surf
                                            : SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
                    // Goes to out_ and not to p_: while a piece is measured p_ is the probe, whose
                    // upload returns null, and that null would stay in the cache.
                    if (argb) img = out_.upload(argb);
                    if (argb && argb != surf) SDL_FreeSurface(argb);
                    SDL_FreeSurface(surf);
                }
            }
            cached =
                lines_.emplace(lineKey, LineImage{std::shared_ptr<PaintImage>(std::move(img)), now_}).first;
        }
        cached->second.lastUse = now_;
        // An empty line has no picture but still gets its entry, so that drawText leaves a gap for
        // it.
        e.lines.push_back(cached->second.img);
    }
    return e;
}

void Renderer::drawText(const Text& t, const Affine& m, double a) {
    if (t.lines.empty() || t.fontSize <= 0) return;
    const double scale = unitScale(m);
    // textEntry does not go below 1 pixel, so smaller upright text would come out larger than it
    // should.
    if (scale * t.fontSize < 1) return;
    TextEntry& e = textEntry(t, scale);
    const Bounds box = t.localBounds();
    const SDL_Color c = toSdl(t.color, a);
    const double k = 1 / e.pxPerUnit;  // own units per text pixel
    const bool upright = axisAligned(m) && m.a > 0 && m.d > 0;
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
        const PaintImage* l = e.lines[i].get();
        if (!l) continue;
        const double w = l->w * k, h = l->h * k;
        double left = box.xMin;
        if (t.align == TextAlign::Center) left = (box.xMin + box.xMax - w) / 2;
        if (t.align == TextAlign::Right) left = box.xMax - w;
        const double top = box.yMin + static_cast<double>(i) * e.lineSkip * k;
        if (upright) {
            // Glyphs were rasterised at this very size: put them on whole pixels, one to one.
            const Point p = m.apply({left, top});
            const double x = std::round(p.x), y = std::round(p.y);
            p_->quad(l, Affine{1, 0, 0, 1, 0, 0}, {x, y, x + l->w, y + l->h}, c, {0, 0, 1, 1});
        } else {
            p_->quad(l, m, {left, top, left + w, top + h}, c, {0, 0, 1, 1});
        }
    }
}

void Renderer::drawShape(const Shape& s, const Affine& m, double a) {
    const Bounds b = s.localBounds();
    const double r = s.kind() == Kind::RoundedRect ? s.cornerRadius : 0;
    // About one segment for every two pixels of radius: 10 units at scale 1.5 give 7. The lower
    // limit keeps small corners bent, and the upper one bounds the work for large ones.
    const int segments = std::clamp(static_cast<int>(r * unitScale(m) / 2), 2, 16);
    const SDL_Color top = toSdl(s.gradient ? s.gradient->top : s.fill, a);
    const SDL_Color bottom = toSdl(s.gradient ? s.gradient->bottom : s.fill, a);
    if (r <= 0) {
        p_->gradientRect(m, b, top, bottom);
    } else {
        const auto pts = roundedOutline(b, r, segments);
        std::vector<SDL_Color> cs;
        cs.reserve(pts.size());
        // Each point of the outline takes the shade of its height. A box without height takes the
        // top colour, which avoids dividing by zero.
        for (const auto& p : pts)
            cs.push_back(lerp(top, bottom, b.height() > 0 ? (p.y - b.yMin) / b.height() : 0));
        fillPolygon(m, pts, cs);
    }
    if (s.lineWidth > 0) {
        const double h = s.lineWidth / 2;
        const Bounds outer{b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
        Bounds inner{b.xMin + h, b.yMin + h, b.xMax - h, b.yMax - h};
        if (inner.width() <= 0 || inner.height() <= 0) {
            const double cx = b.xMin + b.width() / 2, cy = b.yMin + b.height() / 2;
            inner = {cx, cy, cx, cy};
        }
        // Both outlines need the same number of points to be joined into a ring.
        auto outline = [&](const Bounds& bb, double rr) {
            // A line thicker than twice the radius makes the inner radius negative, which
            // roundedOutline would answer with four points. In a 100 x 100 box with radius 4 and a
            // line of 10, the inner radius of -1 becomes 1e-6, and both outlines have the same
            // count.
            return roundedOutline(bb, r > 0 ? std::max(rr, 1e-6) : 0, segments);
        };
        fillRing(m, outline(outer, r + h), outline(inner, r - h), toSdl(s.lineColor, a));
    }
}

void Renderer::drawLine(const Line& l, const Affine& m, double a) {
    if (l.points.size() < 2 || l.lineWidth <= 0) return;
    const SDL_Color c = toSdl(l.color, a);
    const double h = l.lineWidth / 2;
    for (std::size_t i = 0; i + 1 < l.points.size(); ++i) {
        const Point p0 = l.points[i], p1 = l.points[i + 1];
        const double dx = p1.x - p0.x, dy = p1.y - p0.y, len = std::hypot(dx, dy);
        // Two equal points in a row have no direction, and dividing by their distance would give
        // NaN.
        if (len <= 0) continue;
        // Square caps half the width beyond each end close the joints of a polyline.
        const double ux = dx / len * h, uy = dy / len * h;
        const double nx = -uy, ny = ux;
        // Traced for (0, 0) to (10, 0) at width 4: h is 2, the step along the line (2, 0) and the
        // one across it (0, 2), so the corners are (-2, 2), (12, 2), (12, -2) and (-2, -2).
        fillPolygon(m,
                    {{p0.x - ux + nx, p0.y - uy + ny},
                     {p1.x + ux + nx, p1.y + uy + ny},
                     {p1.x + ux - nx, p1.y + uy - ny},
                     {p0.x - ux - nx, p0.y - uy - ny}},
                    {c, c, c, c});
    }
}

// ---- masks ----

Renderer::MaskImage& Renderer::mask(const std::string& path) {
    // A mask is loaded on first use and kept, failures included. An entry with empty strength
    // tells drawMasked to draw unmasked, and the file is not tried again until the entry has aged
    // out.
    auto it = masks_.find(path);
    if (it != masks_.end()) {
        it->second.lastUse = now_;
        return it->second;
    }
    MaskImage mk;
    mk.lastUse = now_;
    const std::string file = display::resolveImage(path);
    SDL_Surface* loaded = file.empty() ? nullptr : system::loadImageFile(file);
    SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!surface) {
        system::reportMissingAsset(path, "mask image missing: " + path + " (drawn without its mask)");
        return masks_.emplace(path, mk).first->second;
    }
    mk.w = surface->w;
    mk.h = surface->h;
    // The file loaded may be a variant in another resolution, while the mask is placed by the size
    // of the file as named. If that size cannot be read, the loaded one is used.
    if (!readImageSize(system::assetPath(path), mk.plainW, mk.plainH)) {
        mk.plainW = mk.w;
        mk.plainH = mk.h;
    }
    // The mask's strength per pixel: opacity times brightness, so both a white shape on
    // transparency and a white shape on black work as masks.
    mk.strength.resize(static_cast<std::size_t>(mk.w) * mk.h);
    int x0 = mk.w, y0 = mk.h, x1 = -1, y1 = -1;
    bool binary = true;
    SDL_LockSurface(surface);
    for (int y = 0; y < mk.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < mk.w; ++x) {
            const Uint32 p = row[x];
            const Uint32 al = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // The three weights add up to 256, so the shift by 8 brings brightness back to 0..255.
            // Opaque white gives 255, white at opacity 128 gives 128, opaque grey of 128 also
            // gives 128, and black gives 0.
            const Uint32 v = al * ((r * 54 + g * 183 + b * 19) >> 8) / 255;
            mk.strength[static_cast<std::size_t>(y) * mk.w + x] = static_cast<std::uint8_t>(v);
            // Strengths up to 5 count as outside and those from 250 as inside. Anything between is
            // a soft edge, which a clip rectangle cannot reproduce.
            if (v > 5 && v < 250) binary = false;
            if (v >= 250) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (binary && x1 >= 0) {
        // The box around the strong pixels is not proof of a rectangle, as an L shape has one too,
        // so each pixel in it is checked. Only a full box lets drawMasked use a clip in place of a
        // layer.
        bool full = true;
        for (int y = y0; y <= y1 && full; ++y)
            for (int x = x0; x <= x1 && full; ++x)
                if (mk.strength[static_cast<std::size_t>(y) * mk.w + x] < 250) full = false;
        mk.isRect = full;
        mk.rect = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    return masks_.emplace(path, std::move(mk)).first->second;
}

void Renderer::drawMasked(const DisplayObject& o, const Affine& m, double a) {
    MaskImage& mk = mask(*o.maskPath);
    if (mk.strength.empty()) {
        drawContent(o, m, a);
        return;
    }
    // Units per loaded mask pixel: a file 200 wide whose plain width is 100 gives 0.5 at scale 1.
    // The offsets below put the centre of the mask at maskOffsetX, maskOffsetY.
    const double ux = o.maskScaleX * mk.plainW / mk.w, uy = o.maskScaleY * mk.plainH / mk.h;
    const Affine maskToPx = m * Affine{ux,
                                       0,
                                       0,
                                       uy,
                                       o.maskOffsetX - o.maskScaleX * mk.plainW / 2,
                                       o.maskOffsetY - o.maskScaleY * mk.plainH / 2};
    if (mk.isRect && axisAligned(maskToPx)) {
        // A plain rectangular window: clipping does it exactly.
        const Bounds rb{static_cast<double>(mk.rect.x), static_cast<double>(mk.rect.y),
                        static_cast<double>(mk.rect.x + mk.rect.w),
                        static_cast<double>(mk.rect.y + mk.rect.h)};
        pushClip(pixelRect(transformBounds(maskToPx, rb)));
        drawContent(o, m, a);
        popClip();
        return;
    }
    // Otherwise: draw the object alone into a layer, weigh each pixel by the mask.
    SDL_Rect area =
        pixelRect(transformBounds(maskToPx, {0, 0, static_cast<double>(mk.w), static_cast<double>(mk.h)}));
    // The layer is cut down to where mask, object and clip meet, so that fewer pixels are drawn
    // and weighed.
    area = intersect(area, pixelRect(transformBounds(m, o.localBounds())));
    area = intersect(area, clips_.empty() ? SDL_Rect{0, 0, p_->width(), p_->height()} : clips_.back());
    if (area.w <= 0 || area.h <= 0) return;
    // The probe used by measure also answers false, so measuring takes this way and notes the
    // content without its mask.
    if (!p_->beginLayer(area.w, area.h)) {
        drawContent(o, m, a);
        return;
    }
    // The clips so far are in pixels of the target beneath and do not fit the layer, whose origin
    // is the corner of area. Their effect is already contained in area. The content is moved by
    // -area.x, -area.y to match.
    auto savedClips = std::move(clips_);
    clips_.clear();
    const bool wasInLayer = inLayer_;
    inLayer_ = true;
    p_->setClip(nullptr);
    drawContent(o, Affine{1, 0, 0, 1, static_cast<double>(-area.x), static_cast<double>(-area.y)} * m, a);
    const Affine inv = maskToPx.inverse();
    std::vector<std::uint8_t> weights(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    for (int y = 0; y < area.h; ++y) {
        // Takes the mask pixel under the centre of each layer pixel. One step to the right in the
        // layer moves by inv.a, inv.b in the mask, which saves a full transform for every pixel.
        // Places outside the mask keep weight 0.
        Point q = inv.apply({area.x + 0.5, area.y + y + 0.5});
        for (int x = 0; x < area.w; ++x, q.x += inv.a, q.y += inv.b) {
            const int mx = static_cast<int>(std::floor(q.x)), my = static_cast<int>(std::floor(q.y));
            if (mx >= 0 && my >= 0 && mx < mk.w && my < mk.h)
                weights[static_cast<std::size_t>(y) * area.w + x] =
                    mk.strength[static_cast<std::size_t>(my) * mk.w + mx];
        }
    }
    p_->endLayer(area, weights);
    // Restores the earlier value instead of false, because masks can nest and the clips put back
    // may be those of an outer layer. applyClip reads both, so it comes last.
    inLayer_ = wasInLayer;
    clips_ = std::move(savedClips);
    applyClip();
}

// ---- caches and clipping ----

Renderer::Texture Renderer::makeTexture(const std::string& path, SDL_Surface* decoded) {
    // Takes over decoded and frees it. Null stands for a file that could not be decoded and leads
    // to a failed entry.
    Texture t;
    if (decoded) {
        SDL_Surface* argb = decoded->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? decoded
                                : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        // The same decoding again, should the painter have let the pixels go.
        auto reload = [path]() -> SDL_Surface* {
            // path is captured by value, as the painter may keep this function and call it long
            // after makeTexture has returned.
            SDL_Surface* again = system::loadImageFile(path);
            if (!again) logLine("image cannot be read again: " + path + " (drawn clear)");
            if (!again || again->format->format == SDL_PIXELFORMAT_ARGB8888) return again;
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(again, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(again);
            return converted;
        };
        // Uses out_ because a texture may first be asked for while p_ is the measuring probe.
        if (argb) t.img = out_.uploadPicture(argb, reload);
        if (argb && argb != decoded) SDL_FreeSurface(argb);
        SDL_FreeSurface(decoded);
    }
    if (!t.img) {
        // Failed entries stay in textures_, and releaseUnused passes over them, so a broken file
        // is not read again for every frame.
        t.failed = true;
        logOnce("image cannot be read: " + path + " (drawn as a placeholder)");
    }
    return t;
}

// The picture belongs to textures_ and may be dropped by releaseUnused at the end of a frame, so
// the pointer is not to be kept beyond that.
const PaintImage* Renderer::texture(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    if (it == textures_.end()) it = textures_.emplace(path, makeTexture(path, system::loadImageFile(path))).first;
    it->second.lastUse = now_;
    return it->second.failed ? nullptr : it->second.img.get();
}

// Loads pictures that the visible tree uses and the cache lacks, and marks what it finds cached as
// used. Clips are not looked at, so pictures scrolled out of view are loaded too.
void Renderer::prefetch(const DisplayObject& root) {
    std::vector<std::string> wanted;
    auto visit = [&](auto& self, const DisplayObject& o) -> void {
        if (!o.visible || o.alpha <= 0) return;
        const std::string* path = nullptr;
        if (o.kind() == Kind::Image) {
            const auto& img = static_cast<const Image&>(o);
            if (!img.missing) path = &img.resolvedPath;
        } else if (o.kind() == Kind::Sprite) {
            const auto& sp = static_cast<const Sprite&>(o);
            if (sp.sheet && !sp.sheet->missing) path = &sp.sheet->resolvedPath;
        } else if (o.kind() == Kind::Group || o.kind() == Kind::ScrollView) {
            for (const auto& c : static_cast<const Group&>(o).children()) self(self, *c);
        }
        // What the stage shows stays cached, drawn this frame or not (a partial repaint
        // draws only what changed).
        if (o.kind() == Kind::Text)
            if (auto it = texts_.find(&o); it != texts_.end()) it->second.lastUse = now_;
        if (o.maskPath)
            if (auto it = masks_.find(*o.maskPath); it != masks_.end()) it->second.lastUse = now_;
        if (!path || path->empty()) return;
        if (auto it = textures_.find(*path); it != textures_.end())
            it->second.lastUse = now_;
        else if (std::find(wanted.begin(), wanted.end(), *path) == wanted.end())
            wanted.push_back(*path);
    };
    visit(visit, root);
    // A single picture gains nothing from threads; texture loads it when it is first drawn.
    if (wanted.size() < 2) return;
    // SDL_image sets up its decoders on first use: do that here, not on several threads at once.
    static const bool decodersReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)decodersReady;
    // A new scene brings a dozen pictures at once: decoding PNGs is the slow part of its
    // first frame, and it needs no renderer, so it runs on a few threads.
    const std::size_t workers = std::min<std::size_t>(wanted.size(), 4);
    std::vector<SDL_Surface*> decoded(wanted.size(), nullptr);
    std::vector<std::thread> threads;
    // The pictures are dealt out in turn: of 10 with 4 threads, thread 1 decodes numbers 1, 5 and
    // 9. No two threads write the same slot and the vector keeps its size, so no lock is needed.
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (std::size_t i = w; i < wanted.size(); i += workers) decoded[i] = system::loadImageFile(wanted[i]);
        });
    // The textures are made on the calling thread after the join, so the workers touch neither the
    // painter nor textures_.
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < wanted.size(); ++i)
        textures_.emplace(wanted[i], makeTexture(wanted[i], decoded[i]));
}

// Runs after the drawing of a frame, when no picture pointer from texture is in use any more.
void Renderer::releaseUnused() {
    // Ageing is in seconds: looking twice a second is plenty.
    if (now_ - lastRelease_ < 500 && now_ >= lastRelease_) return;
    lastRelease_ = now_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.failed && now_ - it->second.lastUse > kReleaseAfterMs)
            it = textures_.erase(it);
        else
            ++it;
    }
    for (auto it = masks_.begin(); it != masks_.end();) {
        if (now_ - it->second.lastUse > kReleaseAfterMs)
            it = masks_.erase(it);
        else
            ++it;
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        // In use by a text still cached, or drawn lately.
        if (it->second.img.use_count() <= 1 && now_ - it->second.lastUse > kReleaseAfterMs)
            it = lines_.erase(it);
        else
            ++it;
    }
    // Texts are swept after the lines, so a line held only by a text that goes now is released in
    // a later sweep.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.owner.expired() || now_ - it->second.lastUse > kReleaseAfterMs)
            it = texts_.erase(it);
        else
            ++it;
    }
}

// A clip can only narrow the one around it. Each call needs its popClip, or what is drawn next
// stays cut off.
void Renderer::pushClip(SDL_Rect r) {
    clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r));
    applyClip();
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // An empty clip draws nothing: drawObject skips everything while it holds. Inside a
    // mask's layer the clips are the layer's own; outside they stay within the area painted.
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
        // A layer has its own coordinates, in which area_ means nothing. Outside a layer area_ has
        // to stay in force, as the painter would otherwise reach parts of the target that are not
        // being repainted.
        if (inLayer_)
            p_->setClip(nullptr);
        else
            p_->setClip(&area_);
    } else if (inLayer_) {
        p_->setClip(&clips_.back());
    } else {
        const SDL_Rect r = intersect(clips_.back(), area_);
        p_->setClip(&r);
    }
}

}  // namespace platform::render
