#pragma once
// The real window: SDL video, the display tree drawn every frame something changed, mouse
// and touch-screen input, and the loop on the real clock.
//
// Open the window first (its size is the device's pixel size), then boot the engine with
// that size, then run. The design's content area is scaled to cover the window and
// cropped equally on both sides; resizing the window keeps that true.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::render {

struct WindowOptions {
    bool fullscreen = true;
    int width = 960, height = 640;  // window size in screen pixels when not full screen
    std::string title;  // the application's name (EngineConfig::appName)
    std::function<void()> onFirstFrame;  // called once the first frame is on screen
};

class Window {
  public:
    // Null, with a console line, when no window can be opened.
    static std::unique_ptr<Window> open(const WindowOptions& o);
    ~Window();

    // Size of the drawable area in device pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // Presents frames (at the display's rate where the renderer has vsync, else on the
    // game's 60 Hz steps) until the window is closed or the quit key (Ctrl+Q) is pressed.
    // A still screen is not redrawn; while nothing moves the loop sleeps until input or
    // the next timer.
    void run();
    // One pass of the loop without waiting: input, the game steps the real clock has made
    // due, a draw if the screen changed. False once the window should close.
    bool step();
    // Ends run() after the current frame.
    void quit();
    // Frames actually drawn and presented so far.
    std::uint64_t framesDrawn() const;

  private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
