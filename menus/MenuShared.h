#pragma once
// Small pieces the carousels and level selects share.
#include <string>

namespace menus {

// audio_slide on any free mixer channel, on every platform; byPlatform: only on "iPhone
// OS", "Mac OS X" and "Win", through the event-sound player elsewhere.
void playSlideSound(bool byPlatform = false);

// The visible bottom edge, rounded down: floor(screenH - visible top).
double visibleBottom();

}  // namespace menus
