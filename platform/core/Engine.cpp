#include "platform/core/Engine.h"

#include <algorithm>
#include <limits>

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/core/Log.h"
#include "platform/native/headless/HeadlessNative.h"
#include "platform/physics/Physics.h"

namespace platform {

namespace {
std::unique_ptr<Engine>& slot() {
    static std::unique_ptr<Engine> e;
    return e;
}
}  // namespace

Engine& Engine::boot(EngineConfig config) {
    shutdown();
    slot().reset(new Engine(std::move(config)));
    return *slot();
}

Engine& Engine::get() {
    if (!slot()) boot(EngineConfig{});
    return *slot();
}

bool Engine::running() { return static_cast<bool>(slot()); }

void Engine::shutdown() {
    if (!slot()) return;
    for (auto& h : slot()->resetHooks_) h();
    slot()->scenes_.clear();
    slot().reset();
}

Engine::Engine(EngineConfig c) : config_(std::move(c)) {
    if (config_.documentsDir.empty()) config_.documentsDir = system::defaultDocumentsDirectory();
    if (config_.profile.pixelWidth < config_.profile.pixelHeight)
        std::swap(config_.profile.pixelWidth, config_.profile.pixelHeight);
    setPixelSize(config_.profile.pixelWidth, config_.profile.pixelHeight);
    stage_ = std::make_shared<Stage>();
    store_ = std::make_unique<Store>(config_.documentsDir);
    audio_ = config_.makeAudio ? config_.makeAudio() : makeHeadlessAudio();
    native_ = config_.makeNative ? config_.makeNative() : makeHeadlessNative();
    if (!config_.settingsPath.empty()) settings::load(config_.settingsPath);
}

Engine::~Engine() {
    physics_.reset();
    scenes_.clear();
    stage_->removeAll();
    timers_.clear();
    tweens_.clear();
}

PhysicsWorld& Engine::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
    return *physics_;
}

void Engine::setPixelSize(int w, int h) {
    config_.profile.pixelWidth = std::max(1, w);
    config_.profile.pixelHeight = std::max(1, h);
    // Cover: the larger of the two ratios, so the content fills the screen.
    scale_ = std::max(config_.profile.pixelWidth / 480.0, config_.profile.pixelHeight / 320.0);
}

std::uint64_t Engine::addFrameListener(std::function<void(double)> fn) {
    frameListeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}
void Engine::removeFrameListener(std::uint64_t id) {
    for (auto& [i, f] : frameListeners_)
        if (i == id) f = nullptr;
}
std::uint64_t Engine::addFrameHook(std::function<void(double)> fn) {
    hooks_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}
void Engine::removeFrameHook(std::uint64_t id) {
    for (auto& [i, f] : hooks_)
        if (i == id) f = nullptr;
}

void Engine::frame(double t) {
    t = std::max(t, now_);
    const double dt = frames_ == 0 ? kFrameMs : t - lastFrame_;
    ++frames_;
    now_ = t;
    input_.deliverQueued(t);
    timers_.fireDue(t, [this](double due) { now_ = due; });
    now_ = t;
    tweens_.advance(t, [this](double at) { now_ = at; });
    std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) { return w.expired(); });
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (auto s = sprites_[i].lock()) s->advance(t);
    for (std::size_t i = 0; i < frameListeners_.size(); ++i) {
        auto fn = frameListeners_[i].second;
        if (fn) fn(t);
    }
    std::erase_if(frameListeners_, [](const auto& p) { return !p.second; });
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        auto fn = hooks_[i].second;
        if (fn) fn(dt);
    }
    std::erase_if(hooks_, [](const auto& p) { return !p.second; });
    scenes_.update(t);
    graveyard_.clear();
    audio_->update(t);
    native_->update(t);
    lastFrame_ = t;
    if (render_) render_();
}

namespace {
// The grid frame at or just before t (ms).
std::uint64_t gridIndex(double t) {
    return t <= 0 ? 0 : static_cast<std::uint64_t>(std::floor(t / kFrameMs));
}
}  // namespace

void Engine::advance(double ms) {
    const double end = now_ + ms;
    // Frames fall on the 60 Hz grid of virtual time.
    for (;;) {
        const double next = (static_cast<double>(frames_)) * kFrameMs;
        if (next > end + 1e-9) break;
        if (frames_ > 0 && idle()) {
            // Nothing moves before the next timer or sound falls due, so the frames up to
            // it would change nothing: go straight to the first one that can.
            const double due = std::min(timers_.nextDue(), audio_->nextEnd());
            std::uint64_t k = frames_;
            if (due > end + 1e-9) {
                // Nothing before the end: on to the first frame past it.
                while (static_cast<double>(k) * kFrameMs <= end + 1e-9) k = std::max(k + 1, gridIndex(end));
            } else {
                // The frame that reaches the due time (to within the timers' nanosecond).
                k = std::max(k, gridIndex(due - 1e-6));
                while (static_cast<double>(k) * kFrameMs < due - 1e-6) ++k;
            }
            if (k > frames_) {
                frames_ = k;
                lastFrame_ = static_cast<double>(k - 1) * kFrameMs;  // as if the skipped frames ran
                continue;
            }
        }
        frame(next);
    }
    now_ = std::max(now_, end);
}

bool Engine::idle() const {
    if (tweens_.activeCount() > 0 || scenes_.inTransition() || native_->busy() || input_.hasQueued())
        return false;
    for (const auto& w : sprites_)
        if (auto s = w.lock(); s && s->isPlaying() && s->inStage()) return false;
    for (const auto& [i, f] : frameListeners_)
        if (f) return false;
    for (const auto& [i, f] : hooks_)
        if (f) return false;
    return true;
}

double Engine::nextWake() const { return timers_.nextDue(); }

}  // namespace platform
