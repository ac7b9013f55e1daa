#pragma once
// Fonts for the SDL backend: names resolved to files, and real text metrics.
//
// A font name is looked for as fonts/NAME.ttf (or .otf) in the asset folder, then through
// fontconfig ("Family-Style" as family and style, so "Lato-Regular" is Lato Regular).
// "HoboStd" is the game font, which is not free: Comic Neue Bold stands in for it. An
// empty name is the default font (DejaVu Sans); a name found nowhere also gives the
// default font, with one console line.
#include <string>

namespace platform::render {

// The font file for a name; empty when not even the default font exists on the machine.
std::string fontPathFor(const std::string& name);

// Installs text metrics from the real fonts (platform::setTextMeasurer), so a text is laid
// out with the widths it will be drawn with. Returns false, and keeps the approximation,
// when no font file can be opened. The real window installs it; the headless engine keeps
// the fixed approximation so scene tests do not hang on the fonts of the machine.
bool installTextMeasurer();
void removeTextMeasurer();

}  // namespace platform::render
