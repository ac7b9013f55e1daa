#pragma once
// Stand-in scenes for the scenes a screen under test leads to. Each stub replaces the
// registered scene of that name for the life of the object, so a real scene built into
// the same test binary is left untouched for the other tests.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace testing_support {

class StubScene : public platform::Scene {
  public:
    void create() override { platform::display::makeRect(view(), 240, 160, 10, 10); }
};

class StubScenes {
  public:
    StubScenes(std::initializer_list<std::string> names) {
        auto& f = platform::SceneRegistry::factories();
        for (const auto& n : names) {
            auto it = f.find(n);
            saved_[n] = it == f.end() ? std::nullopt : std::optional<platform::SceneFactory>(it->second);
            f[n] = [] { return std::unique_ptr<platform::Scene>(new StubScene()); };
        }
    }
    ~StubScenes() {
        auto& f = platform::SceneRegistry::factories();
        for (auto& [n, old] : saved_) {
            if (old)
                f[n] = *old;
            else
                f.erase(n);
        }
    }
    StubScenes(const StubScenes&) = delete;
    StubScenes& operator=(const StubScenes&) = delete;

  private:
    std::map<std::string, std::optional<platform::SceneFactory>> saved_;
};

// The first object of that name under root, depth first; null when there is none.
inline platform::DisplayObject* findNamed(platform::DisplayObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    if (auto* g = dynamic_cast<platform::Group*>(root))
        for (const auto& c : g->children())
            if (auto* hit = findNamed(c.get(), name)) return hit;
    return nullptr;
}

// A sound handle that plays (and shows in the audio log) without an asset file: a minute
// long, so it is still playing whenever a test looks.
inline platform::SoundHandle fakeSound(const std::string& path) {
    auto s = std::make_shared<platform::Sound>();
    s->path = path;
    s->durationMs = 60000;
    return s;
}

}  // namespace testing_support
