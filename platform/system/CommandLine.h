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

// "960x640" -> 960, 640; false for anything else or a size that is not positive.
bool parseSize(const std::string& text, int& width, int& height);

}  // namespace platform
