/*
 * Turns paint calls into SDL geometry on the current render target and builds masked groups in
 * offscreen textures. beginLayer redirects drawing into a cleared texture; endLayer reads it back,
 * scales each pixel's alpha by its weight and draws the result onto the target that was active
 * before. Layers nest as a stack, so each successful beginLayer needs one endLayer, innermost
 * first. Layer textures and the shared output texture are kept between uses and only grow.
 */
#include "platform/render/SdlPainter.h"

#include <algorithm>

namespace platform::render {

namespace {
class SdlImage : public PaintImage {
  public:
    // Owns its texture, so the image must go before the renderer that made it does.
    ~SdlImage() override {
        if (tex) SDL_DestroyTexture(tex);
    }
    SDL_Texture* tex = nullptr;
};
}  // namespace

// The renderer itself is not destroyed here; it has to outlive the painter, because these textures
// belong to it.
SdlPainter::~SdlPainter() {
    for (auto& l : layers_)
        if (l.tex) SDL_DestroyTexture(l.tex);
    if (out_) SDL_DestroyTexture(out_);
}

// Copies the pixels into a texture and leaves the surface to the caller. A null surface or a
// failed texture gives null.
PaintImageRef SdlPainter::upload(SDL_Surface* argb) {
    if (!argb) return nullptr;
    auto img = std::make_unique<SdlImage>();
    img->tex = SDL_CreateTextureFromSurface(r_, argb);
    if (!img->tex) return nullptr;
    img->w = argb->w;
    img->h = argb->h;
    SDL_SetTextureBlendMode(img->tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(img->tex, SDL_ScaleModeLinear);
    return img;
}

// Also drops the clip, so what is drawn next starts unclipped.
void SdlPainter::clear() {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
}

void SdlPainter::quad(const PaintImage* img, const Affine& m, const Bounds& b, SDL_Color c,
                      const SDL_FRect& uv) {
    // Corners run top-left, top-right, bottom-right, bottom-left before the transform; the texture
    // coordinates below must keep the same order.
    const Point p[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMax, b.yMax}),
                        m.apply({b.xMin, b.yMax})};
    const SDL_FPoint t[4] = {
        {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, c, t[i]};
    // This winding lets SDL's software driver recognise an upright quad and blit it.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // A null image draws the plain colour. Any other must come from this class's upload, since the
    // cast is unchecked.
    SDL_RenderGeometry(r_, img ? static_cast<const SdlImage*>(img)->tex : nullptr, v, 4, idx, 6);
}

void SdlPainter::gradientRect(const Affine& m, const Bounds& b, SDL_Color top, SDL_Color bottom) {
    const Point p[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMax, b.yMax}),
                        m.apply({b.xMin, b.yMax})};
    // The first two corners are the upper edge, so the colour blends downwards in the rectangle's
    // own space, turning with the transform.
    const SDL_Color cs[4] = {top, top, bottom, bottom};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, cs[i], {0, 0}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

void SdlPainter::triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    if (v.empty() || idx.empty()) return;
    SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlPainter::setClip(const SDL_Rect* r) {
    SDL_RenderSetClipRect(r_, r);
}

int SdlPainter::width() const {
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(r_)) {
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        // A reused layer texture can be larger than asked for: one allocated 800 wide and begun
        // with 200 reports 200.
        return depth_ > 0 ? layers_[depth_ - 1].usedW : w;
    }
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}

int SdlPainter::height() const {
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(r_)) {
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return depth_ > 0 ? layers_[depth_ - 1].usedH : h;
    }
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

bool SdlPainter::beginLayer(int w, int h) {
    if (layers_.size() <= depth_) layers_.resize(depth_ + 1);
    Layer& l = layers_[depth_];
    // Growing takes the larger of each side, so 300x100 followed by 100x300 gives 300x300 and
    // neither size reallocates again.
    if (!l.tex || l.w < w || l.h < h) {
        if (l.tex) SDL_DestroyTexture(l.tex);
        l.w = std::max(w, l.w);
        l.h = std::max(h, l.h);
        l.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, l.w, l.h);
    }
    // Nothing has been redirected yet, so after false the caller must not call endLayer: it would
    // close an enclosing layer instead.
    if (!l.tex) return false;
    l.below = SDL_GetRenderTarget(r_);
    l.usedW = w;
    l.usedH = h;
    SDL_SetRenderTarget(r_, l.tex);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    ++depth_;
    return true;
}

// Weights hold one entry per pixel of area, row by row. The layer's top-left pixel lands at
// area.x, area.y.
void SdlPainter::endLayer(const SDL_Rect& area, const std::vector<std::uint8_t>& weights) {
    if (depth_ == 0) return;
    Layer& l = layers_[--depth_];
    const SDL_Rect read{0, 0, area.w, area.h};
    pixels_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    // Must come before the target is switched back, as SDL reads from the current target.
    SDL_RenderReadPixels(r_, &read, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), area.w * 4);
    SDL_SetRenderTarget(r_, l.below);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        std::uint32_t& p = pixels_[i];
        const std::uint32_t al = p >> 24, wt = weights[i];
        if (al == 0 || wt == 0) {
            p = 0;
            continue;
        }
        // Blending onto transparency left the colours multiplied by their alpha: undo that.
        auto un = [al](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + al / 2) / al); };
        // For example, colour 100 at alpha 128 is stored as about 50, and (50 * 255 + 64) / 128
        // restores 100; weight 128 then lowers the alpha to 64.
        p = ((al * wt / 255) << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
    if (!out_ || outW_ < area.w || outH_ < area.h) {
        if (out_) SDL_DestroyTexture(out_);
        outW_ = std::max(outW_, area.w);
        outH_ = std::max(outH_, area.h);
        out_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outW_, outH_);
        if (out_) SDL_SetTextureBlendMode(out_, SDL_BLENDMODE_BLEND);
    }
    if (!out_) return;
    SDL_UpdateTexture(out_, &read, pixels_.data(), area.w * 4);
    // Only the corner just updated is shown: an area 100 wide in a texture 400 wide uses a quarter
    // of it.
    const SDL_FRect uv{0, 0, static_cast<float>(area.w) / outW_, static_cast<float>(area.h) / outH_};
    SdlImage view;
    view.tex = out_;
    quad(&view, Affine{1, 0, 0, 1, 0, 0},
         {static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.x + area.w),
          static_cast<double>(area.y + area.h)},
         SDL_Color{255, 255, 255, 255}, uv);
    // Submits the quad while out_ still holds these pixels, as the next endLayer overwrites or
    // replaces them.
    SDL_RenderFlush(r_);
    // Otherwise the view's destructor would destroy out_.
    view.tex = nullptr;  // borrowed
}

}  // namespace platform::render
