#pragma once
// The menus on the headless engine after the real start-up, with the scenes they open
// (round, story, minigames, gate) standing in as counters.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "tests/app/AppFixture.h"

namespace testing_support {

class MenuFixture : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (const char* s : {"game", "story_1_1", "minigame_1", "minigame_2", "minigame_3", "minigame_4",
                              "dashboard_childLock"})
            built[s] = &fakeScene(s);
        app::startup();
        advance(20);
        audioLog();
    }
    // Opens a scene by name from the title, as a button of another screen would.
    void open(const std::string& scene) {
        platform::scenes::switchTo(scene);
        audioLog();
    }
    platform::Group& view() { return *engine().scenes().current()->view(); }
    // Every image of the view on show whose path starts with prefix, in draw order.
    std::vector<std::shared_ptr<platform::Image>> images(const std::string& prefix) {
        std::vector<std::shared_ptr<platform::Image>> out;
        std::function<void(platform::Group&)> walk = [&](platform::Group& grp) {
            for (const auto& c : grp.children()) {
                if (auto img = std::dynamic_pointer_cast<platform::Image>(c);
                    img && img->path.rfind(prefix, 0) == 0)
                    out.push_back(img);
                if (auto sub = std::dynamic_pointer_cast<platform::Group>(c)) walk(*sub);
            }
        };
        walk(view());
        return out;
    }
    std::vector<std::shared_ptr<platform::Text>> texts(const std::string& text) {
        std::vector<std::shared_ptr<platform::Text>> out;
        std::function<void(platform::Group&)> walk = [&](platform::Group& grp) {
            for (const auto& c : grp.children()) {
                if (auto t = std::dynamic_pointer_cast<platform::Text>(c); t && t->text() == text)
                    out.push_back(t);
                if (auto sub = std::dynamic_pointer_cast<platform::Group>(c)) walk(*sub);
            }
        };
        walk(view());
        return out;
    }
    // How many audio log lines since the last drain contain every one of the words.
    static int count(const std::vector<std::string>& log, const std::string& a, const std::string& b = "") {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
        }));
    }
    void drag(double x0, double y, const std::vector<double>& xs, double stepMs) {
        touch(platform::TouchPhase::Began, x0, y);
        for (double x : xs) {
            advance(stepMs);
            touch(platform::TouchPhase::Moved, x, y);
        }
    }
    std::map<std::string, int*> built;
};

}  // namespace testing_support
