#pragma once
// The game's console lines (one for every bad input) would bury the fuzzer's own report
// and slow it down. The fuzzer and the sanitizers keep the real standard error: the
// fuzzer took its stream at start-up, the sanitizers write to the descriptor itself.
#include <cstdio>

namespace fuzz {

inline void quietConsole() {
    if (std::FILE* null = std::fopen("/dev/null", "w")) stderr = null;
}

}  // namespace fuzz
