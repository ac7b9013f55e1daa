// The parental gate: a double tap on the key lets a grown-up into the parents' area; a
// single tap beside the panel, or on the exit button, takes the child back to the screen
// that opened the gate.
#include <cmath>

#include "app/Button.h"
#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace parents {

using namespace platform;

namespace {

// The screens that carry the parents' button or settings icon, and so can be returned to.
bool acceptedPage(const std::optional<std::string>& name) {
    if (!name) return false;
    for (const char* n : {app::scene::kTitle, app::scene::kMissions, app::scene::kFreePlayMissions,
                          app::scene::kFreePlayMissionsCopy})
        if (*name == n) return true;
    for (int m = 1; m <= app::scene::kMissionCount; ++m)
        if (*name == app::scene::levelSelect(m, false) || *name == app::scene::levelSelect(m, true))
            return true;
    return false;
}

}  // namespace

class DashboardChildLock : public Scene {
public:
    void create() override {
        auto& g = app::g();
        const double top = std::floor(display::visibleTop());
        const double bottom = std::floor(g.screenH - display::visibleTop());

        auto back = display::makeGroup(view());
        auto front = display::makeGroup(view());

        background_ = display::makeImage(back.get(), "images/background_start.jpg", 480, 320);
        background_->x = g.screenW / 2;
        background_->y = bottom - 160;
        background_->alpha = 0.4;
        background_->setTapListener([this](TapEvent& e) {
            if (e.tapCount == 1) wayBack();
            return false;
        });

        auto exit = display::makeImage(back.get(), "images/button_exit.png", 35, 44);
        exit->x = std::floor(g.screenW - g.screenOffsetW / 2) - 22.5;
        exit->y = top + 27;
        // Only its look: the tap goes on to the background beneath, whose single tap goes back.
        app::makeTapItem(*exit, nullptr);

        auto panel = display::makeImage(front.get(), "images/dashboard_childLock.png", 223, 172);
        panel->x = g.screenW / 2;
        panel->y = g.screenH / 2;
        panel->setTapListener([](TapEvent&) { return true; });  // the background never sees panel taps

        key_ = display::makeImage(front.get(), "images/dashboard_key.png", 64, 28);
        key_->name = "dashboard_key";
        key_->x = g.screenW / 2;
        key_->y = g.screenH / 2 + 45;
        key_->setTapListener([this](TapEvent& e) {
            if (e.tapCount >= 2) openParentsArea();
            return false;  // the panel beneath stops it
        });
    }

    void hide(Phase p) override {
        if (p == Phase::Before) {
            app::cancelAllTransitions();
            app::cancelAllTimers();
        }
    }

    void destroy() override {
        background_.reset();
        key_.reset();
    }

private:
    void wayBack() {
        // One request per visit: the background stops listening at its first single tap.
        if (background_) background_->setTapListener(nullptr);
        const auto page = app::g().pageName;
        if (!acceptedPage(page)) return;
        app::scene::switchLater(40, *page);
    }

    void openParentsArea() {
        app::playButtonClick();
        audio().setVolume(app::channel::titleMusic, 0);  // the title soundtrack plays on, unheard
        audio().stop(app::channel::gateStops);
        if (key_) key_->rotation += 90;
        app::g().timerStash["goToGame"] =
            timer::schedule(500, [](const TimerEvent&) { scenes::switchTo(app::scene::kParentsHome); });
    }

    std::shared_ptr<Image> background_;
    std::shared_ptr<Image> key_;
};

PLATFORM_REGISTER_SCENE(DashboardChildLock, app::scene::kParentalGate);

}  // namespace parents
