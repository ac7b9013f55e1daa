#pragma once
// A rasteriser of our own for drawing without a GPU (render internals).
//
// Pixels are 0xAARRGGBB; images are kept premultiplied. Upright images are blitted from a
// copy resampled once to the size they are shown at (bilinear, box-filtered when shrunk),
// so a still scene costs one blend per pixel; rotated ones, and ones whose size changes
// from frame to frame, are sampled bilinearly with soft edges. Triangles fill by pixel
// centres, so polygons sharing an edge neither overlap nor leave gaps. Every pixel comes
// out the same whatever the clip, so a part of the target can be painted again alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Painter.h"

namespace platform::render {

class CpuImage;

class CpuPainter : public Painter {
  public:
    // The pixels to draw into; stride in pixels. Set before each frame (a window's surface
    // may move when the window is resized).
    void setTarget(std::uint32_t* pixels, int w, int h, int stride);

    PaintImageRef upload(SDL_Surface* argb) override;
    PaintImageRef uploadPicture(SDL_Surface* argb, Reload reload) override;
    void clear() override;
    void quad(const PaintImage* img, const Affine& m, const Bounds& b, SDL_Color c,
              const SDL_FRect& uv) override;
    void gradientRect(const Affine& m, const Bounds& b, SDL_Color top, SDL_Color bottom) override;
    void triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) override;
    void setClip(const SDL_Rect* r) override;
    int width() const override { return top().w; }
    int height() const override { return top().h; }
    bool beginLayer(int w, int h) override;
    void endLayer(const SDL_Rect& area, const std::vector<std::uint8_t>& weights) override;
    void endFrame() override;
    void setResizing(bool on) override { resizing_ = on; }

  private:
    struct Canvas {
        std::uint32_t* px = nullptr;
        int w = 0, h = 0, stride = 0;
        std::vector<std::uint32_t> own;
        SDL_Rect clipBelow{0, 0, 0, 0};  // a layer's: the clip of the canvas beneath it
    };
    const Canvas& top() const { return stack_.back(); }
    Canvas& top() { return stack_.back(); }
    void fillRect(int x0, int y0, int x1, int y1, SDL_Color topColor, SDL_Color bottomColor);
    void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void flushClear();

    std::vector<Canvas> stack_{Canvas{}};
    SDL_Rect clip_{0, 0, 0, 0};
    bool clearPending_ = false;
    SDL_Rect clearArea_{0, 0, 0, 0};  // what the pending clear covers
    bool resizing_ = false;
    std::vector<std::uint32_t> rowBuffer_;
    // Pictures resized this frame whose originals may go at its end (an image leaving
    // takes itself off, whichever of the two goes first).
    std::shared_ptr<std::vector<CpuImage*>> mayDrop_ = std::make_shared<std::vector<CpuImage*>>();
};

}  // namespace platform::render
