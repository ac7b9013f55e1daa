#pragma once
// Frame names of the sheets: a prefix and the frame number, zero-padded to a fixed width.
#include <cstdio>
#include <string>
#include <vector>

namespace animations {

inline std::vector<std::string> numberedNames(const std::string& prefix, int first, int last, int digits) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", digits, i);
        out.push_back(prefix + buf);
    }
    return out;
}

}  // namespace animations
