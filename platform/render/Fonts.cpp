/*
 * Turns font names into files and files into open SDL_ttf fonts, and measures text with them. A
 * name is looked up in the asset folder, then through fontconfig, then replaced by the default
 * font, and the answer is remembered. The font cache keeps a file's bytes in memory and opens its
 * sizes from there, so the bytes have to outlive the fonts. Measuring opens fonts at one fixed
 * size and scales the widths. The caches are plain statics without locks, so calls have to come
 * one at a time.
 */
#include "platform/render/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/display/Display.h"
#include "platform/render/FontCache.h"
#include "platform/system/SdlFiles.h"
#include "platform/system/System.h"

namespace platform::render {

namespace {

bool ensureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        logOnce(std::string("fonts: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Makes family names comparable whatever their case and separators: "DejaVu Sans" and
// "dejavu-sans" both become "dejavusans". The characters are read as unsigned because tolower is
// undefined for negative values.
std::string squash(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        if (c != ' ' && c != '-' && c != '_') out += static_cast<char>(std::tolower(c));
    return out;
}

FcConfig* fontconfig() {
    // Loading the configuration scans the installed fonts, so it is done once per process. A null
    // from a failed load is kept too, and matchFamily then finds nothing.
    static FcConfig* cfg = FcInitLoadConfigAndFonts();
    return cfg;
}

// The file fontconfig matches for family and style, if the match really is that family
// (fontconfig always answers something, usually its own fallback).
std::string matchFamily(const std::string& family, const std::string& style) {
    FcConfig* cfg = fontconfig();
    if (!cfg) return {};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty()) FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(cfg, pat, &res);
    FcPatternDestroy(pat);
    std::string path;
    if (match) {
        bool sameFamily = false;
        FcChar8* fam = nullptr;
        // A font can list several family names, so the whole list is compared with the one asked
        // for.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
            if (squash(reinterpret_cast<const char*>(fam)) == squash(family)) sameFamily = true;
        FcChar8* file = nullptr;
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        // The strings read from match belong to it, so path has to hold its own copy before this.
        FcPatternDestroy(match);
    }
    return path;
}

std::string defaultFontPath() {
    // The search and its message happen once, since an empty result is kept as well.
    static const std::string path = [] {
        std::string p = matchFamily("DejaVu Sans", "Book");
        if (p.empty() && system::fileExists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
            p = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (p.empty()) logOnce("fonts: the default font DejaVu Sans is not installed; texts are not drawn");
        return p;
    }();
    return path;
}

std::string findFont(const std::string& name) {
    if (Engine::running()) {
        for (const char* ext : {"", ".ttf", ".otf"}) {
            const std::string p = system::assetPath("fonts/" + name + ext);
            if (system::fileExists(p) && (ext[0] != '\0' || name.find('.') != std::string::npos)) return p;
        }
    }
    // The game font is not free; a friendly rounded stand-in takes its place.
    if (name == "HoboStd") return matchFamily("Comic Neue", "Bold");
    // The full name is tried as a family first, so a family with a dash in its name is not split
    // needlessly. After that the last dash divides it: "Noto-Sans-Bold" becomes family
    // "Noto-Sans", style "Bold".
    std::string p = matchFamily(name, "");
    if (p.empty()) {
        const auto dash = name.rfind('-');
        if (dash != std::string::npos) p = matchFamily(name.substr(0, dash), name.substr(dash + 1));
    }
    return p;
}

}  // namespace

std::string fontPathFor(const std::string& name) {
    if (name.empty()) return defaultFontPath();
    // Remembered per asset folder: tests boot engines with different folders.
    static std::map<std::pair<std::string, std::string>, std::string> known;
    // Without an engine the asset folder is not searched. The empty folder in the key keeps such
    // answers apart, so the same name is looked up afresh once an engine runs.
    const std::string dir = Engine::running() ? system::assetDirectory() : std::string();
    auto it = known.find({dir, name});
    if (it != known.end()) return it->second;
    std::string p = findFont(name);
    if (p.empty()) {
        logOnce("font not found: " + name + " (using the default font)");
        p = defaultFontPath();
    }
    known[{dir, name}] = p;
    return p;
}

// ---- FontCache ----

FontCache& FontCache::instance() {
    static FontCache c;
    return c;
}

FontCache::~FontCache() {
    clear();
}

void FontCache::clear() {
    // TTF_CloseFont may not be called once SDL_ttf has shut down, which can come before the static
    // cache is destroyed at exit.
    if (TTF_WasInit() > 0)
        for (auto& [k, e] : fonts_) TTF_CloseFont(e.font);
    fonts_.clear();
    files_.clear();  // after the fonts that read from them
}

// The cache owns the font it returns, and a later call may close it to make room, so callers ask
// again rather than keep the pointer.
TTF_Font* FontCache::get(const std::string& path, int px) {
    if (path.empty() || !ensureTtf()) return nullptr;
    px = std::clamp(px, 1, 1024);
    ++clock_;
    auto it = fonts_.find({path, px});
    if (it != fonts_.end()) {
        it->second.lastUse = clock_;
        return it->second.font;
    }
    auto file = files_.find(path);
    if (file == files_.end()) {
        std::vector<unsigned char> bytes;
        if (SDL_RWops* rw = system::openFileForSdl(path)) {
            const Sint64 n = SDL_RWsize(rw);
            if (n > 0) {
                bytes.resize(static_cast<std::size_t>(n));
                // A short read counts as no file at all, so a truncated font is never opened.
                if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
            }
            SDL_RWclose(rw);
        }
        file = files_.emplace(path, std::move(bytes)).first;
    }
    TTF_Font* f = nullptr;
    // SDL_RWFromConstMem does not copy, so the font goes on reading from files_. The 1 hands the
    // stream to SDL_ttf to close.
    if (!file->second.empty())
        if (SDL_RWops* rw = SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size())))
            f = TTF_OpenFontRW(rw, 1, px);
    if (!f) {
        logOnce("font cannot be opened: " + path + " (" + SDL_GetError() + ")");
        files_.erase(file);  // tried again next time, as the file may yet be put right
        return nullptr;
    }
    // Measuring wants widths that scale linearly; drawing wants crisp glyphs.
    TTF_SetFontHinting(f, px == kMeasurePx ? TTF_HINTING_NONE : TTF_HINTING_LIGHT);
    // A scale tween asks for a new size every frame: keep the most recent few dozen.
    constexpr std::size_t kMaxFonts = 24;
    // The new font is not in the map yet, so it cannot be picked for closing. Fonts at the
    // measuring size are spared, even when that leaves more than 24 open.
    if (fonts_.size() >= kMaxFonts) {
        auto oldest = fonts_.begin();
        for (auto i = fonts_.begin(); i != fonts_.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse && i->first.second != kMeasurePx) oldest = i;
        if (oldest->first.second != kMeasurePx) {
            TTF_CloseFont(oldest->second.font);
            fonts_.erase(oldest);
        }
    }
    fonts_[{path, px}] = {f, clock_};
    return f;
}

// ---- measuring ----

namespace {

TextMeasure measureWithFont(const std::string& text, const std::string& fontName, double size,
                            double wrapWidth) {
    TTF_Font* f = FontCache::instance().get(fontPathFor(fontName), kMeasurePx);
    if (!f) return approximateTextMeasure(text, fontName, size, wrapWidth);
    const double k = size / kMeasurePx;
    // Shaping a line is the slow part, and the same few lines come again and again (a clock's
    // digits, a score): widths at the measuring size are kept by font and line.
    static std::unordered_map<std::string, int> widths;
    const std::string fontKey = fontPathFor(fontName) + '\x1f';
    auto widthOf = [&](const std::string& s) {
        if (s.empty()) return 0.0;
        const std::string key = fontKey + s;
        if (auto it = widths.find(key); it != widths.end()) return it->second * k;
        int w = 0, h = 0;
        // A line that cannot be measured counts as 0 wide and is not stored, so it is tried again.
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0.0;
        if (widths.size() >= 8192) widths.clear();
        widths.emplace(key, w);
        return w * k;
    };
    TextMeasure m;
    std::size_t start = 0;
    // One round for each paragraph. Empty text gives one empty line, and a trailing newline adds
    // an empty line at the end.
    for (;;) {
        const auto nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0) {
            m.lines.push_back(para);
        } else {
            // Words go on the line while they fit; a word longer than the width gets a line alone.
            std::string line;
            std::size_t ws = 0;
            for (;;) {
                const auto sp = para.find(' ', ws);
                const std::string word =
                    para.substr(ws, sp == std::string::npos ? std::string::npos : sp - ws);
                const std::string trial = line.empty() ? word : line + " " + word;
                // The test for an empty line puts at least one word on each line, however narrow
                // the wrap width is.
                if (!line.empty() && widthOf(trial) > wrapWidth) {
                    m.lines.push_back(line);
                    line = word;
                } else {
                    line = trial;
                }
                if (sp == std::string::npos) break;
                ws = sp + 1;
            }
            m.lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    for (const auto& l : m.lines) m.width = std::max(m.width, widthOf(l));
    // Wrapped text reports the width it was given, not that of its longest line.
    if (wrapWidth > 0) m.width = wrapWidth;
    m.height = static_cast<double>(m.lines.size()) * TTF_FontLineSkip(f) * k;
    return m;
}

}  // namespace

bool installTextMeasurer() {
    // Opening the default font proves that real measuring can work before the approximation is
    // replaced.
    if (!FontCache::instance().get(fontPathFor(""), kMeasurePx)) return false;
    setTextMeasurer(measureWithFont);
    return true;
}

void removeTextMeasurer() {
    setTextMeasurer(nullptr);
}

}  // namespace platform::render
