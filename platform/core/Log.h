#pragma once
// Console lines. Everything the game reports goes to standard error, one line each,
// so the scenario runner's standard output stays pure JSON.
#include <string>

namespace platform {

void logLine(const std::string& line);

// Prints the line only the first time this exact text is seen in the run
// (missing assets are reported once, not once per frame).
void logOnce(const std::string& line);

}  // namespace platform
