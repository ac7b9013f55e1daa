#pragma once
// Small pieces the carousels and level selects share.
#include <string>

namespace menus {

// audio_slide on any free mixer channel, on every platform.
void playSlideSound();

// Asks for a scene after ms (a one-shot timer that is never registered, so leaving the
// menu does not stop it).
void gotoSceneLater(double ms, const std::string& scene);

// The visible bottom edge, rounded down: floor(screenH - visible top).
double visibleBottom();

}  // namespace menus
