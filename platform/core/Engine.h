#pragma once
// The engine: one thread, one loop, game time on a fixed 60 Hz grid.
//
// A step: deliver input queued since the last step; fire due timers in due order;
// advance tweens and sprites; run the step listeners; run the step hooks (physics) for
// 1/60 s; apply scene changes whose effect has run and free removed objects; advance
// audio and native services. Step n runs at engine time n x 1000/60 ms (whole
// microseconds), whatever the display does: a presented frame runs the steps its real
// time has made due, at most kMaxStepsPerFrame of them, then draws once. So the game
// runs at one speed on a 30, 60 or 144 Hz display, and a stall does not spiral.
// Headless runs use a virtual clock that only moves when advance() is called; the real
// loop feeds the real clock through runDueSteps().
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/core/Timer.h"
#include "platform/core/Tween.h"
#include "platform/display/Display.h"
#include "platform/input/Input.h"
#include "platform/native/Native.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/system/System.h"

namespace platform {

class PhysicsWorld;

struct EngineConfig {
    bool headless = true;
    std::string documentsDir;  // empty: the default documents folder
    std::string assetDir = ".";
    std::string settingsPath;  // empty: none (example.com defaults)
    DeviceProfile profile;
    double epochSeconds = 1767225600;  // wall clock at launch (headless); fixed so runs repeat
    std::function<std::unique_ptr<Audio>()> makeAudio;    // empty: headless audio
    std::function<std::unique_ptr<Native>()> makeNative;  // empty: headless native services
    // The picture as the scenes lay it out, in content units: scaled to cover the screen,
    // the overflow cropped equally.
    double designWidth = 480, designHeight = 320;
    // The application's name: the window's title; in lower case, its documents folder.
    std::string appName = "Tibbleroo";
};

class Engine {
public:
    // Starts a fresh engine, replacing any earlier one (tests boot one per test).
    static Engine& boot(EngineConfig config);
    // The running engine. Asking with none booted is a programmer's error: debug builds
    // stop there; others say so once and boot a default one.
    static Engine& get();
    static bool running();
    static void shutdown();
    ~Engine();

    const EngineConfig& config() const { return config_; }
    // Engine time, ms since launch: always a whole number of microseconds.
    double now() const { return toMs(now_); }
    Micros nowMicros() const { return now_; }

    // At most this many steps run for one presented frame; a longer stall is let go.
    static constexpr int kMaxStepsPerFrame = 4;
    // The real loop, before it draws a frame at realMs (ms of the real clock, any origin):
    // runs the steps due by then and returns how many ran. While nothing moves (idle())
    // the grid skips ahead to the real time instead of running empty steps.
    int runDueSteps(double realMs);
    // When the next step falls due, on the real clock of runDueSteps().
    double nextStepRealMs() const { return toMs(stepTime(steps_) + realOffset_); }
    // Headless: runs ms of virtual time, step by step on the grid.
    void advance(double ms);
    // Steps of the grid passed since launch (those skipped while idle count too).
    std::uint64_t stepCount() const { return steps_; }

    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }
    Stage& stage() { return *stage_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    Store& store() { return *store_; }
    Audio& audio() { return *audio_; }
    Native& native() { return *native_; }
    // The physics world, made on first use; it goes with the engine.
    PhysicsWorld& physics();

    // Screen metrics for the design's content area scaled to cover the device.
    double pixelsPerUnit() const { return scale_; }
    double visibleWidth() const { return config_.profile.pixelWidth / scale_; }
    double visibleHeight() const { return config_.profile.pixelHeight / scale_; }
    // The device's size in pixels, from now on (tests, offscreen drawing).
    void setPixelSize(int w, int h);
    // The real window's new size: taken at once while no scene shows, else as the next
    // scene change begins, so the scene on show keeps the layout it was built for (the
    // renderer fits that into the window meanwhile) and the next one is laid out anew.
    void requestPixelSize(int w, int h);
    void applyRequestedPixelSize();
    // Called after the screen metrics changed (the game records them again).
    void addScreenListener(std::function<void()> fn) { screenListeners_.push_back(std::move(fn)); }

    // Step listeners run once a step with the step's time (ms); each ends with its owner.
    std::uint64_t addFrameListener(std::function<void(double)> fn, Owner owner = Owner::current());
    void removeFrameListener(std::uint64_t id);
    // Step hooks run after the step listeners with the step's length in ms.
    std::uint64_t addStepHook(std::function<void(double dtMs)> fn);
    void removeStepHook(std::uint64_t id);

    // Keeps a removed object alive to the end of the step.
    void deferRelease(std::shared_ptr<DisplayObject> obj) { graveyard_.push_back(std::move(obj)); }
    void trackSprite(const std::shared_ptr<Sprite>& s) { sprites_.push_back(s); }

    // True when nothing is scheduled to change (no timers, tweens, sprites, fades): the
    // real loop may sleep until input.
    bool idle() const;
    double nextWake() const;  // ms of the next due timer, or a large number
    // The real-clock time (as given to runDueSteps) of an engine time.
    double realMsOf(double engineMs) const { return engineMs + toMs(realOffset_); }

    // Called at shutdown of a test or run so module state does not leak into the next.
    std::vector<std::function<void()>>& resetHooks() { return resetHooks_; }

private:
    explicit Engine(EngineConfig c);
    EngineConfig config_;
    void step();
    bool still() const;  // idle() but for input waiting to be delivered
    Micros now_ = 0;
    std::uint64_t steps_ = 0;        // steps run so far; the next one is at stepTime(steps_)
    Micros realOffset_ = 0;          // real clock minus engine time, for runDueSteps()
    bool realStarted_ = false;
    double scale_ = 2;
    Timers timers_;
    Tweens tweens_;
    std::shared_ptr<Stage> stage_;
    Input input_;
    SceneManager scenes_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Native> native_;
    struct FrameListener {
        std::uint64_t id;
        std::function<void(double)> fn;
        Owner owner;
    };
    std::vector<FrameListener> frameListeners_;
    std::vector<std::pair<std::uint64_t, std::function<void(double)>>> hooks_;
    std::uint64_t nextListener_ = 1;
    std::vector<std::shared_ptr<DisplayObject>> graveyard_;
    std::vector<std::weak_ptr<Sprite>> sprites_;
    std::vector<std::function<void()>> resetHooks_;
    std::vector<std::function<void()>> screenListeners_;
    std::optional<std::pair<int, int>> requestedSize_;
    std::unique_ptr<PhysicsWorld> physics_;
};

template <class T>
T* module(const std::string& name) {
    return Engine::get().scenes().module<T>(name);
}

}  // namespace platform
