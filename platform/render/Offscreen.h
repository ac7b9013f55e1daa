#pragma once
// Drawing the stage without a window, with SDL's software renderer: screenshots for tests
// and the renderer benchmark. Pixels are 0xAARRGGBB, rows top to bottom.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::render {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

class Offscreen {
  public:
    enum class Backend {
        Cpu,         // our own rasteriser, as the window uses without a GPU
        SdlSoftware  // SDL's software renderer through SDL_RenderGeometry, as GPU drivers are fed
    };
    // A w x h pixel canvas. Sets the running engine's pixel size to w x h, so the screen
    // metrics and image variants match what is drawn.
    Offscreen(int w, int h, Backend backend = Backend::Cpu);
    ~Offscreen();
    bool ok() const;
    // Draws the engine's stage as it stands now. With our own rasteriser only what changed
    // since the last render is painted again, unless partial repaints are switched off.
    void render();
    void setPartialRepaint(bool on);
    // Pixels the last render painted.
    std::int64_t pixelsPainted() const;
    Pixels pixels() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

bool writePng(const Pixels& p, const std::string& path);
std::optional<Pixels> readPng(const std::string& path);
// Renders the stage at w x h and writes it to path.
bool saveScreenshot(const std::string& path, int w, int h);

}  // namespace platform::render
