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
#include "platform/system/System.h"

namespace platform::render {

namespace {

SDL_Color toSdl(Color c, double alpha) {
    auto byte = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

SDL_Color lerp(SDL_Color a, SDL_Color b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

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

SDL_Rect pixelRect(const Bounds& b) {
    const int x0 = static_cast<int>(std::floor(b.xMin + 0.5)),
              y0 = static_cast<int>(std::floor(b.yMin + 0.5));
    const int x1 = static_cast<int>(std::floor(b.xMax + 0.5)),
              y1 = static_cast<int>(std::floor(b.yMax + 0.5));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

bool axisAligned(const Affine& m) {
    return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
}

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
    void mix(std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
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

void hashObject(const DisplayObject& o, Hasher& hs) {
    hs.mix(reinterpret_cast<std::uintptr_t>(&o));
    hs.mix(o.visible);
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
    const double dw = display::designWidth(), dh = display::designHeight();
    const double s = std::max(w / dw, h / dh);
    return {s, 0, 0, s, (w - dw * s) / 2, (h - dh * s) / 2};
}

}  // namespace

// ---- Renderer ----

Renderer::~Renderer() = default;

std::uint64_t Renderer::signature(int w, int h) const {
    Hasher hs;
    hs.mix(static_cast<std::uint64_t>(w));
    hs.mix(static_cast<std::uint64_t>(h));
    if (!Engine::running()) return hs.h;
    auto& e = Engine::get();
    hs.num(e.scenes().fadeAlpha(e.now()));
    hashObject(e.stage(), hs);
    return hs.h;
}

void Renderer::draw(int w, int h) {
    now_ = static_cast<double>(SDL_GetTicks64());
    clips_.clear();
    p_.setClip(nullptr);
    p_.clear();
    if (!Engine::running()) return;
    auto& engine = Engine::get();
    Stage& stage = engine.stage();
    const Affine root = pixelTransform(w, h) * stage.localTransform();
    const double fade = engine.scenes().fadeAlpha(engine.now());
    prefetch(stage);
    for (const auto& layer : stage.children()) {
        if (layer == stage.platformLayer && fade > 0) {
            // The scene fade darkens scenes and overlays, never the platform's alerts.
            p_.quad(nullptr, Affine{1, 0, 0, 1, 0, 0}, {0, 0, static_cast<double>(w), static_cast<double>(h)},
                    toSdl(Color{0, 0, 0, 1}, fade), {0, 0, 1, 1});
        }
        if (stage.visible) drawObject(*layer, root, stage.alpha);
    }
    p_.endFrame();
    releaseUnused();
}

void Renderer::drawObject(const DisplayObject& o, const Affine& parent, double alpha) {
    if (!o.visible) return;
    const double a = alpha * std::clamp(o.alpha, 0.0, 1.0);
    if (a <= 0) return;
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    const Affine m = parent * o.localTransform();
    if (o.maskPath)
        drawMasked(o, m, a);
    else
        drawContent(o, m, a);
}

void Renderer::drawContent(const DisplayObject& o, const Affine& m, double a) {
    switch (o.kind()) {
        case Kind::Group:
            for (const auto& c : static_cast<const Group&>(o).children()) drawObject(*c, m, a);
            break;
        case Kind::ScrollView: {
            const auto& sv = static_cast<const ScrollView&>(o);
            const Bounds view{0, 0, sv.viewWidth, sv.viewHeight};
            if (!sv.noBackground) p_.quad(nullptr, m, view, toSdl(sv.backgroundColor, a), {0, 0, 1, 1});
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
    p_.quad(nullptr, m, b, toSdl(Color{0.6f, 0.6f, 0.6f, 1}, alpha), {0, 0, 1, 1});
}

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
    for (std::size_t i = 0; i < pts.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<int>(i + 1));
        indices_.push_back(static_cast<int>((i + 1) % pts.size() + 1));
    }
    p_.triangles(verts_, indices_);
}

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
        const int o0 = static_cast<int>(2 * i), i0 = o0 + 1;
        const int o1 = static_cast<int>(2 * ((i + 1) % n)), i1 = o1 + 1;
        indices_.insert(indices_.end(), {o0, o1, i1, o0, i1, i0});
    }
    p_.triangles(verts_, indices_);
}

void Renderer::drawImage(const Image& img, const Affine& m, double a) {
    const Bounds b = img.localBounds();
    const PaintImage* t = img.missing ? nullptr : texture(img.resolvedPath);
    if (!t) {
        drawPlaceholder(m, b, a);
        return;
    }
    p_.quad(t, m, b, toSdl(img.tint, a), {0, 0, 1, 1});
}

void Renderer::drawSprite(const Sprite& s, const Affine& m, double a) {
    if (!s.sheet || s.sheet->frames.empty()) return;
    const auto& sheet = *s.sheet;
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
    p_.quad(t, m, b, SDL_Color{255, 255, 255, toSdl(Color{}, a).a},
            {static_cast<float>(f.x / sw), static_cast<float>(f.y / sh), static_cast<float>(f.width / sw),
             static_cast<float>(f.height / sh)});
}

Renderer::TextEntry& Renderer::textEntry(const Text& t, double pxPerUnit) {
    const std::string path = fontPathFor(t.font);
    const int px = std::clamp(static_cast<int>(std::lround(t.fontSize * pxPerUnit)), 1, 1024);
    std::string key = path + '\x1f' + std::to_string(px);
    for (const auto& l : t.lines) key += '\x1f' + l;
    TextEntry& e = texts_[&t];
    e.lastUse = now_;
    if (e.key == key && !e.owner.expired()) return e;
    e.lines.clear();
    e.owner = t.weak_from_this();
    e.key = key;
    e.pxPerUnit = px / std::max(1e-6, t.fontSize);
    TTF_Font* font = FontCache::instance().get(path, px);
    TTF_Font* metrics = FontCache::instance().get(path, kMeasurePx);
    e.lineSkip = metrics ? TTF_FontLineSkip(metrics) * static_cast<double>(px) / kMeasurePx : px * 1.2;
    for (const auto& line : t.lines) {
        PaintImageRef img;
        if (font && !line.empty()) {
            if (SDL_Surface* surf =
                    TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                SDL_Surface* argb = surf->format->format == SDL_PIXELFORMAT_ARGB8888
                                        ? surf
                                        : SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
                if (argb) img = p_.upload(argb);
                if (argb && argb != surf) SDL_FreeSurface(argb);
                SDL_FreeSurface(surf);
            }
        }
        e.lines.push_back(std::move(img));
    }
    return e;
}

void Renderer::drawText(const Text& t, const Affine& m, double a) {
    if (t.lines.empty() || t.fontSize <= 0) return;
    const double scale = unitScale(m);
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
            p_.quad(l, Affine{1, 0, 0, 1, 0, 0}, {x, y, x + l->w, y + l->h}, c, {0, 0, 1, 1});
        } else {
            p_.quad(l, m, {left, top, left + w, top + h}, c, {0, 0, 1, 1});
        }
    }
}

void Renderer::drawShape(const Shape& s, const Affine& m, double a) {
    const Bounds b = s.localBounds();
    const double r = s.kind() == Kind::RoundedRect ? s.cornerRadius : 0;
    const int segments = std::clamp(static_cast<int>(r * unitScale(m) / 2), 2, 16);
    const SDL_Color top = toSdl(s.gradient ? s.gradient->top : s.fill, a);
    const SDL_Color bottom = toSdl(s.gradient ? s.gradient->bottom : s.fill, a);
    if (r <= 0) {
        p_.gradientRect(m, b, top, bottom);
    } else {
        const auto pts = roundedOutline(b, r, segments);
        std::vector<SDL_Color> cs;
        cs.reserve(pts.size());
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
        if (len <= 0) continue;
        // Square caps half the width beyond each end close the joints of a polyline.
        const double ux = dx / len * h, uy = dy / len * h;
        const double nx = -uy, ny = ux;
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
    auto it = masks_.find(path);
    if (it != masks_.end()) return it->second;
    MaskImage mk;
    const std::string file = display::resolveImage(path);
    SDL_Surface* loaded = file.empty() ? nullptr : IMG_Load(file.c_str());
    SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!surface) {
        logOnce("mask image missing: " + path + " (drawn without its mask)");
        return masks_.emplace(path, mk).first->second;
    }
    mk.w = surface->w;
    mk.h = surface->h;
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
            const Uint32 v = al * ((r * 54 + g * 183 + b * 19) >> 8) / 255;
            mk.strength[static_cast<std::size_t>(y) * mk.w + x] = static_cast<std::uint8_t>(v);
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
    const double ux = o.maskScaleX * mk.plainW / mk.w, uy = o.maskScaleY * mk.plainH / mk.h;
    const Affine maskToPx =
        m *
        Affine{ux, 0, 0, uy, o.maskOffsetX - o.maskScaleX * mk.plainW / 2, o.maskOffsetY - o.maskScaleY * mk.plainH / 2};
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
    area = intersect(area, pixelRect(transformBounds(m, o.localBounds())));
    area = intersect(area, clips_.empty() ? SDL_Rect{0, 0, p_.width(), p_.height()} : clips_.back());
    if (area.w <= 0 || area.h <= 0) return;
    if (!p_.beginLayer(area.w, area.h)) {
        drawContent(o, m, a);
        return;
    }
    auto savedClips = std::move(clips_);
    clips_.clear();
    p_.setClip(nullptr);
    drawContent(o, Affine{1, 0, 0, 1, static_cast<double>(-area.x), static_cast<double>(-area.y)} * m, a);
    const Affine inv = maskToPx.inverse();
    std::vector<std::uint8_t> weights(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    for (int y = 0; y < area.h; ++y) {
        Point q = inv.apply({area.x + 0.5, area.y + y + 0.5});
        for (int x = 0; x < area.w; ++x, q.x += inv.a, q.y += inv.b) {
            const int mx = static_cast<int>(std::floor(q.x)), my = static_cast<int>(std::floor(q.y));
            if (mx >= 0 && my >= 0 && mx < mk.w && my < mk.h)
                weights[static_cast<std::size_t>(y) * area.w + x] =
                    mk.strength[static_cast<std::size_t>(my) * mk.w + mx];
        }
    }
    p_.endLayer(area, weights);
    clips_ = std::move(savedClips);
    applyClip();
}

// ---- caches and clipping ----

Renderer::Texture Renderer::makeTexture(const std::string& path, SDL_Surface* decoded) {
    Texture t;
    if (decoded) {
        SDL_Surface* argb = decoded->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? decoded
                                : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) t.img = p_.upload(argb);
        if (argb && argb != decoded) SDL_FreeSurface(argb);
        SDL_FreeSurface(decoded);
    }
    if (!t.img) {
        t.failed = true;
        logOnce("image cannot be read: " + path + " (drawn as a placeholder)");
    }
    return t;
}

const PaintImage* Renderer::texture(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = textures_.find(path);
    if (it == textures_.end()) it = textures_.emplace(path, makeTexture(path, IMG_Load(path.c_str()))).first;
    it->second.lastUse = now_;
    return it->second.failed ? nullptr : it->second.img.get();
}

void Renderer::prefetch(const DisplayObject& root) {
    std::vector<std::string> wanted;
    auto visit = [&](auto& self, const DisplayObject& o) -> void {
        if (!o.visible || o.alpha <= 0) return;
        std::string path;
        if (o.kind() == Kind::Image) {
            const auto& img = static_cast<const Image&>(o);
            if (!img.missing) path = img.resolvedPath;
        } else if (o.kind() == Kind::Sprite) {
            const auto& sp = static_cast<const Sprite&>(o);
            if (sp.sheet && !sp.sheet->missing) path = sp.sheet->resolvedPath;
        } else if (o.kind() == Kind::Group || o.kind() == Kind::ScrollView) {
            for (const auto& c : static_cast<const Group&>(o).children()) self(self, *c);
        }
        if (!path.empty() && !textures_.count(path) &&
            std::find(wanted.begin(), wanted.end(), path) == wanted.end())
            wanted.push_back(path);
    };
    visit(visit, root);
    if (wanted.size() < 2) return;
    // SDL_image sets up its decoders on first use: do that here, not on several threads at once.
    static const bool decodersReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)decodersReady;
    // A new scene brings a dozen pictures at once: decoding PNGs is the slow part of its
    // first frame, and it needs no renderer, so it runs on a few threads.
    const std::size_t workers = std::min<std::size_t>(wanted.size(), 4);
    std::vector<SDL_Surface*> decoded(wanted.size(), nullptr);
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (std::size_t i = w; i < wanted.size(); i += workers) decoded[i] = IMG_Load(wanted[i].c_str());
        });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < wanted.size(); ++i)
        textures_.emplace(wanted[i], makeTexture(wanted[i], decoded[i]));
}

void Renderer::releaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.failed && now_ - it->second.lastUse > kReleaseAfterMs)
            it = textures_.erase(it);
        else
            ++it;
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.owner.expired() || now_ - it->second.lastUse > kReleaseAfterMs)
            it = texts_.erase(it);
        else
            ++it;
    }
}

void Renderer::pushClip(SDL_Rect r) {
    clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r));
    applyClip();
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // An empty clip draws nothing: drawObject skips everything while it holds.
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0)
        p_.setClip(nullptr);
    else
        p_.setClip(&clips_.back());
}

}  // namespace platform::render
