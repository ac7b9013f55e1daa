// The real window under SDL's dummy video driver: mouse and touch-screen events become one
// touch at a time in content units, and a still screen is not drawn again.
#include "platform/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Platform.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace {

using namespace platform;

struct Seen {
    TouchPhase phase;
    double x, y;
};

class WindowTest : public ::testing::Test {
  protected:
    void open(int w, int h, bool fullscreen = false, std::function<std::unique_ptr<Audio>()> makeAudio = {}) {
        EngineConfig cfg;
        cfg.makeAudio = std::move(makeAudio);
        char tmpl[] = "/tmp/tibbleroo-window-XXXXXX";
        docs_ = mkdtemp(tmpl);
        cfg.documentsDir = docs_;
        Engine::boot(cfg);
        render::WindowOptions o;
        o.fullscreen = fullscreen;
        o.width = w;
        o.height = h;
        window_ = render::Window::open(o);
        if (!window_) GTEST_SKIP() << "no video driver";
        // A catcher over the whole content area records what arrives.
        catcher_ = display::makeRect(nullptr, 240, 160, 480, 320);
        catcher_->setTouchListener([this](TouchEvent& e) {
            seen_.push_back({e.phase, e.x, e.y});
            return true;
        });
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        catcher_.reset();
        window_.reset();
        Engine::shutdown();
        std::filesystem::remove_all(docs_);
    }

    static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    std::string docs_;
    std::unique_ptr<render::Window> window_;
    std::shared_ptr<Shape> catcher_;
    std::vector<Seen> seen_;
};

TEST_F(WindowTest, MouseAndFingersMakeOneTouchInContentUnits) {
    open(960, 640);  // content scale 2, nothing cropped
    mouse(SDL_MOUSEBUTTONDOWN, 480, 320);
    mouse(SDL_MOUSEMOTION, 500, 330);
    mouse(SDL_MOUSEBUTTONUP, 500, 330);
    ASSERT_TRUE(window_->step());
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[0].phase, TouchPhase::Began);
    EXPECT_DOUBLE_EQ(seen_[0].x, 240);
    EXPECT_DOUBLE_EQ(seen_[0].y, 160);
    EXPECT_EQ(seen_[1].phase, TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(seen_[1].x, 250);
    EXPECT_EQ(seen_[2].phase, TouchPhase::Ended);

    // A finger, the mouse events the system makes up for it, and a second finger: one touch.
    seen_.clear();
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 240, 320, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.5f);
    finger(SDL_FINGERUP, 8, 0.8f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 240, 320, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    // Input waits for the next 60 Hz game step; a window pass on the heels of the last has none.
    SDL_Delay(20);
    ASSERT_TRUE(window_->step());
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].phase, TouchPhase::Began);
    EXPECT_DOUBLE_EQ(seen_[0].x, 120);
    EXPECT_DOUBLE_EQ(seen_[0].y, 160);
    EXPECT_EQ(seen_[1].phase, TouchPhase::Ended);
}

TEST_F(WindowTest, CroppedWindowMapsPixelsBackToContent) {
    open(1024, 768);  // scale 2.4: the content is 1152 wide, 64 pixels cropped each side
    mouse(SDL_MOUSEBUTTONDOWN, 0, 384);
    mouse(SDL_MOUSEBUTTONUP, 0, 384);
    ASSERT_TRUE(window_->step());
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_NEAR(seen_[0].x, 64 / 2.4, 1e-9);
    EXPECT_NEAR(seen_[0].y, 160, 1e-9);
    EXPECT_NEAR(display::visibleLeft(), 64 / 2.4, 1e-9);
}

TEST_F(WindowTest, StillScreenIsNotDrawnAgain) {
    open(480, 320);
    ASSERT_TRUE(window_->step());
    ASSERT_TRUE(window_->step());
    EXPECT_EQ(window_->framesDrawn(), 1u);
    catcher_->x += 1;
    ASSERT_TRUE(window_->step());
    EXPECT_EQ(window_->framesDrawn(), 2u);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window_->step()) << "closing the window ends the loop";
}

// A portrait window: the scenes are laid out for a 4:3 landscape part of it, and the picture
// fits the window whole, black above and below. Every one of the 480 units can be reached.
TEST_F(WindowTest, PortraitWindowShowsTheWholePictureLetterboxed) {
    open(480, 720);
    ASSERT_TRUE(window_->step());
    EXPECT_EQ(window_->layoutWidth(), 480);
    EXPECT_EQ(window_->layoutHeight(), 360);
    EXPECT_NEAR(display::visibleWidth(), 480 / 1.125, 1e-9);
    EXPECT_NEAR(display::visibleHeight(), 320, 1e-9);
    // The picture: 480 x 360 pixels from y = 180; its left edge is the visible left.
    mouse(SDL_MOUSEBUTTONDOWN, 0, 180);
    mouse(SDL_MOUSEBUTTONUP, 0, 180);
    mouse(SDL_MOUSEBUTTONDOWN, 479, 539);
    mouse(SDL_MOUSEBUTTONUP, 479, 539);
    SDL_Delay(20);  // input waits for the next game step
    ASSERT_TRUE(window_->step());
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_NEAR(seen_[0].x, display::visibleLeft(), 1e-9);
    EXPECT_NEAR(seen_[0].y, 0, 1e-9);
    EXPECT_NEAR(seen_[2].x, 480 - display::visibleLeft() - 1 / 1.125, 1e-6);
    EXPECT_NEAR(seen_[2].y, 320 - 1 / 1.125, 1e-6);
}

// A resize keeps the scene on show as it was laid out, fitted into the new window; the
// next scene is laid out for the new shape.
TEST_F(WindowTest, AfterAResizeTheNextSceneIsLaidOutForTheNewShape) {
    open(960, 640);
    struct Blank : Scene {};
    SceneRegistry::add("window_blank_a", [] { return std::make_unique<Blank>(); });
    SceneRegistry::add("window_blank_b", [] { return std::make_unique<Blank>(); });
    scenes::switchTo("window_blank_a");
    ASSERT_TRUE(window_->step());
    window_->setSize(1280, 600);
    ASSERT_TRUE(window_->step());
    if (window_->pixelWidth() != 1280) GTEST_SKIP() << "this video driver does not resize windows";
    EXPECT_NEAR(display::visibleHeight(), 320, 1e-9) << "the scene on show was laid out again";
    // The old layout fits whole: 480 x 320 units at 1.875 pixels each, centred.
    seen_.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 190, 0);
    mouse(SDL_MOUSEBUTTONUP, 190, 0);
    SDL_Delay(20);  // input waits for the next game step
    ASSERT_TRUE(window_->step());
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_NEAR(seen_[0].x, 0, 1e-9);
    EXPECT_NEAR(seen_[0].y, 0, 1e-9);
    scenes::switchTo("window_blank_b");
    EXPECT_NEAR(display::visibleWidth(), 480, 1e-9);
    EXPECT_NEAR(display::visibleHeight(), 225, 1e-9);
    SceneRegistry::remove("window_blank_a");
    SceneRegistry::remove("window_blank_b");
}

TEST_F(WindowTest, EscapeAndF11LeaveFullScreenAndF11EntersItAgain) {
    open(960, 640, true);
    ASSERT_TRUE(window_->step());
    EXPECT_TRUE(window_->fullscreen());
    key(SDLK_F11);
    ASSERT_TRUE(window_->step());
    EXPECT_FALSE(window_->fullscreen());
    key(SDLK_F11);
    ASSERT_TRUE(window_->step());
    EXPECT_TRUE(window_->fullscreen());
    // With an alert showing, Escape closes the alert and nothing else.
    AlertOptions alert;
    alert.title = "A question";
    alert.buttons = {"OK"};
    Engine::get().native().openAlert(alert);
    key(SDLK_ESCAPE);
    ASSERT_TRUE(window_->step());
    EXPECT_FALSE(Engine::get().native().alertShowing());
    EXPECT_TRUE(window_->fullscreen());
    key(SDLK_ESCAPE);
    ASSERT_TRUE(window_->step());
    EXPECT_FALSE(window_->fullscreen());
    EXPECT_EQ(window_->pixelWidth(), 960) << "back at the window's own size";
}

}  // namespace

// The loop sleeps while sounds play, yet hears of their end at once: the SDL backend posts an
// event when one ends, and a callback queued by another (a stop) runs with the next step. A
// loop that only looked in on its longest sleep would take half a second.
TEST_F(WindowTest, ASleepingLoopDeliversSoundCompletionsOnTime) {
    open(480, 320, false, [] { return makeSdlAudio(); });
    auto& a = audio();
    auto shortTone = a.loadWhole(audio_test::mono22k());
    auto longTone = a.loadWhole(audio_test::stereo44k());
    ASSERT_FALSE(shortTone->missing);
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<double, bool>> ends;  // ms after the start, completed
    Clock::time_point start;
    auto at = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    PlayOptions held;
    held.channel = 2;
    held.loops = -1;
    held.onComplete = [&](bool done) {
        ends.emplace_back(at(), done);
        window_->quit();
    };
    PlayOptions first;
    first.channel = 1;
    first.onComplete = [&](bool done) {
        ends.emplace_back(at(), done);
        a.stop(2);
    };
    ASSERT_TRUE(window_->step());
    a.play(longTone, held);
    start = Clock::now();
    a.play(shortTone, first);
    window_->run();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[0].second);
    EXPECT_FALSE(ends[1].second);
    EXPECT_GE(ends[0].first, audio_test::kMonoMs - 20);
    EXPECT_LT(ends[0].first, audio_test::kMonoMs + 150) << "the end of the sound waited for the loop's sleep";
    EXPECT_LT(ends[1].first - ends[0].first, 100) << "the stop's callback waited for the loop's sleep";
}
