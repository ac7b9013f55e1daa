#pragma once
// Draws the stage through a Painter (render internals; the game never sees SDL).
//
// Each frame the stage is flattened into a list of what draws (an image, a text, a shape,
// a masked group as one piece), each with its place on screen and a digest of how it
// looks. Where the painter keeps its pixels from one frame to the next (our own
// rasteriser), only what changed since the last frame is painted again: the bounds of
// every piece that moved, appeared, disappeared or changed its look, or went above or below
// another, merged where they overlap; a frame where most of the screen changes is painted
// whole. Every pixel comes out as a whole repaint would make it. The GPU path paints every
// frame whole.
//
// The picture is the part of the content area the scenes were laid out for (the engine's
// visible area), fitted whole into the output and centred, black beside it where the
// output's shape differs. Textures are cached by file and dropped when nothing has shown
// them for a while. Texts are rasterised at the pixel size they cover on screen, so they
// stay sharp at any content scale.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/Display.h"
#include "platform/render/Painter.h"

namespace platform::render {

// Where the content area lands in an output of w x h pixels: the engine's visible area,
// as large as fits, centred. When the output has the shape the scenes were laid out for,
// that is the content area scaled to cover the output, cropped equally.
Affine contentToPixels(int w, int h);
// The part of the output that shows the picture (all of it unless the shapes differ).
SDL_Rect pictureArea(int w, int h);

class Renderer {
  public:
    explicit Renderer(Painter& p) : out_(p), p_(&p) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's stage into the output (w x h pixels): the picture fitted into it,
    // the scene fade over the scenes and overlays, the platform's own layer on top. Paints
    // only what changed when partial repaints are on and the last frame is still there.
    void draw(int w, int h);
    // Works out what the next draw would paint, as draw() does first; false when nothing
    // (with partial repaints: nothing changed). A draw of the same size right after uses it.
    bool prepare(int w, int h);
    // A digest of everything the next draw would show; equal digests draw equal frames,
    // so the loop can skip drawing a still screen.
    std::uint64_t signature(int w, int h) const;
    // On for painters whose target keeps the last frame's pixels (off by default).
    void setPartialRepaint(bool on) { partial_ = on; }
    // The target lost its pixels (a new window surface): the next draw paints everything.
    void invalidate() { whole_ = true; }
    // The rectangles the last draw painted, in pixels, and how many pixels that was.
    const std::vector<SDL_Rect>& painted() const { return painted_; }
    std::int64_t pixelsPainted() const { return pixelsPainted_; }
    // Images not drawn for this long (ms) are released.
    static constexpr double kReleaseAfterMs = 2000;
    // A frame whose changes cover more than this share of the picture is painted whole.
    static constexpr double kWholeShare = 0.5;

  private:
    // One piece of the flattened stage.
    struct Piece {
        enum class What { Object, ScrollBackground, Masked, Fade };
        What what = What::Object;
        const DisplayObject* obj = nullptr;  // this frame only
        Affine m;
        double alpha = 1;
        SDL_Rect clip{};           // pixels it may draw in
        SDL_Rect bounds{};         // pixels it touches (within clip); empty when not measured
        std::uint64_t look = 0;    // digest of everything that decides its pixels
        std::uint64_t linear = 0;  // digest of its scale and rotation on screen
        bool resizing = false;     // its size on screen changed since the last frame
    };
    struct Seen {
        std::uint64_t look = 0, linear = 0;
        SDL_Rect bounds{};
        int order = 0;
    };
    struct Texture {
        PaintImageRef img;
        double lastUse = 0;
        bool failed = false;
    };
    struct TextEntry {
        std::weak_ptr<const DisplayObject> owner;
        std::string key;
        std::vector<std::shared_ptr<PaintImage>> lines;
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
        double lastUse = 0;
    };

    void collect(const DisplayObject& o, const Affine& parent, double alpha, const SDL_Rect& clip);
    void addPiece(Piece::What what, const DisplayObject* o, const Affine& m, double alpha,
                  const SDL_Rect& clip);
    static std::uint64_t pieceKey(const Piece& piece);
    void drawPiece(const Piece& piece);
    void measure(Piece& piece, const SDL_Rect& all);
    std::vector<SDL_Rect> damage(const SDL_Rect& all, const SDL_Rect& picture);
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

    Painter& out_;    // where frames go; textures and texts belong to it
    Painter* p_;      // what the draw calls go to: out_, or a measuring stand-in
    double now_ = 0;  // real ms, for the cache's ageing
    double lastRelease_ = -1e300;
    std::vector<SDL_Rect> clips_;
    SDL_Rect area_{};  // what is being painted now: a damaged rectangle, or everything
    bool inLayer_ = false;
    bool partial_ = false;
    bool whole_ = true;
    int lastW_ = 0, lastH_ = 0;
    std::uint64_t frames_ = 0;
    bool settling_ = false;  // something was resizing in the last frame
    std::vector<Piece> pieces_;
    // Last frame's pieces by object and role, sorted by that key.
    std::vector<std::pair<std::uint64_t, Seen>> seen_, seenNext_;
    std::size_t seenIndex(std::uint64_t key) const;  // seen_.size() when not there
    const Seen* findSeen(std::uint64_t key) const;
    std::vector<SDL_Rect> rects_;  // what the prepared draw paints
    bool prepared_ = false;
    int preparedW_ = 0, preparedH_ = 0;
    std::vector<SDL_Rect> painted_;
    std::int64_t pixelsPainted_ = 0;
    std::map<std::string, Texture> textures_;
    std::map<const DisplayObject*, TextEntry> texts_;
    struct LineImage {
        std::shared_ptr<PaintImage> img;
        double lastUse = 0;
    };
    std::unordered_map<std::string, LineImage> lines_;  // by font file, pixel size and line
    std::map<std::string, MaskImage> masks_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<std::uint8_t> weights_;
};

}  // namespace platform::render
