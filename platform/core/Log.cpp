/*
 * Writes lines to stderr, flushing each; logOnce alone records texts, so earlier logLine output
 * does not suppress it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <unordered_set>

namespace platform {

void logLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void logOnce(const std::string& line) {
    static std::unordered_set<std::string> seen;
    if (seen.insert(line).second) logLine(line);
}

}  // namespace platform
