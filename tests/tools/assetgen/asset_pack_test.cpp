// The generated asset pack: every file the game names is there at its size, the
// sprite sheets are laid out as their frame tables say, and every sound decodes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <regex>

#include "PackFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPack = TIBBLEROO_ASSET_DIR;

#define SKIP_WITHOUT_PACK()                                            \
    if (!fs::exists(kPack / "images") || !fs::exists(kPack / "audio")) \
    GTEST_SKIP() << "no asset pack at " << kPack << " (build the 'assets' target)"

std::string variant(const std::string& path) {
    auto dot = path.rfind('.');
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

// Expands a family line ("images/pet_N.png" with "FAMILY N=1..16") to its paths.
std::vector<std::string> expand(const std::string& path, const std::string& note) {
    std::vector<std::string> out = {path};
    if (note.rfind("FAMILY", 0) != 0) return out;
    std::string ranges = note.substr(0, note.find('('));
    std::regex var(R"(([A-Za-z])=(?:[A-Za-z]+ )?(\d+)\.\.(\d+))");
    for (std::sregex_iterator it(ranges.begin(), ranges.end(), var), end; it != end; ++it) {
        std::string name = (*it)[1];
        int lo = std::stoi((*it)[2]), hi = std::stoi((*it)[3]);
        std::vector<std::string> next;
        for (const auto& p : out) {
            // The letter stands alone between underscores, or before "b" (menu_mission_Nb).
            std::regex slot("_" + name + "(?=[_.b])");
            for (int v = lo; v <= hi; ++v)
                next.push_back(std::regex_replace(p, slot, "_" + std::to_string(v)));
        }
        out = next;
    }
    return out;
}

struct Listed {
    std::string path, kind, size;
};

std::vector<Listed> listedFiles() {
    std::vector<Listed> out;
    auto tsv = packtest::sharedFile("assets.tsv");
    if (!tsv) return out;
    for (const auto& row : packtest::readTsv(*tsv)) {
        if (row.size() < 5) continue;
        const std::string& p = row[0];
        if (p.rfind("images/", 0) && p.rfind("animations/", 0) && p.rfind("audio/", 0)) continue;
        for (const auto& one : expand(p, row[4])) out.push_back({one, row[1], row[2]});
    }
    return out;
}

TEST(AssetPack, EveryListedFileExistsAtItsDesignSize) {
    SKIP_WITHOUT_PACK();
    auto files = listedFiles();
    if (files.empty()) GTEST_SKIP() << "the shared asset list is not beside this checkout";
    EXPECT_GT(files.size(), 1500u);
    std::regex leading(R"(^(\d+)x(\d+))"), sheet(R"(sheet (\d+)x(\d+))");
    int checkedSizes = 0;
    for (const auto& f : files) {
        ASSERT_TRUE(fs::exists(kPack / f.path)) << f.path;
        if (f.kind == "sound" || f.kind == "stream") continue;
        ASSERT_TRUE(fs::exists(kPack / variant(f.path))) << variant(f.path);
        auto size = packtest::imageSize(kPack / f.path);
        auto size2 = packtest::imageSize(kPack / variant(f.path));
        ASSERT_TRUE(size && size2) << f.path << " is not a " << fs::path(f.path).extension();
        EXPECT_EQ(size2->first, size->first * 2) << f.path;
        EXPECT_EQ(size2->second, size->second * 2) << f.path;
        // A sheet line may give two sizes (the flyer is cut differently by mission): any one fits.
        std::vector<std::pair<int, int>> allowed;
        std::smatch m;
        for (std::sregex_iterator it(f.size.begin(), f.size.end(), sheet), end; it != end; ++it)
            allowed.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
        if (allowed.empty() && std::regex_search(f.size, m, leading))
            allowed.push_back({std::stoi(m[1]), std::stoi(m[2])});
        if (allowed.empty()) continue;  // sized by the screen or left open
        ++checkedSizes;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), *size), allowed.end())
            << f.path << " is " << size->first << "x" << size->second << ", listed as " << f.size;
    }
    EXPECT_GT(checkedSizes, 1000);
}

// ------------------------------------------------------------- sprite sheets

struct Sheet {
    std::string path;
    int w, h, fw, fh;
    std::vector<std::pair<int, int>> frames;  // frame 1 first
    std::vector<std::pair<int, int>> emptyCells;
};

std::vector<Sheet> frameTables() {
    std::vector<Sheet> s;
    Sheet key{"animations/key_animation.png", 290, 60, 46, 56, {}, {}};
    for (int x : {242, 194, 146, 98, 50, 2, 50, 98, 146, 194, 242}) key.frames.push_back({x, 2});
    s.push_back(key);
    s.push_back({"animations/lock_anim.png",
                 1412,
                 938,
                 233,
                 310,
                 {{1177, 314},
                  {942, 626},
                  {942, 314},
                  {707, 626},
                  {707, 314},
                  {1177, 2},
                  {942, 2},
                  {707, 2},
                  {472, 626},
                  {472, 314},
                  {472, 2},
                  {237, 626},
                  {237, 314},
                  {237, 2},
                  {2, 626},
                  {2, 314},
                  {2, 2}},
                 {{1177, 626}}});
    Sheet bang{"animations/polly_headbang.png", 100, 398, 96, 64, {}, {}};
    for (int y : {332, 266, 200, 134, 68, 2}) bang.frames.push_back({2, y});
    s.push_back(bang);
    Sheet jump{"animations/polly_jumping.png", 672, 196, 65, 95, {}, {}};
    for (int c = 9; c >= 0; --c) {
        jump.frames.push_back({2 + 67 * c, 99});
        jump.frames.push_back({2 + 67 * c, 2});
    }
    jump.frames.push_back({605, 99});
    s.push_back(jump);
    Sheet wag{"animations/polly_tailwag.png", 794, 69, 97, 65, {}, {}};
    for (int c = 7; c >= 0; --c) wag.frames.push_back({2 + 99 * c, 2});
    wag.frames.push_back({695, 2});
    s.push_back(wag);
    return s;
}

struct Pixels {
    SDL_Surface* surface = nullptr;
    explicit Pixels(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Pixels() { SDL_FreeSurface(surface); }
    int alpha(int x, int y) const {
        auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return row[x * 4 + 3];
    }
    // Pixels in the rectangle that are not fully transparent.
    int inked(int x, int y, int w, int h) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += alpha(i, j) > 0;
        return n;
    }
};

TEST(AssetPack, SpriteSheetsMatchTheirFrameTables) {
    SKIP_WITHOUT_PACK();
    for (const Sheet& s : frameTables())
        for (int factor : {1, 2}) {
            std::string path = factor == 1 ? s.path : variant(s.path);
            SCOPED_TRACE(path);
            Pixels px(kPack / path);
            ASSERT_NE(px.surface, nullptr);
            ASSERT_EQ(px.surface->w, s.w * factor);
            ASSERT_EQ(px.surface->h, s.h * factor);
            // Every frame cell holds a picture; everything outside the cells (margin, gaps,
            // the spare padlock cell) stays clear, so no neighbour bleeds into a frame.
            std::vector<std::vector<bool>> inCell(px.surface->h, std::vector<bool>(px.surface->w, false));
            std::map<std::pair<int, int>, int> cellInk;
            for (auto [x, y] : s.frames) {
                int ink = px.inked(x * factor, y * factor, s.fw * factor, s.fh * factor);
                EXPECT_GT(ink, s.fw * s.fh * factor * factor / 20) << "frame cell " << x << "," << y;
                cellInk[{x, y}] = ink;
                for (int j = y * factor; j < (y + s.fh) * factor; ++j)
                    for (int i = x * factor; i < (x + s.fw) * factor; ++i) inCell[j][i] = true;
            }
            int outside = 0;
            for (int j = 0; j < px.surface->h; ++j)
                for (int i = 0; i < px.surface->w; ++i) outside += !inCell[j][i] && px.alpha(i, j) > 0;
            EXPECT_EQ(outside, 0);
            for (auto [x, y] : s.emptyCells)
                EXPECT_EQ(px.inked(x * factor, y * factor, s.fw * factor, s.fh * factor), 0);
        }
}

TEST(AssetPack, KeyFramesSwingThroughSixDifferentPictures) {
    SKIP_WITHOUT_PACK();
    Pixels px(kPack / "animations/key_animation.png");
    ASSERT_NE(px.surface, nullptr);
    // Distinct cells must differ, or the key would not move.
    std::vector<std::vector<int>> columns;
    for (int x : {2, 50, 98, 146, 194, 242}) {
        std::vector<int> col;
        for (int i = 0; i < 46; ++i) col.push_back(px.inked(x + i, 2, 1, 56));
        columns.push_back(col);
    }
    for (size_t a = 0; a < columns.size(); ++a)
        for (size_t b = a + 1; b < columns.size(); ++b) EXPECT_NE(columns[a], columns[b]) << a << " vs " << b;
}

TEST(AssetPack, MinigameSheetsSplitIntoEqualFrames) {
    SKIP_WITHOUT_PACK();
    struct Row {
        std::string path;
        int frames, fw, fh;
    };
    // The flyer sheet is cut 65 wide (missions 2-4) and 62 wide (mission 1): both cuts
    // must show a whole bird in each frame, so nothing is drawn across either cut line.
    for (const Row& r : {Row{"images/flappy_fly.png", 2, 65, 42}, Row{"images/tap_hint.png", 2, 115, 70},
                         Row{"images/cloud.png", 3, 128, 71}}) {
        SCOPED_TRACE(r.path);
        Pixels px(kPack / r.path);
        ASSERT_NE(px.surface, nullptr);
        EXPECT_EQ(px.surface->w, r.frames * r.fw);
        EXPECT_EQ(px.surface->h, r.fh);
        for (int f = 0; f < r.frames; ++f) EXPECT_GT(px.inked(f * r.fw, 0, r.fw, r.fh), r.fw * r.fh / 10);
        for (int y = 0; y < r.fh; ++y) EXPECT_EQ(px.alpha(r.fw - 1, y), 0) << "frame border at y " << y;
    }
    Pixels fly(kPack / "images/flappy_fly.png");
    ASSERT_NE(fly.surface, nullptr);
    EXPECT_EQ(fly.inked(62, 0, 3, 42), 0) << "the 62-wide cut runs through a bird";
    EXPECT_EQ(fly.inked(0, 40, 130, 2), 0) << "the 40-high cut runs through a bird";
}

TEST(AssetPack, BarMaskWindowCoversTheTimeBar) {
    SKIP_WITHOUT_PACK();
    // The mask's centre lies 60 units right of the bar's centre at the layer's y 0; the
    // 104 x 11 bar, 13 units lower, must lie wholly inside its window and nothing right of it.
    Pixels px(kPack / "images/mask_bar.png");
    ASSERT_NE(px.surface, nullptr);
    int cx = px.surface->w / 2, cy = px.surface->h / 2;
    int barLeft = cx - 60 - 52, barTop = cy + 13 - 5;
    EXPECT_EQ(px.inked(barLeft, barTop, 104, 11), 104 * 11);
    EXPECT_EQ(px.inked(barLeft + 104, 0, px.surface->w - barLeft - 104, px.surface->h), 0);
    EXPECT_EQ(px.inked(0, 0, barLeft, px.surface->h), 0);
}

TEST(AssetPack, ClearImageIsFullyTransparent) {
    SKIP_WITHOUT_PACK();
    Pixels px(kPack / "images/clear.png");
    ASSERT_NE(px.surface, nullptr);
    EXPECT_EQ(px.inked(0, 0, px.surface->w, px.surface->h), 0);
}

TEST(AssetPack, FreePlayCopyPicturesLieOverTheMissionPicturesAndLeaveThemInSight) {
    SKIP_WITHOUT_PACK();
    for (int m = 1; m <= 4; ++m)
        for (int factor : {1, 2}) {
            const std::string path = "images/menu_mission_" + std::to_string(m) + "b.png";
            SCOPED_TRACE(factor == 1 ? path : variant(path));
            Pixels px(kPack / (factor == 1 ? path : variant(path)));
            ASSERT_NE(px.surface, nullptr);
            EXPECT_EQ(px.surface->w, 190 * factor);
            EXPECT_EQ(px.surface->h, 172 * factor);
            const auto f = [factor](int v) { return v * factor; };
            // The sash across the top-right corner, the rest of the card clear: the number
            // badge at the top left and the pets along the bottom stay in sight.
            EXPECT_EQ(px.alpha(f(146), f(42)), 255);
            EXPECT_EQ(px.inked(f(10), f(8), f(50), f(50)), 0);
            EXPECT_EQ(px.inked(f(10), f(60), f(110), f(100)), 0);
            EXPECT_EQ(px.inked(f(10), f(110), f(165), f(45)), 0);
            // Nothing outside the card's corner, where the mission picture shows none.
            EXPECT_EQ(px.inked(f(186), 0, f(4), f(8)), 0);
        }
}

// -------------------------------------------------------------------- sounds

// Seconds of audio in an MP3, decoding every frame; negative if it does not decode.
double decodedSeconds(const fs::path& file) {
    static bool ready = mpg123_init() == MPG123_OK;
    if (!ready) return -1;
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return -1;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    double seconds = -1;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(h, file.c_str()) == MPG123_OK &&
        mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK) {
        std::vector<unsigned char> buf(1 << 16);
        size_t total = 0, got = 0;
        int rc;
        while ((rc = mpg123_read(h, buf.data(), buf.size(), &got)) == MPG123_OK || rc == MPG123_NEW_FORMAT)
            total += got;
        total += got;
        if (rc == MPG123_DONE && rate > 0)
            seconds = double(total) / (rate * channels * mpg123_encsize(encoding));
    }
    mpg123_close(h);
    mpg123_delete(h);
    return seconds;
}

TEST(AssetPack, EverySoundDecodesAtAPlausibleLength) {
    SKIP_WITHOUT_PACK();
    std::regex word(R"(correct_\d_\d+_\d+\.mp3)");
    int sounds = 0;
    for (const auto& entry : fs::directory_iterator(kPack / "audio")) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".mp3") continue;
        ++sounds;
        double s = decodedSeconds(entry.path());
        ASSERT_GT(s, 0) << name << " does not decode";
        if (std::regex_match(name, word)) {
            EXPECT_GE(s, 0.2) << name;
            EXPECT_LE(s, 1.6) << name;  // 1.5 s of speech plus the encoder's padding
        } else if (name.rfind("soundtrack_", 0) == 0) {
            EXPECT_GE(s, 10) << name;
            EXPECT_LE(s, 70) << name;
        } else if (name.rfind("audio_story_", 0) == 0) {
            EXPECT_GE(s, 1.5) << name;
            EXPECT_LE(s, 8) << name;  // the narration must end before the page moves on
        } else {
            EXPECT_LE(s, 4) << name;
        }
    }
    EXPECT_GE(sounds, 513);
}

}  // namespace
