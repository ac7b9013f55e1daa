#pragma once
// Shared services every scene uses: the effect player, button clicks, the short effects.
#include <string>

namespace app {

// Plays "flap", "score", "gameover" or "select" on its own channel after stopping that
// channel; any other name does nothing.
void playSound(const std::string& name);

// The click of a button: on "iPhone OS", "Mac OS X" and "Win" audio_button on channel 2,
// elsewhere through the event-sound player. onChannel2 forces channel 2 (the carousels).
void playButtonClick(bool onChannel2 = false);

// A short effect (audio_paw, audio_splat, audio_plop2): on any free mixer channel when
// the short effects were loaded for the mixer, else through the event-sound player.
// byPlatformName: decide by the platform name (the parents' area) instead of isIphone_audio.
void playShortEffect(const std::string& globalName, bool byPlatformName = false);

// True on the platforms whose short effects go to the mixer.
bool isMixerPlatform();

}  // namespace app
