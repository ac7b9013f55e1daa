#pragma once
// The engine: one thread, one loop, 60 frames a second.
//
// A frame: deliver input queued since the last frame; fire due timers in due order;
// advance tweens and sprites; run per-frame listeners; step the frame hooks (physics) by
// 1/60 s; apply scene changes whose effect has run and free removed objects; advance
// audio and native services; render. Headless runs use a virtual clock that only moves
// when advance() is called; the real loop feeds the real clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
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

constexpr double kFrameMs = 1000.0 / 60.0;

struct EngineConfig {
    bool headless = true;
    std::string documentsDir;  // empty: the default documents folder
    std::string assetDir = ".";
    std::string settingsPath;  // empty: none (example.com defaults)
    DeviceProfile profile;
    double epochSeconds = 1767225600;  // wall clock at launch (headless); fixed so runs repeat
    std::function<std::unique_ptr<Audio>()> makeAudio;    // empty: headless audio
    std::function<std::unique_ptr<Native>()> makeNative;  // empty: headless native services
};

class Engine {
public:
    // Starts a fresh engine, replacing any earlier one (tests boot one per test).
    static Engine& boot(EngineConfig config);
    static Engine& get();
    static bool running();
    static void shutdown();
    ~Engine();

    const EngineConfig& config() const { return config_; }
    double now() const { return now_; }

    // Runs one frame at time t (ms since launch; never earlier than the last frame).
    void frame(double t);
    // Headless: runs ms of virtual time, frame by frame.
    void advance(double ms);
    std::uint64_t frameCount() const { return frames_; }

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

    // Screen metrics for the 480 x 320 content area scaled to cover the device.
    double pixelsPerUnit() const { return scale_; }
    double visibleWidth() const { return config_.profile.pixelWidth / scale_; }
    double visibleHeight() const { return config_.profile.pixelHeight / scale_; }
    // The real window may change size.
    void setPixelSize(int w, int h);

    std::uint64_t addFrameListener(std::function<void(double)> fn);
    void removeFrameListener(std::uint64_t id);
    // Frame hooks run after the per-frame listeners with the frame's length in ms.
    std::uint64_t addFrameHook(std::function<void(double dtMs)> fn);
    void removeFrameHook(std::uint64_t id);
    void setRenderer(std::function<void()> render) { render_ = std::move(render); }

    // Keeps a removed object alive to the end of the frame.
    void deferRelease(std::shared_ptr<DisplayObject> obj) { graveyard_.push_back(std::move(obj)); }
    void trackSprite(const std::shared_ptr<Sprite>& s) { sprites_.push_back(s); }

    // True when nothing is scheduled to change (no timers, tweens, sprites, fades): the
    // real loop may sleep until input.
    bool idle() const;
    double nextWake() const;  // ms of the next due timer, or a large number

    // Called at shutdown of a test or run so module state does not leak into the next.
    std::vector<std::function<void()>>& resetHooks() { return resetHooks_; }

private:
    explicit Engine(EngineConfig c);
    EngineConfig config_;
    double now_ = 0;
    double lastFrame_ = 0;
    std::uint64_t frames_ = 0;
    double scale_ = 2;
    Timers timers_;
    Tweens tweens_;
    std::shared_ptr<Stage> stage_;
    Input input_;
    SceneManager scenes_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Native> native_;
    std::vector<std::pair<std::uint64_t, std::function<void(double)>>> frameListeners_;
    std::vector<std::pair<std::uint64_t, std::function<void(double)>>> hooks_;
    std::uint64_t nextListener_ = 1;
    std::function<void()> render_;
    std::vector<std::shared_ptr<DisplayObject>> graveyard_;
    std::vector<std::weak_ptr<Sprite>> sprites_;
    std::vector<std::function<void()>> resetHooks_;
    std::unique_ptr<PhysicsWorld> physics_;
};

template <class T>
T* module(const std::string& name) {
    return Engine::get().scenes().module<T>(name);
}

}  // namespace platform
