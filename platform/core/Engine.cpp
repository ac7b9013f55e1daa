/*
 * Holds the one running engine and drives it along a fixed grid of steps. Real frames enter
 * through runDueSteps() and virtual time through advance(); both end in step(), which passes
 * input, timers, tweens, sprites, listeners, hooks, scenes, sound and native calls in that order.
 * All of them share now_, the clock, and steps_, the number of the next step. When nothing moves,
 * both entry points skip steps by raising steps_. The timer and tween functions at the end forward
 * to the running engine, so they need boot() first.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/core/Log.h"
#include "platform/native/headless/HeadlessNative.h"
#include "platform/physics/Physics.h"
#include "platform/record/Recorder.h"

namespace platform {

namespace {
std::unique_ptr<Engine>& slot() {
    static std::unique_ptr<Engine> e;
    return e;
}
}  // namespace

Engine& Engine::boot(EngineConfig config) {
    // The old engine has to be gone before the new one is constructed: its destructor clears the
    // owner fallback and uninstalls the recorder, which would otherwise undo what the new
    // constructor had just set up.
    shutdown();
    slot().reset(new Engine(std::move(config)));
    return *slot();
}

Engine& Engine::get() {
    // With NDEBUG the assert vanishes and the branch below boots a default engine instead, also
    // after shutdown().
    assert(slot() && "Engine::get() before Engine::boot()");
    if (!slot()) {
        logLine("engine: used before it was booted; booting a default one");
        boot(EngineConfig{});
    }
    return *slot();
}

bool Engine::running() { return static_cast<bool>(slot()); }

void Engine::shutdown() {
    if (!slot()) return;
    // Hooks and scenes go while the slot is still filled, so their code can call get().
    // unique_ptr::reset() empties the slot before it runs the destructor.
    for (auto& h : slot()->resetHooks_) h();
    slot()->scenes_.clear();
    slot().reset();
}

Engine::Engine(EngineConfig c) : config_(std::move(c)) {
    // Code that runs outside any owner's callback belongs to the scene on show.
    Owner::setFallback([this] {
        Scene* s = scenes_.current();
        return s ? s->owner() : Owner::application();
    });
    if (config_.documentsDir.empty()) config_.documentsDir = system::defaultDocumentsDirectory(config_.appName);
    // The profile is kept in landscape: 1080 x 1920 becomes 1920 x 1080.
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
    // The fallback captured this, so it must not outlive the engine.
    Owner::setFallback({});
    Recorder::uninstall();
    physics_.reset();
    // Emptied here in the body, while audio_, native_ and store_ still exist; members are
    // destroyed only after it.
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
    // Compared before the fields are overwritten, with both sides held to at least 1, so listeners
    // hear only of a real change.
    const bool changed = config_.profile.pixelWidth != std::max(1, w) || config_.profile.pixelHeight != std::max(1, h);
    config_.profile.pixelWidth = std::max(1, w);
    config_.profile.pixelHeight = std::max(1, h);
    // Cover: the larger of the two ratios, so the content fills the screen.
    scale_ = std::max(config_.profile.pixelWidth / config_.designWidth, config_.profile.pixelHeight / config_.designHeight);
    // A size set directly also drops a request still waiting. applyRequestedPixelSize() passes its
    // pair by value, so clearing it here does not disturb that call.
    requestedSize_.reset();
    if (changed)
        for (auto& fn : screenListeners_)
            if (fn) fn();
}

void Engine::requestPixelSize(int w, int h) {
    if (!scenes_.current()) {
        setPixelSize(w, h);
        return;
    }
    // Asking for the present size withdraws an earlier request; otherwise the latest one wins.
    if (w == config_.profile.pixelWidth && h == config_.profile.pixelHeight)
        requestedSize_.reset();
    else
        requestedSize_ = std::pair{w, h};
}

void Engine::applyRequestedPixelSize() {
    if (requestedSize_) setPixelSize(requestedSize_->first, requestedSize_->second);
}

std::uint64_t Engine::addFrameListener(std::function<void(double)> fn, Owner owner) {
    // Ids come from one counter shared with the step hooks, so no listener and hook have the same
    // id.
    frameListeners_.push_back({nextListener_, std::move(fn), std::move(owner)});
    return nextListener_++;
}
void Engine::removeFrameListener(std::uint64_t id) {
    // Only emptied, not erased: step() may be walking the list by index, and it erases the empty
    // entries after its loop.
    for (auto& l : frameListeners_)
        if (l.id == id) l.fn = nullptr;
}
std::uint64_t Engine::addStepHook(std::function<void(double)> fn) {
    hooks_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}
void Engine::removeStepHook(std::uint64_t id) {
    for (auto& [i, f] : hooks_)
        if (i == id) f = nullptr;
}

void Engine::step() {
    const Micros t = stepTime(steps_);
    ++steps_;
    now_ = std::max(now_, t);
    // Taken once, before timers and tweens move now_ about, so the later stages all get the same
    // step time.
    const double ms = toMs(now_);
    input_.deliverQueued(ms);
    // Each timer sees its own due time as now. One due at 20 ms that fires in the step at 33.3 ms
    // and starts a 10 ms timer gets 30 ms, not 43.3. The next line brings the clock back up to the
    // step.
    timers_.fireDue(now_, [this](Micros due) { now_ = due; });
    now_ = std::max(t, now_);
    tweens_.advance(now_, [this](Micros at) { now_ = at; });
    std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) { return w.expired(); });
    // Walked by index with the size read anew, since a callback may add sprites and reallocate the
    // vector.
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (auto s = sprites_[i].lock()) s->advance(ms);
    for (std::size_t i = 0; i < frameListeners_.size(); ++i) {
        // Copied, because the callback may remove itself or add listeners while it runs.
        auto fn = frameListeners_[i].fn;
        const Owner owner = frameListeners_[i].owner;
        if (!fn || !owner.alive()) continue;
        OwnerScope scope(owner);
        fn(ms);
    }
    std::erase_if(frameListeners_, [](const FrameListener& l) { return !l.fn || !l.owner.alive(); });
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        auto fn = hooks_[i].second;
        // Hooks receive the length of a step, whereas frame listeners receive the current time.
        if (fn) fn(kStepMs);
    }
    std::erase_if(hooks_, [](const auto& p) { return !p.second; });
    scenes_.update(ms);
    // Whatever is held here outlives the listeners, hooks and scene update of this step.
    graveyard_.clear();
    audio_->update(ms);
    native_->update(ms);
}

int Engine::runDueSteps(double realMs) {
    const Micros real = toMicros(realMs);
    if (!realStarted_) {
        // The first frame runs the next step at once, wherever the real clock stands.
        realStarted_ = true;
        realOffset_ = real - stepTime(steps_);
    }
    // Tests still() and not idle(), so queued input does not prevent the jump.
    if (still() && stepTime(steps_) + realOffset_ < real) {
        // Nothing moves: jump the grid to the last step due by now, so timers waited out
        // in the loop's sleep fall due at their time instead of many empty steps later,
        // and a touch that woke the loop arrives at the time it came.
        const Micros target = real - realOffset_;
        // A step lasts 50000/3 microseconds, so a target of 1000000 gives 60. The loops below
        // correct rounding, and n never drops under steps_, so no step runs twice.
        std::uint64_t n = std::max(steps_, static_cast<std::uint64_t>(target) * 3 / 50000);
        while (stepTime(n) > target && n > steps_) --n;
        while (stepTime(n + 1) <= target) ++n;
        steps_ = n;
    }
    int run = 0;
    while (stepTime(steps_) + realOffset_ <= real && run < kMaxStepsPerFrame) {
        step();
        ++run;
    }
    if (stepTime(steps_) + realOffset_ <= real) {
        // Still behind after the most a frame may run: let the rest of the stall go, so
        // the next step falls a step after this frame rather than in a race to catch up.
        realOffset_ = real - stepTime(steps_ - 1);
    }
    return run;
}

namespace {
// The first step of the grid at or after t.
std::uint64_t firstStepAtOrAfter(Micros t) {
    // Also keeps a negative time out of the unsigned cast below.
    if (t <= 0) return 0;
    // For t = 20000 the estimate is 1, at about 16667; that is too early, so the result becomes 2.
    std::uint64_t n = static_cast<std::uint64_t>(t) * 3 / 50000;
    while (n > 0 && stepTime(n - 1) >= t) --n;
    while (stepTime(n) < t) ++n;
    return n;
}
}  // namespace

void Engine::advance(double ms) {
    const Micros end = now_ + std::max<Micros>(0, toMicros(ms));
    while (stepTime(steps_) <= end) {
        // The very first step is never skipped.
        if (steps_ > 0 && idle()) {
            // Nothing moves before the next timer or sound falls due, so the steps up to it
            // would change nothing: go straight to the first one that can.
            const double dueMs = std::min(timers_.nextDue(), audio_->nextEnd());
            // A due time past the end becomes end + 1, which makes the jump leave the loop and
            // keeps a huge "nothing due" value from being converted. With a timer at 50 ms, steps_
            // goes straight to 3.
            const Micros due = dueMs > toMs(end) ? end + 1 : std::max<Micros>(0, toMicros(dueMs));
            if (std::uint64_t k = firstStepAtOrAfter(due); k > steps_) {
                steps_ = k;
                continue;
            }
        }
        step();
    }
    // The end may lie between steps: advance(20) from zero runs the steps at 0 and 16.7 ms and
    // leaves the clock at 20.
    now_ = std::max(now_, end);
}

bool Engine::idle() const { return !input_.hasQueued() && still(); }

// Timers and sounds are not looked at here, so a caller that skips time has to account for them,
// as advance() does. A single live listener or hook keeps this false, as it expects a call in each
// step.
bool Engine::still() const {
    if (tweens_.activeCount() > 0 || scenes_.inTransition() || native_->busy()) return false;
    for (const auto& w : sprites_)
        if (auto s = w.lock(); s && s->isPlaying() && s->inStage()) return false;
    for (const auto& l : frameListeners_)
        if (l.fn && l.owner.alive()) return false;
    for (const auto& [i, f] : hooks_)
        if (f) return false;
    return true;
}

double Engine::nextWake() const { return timers_.nextDue(); }

// ---- the timers and tweens of the running engine, as the game starts them ----

void TimerHandle::cancel() const { timer::cancel(*this); }
void TimerHandle::pause() const { timer::pause(*this); }
void TimerHandle::resume() const { timer::resume(*this); }
bool TimerHandle::isActive() const { return Engine::get().timers().isActive(*this); }

namespace timer {
TimerHandle schedule(double delayMs, TimerListener listener, int iterations, Owner owner) {
    auto& eng = Engine::get();
    // Counted from the engine clock, which inside a timer callback is that timer's due time.
    return eng.timers().start(eng.nowMicros(), delayMs, std::move(listener), iterations, std::move(owner));
}
void cancel(TimerHandle h) { Engine::get().timers().cancel(h); }
void pause(TimerHandle h) { Engine::get().timers().pause(h, Engine::get().nowMicros()); }
void resume(TimerHandle h) { Engine::get().timers().resume(h, Engine::get().nowMicros()); }
}  // namespace timer

void TweenHandle::cancel() const { tween::cancel(*this); }
void TweenHandle::pause() const { tween::pause(*this); }
void TweenHandle::resume() const { tween::resume(*this); }
bool TweenHandle::isActive() const { return Engine::get().tweens().isActive(*this); }

namespace tween {
TweenHandle to(const std::shared_ptr<DisplayObject>& obj, TweenParams params, Owner owner) {
    auto& eng = Engine::get();
    // The flag is what tells to() from from(), which passes true.
    return eng.tweens().add(eng.nowMicros(), obj, std::move(params), false, std::move(owner));
}
TweenHandle from(const std::shared_ptr<DisplayObject>& obj, TweenParams params, Owner owner) {
    auto& eng = Engine::get();
    return eng.tweens().add(eng.nowMicros(), obj, std::move(params), true, std::move(owner));
}
TweenHandle to(const std::shared_ptr<DisplayObject>& obj, TweenParams params) {
    // Without an explicit owner the tween belongs to the owner of its object, not to the code that
    // starts it.
    return to(obj, std::move(params), Owner::of(obj));
}
TweenHandle from(const std::shared_ptr<DisplayObject>& obj, TweenParams params) {
    return from(obj, std::move(params), Owner::of(obj));
}
void cancel(TweenHandle h) { Engine::get().tweens().cancel(h); }
void pause(TweenHandle h) { Engine::get().tweens().pause(h, Engine::get().nowMicros()); }
void resume(TweenHandle h) { Engine::get().tweens().resume(h, Engine::get().nowMicros()); }
}  // namespace tween

}  // namespace platform
