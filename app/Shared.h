#pragma once
// Shared services every scene uses: the effect player, button clicks, the short effects.
#include <string>

#include "platform/audio/Audio.h"

namespace app {

// Plays "flap", "score", "gameover" or "select" on its own channel after stopping that
// channel; any other name (the match is exact, case included) does nothing. Plays nothing
// until loadEffects() has run.
void playSound(const std::string& name);

// Start-up's step for the effect player: loads its four effects whole (the player holds
// them itself; they are no shared sounds) and sets channels 1 to 4 to volume 1.
void loadEffects();

// The click of a button: on "iPhone OS", "Mac OS X" and "Win" audio_button on channel 2,
// elsewhere through the event-sound player. onChannel2 forces channel 2 (the carousels).
void playButtonClick(bool onChannel2 = false);

// A short effect (audio_paw, audio_splat, audio_plop2): on any free mixer channel when
// the short effects were loaded for the mixer, else through the event-sound player.
// byPlatformName: decide by the platform name (the parents' area) instead of isIphone_audio.
void playShortEffect(const std::string& globalName, bool byPlatformName = false);

// Plays a shared sound loaded at start-up by its global name ("audio_applause", ...) on the
// mixer; returns the channel, or 0 when there is no such sound.
int playShared(const std::string& globalName, const platform::PlayOptions& o = {});

// True on the platforms whose short effects go to the mixer.
bool isMixerPlatform();

}  // namespace app
