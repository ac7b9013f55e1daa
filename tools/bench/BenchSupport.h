#pragma once
// What the benchmarks share: finding an object of a scene by its name.
#include <string>

#include "platform/display/Display.h"

namespace bench {

inline platform::DisplayObject* findNamed(platform::DisplayObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    if (auto* g = dynamic_cast<platform::Group*>(root))
        for (const auto& c : g->children())
            if (auto* hit = findNamed(c.get(), name)) return hit;
    return nullptr;
}

}  // namespace bench
