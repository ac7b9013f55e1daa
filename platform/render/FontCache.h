#pragma once
// Open SDL_ttf fonts by file and pixel size, for drawing and measuring (render internals).
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::render {

class FontCache {
  public:
    static FontCache& instance();
    // The font at px pixels; null when the file cannot be opened.
    TTF_Font* get(const std::string& path, int px);
    void clear();
    ~FontCache();

  private:
    struct Entry {
        TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<std::string, int>, Entry> fonts_;
    // Font files, read once and opened from memory: a text whose size tweens opens its font
    // at a new size every frame, and a font read from its file seeks for every glyph.
    std::map<std::string, std::vector<unsigned char>> files_;
    std::uint64_t clock_ = 0;
};

// The size at which texts are measured: widths scale linearly from it (hinting off).
constexpr int kMeasurePx = 64;

}  // namespace platform::render
