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

namespace platform::render {

class Renderer {
  public:
    explicit Renderer(SDL_Renderer* r);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's stage into the whole output (w x h pixels): the content area
    // scaled to cover it, the scene fade over the scenes and overlays, the platform's own
    // layer on top. Does not present.
    void draw(int w, int h);
    // A digest of everything the next draw would show; equal digests draw equal frames,
    // so the loop can skip drawing a still screen.
    std::uint64_t signature(int w, int h) const;
    // Textures not drawn for this long are released.
    static constexpr double kReleaseAfterMs = 2000;

  private:
    struct Texture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        double lastUse = 0;
        bool failed = false;
    };
    struct TextLine {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    struct TextEntry {
        std::weak_ptr<const DisplayObject> owner;
        std::string key;
        std::vector<TextLine> lines;
        double pxPerUnit = 1;
        double lineSkip = 0;  // pixels
        double lastUse = 0;
    };
    struct MaskImage {
        SDL_Surface* surface = nullptr;  // ARGB8888; null when missing
        int plainW = 0, plainH = 0;      // size of the normal-resolution file
        bool isRect = false;             // the opaque part is one axis-aligned rectangle
        SDL_Rect rect{};                 // that rectangle, in pixels of the surface
    };
    struct Target {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };

    void drawObject(const DisplayObject& o, const Affine& m, double alpha);
    void drawContent(const DisplayObject& o, const Affine& m, double alpha);
    void drawMasked(const DisplayObject& o, const Affine& m, double alpha);
    void drawImage(const Image& img, const Affine& m, double alpha);
    void drawSprite(const Sprite& s, const Affine& m, double alpha);
    void drawText(const Text& t, const Affine& m, double alpha);
    void drawShape(const Shape& s, const Affine& m, double alpha);
    void drawLine(const Line& l, const Affine& m, double alpha);
    void drawQuad(SDL_Texture* tex, const Affine& m, const Bounds& b, SDL_Color c, float u0, float v0,
                  float u1, float v1);
    void drawPlaceholder(const Affine& m, const Bounds& b, double alpha);
    void fillPolygon(const Affine& m, const std::vector<Point>& pts, const std::vector<SDL_Color>& colors);
    void fillRing(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner,
                  SDL_Color c);

    Texture* texture(const std::string& path);
    MaskImage& mask(const std::string& path);
    TextEntry& textEntry(const Text& t, double pxPerUnit);
    Target& target(std::size_t depth, int w, int h);

    void pushClip(SDL_Rect r);
    void popClip();
    void applyClip();
    void releaseUnused();

    SDL_Renderer* r_;
    double now_ = 0;  // real ms, for the cache's ageing
    std::vector<SDL_Rect> clips_;
    std::size_t targetDepth_ = 0;
    std::map<std::string, Texture> textures_;
    std::map<const DisplayObject*, TextEntry> texts_;
    std::map<std::string, MaskImage> masks_;
    std::vector<Target> targets_;
    SDL_Texture* maskOut_ = nullptr;
    int maskOutW_ = 0, maskOutH_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace platform::render
