#include "platform/audio/headless/HeadlessAudio.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

class HeadlessAudio final : public Audio {
public:
    SoundHandle loadSound(const std::string& path) override { return load(path, false, false); }
    SoundHandle loadStream(const std::string& path) override { return load(path, true, false); }
    SoundHandle loadEventSound(const std::string& path) override { return load(path, false, true); }

    void release(SoundHandle& s) override {
        if (!s) return;
        for (int c = 1; c <= kChannels; ++c)
            if (ch_[c].sound == s) stopOne(c);
        log("release", 0, s->path);
        s.reset();
    }

    int play(const SoundHandle& s, const PlayOptions& o) override {
        if (!s || s->missing) return 0;
        int c = o.channel;
        if (c <= 0) c = findFreeChannel();
        if (c <= 0 || c > kChannels) return 0;
        if (ch_[c].sound) stopOne(c);
        auto& ch = ch_[c];
        ch.sound = s;
        ch.start = now();
        ch.playing = true;
        ch.paused = false;
        ch.loops = o.loops;
        ch.onComplete = o.onComplete;
        log("play", c, s->path);
        return c;
    }
    void stop(int c) override {
        log("stop", c, "");
        forEach(c, [this](int i) { stopOne(i); });
    }
    void pause(int c) override {
        forEach(c, [this](int i) {
            if (ch_[i].playing) {
                ch_[i].playing = false;
                ch_[i].paused = true;
                ch_[i].pausedAt = now();
            }
        });
    }
    void resume(int c) override {
        forEach(c, [this](int i) {
            if (ch_[i].paused) {
                ch_[i].paused = false;
                ch_[i].playing = true;
                ch_[i].start += now() - ch_[i].pausedAt;
            }
        });
    }
    void rewind(int c) override {
        log("rewind", c, "");
        forEach(c, [this](int i) { ch_[i].start = now(); });
    }
    void rewindSound(const SoundHandle& s) override {
        for (int i = 1; i <= kChannels; ++i)
            if (ch_[i].sound == s) ch_[i].start = now();
    }
    void setVolume(int c, double v) override {
        log("setVolume", c, "", v);
        forEach(c, [&](int i) {
            ch_[i].volume = std::clamp(v, 0.0, 1.0);
            ch_[i].fadeEnd = -1;
        });
    }
    double getVolume(int c) const override { return c >= 1 && c <= kChannels ? ch_[c].volume : master_; }
    void setMaxVolume(int c, double v) override {
        log("setMaxVolume", c, "", v);
        forEach(c, [&](int i) { ch_[i].maxVolume = std::clamp(v, 0.0, 1.0); });
    }
    double getMaxVolume(int c) const override { return c >= 1 && c <= kChannels ? ch_[c].maxVolume : 1; }
    void setMasterVolume(double v) override {
        log("setMasterVolume", 0, "", v);
        master_ = std::clamp(v, 0.0, 1.0);
    }
    double getMasterVolume() const override { return master_; }
    void fade(int c, double t, double to) override {
        log("fade", c, "", to);
        forEach(c, [&](int i) { startFade(i, t, to, false); });
    }
    void fadeOut(int c, double t) override {
        log("fadeOut", c, "", 0);
        forEach(c, [&](int i) { startFade(i, t, 0, true); });
    }
    bool isChannelPlaying(int c) const override {
        if (c == 0) {
            for (int i = 1; i <= kChannels; ++i)
                if (ch_[i].playing) return true;
            return false;
        }
        return c >= 1 && c <= kChannels && ch_[c].playing;
    }
    bool isChannelActive(int c) const override {
        return c >= 1 && c <= kChannels && (ch_[c].playing || ch_[c].paused);
    }
    int findFreeChannel() const override {
        for (int i = 1; i <= kChannels; ++i)
            if (!ch_[i].playing && !ch_[i].paused && !reserved_.count(i)) return i;
        return 0;
    }
    void setReservedChannels(std::set<int> c) override { reserved_ = std::move(c); }
    void playEventSound(const SoundHandle& s) override {
        if (s) log("eventSound", 0, s->path);
    }

    void update(double t) override {
        for (int i = 1; i <= kChannels; ++i) {
            auto& ch = ch_[i];
            if (ch.fadeEnd >= 0) {
                const double p = ch.fadeEnd <= ch.fadeStart ? 1 : std::clamp((t - ch.fadeStart) / (ch.fadeEnd - ch.fadeStart), 0.0, 1.0);
                ch.volume = ch.fadeFrom + (ch.fadeTo - ch.fadeFrom) * p;
                if (p >= 1) {
                    ch.fadeEnd = -1;
                    if (ch.fadeStops) stopOne(i);
                }
            }
            if (ch.playing && ch.sound && ch.sound->durationMs > 0 && t - ch.start >= ch.sound->durationMs) {
                if (ch.loops != 0) {
                    if (ch.loops > 0) --ch.loops;
                    ch.start += ch.sound->durationMs;
                } else {
                    auto cb = ch.onComplete;
                    ch = fresh(ch);
                    if (cb) cb(true);
                }
            }
        }
    }

    nlohmann::json channelsJson() const override {
        auto arr = nlohmann::json::array();
        for (int i = 1; i <= kChannels; ++i) {
            const auto& ch = ch_[i];
            if (!ch.sound) continue;
            arr.push_back({{"channel", i}, {"sound", ch.sound->path}, {"playing", ch.playing},
                           {"volume", ch.volume}, {"maxVolume", ch.maxVolume}});
        }
        return arr;
    }
    nlohmann::json drainEvents() override {
        auto out = std::move(events_);
        events_ = nlohmann::json::array();
        return out;
    }

private:
    struct Channel {
        double volume = 1, maxVolume = 1;
        SoundHandle sound;
        bool playing = false, paused = false;
        double start = 0, pausedAt = 0;
        int loops = 0;
        std::function<void(bool)> onComplete;
        double fadeStart = 0, fadeEnd = -1, fadeFrom = 0, fadeTo = 0;
        bool fadeStops = false;
    };
    static double now() { return Engine::get().now(); }
    static Channel fresh(const Channel& old) {
        Channel c;
        c.volume = old.volume;
        c.maxVolume = old.maxVolume;
        return c;
    }
    SoundHandle load(const std::string& path, bool stream, bool event) {
        auto s = std::make_shared<Sound>();
        s->path = path;
        s->stream = stream;
        s->event = event;
        s->missing = !system::fileExists(system::assetPath(path));
        s->durationMs = 1000;  // without decoding, every sound lasts a second
        if (s->missing) logOnce("sound missing: " + path);
        log("load", 0, path);
        return s;
    }
    template <class F>
    void forEach(int c, F f) {
        if (c == 0) {
            for (int i = 1; i <= kChannels; ++i) f(i);
        } else if (c >= 1 && c <= kChannels) {
            f(c);
        }
    }
    void stopOne(int i) {
        auto& ch = ch_[i];
        if (!ch.sound) return;
        auto cb = ch.onComplete;
        ch = fresh(ch);
        if (cb) cb(false);
    }
    void startFade(int i, double t, double to, bool stops) {
        auto& ch = ch_[i];
        ch.fadeStart = now();
        ch.fadeEnd = now() + std::max(0.0, t);
        ch.fadeFrom = ch.volume;
        ch.fadeTo = std::clamp(to, 0.0, 1.0);
        ch.fadeStops = stops;
    }
    void log(const char* op, int c, const std::string& sound, double v = -1) {
        nlohmann::json e = {{"t", now()}, {"op", op}, {"channel", c}, {"sound", sound}};
        if (v >= 0) e["value"] = v;
        events_.push_back(std::move(e));
    }
    std::array<Channel, kChannels + 1> ch_{};
    double master_ = 1;
    std::set<int> reserved_;
    nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace

std::unique_ptr<Audio> makeHeadlessAudio() { return std::make_unique<HeadlessAudio>(); }

Audio& audio() { return Engine::get().audio(); }

}  // namespace platform
