// Pictures drawn only from a copy resized to the screen let their decoded original go and
// read it again when it is wanted: the pixels must come out exactly as if it had stayed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/CpuPainter.h"

namespace {

using namespace platform;
using render::CpuPainter;
using render::PaintImageRef;

constexpr int kW = 40, kH = 30;

// A picture with a gradient and soft alpha, so resampling and premultiplying both show.
SDL_Surface* makePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            px[y * (s->pitch / 4) + x] = (static_cast<std::uint32_t>(120 + 9 * x) << 24) |
                                         (static_cast<std::uint32_t>(15 * x) << 16) |
                                         (static_cast<std::uint32_t>(20 * y) << 8) | 0x40u;
    return s;
}

struct Canvas {
    CpuPainter painter;
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kW * kH, 0);
    Canvas() { painter.setTarget(px.data(), kW, kH, kW); }
    // The picture drawn upright at w x h pixels from the corner, on black.
    void draw(const render::PaintImage* img, int w, int h) {
        painter.clear();
        painter.quad(img, Affine{}, Bounds{0, 0, static_cast<double>(w), static_cast<double>(h)},
                     SDL_Color{255, 255, 255, 255}, SDL_FRect{0, 0, 1, 1});
        painter.endFrame();
    }
};

struct Reloadable {
    int reloads = 0;
    bool fails = false;
    PaintImageRef upload(CpuPainter& p) {
        SDL_Surface* s = makePicture();
        PaintImageRef img = p.uploadPicture(s, [this]() -> SDL_Surface* {
            ++reloads;
            return fails ? nullptr : makePicture();
        });
        SDL_FreeSurface(s);
        return img;
    }
};

// What a painter that never lets the original go draws.
std::vector<std::uint32_t> reference(int w, int h) {
    Canvas c;
    SDL_Surface* s = makePicture();
    PaintImageRef img = c.painter.upload(s);
    SDL_FreeSurface(s);
    c.draw(img.get(), w, h);
    return c.px;
}

TEST(CpuPainterPictureTest, ReadAgainOnlyWhenANewSizeOrTheOriginalIsWanted) {
    // sizes drawn in turn; reloads expected by the end of each
    struct Step {
        int w, h, reloads;
    };
    const std::vector<std::vector<Step>> runs = {
        // a backdrop at one size: the copy alone stays, nothing is read again
        {{32, 24, 0}, {32, 24, 0}, {32, 24, 0}},
        // a new size reads it once; from then on it stays
        {{32, 24, 0}, {24, 18, 1}, {40, 30, 1}, {32, 24, 1}},
        // drawn at its own size after a resized copy
        {{32, 24, 0}, {16, 12, 1}, {16, 12, 1}, {36, 27, 1}},
        // drawn at its own size first: the original is needed and never goes
        {{16, 12, 0}, {32, 24, 0}, {20, 15, 0}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        Canvas c;
        Reloadable pic;
        PaintImageRef img = pic.upload(c.painter);
        ASSERT_TRUE(img);
        for (std::size_t i = 0; i < runs[r].size(); ++i) {
            const Step& st = runs[r][i];
            c.draw(img.get(), st.w, st.h);
            EXPECT_EQ(c.px, reference(st.w, st.h)) << "run " << r << " step " << i;
            EXPECT_EQ(pic.reloads, st.reloads) << "run " << r << " step " << i;
        }
    }
}

TEST(CpuPainterPictureTest, APictureThatCannotBeReadAgainIsDrawnClear) {
    Canvas c;
    Reloadable pic;
    PaintImageRef img = pic.upload(c.painter);
    c.draw(img.get(), 32, 24);
    pic.fails = true;
    c.draw(img.get(), 24, 18);
    EXPECT_EQ(pic.reloads, 1);
    EXPECT_EQ(c.px, std::vector<std::uint32_t>(kW * kH, 0xFF000000u));
}

TEST(CpuPainterPictureTest, APictureGoneBeforeTheFrameEndsOrOutlivingThePainter) {
    Reloadable pic;
    {
        Canvas c;
        PaintImageRef img = pic.upload(c.painter);
        c.painter.quad(img.get(), Affine{}, Bounds{0, 0, 32, 24}, SDL_Color{255, 255, 255, 255},
                       SDL_FRect{0, 0, 1, 1});
        img.reset();  // released mid-frame: the frame's end must not touch it
        c.painter.endFrame();
    }
    PaintImageRef kept;
    {
        Canvas c;
        kept = pic.upload(c.painter);
        c.draw(kept.get(), 32, 24);
    }
    kept.reset();  // the painter went first
    EXPECT_EQ(pic.reloads, 0);
}

}  // namespace
