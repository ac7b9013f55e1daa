/*
 * Mixes numbered channels and a pool of event voices into stereo float frames, with mix() as the
 * one place where positions and fades move. Game-thread calls change the voices under the mutex
 * m_; mix() marks a finished voice Ended, and harvest() later turns it into a queued callback that
 * update() runs. Whole sounds are decoded by a worker thread and awaited at first use, while
 * streams are topped up by serviceStreams() through a ring per channel. In clock-driven mode there
 * is no device pulling frames, so catchUp() mixes without output up to the engine's time before a
 * call reads or changes state. Handles and feeds to be dropped are parked in the garbage lists and
 * freed after the lock is released.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <limits>
#include <thread>

#include "platform/audio/Mp3Decoder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/record/Recorder.h"
#include "platform/system/AssetReport.h"

namespace platform {

// A stream as one channel plays it: a ring of decoded frames that the decoder thread
// keeps ahead of the play position. Everything here except the reader is guarded by the
// mixer's mutex; the reader belongs to whichever thread decodes (play() before the feed
// is published, the decoder thread after).
struct Mixer::StreamFeed {
    std::vector<float> ring;                   // capacity * 2 floats
    std::size_t capacity = 0;                  // frames
    // Both counts only rise until a reset, and the ring index is the count modulo capacity. That
    // keeps empty (equal counts) apart from full (a difference of capacity), which wrapped indexes
    // could not do.
    std::uint64_t produced = 0, consumed = 0;  // frames since the (re)start
    // Where passes end, as produced counts, oldest first.
    std::array<std::uint64_t, 8> bounds{};
    // bounds is itself a small ring: boundFirst is the oldest pass end not yet played and
    // boundCount how many are waiting. Decoding pauses while all eight places are taken, which can
    // happen with very short looping sounds.
    std::size_t boundFirst = 0, boundCount = 0;
    int passesWanted = 1;  // -1: without end
    int passesProduced = 0;
    bool finished = false;         // every wanted pass is decoded
    bool lowSaid = false;          // mix() has said it runs low; serviceStreams() tops it up
    bool readerRewind = false;     // the next pass starts: the reader goes back to the start
    std::uint64_t generation = 0;  // bumped on rewind; decoded frames of older ones are dropped

    std::unique_ptr<Mp3Reader> reader;
    // The generation for which the reader was last positioned. When it differs from the feed's
    // generation, the channel was rewound and the reader must return to the start before it
    // decodes again.
    std::uint64_t readerGeneration = 0;

    std::size_t fill() const { return static_cast<std::size_t>(produced - consumed); }
    // Forgets everything decoded ahead. The reader is left alone, as another thread may be using
    // it right now; the raised generation tells that thread to drop its frames and rewind.
    void reset() {
        produced = consumed = 0;
        boundFirst = boundCount = 0;
        passesProduced = 0;
        finished = readerRewind = false;
        ++generation;
    }
};

namespace {
double clamp01(double v) {
    // NaN is tested first because std::clamp would pass it through, and a NaN volume would spread
    // into the mixed samples.
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}

// Adds count frames of src to out, the gain moving linearly from g0 by dg a frame; each
// frame's channel volume is capped at cap before the master volume applies.
void addFrames(float* out, const float* src, std::int64_t count, double v0, double dv, double cap,
               double master) {
    // The steady case computes the gain once: a volume of 0.8 under a cap of 0.5 with master 0.5
    // gives 0.25. A gain of zero adds nothing, so the whole loop is skipped.
    if (dv == 0) {
        const float g = static_cast<float>(std::min(v0, cap) * master);
        if (g == 0) return;
        for (std::int64_t i = 0; i < count * 2; ++i) out[i] += src[i] * g;
        return;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        // The cap applies to each frame of the ramp, so a fade rising past the maximum stays flat
        // at the cap while the channel's own volume goes on rising.
        const float g = static_cast<float>(std::min(v0 + dv * static_cast<double>(i), cap) * master);
        out[2 * i] += src[2 * i] * g;
        out[2 * i + 1] += src[2 * i + 1] * g;
    }
}
}  // namespace

// One thread that decodes whole sounds in the order they were asked for. load() adds jobs and
// finishDecoding() waits on the future of the sound it needs.
struct Mixer::DecodeWorker {
    std::mutex m;
    std::condition_variable wake;
    std::deque<std::packaged_task<MixerSound::Decoded()>> jobs;
    bool stop = false;
    // The thread is the last member on purpose: members are built in order, so the mutex, the
    // queue and the stop flag exist before run() touches them.
    std::thread thread{[this] { run(); }};

    ~DecodeWorker() {
        {
            std::lock_guard lock(m);
            // Set under the lock so that the worker cannot test the flag, miss the change and then
            // sleep through the notification.
            stop = true;
        }
        wake.notify_one();
        thread.join();  // after what was asked for is done: every future gets its value
    }
    void run() {
        std::unique_lock lock(m);
        for (;;) {
            wake.wait(lock, [this] { return stop || !jobs.empty(); });
            // Reached with an empty queue only when stop is set, so jobs that are still waiting at
            // shutdown are finished first.
            if (jobs.empty()) return;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            // The lock is given up while decoding, so add() never makes the game thread wait for a
            // long file.
            lock.unlock();
            job();
            lock.lock();
        }
    }
    std::shared_future<MixerSound::Decoded> add(std::function<MixerSound::Decoded()> fn) {
        std::packaged_task<MixerSound::Decoded()> task(std::move(fn));
        auto f = task.get_future().share();
        {
            std::lock_guard lock(m);
            jobs.push_back(std::move(task));
        }
        wake.notify_one();
        return f;
    }
};

Mixer::Mixer(Options o) : opt_(o) {
    callbacks_.reserve(64);
}

// Defined here because DecodeWorker is a complete type only in this file, and destroying its owner
// needs the full type.
Mixer::~Mixer() = default;

// Negative times count as zero and the result is rounded to the nearest frame: at a rate of 44100,
// 500 ms is 22050 frames.
std::int64_t Mixer::msToFrames(double ms) const {
    return static_cast<std::int64_t>(std::llround(std::max(0.0, ms) * opt_.rate / 1000.0));
}
double Mixer::framesToMs(std::int64_t f) const {
    return static_cast<double>(f) * 1000.0 / opt_.rate;
}

// ---- loading ----

SoundHandle Mixer::loadWhole(const std::string& path) {
    return load(path, false, false);
}
SoundHandle Mixer::loadStreaming(const std::string& path) {
    return load(path, true, false);
}
SoundHandle Mixer::loadEventSound(const std::string& path) {
    return load(path, false, true);
}

// Returns a handle even when the file is missing or unreadable; it is then marked missing, and
// playing it does nothing. The length comes from the probe at once, so durationMs is usable while
// the samples are still being decoded.
SoundHandle Mixer::load(const std::string& path, bool stream, bool event) {
    auto s = std::make_shared<MixerSound>();
    s->path = path;
    s->stream = stream;
    s->event = event;
    const std::string file = system::assetPath(path);
    std::string error;
    if (!system::fileExists(file)) {
        error = "missing";
    } else if (opt_.decode && !stream) {
        const Mp3Info info = probeMp3(file);
        if (info.ok) {
            // The length is converted from the file's rate to the mixer's: 11025 frames at 22050
            // become 22050 frames at 44100.
            s->frames = static_cast<std::int64_t>(std::llround(
                static_cast<double>(info.fileFrames) * opt_.rate / static_cast<double>(info.fileRate)));
            if (!decodeWorker_) decodeWorker_ = std::make_unique<DecodeWorker>();
            // The job captures the path and rate by value and not the sound, so it shares no state
            // with the game thread; the result travels back only through the future.
            s->decoding = decodeWorker_->add([file, rate = opt_.rate] {
                MixerSound::Decoded d;
                auto pcm = std::make_shared<std::vector<float>>();
                if (decodeMp3(file, rate, *pcm, d.error)) d.pcm = std::move(pcm);
                return d;
            });
        } else {
            error = info.error;
        }
    } else {
        // Streams, and any sound when decoding is off, need just the length here. Without samples
        // that length still lets a voice end at the right time.
        const Mp3Info info = probeMp3(file);
        if (info.ok)
            s->frames = static_cast<std::int64_t>(std::llround(
                static_cast<double>(info.fileFrames) * opt_.rate / static_cast<double>(info.fileRate)));
        else
            error = info.error;
    }
    // A file that probes well but holds no frames is treated as unplayable too, so later code can
    // rely on a playable MixerSound having a length above zero.
    if (s->frames <= 0) {
        s->missing = true;
        if (error == "missing")
            system::reportMissingAsset(path, "sound missing: " + path);
        else
            logOnce("sound unplayable (" + error + "): " + path);
    }
    s->durationMs = framesToMs(s->frames);
    log("load", 0, path);
    return s;
}

// Blocks until the worker has finished this sound, then takes over the samples; later calls return
// at once because the future has been cleared. The exact decoded length replaces the probe's
// estimate, and a failed decode turns the sound into a missing one.
void Mixer::finishDecoding(MixerSound& s) {
    if (!s.decoding.valid()) return;
    const MixerSound::Decoded d = s.decoding.get();
    {
        std::lock_guard lock(m_);
        s.decoding = {};
        if (d.pcm) {
            s.pcm = d.pcm;
            s.frames = static_cast<std::int64_t>(d.pcm->size() / 2);
        } else {
            s.frames = 0;
            s.missing = true;
        }
    }
    s.durationMs = framesToMs(s.frames);
    if (!d.pcm) logOnce("sound unplayable (" + d.error + "): " + s.path);
}

// Order matters here: decoding is awaited first so no result arrives later, voices are cleared
// under the lock so mix() no longer points at the samples, and only then are the samples dropped.
// Channels cut short report completed as false.
void Mixer::release(SoundHandle& s) {
    if (!s) return;
    if (auto* ms = dynamic_cast<MixerSound*>(s.get())) finishDecoding(*ms);
    catchUp();
    {
        std::lock_guard lock(m_);
        // Voices that had already ended are collected first, so their callbacks report true;
        // clearVoice() below would report them as stopped.
        harvest();
        for (int i = 1; i <= kChannels; ++i)
            if (ch_[static_cast<std::size_t>(i)].sound == s)
                clearVoice(ch_[static_cast<std::size_t>(i)], false);
        for (auto& v : events_)
            if (v.sound == s) {
                garbage_.push_back(std::move(v.sound));
                v = EventVoice{};
            }
        // Other copies of the handle play nothing from now on.
        if (auto* ms = dynamic_cast<MixerSound*>(s.get())) {
            ms->pcm.reset();
            ms->frames = 0;
        }
        s->missing = true;
        s->released = true;
    }
    log("release", 0, s->path);
    s.reset();
    garbage_.clear();
    garbageFeeds_.clear();
}

// ---- the clock ----

void Mixer::catchUp() const {
    if (opt_.clockDriven && Engine::running()) advanceTo(Engine::get().now());
}

void Mixer::advanceTo(double ms) const {
    std::int64_t n = 0;
    {
        std::lock_guard lock(m_);
        // The target is computed from the absolute time, so rounding never adds up: at 44100, ten
        // steps of 1 ms reach 441 frames, where ten rounded steps of 44 would give 440. A time
        // already reached gives zero or less and nothing is mixed.
        n = msToFrames(ms) - mixed_;
    }
    if (n > 0) const_cast<Mixer*>(this)->mix(nullptr, n);
}

// The one place where completion callbacks run. They run without the lock, so a callback may call
// play(), stop() or any other method of the mixer.
void Mixer::update(double now) {
    if (opt_.clockDriven) advanceTo(now);
    {
        std::lock_guard lock(m_);
        harvest();
    }
    // Freed outside the lock, since releasing a large sample buffer there could hold up the audio
    // thread.
    garbage_.clear();
    garbageFeeds_.clear();
    // Only the callbacks due now: those queued by a callback wait for the next update, so
    // two callbacks that replace each other's sounds cannot spin.
    auto due = std::move(callbacks_);
    callbacks_.clear();
    for (auto& [fn, completed] : due)
        if (fn) fn(completed);
}

// Gives the earliest time at which a voice or fade of a playing channel finishes by itself. A
// queued callback, an ended voice or a playing feed answers with the present, so a caller that
// skips idle time does not skip past them.
double Mixer::nextEnd() const {
    if (!callbacks_.empty())
        return Engine::running() ? Engine::get().now() : 0;  // waiting for the next update
    catchUp();
    std::lock_guard lock(m_);
    const double now = framesToMs(mixed_);
    double end = 1e300;
    for (int i = 1; i <= kChannels; ++i) {
        const auto& c = ch_[static_cast<std::size_t>(i)];
        if (c.state == VoiceState::Ended || (c.state == VoiceState::Playing && c.feed)) return now;
        if (c.state != VoiceState::Playing) continue;
        if (c.fade.on) end = std::min(end, framesToMs(mixed_ + c.fade.total - c.fade.done));
        const std::int64_t pass = c.data                    ? c.data->frames
                                  : c.sound->durationMs > 0 ? msToFrames(c.sound->durationMs)
                                                            : -1;
        if (pass < 0 || c.loopsLeft < 0) continue;  // no length known, or looping without end
        // The rest of this pass plus the full passes to come: with 1000 frames a pass, position
        // 200 and 2 loops left, that is 800 + 2000 = 2800 frames from now.
        end = std::min(end, framesToMs(mixed_ + (pass - c.pos) + c.loopsLeft * pass));
    }
    return end;
}

bool Mixer::audible() const {
    std::lock_guard lock(m_);
    for (int i = 1; i <= kChannels; ++i) {
        const auto& c = ch_[static_cast<std::size_t>(i)];
        // A fade moves a channel's volume on time even without a sound.
        if (c.state == VoiceState::Playing || (c.fade.on && c.state != VoiceState::Paused)) return true;
    }
    for (const auto& v : events_)
        if (v.state == VoiceState::Playing) return true;
    return false;
}

bool Mixer::hasEndedSounds() const {
    std::lock_guard lock(m_);
    for (int i = 1; i <= kChannels; ++i)
        if (ch_[static_cast<std::size_t>(i)].state == VoiceState::Ended) return true;
    return false;
}

std::int64_t Mixer::mixedFrames() const {
    std::lock_guard lock(m_);
    return mixed_;
}

// Moves what the audio thread finished into the game thread's hands: the callbacks to run
// and the handles to drop. Called with the lock held, on the game thread.
void Mixer::harvest() {
    for (int i = 1; i <= kChannels; ++i) {
        auto& c = ch_[static_cast<std::size_t>(i)];
        if (c.state == VoiceState::Ended) clearVoice(c, c.completed);
    }
    for (auto& v : events_)
        if (v.state == VoiceState::Ended) {
            garbage_.push_back(std::move(v.sound));
            v = EventVoice{};
        }
}

// Audio thread (or the clock): the voice is done, the game thread harvests it.
void Mixer::endVoice(Channel& c, bool completed) {
    c.state = VoiceState::Ended;
    c.completed = completed;
    if (c.fade.on && c.fade.stops) cancelFadeOut(c);
}

// Game thread: empties the channel and queues its callback.
void Mixer::clearVoice(Channel& c, bool completed) {
    if (c.state == VoiceState::Idle) return;
    if (c.fade.on && c.fade.stops) cancelFadeOut(c);
    if (c.onComplete) callbacks_.emplace_back(std::move(c.onComplete), completed);
    garbage_.push_back(std::move(c.sound));
    if (c.feed) garbageFeeds_.push_back(std::move(c.feed));
    c.onComplete = nullptr;
    c.sound.reset();
    c.feed.reset();
    c.data = nullptr;
    c.pos = 0;
    c.loopsLeft = 0;
    c.completed = false;
    c.state = VoiceState::Idle;
}

void Mixer::cancelFadeOut(Channel& c) {
    c.volume = c.fade.restore;
    c.fade = Fade{};
}

// ---- playing ----

std::shared_ptr<Mixer::StreamFeed> Mixer::openFeed(const MixerSound& s, int loops) {
    std::string error;
    auto reader = Mp3Reader::open(system::assetPath(s.path), opt_.rate, error);
    if (!reader) {
        logOnce("sound unplayable (" + error + "): " + s.path);
        return nullptr;
    }
    auto f = std::make_shared<StreamFeed>();
    f->capacity = static_cast<std::size_t>(msToFrames(kStreamAheadMs));
    f->ring.assign(f->capacity * 2, 0.0f);
    // Loops are extra passes, so 2 loops ask for 3 passes; -1 stays endless.
    f->passesWanted = loops < 0 ? -1 : loops + 1;
    f->reader = std::move(reader);
    // The first part is decoded here, so the stream sounds from the very next device buffer.
    std::vector<float> tmp(static_cast<std::size_t>(msToFrames(kStreamPrefillMs)) * 2);
    // A sound shorter than the prefill is read several times in this loop, each pass leaving a
    // bound. The loop also stops when the bounds are full, and a rewind still pending then is left
    // to serviceStreams().
    while (!f->finished && f->fill() < tmp.size() / 2 && f->boundCount < f->bounds.size()) {
        if (f->readerRewind) {
            f->reader->rewind();
            f->readerRewind = false;
        }
        const std::size_t want = tmp.size() / 2 - f->fill();
        const std::size_t got = f->reader->read(tmp.data(), want);
        feedPush(*f, tmp.data(), got, f->reader->atEnd());
    }
    return f;
}

// Appends decoded frames; atEnd marks the end of a pass after them. Lock held (or the
// feed not yet shared).
void Mixer::feedPush(StreamFeed& f, const float* data, std::size_t frames, bool atEnd) {
    // Never writes past the free space, which would overwrite frames not yet played.
    frames = std::min(frames, f.capacity - f.fill());
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = static_cast<std::size_t>((f.produced + i) % f.capacity) * 2;
        f.ring[at] = data[2 * i];
        f.ring[at + 1] = data[2 * i + 1];
    }
    f.produced += frames;
    if (!atEnd) return;
    // Both callers check for a free place before they decode, and playing can only free more, so
    // no pass end is lost here.
    if (f.boundCount < f.bounds.size()) {
        f.bounds[(f.boundFirst + f.boundCount) % f.bounds.size()] = f.produced;
        ++f.boundCount;
    }
    ++f.passesProduced;
    if (f.passesWanted >= 0 && f.passesProduced >= f.passesWanted)
        f.finished = true;
    else
        f.readerRewind = true;
}

// Returns the channel used or 0. Slow work, such as awaiting the decoder and opening a stream, is
// done before the lock is taken so that mix() is not held up; the channel is then filled in one
// locked step.
int Mixer::play(const SoundHandle& s, const PlayOptions& o) {
    // A copy of a released handle plays nothing; in a debug build it stops here.
    assert(!(s && s->released) && "a released sound played");
    catchUp();
    if (auto* ms = dynamic_cast<MixerSound*>(s.get())) finishDecoding(*ms);
    const auto* data = dynamic_cast<const MixerSound*>(s.get());
    const std::string path = s ? s->path : "";
    // A plain Sound (a test's stand-in) plays for its durationMs, or until stopped when 0.
    const bool playable = s && !s->missing && (!data || data->frames > 0);
    if (!playable || o.channel < 0 || o.channel > kChannels) {
        if (s && (o.channel < 0 || o.channel > kChannels))
            logLine("audio: no channel " + std::to_string(o.channel) + " for " + path);
        log("play", std::clamp(o.channel, 0, kChannels), path);
        return 0;
    }
    std::shared_ptr<StreamFeed> feed;
    if (opt_.decode && s->stream && data) {
        feed = openFeed(*data, o.loops);
        if (!feed) {
            log("play", o.channel, path);
            return 0;
        }
    }
    int c = 0;
    {
        std::lock_guard lock(m_);
        // Collecting first lets a sound that had ended by itself report true before its channel is
        // reused; clearVoice() below reports false for one that is cut off.
        harvest();
        // A channel named by the caller is taken even if it is reserved or busy; reservation only
        // affects the automatic choice.
        c = o.channel > 0 ? o.channel : freeChannelLocked();
        if (c > 0) {
            auto& ch = ch_[static_cast<std::size_t>(c)];
            clearVoice(ch, false);
            ch.state = VoiceState::Playing;
            ch.sound = s;
            ch.data = data;
            ch.pos = 0;
            ch.loopsLeft = o.loops;
            ch.onComplete = o.onComplete ? std::function<void(bool)>(o.owner.bind(o.onComplete)) : nullptr;
            ch.feed = std::move(feed);
            if (o.fadeIn > 0) {
                // The fade rises to the volume the channel has now, so a channel set to 0.6 goes
                // from 0 to 0.6. clearVoice() has run already, so an interrupted fade-out has
                // given its volume back by this point.
                const double target = ch.volume;
                ch.volume = 0;
                startFade(ch, o.fadeIn, target, false);
            }
        }
    }
    if (c == 0) logLine("audio: every free channel is busy; not played: " + path);
    log("play", c, path);
    if (c > 0 && s->stream && opt_.decode) streamsChanged();
    if (c > 0) soundStarting();
    garbage_.clear();
    garbageFeeds_.clear();
    return c;
}

// Channel 0 visits all the channels, 1 to 32 just one, and any other number logs a line and
// changes nothing. The caller holds the lock.
template <class F>
void Mixer::forChannels(int channel, F f) {
    if (channel == 0) {
        for (int i = 1; i <= kChannels; ++i) f(ch_[static_cast<std::size_t>(i)]);
    } else if (channel >= 1 && channel <= kChannels) {
        f(ch_[static_cast<std::size_t>(channel)]);
    } else {
        logLine("audio: no channel " + std::to_string(channel));
    }
}

void Mixer::stop(int channel) {
    catchUp();
    {
        std::lock_guard lock(m_);
        harvest();
        forChannels(channel, [this](Channel& c) {
            // A stopped channel keeps the volume it had; a fade-out gives back the one before.
            if (c.fade.on && c.fade.stops) cancelFadeOut(c);
            c.fade = Fade{};
            clearVoice(c, false);
        });
    }
    log("stop", channel, "");
    garbage_.clear();
    garbageFeeds_.clear();
}

// The voice keeps its position, and because mixChannel() returns at once for a paused channel, a
// running fade waits as well and continues on resume.
void Mixer::pause(int channel) {
    catchUp();
    {
        std::lock_guard lock(m_);
        forChannels(channel, [](Channel& c) {
            if (c.state == VoiceState::Playing) c.state = VoiceState::Paused;
        });
    }
    log("pause", channel, "");
}

void Mixer::resume(int channel) {
    catchUp();
    {
        std::lock_guard lock(m_);
        forChannels(channel, [](Channel& c) {
            if (c.state == VoiceState::Paused) c.state = VoiceState::Playing;
        });
    }
    soundStarting();
    log("resume", channel, "");
}

// Keeps the remaining loops and the running fade; only the position returns to the start. For a
// stream, the pass being played counts again: with 2 loops left the feed is told to produce 3
// passes.
void Mixer::rewindChannel(Channel& c) {
    if (c.state != VoiceState::Playing && c.state != VoiceState::Paused) return;
    c.pos = 0;
    if (c.feed) {
        c.feed->reset();
        c.feed->passesWanted = c.loopsLeft < 0 ? -1 : c.loopsLeft + 1;
    }
}

void Mixer::rewind(int channel) {
    catchUp();
    bool streams = false;
    {
        std::lock_guard lock(m_);
        forChannels(channel, [&](Channel& c) {
            rewindChannel(c);
            streams = streams || c.feed;
        });
    }
    log("rewind", channel, "");
    // The rewound feed is empty, so the decoder is told at once; until it delivers, the channel is
    // silent.
    if (streams) streamsChanged();
}

void Mixer::rewindSound(const SoundHandle& s) {
    if (!s) return;
    catchUp();
    bool streams = false;
    {
        std::lock_guard lock(m_);
        for (int i = 1; i <= kChannels; ++i) {
            auto& c = ch_[static_cast<std::size_t>(i)];
            if (c.sound != s) continue;
            rewindChannel(c);
            streams = streams || c.feed;
        }
    }
    log("rewind", 0, s->path);
    if (streams) streamsChanged();
}

// ---- volumes and fades ----

void Mixer::setVolume(int channel, double v) {
    catchUp();
    v = clamp01(v);
    {
        std::lock_guard lock(m_);
        forChannels(channel, [v](Channel& c) {
            // Dropping the fade also drops a fade-out's stop, so the sound then plays on at the
            // new volume.
            c.fade = Fade{};  // the newest instruction wins over a running fade
            c.volume = v;
        });
    }
    log("setVolume", channel, "", v);
}

double Mixer::volume(int channel) const {
    catchUp();
    std::lock_guard lock(m_);
    if (channel >= 1 && channel <= kChannels) return ch_[static_cast<std::size_t>(channel)].volume;
    return master_;
}

void Mixer::setMaxVolume(int channel, double v) {
    catchUp();
    v = clamp01(v);
    {
        std::lock_guard lock(m_);
        // The volume itself is not lowered: a channel at 0.8 with a maximum of 0.5 is heard at
        // 0.5, and at 0.8 again once the maximum is raised.
        forChannels(channel, [v](Channel& c) { c.maxVolume = v; });
    }
    log("setMaxVolume", channel, "", v);
}

double Mixer::maxVolume(int channel) const {
    std::lock_guard lock(m_);
    if (channel >= 1 && channel <= kChannels) return ch_[static_cast<std::size_t>(channel)].maxVolume;
    return 1;
}

void Mixer::setMasterVolume(double v) {
    catchUp();
    v = clamp01(v);
    {
        std::lock_guard lock(m_);
        master_ = v;
    }
    log("setMasterVolume", 0, "", v);
}

double Mixer::masterVolume() const {
    std::lock_guard lock(m_);
    return master_;
}

void Mixer::startFade(Channel& c, double timeMs, double to, bool stops) {
    // A second fade-out must give back the volume from before the first. If 0.8 has sunk to 0.3
    // when it starts, it fades from 0.3 but restores 0.8.
    const double restore = c.fade.on && c.fade.stops ? c.fade.restore : c.volume;
    c.fade = Fade{};
    const std::int64_t frames = msToFrames(timeMs);
    // A time that rounds to no frames takes effect at once. This also keeps total above zero,
    // which mixChannel() relies on when it divides by it.
    if (frames <= 0) {
        c.volume = to;
        if (stops) {
            c.volume = restore;
            clearVoice(c, false);
        }
        return;
    }
    c.fade.on = true;
    c.fade.stops = stops;
    c.fade.from = c.volume;
    c.fade.to = to;
    c.fade.restore = restore;
    c.fade.total = frames;
}

void Mixer::fade(int channel, double timeMs, double toVolume) {
    catchUp();
    toVolume = clamp01(toVolume);
    {
        std::lock_guard lock(m_);
        harvest();
        forChannels(channel, [&](Channel& c) {
            c.fade = Fade{};  // replaces a fade-out too, from the level it has reached
            startFade(c, timeMs, toVolume, false);
        });
    }
    // Called although no sound begins, because a fade on a silent channel also needs mix() to move
    // its volume.
    soundStarting();
    log("fade", channel, "", toVolume, timeMs);
}

void Mixer::fadeOut(int channel, double timeMs) {
    catchUp();
    {
        std::lock_guard lock(m_);
        harvest();
        forChannels(channel, [&](Channel& c) {
            // Channels without a live sound are passed over, so their volume stays as it is and a
            // stopping fade always has a voice to end.
            if (c.state == VoiceState::Playing || c.state == VoiceState::Paused)
                startFade(c, timeMs, 0, true);
        });
    }
    log("fadeOut", channel, "", 0, timeMs);
    garbage_.clear();
    garbageFeeds_.clear();
}

// ---- queries ----

bool Mixer::isPlaying(int channel) const {
    catchUp();
    std::lock_guard lock(m_);
    if (channel == 0) {
        for (int i = 1; i <= kChannels; ++i)
            if (ch_[static_cast<std::size_t>(i)].state == VoiceState::Playing) return true;
        return false;
    }
    return channel >= 1 && channel <= kChannels &&
           ch_[static_cast<std::size_t>(channel)].state == VoiceState::Playing;
}

bool Mixer::isActive(int channel) const {
    catchUp();
    std::lock_guard lock(m_);
    auto active = [this](int i) {
        const auto st = ch_[static_cast<std::size_t>(i)].state;
        return st == VoiceState::Playing || st == VoiceState::Paused;
    };
    if (channel == 0) {
        for (int i = 1; i <= kChannels; ++i)
            if (active(i)) return true;
        return false;
    }
    return channel >= 1 && channel <= kChannels && active(channel);
}

// An ended voice counts as free even before it is harvested. With 1 and 2 reserved and 3 playing,
// the answer is 4; 0 means none is free. The lock must be held.
int Mixer::freeChannelLocked() const {
    for (int i = 1; i <= kChannels; ++i) {
        const auto st = ch_[static_cast<std::size_t>(i)].state;
        if ((st == VoiceState::Idle || st == VoiceState::Ended) && !reserved_.count(i)) return i;
    }
    return 0;
}

int Mixer::freeChannel() const {
    catchUp();
    std::lock_guard lock(m_);
    return freeChannelLocked();
}

// Sounds already on these channels play on; the set is consulted only when a channel is chosen
// automatically.
void Mixer::setFixedChannels(std::set<int> channels) {
    std::lock_guard lock(m_);
    reserved_ = std::move(channels);
}

// ---- the event-sound player ----

void Mixer::playEventSound(const SoundHandle& s) {
    catchUp();
    if (auto* ms = dynamic_cast<MixerSound*>(s.get())) finishDecoding(*ms);
    const auto* data = dynamic_cast<const MixerSound*>(s.get());
    bool started = false;
    if (s && !s->missing && data && data->frames > 0 && !s->stream) {
        std::lock_guard lock(m_);
        // Event voices have no callbacks, so taking over a busy one is silent to the game. The
        // order number rises with each start, which makes the smallest one the oldest.
        harvest();
        // A free voice, else the one that has played longest.
        EventVoice* slot = nullptr;
        for (auto& v : events_)
            if (v.state == VoiceState::Idle) {
                slot = &v;
                break;
            }
        if (!slot)
            slot = &*std::min_element(
                events_.begin(), events_.end(),
                [](const EventVoice& a, const EventVoice& b) { return a.order < b.order; });
        // The old handle goes to the garbage list, so if this was its last reference the samples
        // are freed after the lock.
        if (slot->sound) garbage_.push_back(std::move(slot->sound));
        slot->state = VoiceState::Playing;
        slot->sound = s;
        slot->data = data;
        slot->pos = 0;
        slot->order = ++eventOrder_;
        started = true;
    } else if (s && s->stream && !s->missing) {
        logOnce("audio: a stream cannot go through the event-sound player: " + s->path);
    }
    if (started) soundStarting();
    log("eventSound", 0, s ? s->path : "");
    garbage_.clear();
}

// ---- mixing ----

void Mixer::mix(float* out, std::int64_t frames) {
    if (out) std::fill(out, out + frames * 2, 0.0f);
    if (frames <= 0) return;
    bool service = false;
    {
        std::lock_guard lock(m_);
        bool any = false;
        for (int i = 1; i <= kChannels; ++i) {
            auto& c = ch_[static_cast<std::size_t>(i)];
            if (c.state != VoiceState::Playing && !c.fade.on) continue;
            // Noted before mixing, since a voice that ends inside this block has still added sound
            // to it and must count for the clamp and for the service call.
            const bool wasPlaying = c.state == VoiceState::Playing, wasFading = c.fade.on;
            mixChannel(c, out, frames);
            any = any || wasPlaying;
            // A voice or a fade that ended may leave nothing to hear.
            service = service || (wasPlaying && c.state != VoiceState::Playing) || (wasFading && !c.fade.on);
            if (auto* f = c.feed.get(); f && c.state == VoiceState::Playing && !f->finished && !f->lowSaid &&
                                        f->fill() < f->capacity / 2) {
                // Said once when the ring falls below half, and not again until serviceStreams()
                // clears the flag, so the decoder is not woken for every block in between.
                f->lowSaid = true;
                service = true;
            }
        }
        for (auto& v : events_) {
            if (v.state != VoiceState::Playing) continue;
            mixEvent(v, out, frames);
            any = true;
            service = service || v.state == VoiceState::Ended;
        }
        mixed_ += frames;
        if (out && any)
            for (std::int64_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    // Called after the lock is released, so whoever answers can take the lock without waiting for
    // this call.
    if (service) mixerNeedsService();
}

// Splits the block wherever a fade or a pass ends, so each piece has one straight gain and
// unbroken samples. For 512 frames with 100 left of a fade and 300 of a looping sound longer than
// that, the pieces are 100, 200 and 212.
void Mixer::mixChannel(Channel& c, float* out, std::int64_t frames) {
    std::int64_t done = 0;
    while (done < frames) {
        if (c.state == VoiceState::Paused) return;  // a paused channel holds its fade too
        const bool playing = c.state == VoiceState::Playing;
        // A plain fade continues after its sound has ended, so the loop stops only when neither is
        // left.
        if (!playing && !c.fade.on) return;

        std::int64_t seg = frames - done;
        if (c.fade.on) seg = std::min(seg, c.fade.total - c.fade.done);
        std::int64_t voiceFrames = 0;
        bool passEnds = false;
        StreamFeed* f = c.feed.get();
        if (playing && f) {
            const auto fill = static_cast<std::int64_t>(f->fill());
            const std::int64_t toBound =
                f->boundCount ? static_cast<std::int64_t>(f->bounds[f->boundFirst] - f->consumed)
                              : std::numeric_limits<std::int64_t>::max();
            if (toBound <= seg && toBound <= fill) {
                seg = voiceFrames = toBound;
                passEnds = true;
            } else {
                // A stream that runs dry holds its position and resumes where it was, while the
                // block and any fade move on through the silence.
                voiceFrames = std::min(seg, fill);  // short of frames: the rest is silent
            }
        } else if (playing) {
            // A sound without samples ends after its durationMs, and one with no duration runs
            // until it is stopped.
            const std::int64_t left = c.data                    ? c.data->frames - c.pos
                                      : c.sound->durationMs > 0 ? msToFrames(c.sound->durationMs) - c.pos
                                                                : std::numeric_limits<std::int64_t>::max();
            if (left <= seg) {
                seg = voiceFrames = std::max<std::int64_t>(left, 0);
                passEnds = true;
            } else {
                voiceFrames = seg;
            }
        }

        // Each piece takes its start from the fade's progress, so small errors do not build up:
        // from 0 to 1 over 1000 frames, 250 frames in, v0 is 0.25 and dv is 0.001.
        const double v0 = c.fade.on
                              ? c.fade.from + (c.fade.to - c.fade.from) * static_cast<double>(c.fade.done) /
                                                  static_cast<double>(c.fade.total)
                              : c.volume;
        const double dv = c.fade.on ? (c.fade.to - c.fade.from) / static_cast<double>(c.fade.total) : 0;
        if (out && voiceFrames > 0) {
            float* dst = out + done * 2;
            if (f) {
                std::int64_t n = voiceFrames, at = 0;
                while (n > 0) {
                    const auto start = static_cast<std::int64_t>(f->consumed % f->capacity);
                    // Copies up to the ring's end and then from its start: with capacity 1000,
                    // consumed at 2900 and 200 frames wanted, the spans are 100 from index 900 and
                    // 100 from index 0.
                    const std::int64_t span =
                        std::min<std::int64_t>(n, static_cast<std::int64_t>(f->capacity) - start);
                    addFrames(dst + at * 2, f->ring.data() + start * 2, span,
                              v0 + dv * static_cast<double>(at), dv, c.maxVolume, master_);
                    f->consumed += static_cast<std::uint64_t>(span);
                    at += span;
                    n -= span;
                }
            } else if (c.data && c.data->pcm) {
                addFrames(dst, c.data->pcm->data() + c.pos * 2, voiceFrames, v0, dv, c.maxVolume, master_);
            }
        } else if (f) {
            // Without output the frames must still be used up, or the ring would stay full and the
            // pass would never reach its bound.
            f->consumed += static_cast<std::uint64_t>(voiceFrames);
        }
        c.pos += voiceFrames;

        if (c.fade.on) {
            c.fade.done += seg;
            c.volume = v0 + dv * static_cast<double>(seg);
            if (c.fade.done >= c.fade.total) {
                const bool stops = c.fade.stops;
                // Sets the exact target, which the sum above may miss by a rounding error.
                c.volume = c.fade.to;
                if (stops) {
                    endVoice(c, false);  // gives back the volume from before the fade-out
                    return;
                }
                c.fade = Fade{};
            }
        }
        if (passEnds && c.state == VoiceState::Playing) {
            if (f && f->boundCount) {
                // The pass end has been reached, so its place is freed for the decoder.
                f->boundFirst = (f->boundFirst + 1) % f->bounds.size();
                --f->boundCount;
            }
            if (c.loopsLeft != 0) {
                // A negative count means endless and is left as it is; otherwise each finished
                // pass uses up one loop, and at zero the voice completes.
                if (c.loopsLeft > 0) --c.loopsLeft;
                c.pos = 0;
            } else {
                endVoice(c, true);
            }
        }
        done += seg;
    }
}

void Mixer::mixEvent(EventVoice& v, float* out, std::int64_t frames) {
    if (v.state != VoiceState::Playing) return;
    const std::int64_t n = std::min(frames, v.data->frames - v.pos);
    // The event-sound player is outside the master volume.
    if (out && v.data->pcm) addFrames(out, v.data->pcm->data() + v.pos * 2, n, 1, 0, 1, 1);
    v.pos += n;
    if (v.pos >= v.data->frames) v.state = VoiceState::Ended;
}

// ---- the decoder thread ----

void Mixer::serviceStreams() {
    struct Job {
        std::shared_ptr<StreamFeed> feed;
        std::uint64_t generation;
        std::size_t want;
        bool rewind;
    };
    std::vector<Job> jobs;
    {
        std::lock_guard lock(m_);
        for (int i = 1; i <= kChannels; ++i) {
            auto& c = ch_[static_cast<std::size_t>(i)];
            // Paused channels are filled too, so they have frames ready when they resume.
            if (!c.feed || (c.state != VoiceState::Playing && c.state != VoiceState::Paused)) continue;
            auto& f = *c.feed;
            if (f.finished || f.fill() >= f.capacity || f.boundCount >= f.bounds.size()) continue;
            jobs.push_back({c.feed, f.generation, f.capacity - f.fill(), f.readerRewind});
            f.readerRewind = false;
            f.lowSaid = false;
        }
    }
    for (auto& j : jobs) {
        auto& f = *j.feed;
        // The reader goes back either because the next loop pass begins or because the channel was
        // rewound since the reader was last placed.
        if (j.rewind || f.readerGeneration != j.generation) {
            f.reader->rewind();
            f.readerGeneration = j.generation;
        }
        decodeBuf_.resize(j.want * 2);
        const std::size_t got = f.reader->read(decodeBuf_.data(), j.want);
        const bool atEnd = f.reader->atEnd();
        // Locked anew for each job, so mix() can run between two feeds.
        std::lock_guard lock(m_);
        // A rewind while decoding makes these frames stale; the next round starts over.
        if (f.generation == j.generation) feedPush(f, decodeBuf_.data(), got, atEnd);
    }
}

// ---- the log ----

void Mixer::log(const char* op, int channel, const std::string& sound, double value, double timeMs) {
    // Only a headless mixer with a recorder keeps a log; the shipped one builds nothing here.
    if (!opt_.record) return;
    Recorder* r = Recorder::installed();
    if (!r) return;
    nlohmann::json e = {{"op", op}, {"channel", channel}, {"sound", sound}};
    // A negative value or time means the operation has none, and the entry leaves the field out.
    if (value >= 0) e["value"] = value;
    if (timeMs >= 0) e["time"] = timeMs;
    r->audioCall(std::move(e));
}

nlohmann::json Mixer::channelsJson() const {
    catchUp();
    std::lock_guard lock(m_);
    auto arr = nlohmann::json::array();
    for (int i = 1; i <= kChannels; ++i) {
        const auto& c = ch_[static_cast<std::size_t>(i)];
        // Ended voices are left out even before they are harvested, so the list agrees with
        // isActive().
        if (c.state != VoiceState::Playing && c.state != VoiceState::Paused) continue;
        arr.push_back({{"channel", i},
                       {"sound", c.sound->path},
                       {"playing", c.state == VoiceState::Playing},
                       {"volume", c.volume},
                       {"maxVolume", c.maxVolume},
                       {"position", framesToMs(c.pos)}});
    }
    return arr;
}

}  // namespace platform
