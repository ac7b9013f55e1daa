#pragma once
// The channel model the game sees.
//
// 32 numbered channels (1..32); channel 0 means all of them. A sound is loaded whole
// (decoded into memory once) or as a stream (decoded while it plays). Playing without a
// channel takes the lowest channel that is neither playing nor reserved. Each channel has
// a volume and a maximum volume; the master volume multiplies all. A fade moves a
// channel's volume to a target over a time and leaves it playing; a fade-out ends in a
// stop. Rewind restarts a channel's sound from its beginning. A channel at volume 0 is
// still playing. The event-sound player is a separate pool of short sounds that channel
// stops and the master volume do not touch. A missing sound file plays nothing and prints
// one console line. Times are ms, volumes 0..1.
//
// Every play starts its sound from the beginning. A channel's maximum volume caps its
// volume; volume reports the volume as set (or as a fade has brought it). A fade-out
// gives the channel back the volume it had before, once the sound has stopped, so the
// next sound there is heard. Completion callbacks run in update() on the game thread,
// never inside the call that stopped the sound.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Owner.h"

namespace platform {

struct Sound {
    virtual ~Sound() = default;
    std::string path;
    bool stream = false;
    bool event = false;    // belongs to the event-sound player
    bool missing = false;  // the file could not be read: plays nothing
    bool released = false; // released: playing it again is a programmer's error
    double durationMs = 0;
};
using SoundHandle = std::shared_ptr<Sound>;

struct PlayOptions {
    int channel = 0;   // 0: the lowest free channel
    int loops = 0;     // extra passes; -1: without end
    double fadeIn = 0; // ms
    std::function<void(bool completed)> onComplete;  // completed false when stopped
    // The callback's owner: by default the application, so the callback runs wherever the
    // scene that played the sound has gone (see Owner). Once its owner goes, it is not called.
    Owner owner = Owner::application();
};

class Audio {
public:
    static constexpr int kChannels = 32;
    virtual ~Audio() = default;

    virtual SoundHandle loadWhole(const std::string& path) = 0;
    virtual SoundHandle loadStreaming(const std::string& path) = 0;
    // Stops the sound wherever it plays and frees it; the handle is reset.
    virtual void release(SoundHandle& sound) = 0;

    // Returns the channel used, or 0 when nothing could play.
    virtual int play(const SoundHandle& sound, const PlayOptions& o = {}) = 0;
    virtual void stop(int channel = 0) = 0;
    virtual void pause(int channel = 0) = 0;
    virtual void resume(int channel = 0) = 0;
    virtual void rewind(int channel) = 0;
    virtual void rewindSound(const SoundHandle& sound) = 0;

    virtual void setVolume(int channel, double v) = 0;  // channel 0: every channel
    virtual double volume(int channel) const = 0;
    virtual void setMaxVolume(int channel, double v) = 0;
    virtual double maxVolume(int channel) const = 0;
    virtual void setMasterVolume(double v) = 0;
    virtual double masterVolume() const = 0;
    virtual void fade(int channel, double timeMs, double toVolume) = 0;  // keeps playing
    virtual void fadeOut(int channel, double timeMs) = 0;                // then stops
    virtual bool isPlaying(int channel) const = 0;
    virtual bool isActive(int channel) const = 0;  // playing or paused
    virtual int freeChannel() const = 0;
    // Channels that channel-less plays never take.
    virtual void setFixedChannels(std::set<int> channels) = 0;

    // The low-latency event-sound player.
    virtual SoundHandle loadEventSound(const std::string& path) = 0;
    virtual void playEventSound(const SoundHandle& sound) = 0;

    // Engine hook: advance positions, fades and completions to time now (ms).
    virtual void update(double now) = 0;
    // Engine clock (ms) at which the next sound on a channel or the next fade ends by
    // itself, so that a completion falls due; a very large number when none will. The
    // headless clock skips idle steps up to it.
    virtual double nextEnd() const { return 1e300; }
    // Engine clock (ms) by which a game loop that sleeps until input must run update()
    // again so that no completion waits: now while one is queued. A backend that wakes the
    // loop by itself when a sound ends gives a very large number otherwise; by default the
    // next end.
    virtual double nextUpdateDue() const { return nextEnd(); }

    // For the scenario runner: the channels that hold a sound (channel, sound, playing,
    // volume, maxVolume, position). Built only when asked; the calls themselves go to the
    // recorder of the headless backend.
    virtual nlohmann::json channelsJson() const = 0;
};

// The audio of the running engine.
Audio& audio();

}  // namespace platform
