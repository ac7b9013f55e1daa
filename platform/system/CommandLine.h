#pragma once
// The command-line options the game and the scenario runner share: where the documents
// and assets are, and which device to stand in for.
#include <string>

#include "platform/core/Engine.h"

namespace platform {

enum class OptionResult { NotMine, Taken, Bad };

// Looks at argv[i]; when it is a shared option, takes its value (advancing i) into cfg.
// Bad: a missing or malformed value, already reported on the console.
OptionResult takeEngineOption(int argc, char** argv, int& i, EngineConfig& cfg);

// The largest side a screen size may have, in pixels.
constexpr int kMaxSide = 100000;
// Seconds the virtual wall clock may start at, either side of 1970 (some 3,000 years).
constexpr double kMaxEpochSeconds = 1e11;

// "960x640" -> 960, 640; false for anything else or a side outside 1 to kMaxSide.
bool parseSize(const std::string& text, int& width, int& height);

}  // namespace platform
