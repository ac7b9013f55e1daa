#pragma once
// Draws the stage with an SDL renderer (render internals; the game never sees SDL).
//
// Everything is drawn as triangles through SDL_RenderGeometry: textured quads for images,
// sprite frames and texts, coloured polygons for shapes and lines. Textures are cached by
// file and dropped when nothing has drawn them for a while. Texts are rasterised at the
// pixel size they cover on screen, so they stay sharp at any content scale.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/render/Painter.h"

namespace platform::render {

class Renderer {
  public:
    explicit Renderer(Painter& p) : p_(p) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's stage into the whole output (w x h pixels): the content area
    // scaled to cover it, the scene fade over the scenes and overlays, the platform's own
    // layer on top.
    void draw(int w, int h);
    // A digest of everything the next draw would show; equal digests draw equal frames,
    // so the loop can skip drawing a still screen.
    std::uint64_t signature(int w, int h) const;
    // Images not drawn for this long (ms) are released.
    static constexpr double kReleaseAfterMs = 2000;

  private:
    struct Texture {
        PaintImageRef img;
        double lastUse = 0;
        bool failed = false;
    };
    struct TextEntry {
        std::weak_ptr<const DisplayObject> owner;
        std::string key;
        std::vector<PaintImageRef> lines;
        double pxPerUnit = 1;
        double lineSkip = 0;  // pixels
        double lastUse = 0;
    };
    struct MaskImage {
        std::vector<std::uint8_t> strength;  // per pixel, 0-255; empty when missing
        int w = 0, h = 0;                    // pixels of the loaded file
        int plainW = 0, plainH = 0;          // size of the normal-resolution file
        bool isRect = false;                 // the opaque part is one axis-aligned rectangle
        SDL_Rect rect{};                     // that rectangle, in pixels of the loaded file
    };

    void drawObject(const DisplayObject& o, const Affine& m, double alpha);
    void drawContent(const DisplayObject& o, const Affine& m, double alpha);
    void drawMasked(const DisplayObject& o, const Affine& m, double alpha);
    void drawImage(const Image& img, const Affine& m, double alpha);
    void drawSprite(const Sprite& s, const Affine& m, double alpha);
    void drawText(const Text& t, const Affine& m, double alpha);
    void drawShape(const Shape& s, const Affine& m, double alpha);
    void drawLine(const Line& l, const Affine& m, double alpha);
    void drawPlaceholder(const Affine& m, const Bounds& b, double alpha);
    void fillPolygon(const Affine& m, const std::vector<Point>& pts, const std::vector<SDL_Color>& colors);
    void fillRing(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner,
                  SDL_Color c);

    const PaintImage* texture(const std::string& path);
    // Decodes the image files the stage is about to draw for the first time, several at once.
    void prefetch(const DisplayObject& root);
    Texture makeTexture(const std::string& path, SDL_Surface* decoded);
    MaskImage& mask(const std::string& path);
    TextEntry& textEntry(const Text& t, double pxPerUnit);

    void pushClip(SDL_Rect r);
    void popClip();
    void applyClip();
    void releaseUnused();

    Painter& p_;
    double now_ = 0;  // real ms, for the cache's ageing
    std::vector<SDL_Rect> clips_;
    std::map<std::string, Texture> textures_;
    std::map<const DisplayObject*, TextEntry> texts_;
    std::map<std::string, MaskImage> masks_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<std::uint8_t> weights_;
};

}  // namespace platform::render
