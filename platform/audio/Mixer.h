#pragma once
// The channel mixer behind both audio backends: 32 numbered channels, the master volume,
// fades, loops, rewind, completion callbacks and the event-sound player, all in one model.
//
// Positions are counted in frames at the mixer rate and move only when mix() runs: the
// SDL backend calls it from the audio device's thread, a clock-driven mixer (headless, or
// the game without any audio device) brings itself up to the engine clock before each
// call and in update(). Completion callbacks are collected while mixing and run on the
// game thread in update(), never inside another call, so a callback may play or stop
// sounds freely. A headless mixer logs every game-facing call to the recorder.
//
// Threads: the game thread calls the Audio interface; one audio thread calls mix(); one
// decoder thread calls serviceStreams(). All state sits behind one mutex that each of
// them holds only for a short, bounded piece of work (no file access, no decoding).
// Nothing polls: the mixer says when a stream runs low, when a voice ends and when a
// sound may start (the hooks below), so a backend can let its threads sleep till then.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform {

class Mp3Reader;

// A sound as the mixer holds it. Owned by its handles; the mixer keeps a handle while the
// sound plays.
struct MixerSound final : Sound {
    std::int64_t frames = 0;  // length of one pass in mixer frames
    // Whole sounds when decoding: interleaved stereo at the mixer rate. Empty when only
    // the length is known (headless) and for streams.
    std::shared_ptr<const std::vector<float>> pcm;
    // A whole sound is decoded on a thread of its own from its load on, so start-up does not
    // wait for it; the first play takes it over (waiting, if it must). The length is known
    // from the file at once.
    struct Decoded {
        std::shared_ptr<const std::vector<float>> pcm;
        std::string error;
    };
    std::shared_future<Decoded> decoding;
};

class Mixer : public Audio {
  public:
    struct Options {
        int rate = 48000;          // frames per second of the output
        bool decode = true;        // false: read only the lengths of files (headless)
        bool clockDriven = false;  // positions follow the engine clock instead of mix() calls from a device
        bool record = false;       // log every call to the installed recorder (headless)
    };
    explicit Mixer(Options o);
    ~Mixer() override;

    SoundHandle loadWhole(const std::string& path) override;
    SoundHandle loadStreaming(const std::string& path) override;
    SoundHandle loadEventSound(const std::string& path) override;
    void release(SoundHandle& sound) override;

    int play(const SoundHandle& sound, const PlayOptions& o = {}) override;
    void stop(int channel = 0) override;
    void pause(int channel = 0) override;
    void resume(int channel = 0) override;
    void rewind(int channel) override;
    void rewindSound(const SoundHandle& sound) override;

    void setVolume(int channel, double v) override;
    double volume(int channel) const override;
    void setMaxVolume(int channel, double v) override;
    double maxVolume(int channel) const override;
    void setMasterVolume(double v) override;
    double masterVolume() const override;
    void fade(int channel, double timeMs, double toVolume) override;
    void fadeOut(int channel, double timeMs) override;
    bool isPlaying(int channel) const override;
    bool isActive(int channel) const override;
    int freeChannel() const override;
    void setFixedChannels(std::set<int> channels) override;

    void playEventSound(const SoundHandle& sound) override;

    void update(double now) override;
    double nextEnd() const override;
    nlohmann::json channelsJson() const override;

    // Writes frames stereo frames of the mix to out (2 floats a frame), or only moves
    // positions on when out is null. Called by the audio thread, or by the clock.
    void mix(float* out, std::int64_t frames);
    // Decodes ahead for the streams that play. Called by the decoder thread; tests call
    // it by hand.
    void serviceStreams();
    // True when a sound has ended since the last update(): the game loop should run a
    // frame to deliver its callback.
    bool hasEndedSounds() const;
    // True when completion callbacks wait for the next update() (game thread).
    bool hasQueuedCallbacks() const { return !callbacks_.empty(); }
    // True while anything can be heard or moves on time: a channel or an event voice that
    // plays, or a fade under way.
    bool audible() const;
    int rate() const { return opt_.rate; }
    // Frames mixed since the start (the audio thread's progress).
    std::int64_t mixedFrames() const;

    static constexpr int kEventVoices = 16;
    static constexpr double kStreamAheadMs = 500;    // decoded ahead of the play position
    static constexpr double kStreamPrefillMs = 100;  // decoded before play() returns

  protected:
    // Wakes the decoder thread: a stream started or jumped.
    virtual void streamsChanged() {}
    // A sound may start to be heard (play, resume, an event sound, a fade): a device that sleeps
    // while all is quiet must run again. Game thread, no lock held.
    virtual void soundStarting() {}
    // From mix(), after it let go of the lock: a stream has used up half of what was
    // decoded ahead, or a voice has ended. Audio thread (or the clock).
    virtual void mixerNeedsService() {}

  private:
    struct StreamFeed;
    enum class VoiceState { Idle, Playing, Paused, Ended };
    struct Fade {
        bool on = false;
        bool stops = false;  // a fade-out: the sound stops at its end
        double from = 0, to = 0;
        double restore = 1;                // a fade-out gives the channel this volume back when it stops
        std::int64_t total = 0, done = 0;  // frames
    };
    struct Channel {
        double volume = 1, maxVolume = 1;
        Fade fade;
        VoiceState state = VoiceState::Idle;
        bool completed = false;  // when Ended: ran out by itself (true) or was stopped
        SoundHandle sound;
        const MixerSound* data = nullptr;
        std::int64_t pos = 0;  // frames into the current pass
        int loopsLeft = 0;
        std::function<void(bool)> onComplete;
        std::shared_ptr<StreamFeed> feed;
    };
    struct EventVoice {
        VoiceState state = VoiceState::Idle;
        SoundHandle sound;
        const MixerSound* data = nullptr;
        std::int64_t pos = 0;
        std::uint64_t order = 0;
    };

    SoundHandle load(const std::string& path, bool stream, bool event);
    // Takes over a whole sound's decoding once it is done (game thread).
    void finishDecoding(MixerSound& s);
    void catchUp() const;
    void advanceTo(double ms) const;
    void harvest();
    void endVoice(Channel& c, bool completed);
    void clearVoice(Channel& c, bool completed);
    void cancelFadeOut(Channel& c);
    void startFade(Channel& c, double timeMs, double to, bool stops);
    void rewindChannel(Channel& c);
    void mixChannel(Channel& c, float* out, std::int64_t frames);
    void mixEvent(EventVoice& v, float* out, std::int64_t frames);
    int freeChannelLocked() const;
    std::int64_t msToFrames(double ms) const;
    double framesToMs(std::int64_t f) const;
    void log(const char* op, int channel, const std::string& sound, double value = -1, double timeMs = -1);
    template <class F>
    void forChannels(int channel, F f);
    std::shared_ptr<StreamFeed> openFeed(const MixerSound& s, int loops);
    static void feedPush(StreamFeed& f, const float* data, std::size_t frames, bool atEnd);

    Options opt_;
    mutable std::mutex m_;
    std::array<Channel, kChannels + 1> ch_{};
    std::array<EventVoice, kEventVoices> events_{};
    std::uint64_t eventOrder_ = 0;
    double master_ = 1;
    std::set<int> reserved_;
    std::int64_t mixed_ = 0;  // frames mixed since start
    // Game thread only.
    std::vector<std::pair<std::function<void(bool)>, bool>> callbacks_;
    std::vector<SoundHandle> garbage_;
    std::vector<std::shared_ptr<StreamFeed>> garbageFeeds_;
    // Decoder thread only.
    std::vector<float> decodeBuf_;
    // Whole sounds decode on one worker thread, made on first use (one thread, so one
    // malloc arena: a thread per sound leaves memory behind in each of theirs).
    struct DecodeWorker;
    std::unique_ptr<DecodeWorker> decodeWorker_;
};

}  // namespace platform
