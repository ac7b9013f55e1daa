#pragma once
// The real window: SDL video, the display tree drawn every frame something changed, mouse
// and touch-screen input, and the loop on the real clock.
//
// Open the window first, then boot the engine with its layout size, then run. The scenes
// are laid out for the window's shape (the design's content area scaled to cover
// it, cropped equally on both sides) where the game was made for that shape, from 4:3 to
// 19.5:9 in landscape; for a portrait or odd window, for the largest part of it of the
// nearest such shape. The picture always fits the window whole, black beside it where the
// shapes differ. After a resize the scene on show keeps its layout, fitted into the new
// window; the next scene is laid out for the window as it is then.
//
// Keys: Ctrl+Q quits; Escape closes an alert, or else leaves full screen; F11 leaves full
// screen and enters it again.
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

// The layout size for an output of w x h pixels.
void layoutSize(int w, int h, int& lw, int& lh);

class Window {
  public:
    // Null, with a console line, when no window can be opened.
    static std::unique_ptr<Window> open(const WindowOptions& o);
    ~Window();

    // Size of the drawable area in device pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    // The pixel size the scenes are laid out for (see above): the engine's screen size.
    int layoutWidth() const;
    int layoutHeight() const;
    bool fullscreen() const;
    // Resizes the window, as its user would by its frame.
    void setSize(int w, int h);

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
