#pragma once
// What the renderer needs of a drawing backend (render internals).
//
// Coordinates are pixels of the current target, colours straight (not premultiplied)
// 0-255. Two backends: SdlPainter draws through an SDL_Renderer (GPU drivers), CpuPainter
// rasterises into memory itself (no GPU, screenshots, the benchmark): SDL's own software
// blitters are several times too slow for a full scene at 60 frames a second.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Display.h"

namespace platform::render {

class PaintImage {
  public:
    virtual ~PaintImage() = default;
    int w = 0, h = 0;  // pixels
};
using PaintImageRef = std::unique_ptr<PaintImage>;

class Painter {
  public:
    virtual ~Painter() = default;
    // Keeps what it needs of an ARGB8888 surface; null when it cannot.
    virtual PaintImageRef upload(SDL_Surface* argb) = 0;
    // Decodes a picture again from its file: an ARGB8888 surface the caller frees, or null.
    using Reload = std::function<SDL_Surface*()>;
    // The same for a picture read from a file: a backend that draws from resized copies may
    // let the decoded original go while only the copies are drawn, and read it again when a
    // new size or the original itself is wanted.
    virtual PaintImageRef uploadPicture(SDL_Surface* argb, Reload) { return upload(argb); }
    // Opaque black over the clip (the whole target without one; SDL's renderers always
    // clear the whole target).
    virtual void clear() = 0;
    // A quad: bounds b in its own units, mapped to pixels by m. With an image, uv is the
    // part of it shown (0..1); the colour multiplies the image. Without, a plain colour.
    virtual void quad(const PaintImage* img, const Affine& m, const Bounds& b, SDL_Color c,
                      const SDL_FRect& uv) = 0;
    // A rectangle shaded from its top edge's colour to its bottom edge's.
    virtual void gradientRect(const Affine& m, const Bounds& b, SDL_Color top, SDL_Color bottom) = 0;
    // Untextured triangles with colours per vertex.
    virtual void triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) = 0;
    // Drawing stays inside r; null: the whole target.
    virtual void setClip(const SDL_Rect* r) = 0;
    virtual int width() const = 0;  // of the current target
    virtual int height() const = 0;
    // A fresh transparent target of w x h pixels for what a mask covers; false when none.
    virtual bool beginLayer(int w, int h) = 0;
    // Ends the layer: each of its pixels, weighed by weights (0-255, row by row), is drawn
    // onto the target beneath at area.
    virtual void endLayer(const SDL_Rect& area, const std::vector<std::uint8_t>& weights) = 0;
    // Called once a frame has been drawn.
    virtual void endFrame() {}
    // The quads that follow belong to an object whose size on screen changes from frame to
    // frame: a backend that keeps resized copies of images samples them directly instead.
    virtual void setResizing(bool) {}
};

}  // namespace platform::render
