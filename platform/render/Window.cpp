#include "platform/render/Window.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/CpuPainter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlPainter.h"

namespace platform::render {

struct Window::Impl {
    WindowOptions options;
    SDL_Window* win = nullptr;
    SDL_Renderer* sdl = nullptr;  // null: drawn by our own rasteriser into the window surface
    std::unique_ptr<Painter> painter;
    CpuPainter* cpu = nullptr;
    std::unique_ptr<Renderer> renderer;
    SDL_Surface* lastSurface = nullptr;
    int lastSurfaceW = 0, lastSurfaceH = 0;
    bool exposed = false;              // the window system lost what the window showed
    int followedW = 0, followedH = 0;  // the output size the layout was last asked for
    bool vsync = false;
    bool quit = false;
    bool dirty = true;
    bool presented = false;  // by the last step
    bool fullscreenPending = false;
    std::uint64_t drawn = 0;
    std::uint64_t lastSignature = 0;
    Uint64 start = 0;
    // One touch at a time: either the mouse button or one finger owns it.
    bool mouseDown = false;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    double lastX = 0, lastY = 0;  // content units of the touch in progress

    double ms() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }
    void outputSize(int& w, int& h) const {
        if (sdl && SDL_GetRendererOutputSize(sdl, &w, &h) == 0) return;
        SDL_GetWindowSizeInPixels(win, &w, &h);
    }
    // Draws a frame and puts it on screen; false when the window surface is unusable.
    bool paint(int w, int h);
    // Device pixels -> content units, the inverse of where the renderer puts the picture.
    void toContent(double px, double py, double& cx, double& cy) const {
        int w = 1, h = 1;
        outputSize(w, h);
        const Point p = contentToPixels(w, h).inverse().apply({px, py});
        cx = p.x;
        cy = p.y;
    }
    bool isFullscreen() const {
        return fullscreenPending || (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    void leaveFullscreen();
    void enterFullscreen();
    // The scenes are laid out for the window's own shape where the game was made for it,
    // else for the largest part of the window of the nearest such shape.
    void followWindowSize() {
        int w = 0, h = 0;
        outputSize(w, h);
        int lw = 0, lh = 0;
        layoutSize(w, h, lw, lh);
        Engine::get().requestPixelSize(lw, lh);
    }
    void windowToContent(int x, int y, double& cx, double& cy) const {
        int ww = 1, wh = 1, w = 1, h = 1;
        SDL_GetWindowSize(win, &ww, &wh);
        outputSize(w, h);
        toContent(x * static_cast<double>(w) / std::max(1, ww), y * static_cast<double>(h) / std::max(1, wh),
                  cx, cy);
    }
    void touch(TouchPhase phase, double cx, double cy) {
        lastX = cx;
        lastY = cy;
        Engine::get().input().queueTouch(phase, cx, cy);
    }
    void handle(const SDL_Event& e);
};

void Window::Impl::handle(const SDL_Event& e) {
    double cx = 0, cy = 0;
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) quit = true;
            // Escape closes an alert first; otherwise it, like F11, leaves full screen, and
            // F11 enters it again.
            if (e.key.keysym.sym == SDLK_ESCAPE && Engine::get().native().alertShowing())
                Engine::get().native().closeAlert();
            else if (e.key.keysym.sym == SDLK_ESCAPE && isFullscreen())
                leaveFullscreen();
            else if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                isFullscreen() ? leaveFullscreen() : enterFullscreen();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    followWindowSize();
                    dirty = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    dirty = true;
                    exposed = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A touch cut off by another window never gets its release.
                    if (mouseDown || fingerDown) touch(TouchPhase::Cancelled, lastX, lastY);
                    mouseDown = fingerDown = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown || fingerDown) break;
            mouseDown = true;
            windowToContent(e.button.x, e.button.y, cx, cy);
            touch(TouchPhase::Began, cx, cy);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            windowToContent(e.motion.x, e.motion.y, cx, cy);
            touch(TouchPhase::Moved, cx, cy);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                break;
            mouseDown = false;
            windowToContent(e.button.x, e.button.y, cx, cy);
            touch(TouchPhase::Ended, cx, cy);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            if (down) {
                if (mouseDown || fingerDown) break;
                fingerDown = true;
                finger = e.tfinger.fingerId;
            } else if (!fingerDown || e.tfinger.fingerId != finger) {
                break;
            }
            int w = 1, h = 1;
            outputSize(w, h);
            toContent(e.tfinger.x * w, e.tfinger.y * h, cx, cy);
            if (e.type == SDL_FINGERUP) fingerDown = false;
            touch(down                     ? TouchPhase::Began
                  : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                           : TouchPhase::Moved,
                  cx, cy);
            break;
        }
        default:
            break;
    }
}

void Window::Impl::leaveFullscreen() {
    fullscreenPending = false;
    SDL_SetWindowFullscreen(win, 0);
    SDL_SetWindowBordered(win, SDL_TRUE);
    SDL_SetWindowResizable(win, SDL_TRUE);
    SDL_SetWindowSize(win, std::max(1, options.width), std::max(1, options.height));
    SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    followWindowSize();
    dirty = true;
}

void Window::Impl::enterFullscreen() {
    SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP);
    followWindowSize();
    dirty = true;
}

void layoutSize(int w, int h, int& lw, int& lh) {
    // From a 4:3 tablet to a 19.5:9 phone, in landscape.
    constexpr double kNarrowest = 4.0 / 3, kWidest = 19.5 / 9;
    w = std::max(1, w);
    h = std::max(1, h);
    const double aspect = static_cast<double>(w) / h;
    lw = w;
    lh = h;
    if (aspect < kNarrowest - 1e-9)
        lh = std::max(1, static_cast<int>(std::lround(w / kNarrowest)));
    else if (aspect > kWidest + 1e-9)
        lw = std::max(1, static_cast<int>(std::lround(h * kWidest)));
}

bool Window::Impl::paint(int w, int h) {
    if (sdl) {
        renderer->draw(w, h);
        SDL_RenderPresent(sdl);
        return true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(win);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000 ||
        surface->format->Gmask != 0x0000FF00 || surface->format->Bmask != 0x000000FF) {
        logOnce(std::string("window surface unusable: ") +
                (surface ? SDL_GetPixelFormatName(surface->format->format) : SDL_GetError()));
        renderer->invalidate();
        return false;
    }
    // A new surface (the window was resized or re-created) holds nothing of the last frame.
    if (surface != lastSurface || surface->w != lastSurfaceW || surface->h != lastSurfaceH)
        renderer->invalidate();
    lastSurface = surface;
    lastSurfaceW = surface->w;
    lastSurfaceH = surface->h;
    SDL_LockSurface(surface);
    cpu->setTarget(static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4);
    renderer->draw(surface->w, surface->h);
    SDL_UnlockSurface(surface);
    // Only what was painted goes to the screen.
    const auto& rects = renderer->painted();
    if (exposed) {
        SDL_UpdateWindowSurface(win);  // the whole frame, as it stands, shown again
        exposed = false;
    } else if (!rects.empty() &&
               SDL_UpdateWindowSurfaceRects(win, rects.data(), static_cast<int>(rects.size())) != 0) {
        SDL_UpdateWindowSurface(win);
    }
    return true;
}

namespace {
bool hasGpu() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}
}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    impl_->renderer.reset();
    impl_->painter.reset();
    if (impl_->sdl) SDL_DestroyRenderer(impl_->sdl);
    if (impl_->win) SDL_DestroyWindow(impl_->win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::open(const WindowOptions& o) {
    // Touches arrive as touches only, and the mouse only as the mouse: never both for one press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = driver && std::string(driver) == "software";
    if (!driver && !hasGpu()) {
        // OpenGL without a GPU is a software rasteriser too, only much larger and slower
        // to start: draw in software ourselves.
        logLine("no GPU: drawing in software");
        software = true;
    }
    // In software the frame goes straight into the window surface, not through an OpenGL texture.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logLine(std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    Impl& im = *w->impl_;
    im.options = o;
    im.start = SDL_GetPerformanceCounter();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = std::max(1, o.width),
        height = std::max(1, o.height);
    SDL_Rect screen{};
    if (o.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0) {
        // Switching to full screen waits for the window manager (a tenth of a second, more
        // without one). A borderless window over the whole screen looks the same, so the
        // first frame is painted into that and the switch follows it.
        flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
        x = screen.x;
        y = screen.y;
        width = screen.w;
        height = screen.h;
        im.fullscreenPending = true;
    } else if (o.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    im.win = SDL_CreateWindow(o.title.c_str(), x, y, width, height, flags);
    if (!im.win) {
        logLine(std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    if (!software) {
        im.sdl = SDL_CreateRenderer(im.win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!im.sdl) logLine(std::string("no GPU renderer (") + SDL_GetError() + "): drawing in software");
    }
    if (im.sdl) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(im.sdl, &info) == 0) im.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        im.painter = std::make_unique<SdlPainter>(im.sdl);
    } else {
        auto cpu = std::make_unique<CpuPainter>();
        im.cpu = cpu.get();
        im.painter = std::move(cpu);
    }
    im.renderer = std::make_unique<Renderer>(*im.painter);
    // Our own rasteriser paints into the window surface, which keeps the last frame.
    im.renderer->setPartialRepaint(im.cpu != nullptr);
    return w;
}

int Window::layoutWidth() const {
    int w = 0, h = 0, lw = 0, lh = 0;
    impl_->outputSize(w, h);
    layoutSize(w, h, lw, lh);
    return lw;
}

int Window::layoutHeight() const {
    int w = 0, h = 0, lw = 0, lh = 0;
    impl_->outputSize(w, h);
    layoutSize(w, h, lw, lh);
    return lh;
}

bool Window::fullscreen() const {
    return impl_->isFullscreen();
}

void Window::setSize(int w, int h) {
    SDL_SetWindowSize(impl_->win, std::max(1, w), std::max(1, h));
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    return h;
}

void Window::quit() {
    impl_->quit = true;
}

bool Window::step() {
    Impl& im = *impl_;
    auto& engine = Engine::get();
    int w = 0, h = 0;
    // The screen metrics follow the window, whatever resized it (from the next scene on);
    // before its input, which lands where the picture is.
    im.outputSize(w, h);
    if (w != im.followedW || h != im.followedH) {
        im.followedW = w;
        im.followedH = h;
        im.followWindowSize();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) im.handle(e);
    if (im.quit) return false;
    im.outputSize(w, h);
    // Game time moves on its own 60 Hz grid: this frame runs whatever steps the real
    // clock has made due (none, one, or a few after a slow frame), then draws once.
    engine.runDueSteps(im.ms());
    // Our own rasteriser works out what changed as it draws: nothing changed, nothing to do.
    // The GPU path compares a digest of the whole stage.
    const std::uint64_t sig = im.cpu ? 0 : im.renderer->signature(w, h);
    const bool changed = im.cpu ? im.renderer->prepare(w, h) : sig != im.lastSignature;
    im.presented = false;
    if ((im.dirty || changed) && im.paint(w, h)) {
        im.lastSignature = sig;
        im.dirty = false;
        im.presented = true;
        ++im.drawn;
        if (im.drawn == 1 && im.options.onFirstFrame) im.options.onFirstFrame();
        if (im.drawn == 1) malloc_trim(0);
        if (im.fullscreenPending && !im.quit) {
            im.fullscreenPending = false;
            SDL_SetWindowFullscreen(im.win, SDL_WINDOW_FULLSCREEN_DESKTOP);
            SDL_SetWindowResizable(im.win, SDL_TRUE);
        }
    }
    return !im.quit;
}

std::uint64_t Window::framesDrawn() const {
    return impl_->drawn;
}

void Window::run() {
    Impl& im = *impl_;
    auto& engine = Engine::get();
    while (step()) {
        const double now = im.ms();
        if (engine.idle()) {
            // Nothing moves: sleep until input, the next timer, or the time the sounds need
            // an update (a completion to deliver; the SDL backend's own event wakes us when a
            // sound ends). What falls due runs with the next step of the grid, not before.
            const double due = std::min(engine.nextWake(), engine.audio().nextUpdateDue());
            const double at = std::max(engine.realMsOf(due), engine.nextStepRealMs());
            const double wait = std::clamp(at - now, 0.0, 500.0);
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait)))) im.handle(e);
        } else if (im.presented && im.vsync) {
            // The present waited for the display; the next frame runs what fell due meanwhile.
        } else {
            // Without vsync, wait for the next step of the grid rather than spin.
            const double wait = engine.nextStepRealMs() - now;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait)));
        }
    }
}

}  // namespace platform::render
