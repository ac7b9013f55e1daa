/*
 * Gives the renderer a memory surface to draw on and copies the result out as pixels or PNG files.
 * The constructor builds surface, painter and renderer in that order and stops at the first
 * failure; the renderer comes last, so its presence is what ok() tests. The other methods do
 * nothing or return empty values without it. The surface lives as long as the object, which lets
 * successive renders repaint only what changed.
 */
#include "platform/render/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/CpuPainter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlPainter.h"
#include "platform/system/SdlFiles.h"

namespace platform::render {

struct Offscreen::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Painter> painter;
    // The same object as painter, which owns it. It is null with SDL's backend, so it also serves
    // as the test for whether partial repaints are possible.
    CpuPainter* cpu = nullptr;
    std::unique_ptr<Renderer> renderer;
};

Offscreen::Offscreen(int w, int h, Backend backend) : impl_(std::make_unique<Impl>()) {
    if (Engine::running()) Engine::get().setPixelSize(w, h);
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        logLine(std::string("offscreen drawing unavailable: ") + SDL_GetError());
        return;
    }
    if (backend == Backend::Cpu) {
        auto cpu = std::make_unique<CpuPainter>();
        impl_->cpu = cpu.get();
        impl_->painter = std::move(cpu);
    } else {
        impl_->sdl = SDL_CreateSoftwareRenderer(impl_->surface);
        if (!impl_->sdl) {
            logLine(std::string("offscreen drawing unavailable: ") + SDL_GetError());
            return;
        }
        impl_->painter = std::make_unique<SdlPainter>(impl_->sdl);
    }
    impl_->renderer = std::make_unique<Renderer>(*impl_->painter);
    // The surface keeps its pixels between renders; SDL's renderer path draws whole frames.
    impl_->renderer->setPartialRepaint(impl_->cpu != nullptr);
}

void Offscreen::setPartialRepaint(bool on) {
    if (ok()) impl_->renderer->setPartialRepaint(on && impl_->cpu);
}

std::int64_t Offscreen::pixelsPainted() const {
    return ok() ? impl_->renderer->pixelsPainted() : 0;
}

Offscreen::~Offscreen() {
    // The renderer refers to the painter, the painter to SDL's renderer, and that one draws into
    // the surface, so they go in this order.
    impl_->renderer.reset();
    impl_->painter.reset();
    if (impl_->sdl) SDL_DestroyRenderer(impl_->sdl);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool Offscreen::ok() const {
    return impl_->renderer != nullptr;
}

void Offscreen::render() {
    if (!ok()) return;
    SDL_Surface* s = impl_->surface;
    // The pitch is in bytes and setTarget wants pixels of 4 bytes each.
    if (impl_->cpu) impl_->cpu->setTarget(static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    impl_->renderer->draw(s->w, s->h);
}

namespace {
// The rows of an ARGB8888 surface, without its row padding.
Pixels copyPixels(SDL_Surface* s) {
    Pixels p;
    p.width = s->w;
    p.height = s->h;
    p.argb.resize(static_cast<std::size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    // Copied row by row, because the pitch may be larger than the width times 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&p.argb[static_cast<std::size_t>(y) * s->w],
                    static_cast<Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    return p;
}
}  // namespace

Pixels Offscreen::pixels() const {
    if (!ok()) return {};
    return copyPixels(impl_->surface);
}

bool writePng(const Pixels& p, const std::string& path) {
    // The surface borrows the pixels of p without copying them, so p has to stay alive until the
    // surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(p.argb.data()), p.width,
                                                        p.height, 32, p.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) logLine("screenshot cannot be written: " + path);
    return ok;
}

std::optional<Pixels> readPng(const std::string& path) {
    SDL_Surface* loaded = system::loadImageFile(path);
    if (!loaded) return std::nullopt;
    // PNG files decode to various formats, and copyPixels counts on 4 bytes per pixel in ARGB
    // order.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Pixels p = copyPixels(s);
    SDL_FreeSurface(s);
    return p;
}

bool saveScreenshot(const std::string& path, int w, int h) {
    Offscreen o(w, h);
    if (!o.ok()) return false;
    o.render();
    return writePng(o.pixels(), path);
}

}  // namespace platform::render
