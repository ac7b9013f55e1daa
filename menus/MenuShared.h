#pragma once
// Small pieces the carousels and level selects share.
#include <string>

namespace menus {

// audio_slide on any free mixer channel, on every platform.
void playSlideSound();

// The visible bottom edge, rounded down: floor(screenH - visible top).
double visibleBottom();

}  // namespace menus
