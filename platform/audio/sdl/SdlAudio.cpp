#include "platform/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// MP3 files are nearly always made at 44.1 kHz (the game's are): a device at that rate
// plays them without resampling. The device may still choose its own rate.
constexpr int kWantRate = 44100;
// 10 ms a buffer (441 frames at 44.1 kHz, 480 at 48 kHz): what a click waits after play()
// at most (it is mixed into the very next buffer), and still safe from underruns on a busy
// desktop.
constexpr int kBufferMs = 10;
// How often a sleeping game loop looks in on playing sounds when no event can tell it of
// their end.
constexpr double kLookInMs = 50;

// The device is opened before the mixer exists (the mixer runs at the device's rate), so
// the callback finds the mixer through this slot, filled in once it is built.
struct Slot {
    std::atomic<Mixer*> mixer{nullptr};
};

void SDLCALL fillBuffer(void* userdata, Uint8* stream, int len) {
    Mixer* m = static_cast<Slot*>(userdata)->mixer.load(std::memory_order_acquire);
    if (!m) {
        SDL_memset(stream, 0, static_cast<std::size_t>(len));
        return;
    }
    m->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

struct Device {
    SDL_AudioDeviceID id = 0;
    int rate = kWantRate;
    bool subsystem = false;  // we initialised SDL's audio and quit it again at the end
};

Device tryOpen(Slot* slot, std::string& error) {
    Device d;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return d;
    }
    d.subsystem = true;
    SDL_AudioSpec want{}, have{};
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.callback = fillBuffer;
    want.userdata = slot;
    // The mixer takes the device's own rate; SDL converts anything else. A device that
    // offers another rate is opened again at it, so a buffer keeps its length in time.
    for (int rate = kWantRate;;) {
        want.freq = rate;
        want.samples = static_cast<Uint16>(rate * kBufferMs / 1000);
        d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (d.id == 0) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            d.subsystem = false;
            return d;
        }
        d.rate = have.freq;
        if (have.freq == rate || rate != kWantRate) return d;
        SDL_CloseAudioDevice(d.id);
        rate = have.freq;
    }
}

Device openDevice(Slot* slot) {
    std::string error;
    Device d = tryOpen(slot, error);
    if (d.id) return d;
    logLine("audio: no sound device (" + error + "); going on with the dummy driver");
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    d = tryOpen(slot, error);
    if (d.id) return d;
    logLine("audio: the dummy driver does not open either (" + error + "); sounds are timed by the clock");
    return Device{};
}

class SdlAudio final : public Mixer {
  public:
    SdlAudio(std::unique_ptr<Slot> slot, Device d)
        : Mixer(Options{.rate = d.rate, .decode = d.id != 0, .clockDriven = d.id == 0}),
          slot_(std::move(slot)),
          device_(d) {
        if (!device_.id) return;
        wakeEvent_ = SDL_RegisterEvents(1);
        slot_->mixer.store(this, std::memory_order_release);
        SDL_PauseAudioDevice(device_.id, 0);
        decoder_ = std::thread([this] {
            // Named, so a look at the process's threads tells them apart.
            pthread_setname_np(pthread_self(), "sound-service");
            serviceLoop();
        });
    }
    ~SdlAudio() override {
        {
            std::lock_guard lock(wakeMutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // The service thread lets go of the device before it ends.
        if (decoder_.joinable()) decoder_.join();
        // Closing waits for a running callback, so the mixer is never used after this.
        if (device_.id) SDL_CloseAudioDevice(device_.id);
        if (device_.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void update(double now) override {
        wakePosted_.store(false);
        Mixer::update(now);
    }

    double nextUpdateDue() const override {
        // Without a device the sounds follow the engine clock: their ends are known ahead.
        if (!device_.id) return Mixer::nextUpdateDue();
        const double now = Engine::running() ? Engine::get().now() : 0;
        // A stop's callback, queued on the game thread, waits for the next update; so does an
        // end whose event the loop may have taken in without running a step.
        if (hasQueuedCallbacks() || hasEndedSounds()) return now;
        // Otherwise the service thread posts an event when a sound ends. Without one to post,
        // the loop looks in now and then while anything plays.
        if (wakeEvent_ == static_cast<Uint32>(-1) && audible()) return now + kLookInMs;
        return 1e300;
    }

  protected:
    void streamsChanged() override { wake(); }
    void soundStarting() override { wake(); }
    void mixerNeedsService() override { wake(); }

  private:
    void wake() {
        {
            std::lock_guard lock(wakeMutex_);
            woken_ = true;
        }
        wake_.notify_one();
    }

    // The service thread: decodes streams ahead when the mixer says they run low, tells the
    // game loop when a sound has ended, and while nothing can be heard holds the device's
    // lock, so SDL's audio thread waits on it instead of waking every buffer to be told
    // "silence". A play, resume or fade wakes it to let go at once: the sound starts in the
    // next buffer. It never holds our wake lock while it takes the device's, which the
    // audio thread holds while it mixes (and may then come to wake us).
    void serviceLoop() {
        std::unique_lock lock(wakeMutex_);
        while (!stop_) {
            if (!woken_) {
                if (!audible()) {
                    lock.unlock();
                    SDL_LockAudioDevice(device_.id);
                    lock.lock();
                    if (!audible()) wake_.wait(lock, [this] { return stop_ || woken_; });
                    lock.unlock();
                    SDL_UnlockAudioDevice(device_.id);
                    lock.lock();
                } else {
                    wake_.wait(lock, [this] { return stop_ || woken_; });
                }
                if (stop_) break;
            }
            woken_ = false;
            lock.unlock();
            serviceStreams();
            // A loop that sleeps until input still runs a frame when a sound ends, so its
            // callback is not held back until the next touch.
            if (wakeEvent_ != static_cast<Uint32>(-1) && hasEndedSounds() && !wakePosted_.exchange(true)) {
                SDL_Event e{};
                e.type = wakeEvent_;
                SDL_PushEvent(&e);
            }
            lock.lock();
        }
    }

    std::unique_ptr<Slot> slot_;
    Device device_;
    Uint32 wakeEvent_ = static_cast<Uint32>(-1);
    std::atomic<bool> wakePosted_{false};
    std::thread decoder_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stop_ = false;
};

}  // namespace

std::unique_ptr<Audio> makeSdlAudio() {
    auto slot = std::make_unique<Slot>();
    const Device d = openDevice(slot.get());
    return std::make_unique<SdlAudio>(std::move(slot), d);
}

}  // namespace platform
