/*
 * Implements the painter on a borrowed SDL renderer, keeping a stack of reusable offscreen layers
 * for groups that are weighted pixel by pixel.
 */
#pragma once
// Drawing through an SDL_Renderer: every shape is SDL_RenderGeometry triangles (render internals).
#include <SDL.h>

#include <vector>

#include "platform/render/Painter.h"

namespace platform::render {

class SdlPainter : public Painter {
  public:
    explicit SdlPainter(SDL_Renderer* r) : r_(r) {}
    ~SdlPainter() override;
    PaintImageRef upload(SDL_Surface* argb) override;
    void clear() override;
    void quad(const PaintImage* img, const Affine& m, const Bounds& b, SDL_Color c,
              const SDL_FRect& uv) override;
    void gradientRect(const Affine& m, const Bounds& b, SDL_Color top, SDL_Color bottom) override;
    void triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) override;
    void setClip(const SDL_Rect* r) override;
    int width() const override;
    int height() const override;
    bool beginLayer(int w, int h) override;
    void endLayer(const SDL_Rect& area, const std::vector<std::uint8_t>& weights) override;
    void endFrame() override { SDL_RenderFlush(r_); }

  private:
    struct Layer {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;  // allocated size
        // Target to return to when the layer ends; null is the renderer's default target.
        SDL_Texture* below = nullptr;
        // Part in use, at most the allocated size.
        int usedW = 0, usedH = 0;
    };
    SDL_Renderer* r_;
    std::vector<Layer> layers_;
    // Number of open layers; entries from here on are idle textures awaiting reuse.
    std::size_t depth_ = 0;
    // Shared by every layer's endLayer, refilled each time.
    SDL_Texture* out_ = nullptr;
    int outW_ = 0, outH_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform::render
