// The pause overlay over the round: all sound silenced while it shows, and three buttons,
// Replay (the round over through reset_game), Home (the mission's level select) and Play
// (back to the round, its clock running on). The round's pause button has already paused
// the clock; the overlay itself pauses nothing.
//
// Positions are content units, times ms. Closing the overlay discards it, so its timers
// capture values, never the scene object. Whichever way it goes, the master volume is
// back at 1 once it has gone.
#include <cmath>
#include <string>

#include "app/Button.h"
#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/Keys.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace {

using platform::Phase;

// Sound back for every channel, as it was before the pause.
void restoreVolume() {
    platform::audio().setMasterVolume(1);
    platform::audio().setMaxVolume(app::channel::all, 1);
}

void go_reset() {
    restoreVolume();
    // The paused clock and everything else the round registered stop at once.
    app::cancelAllTimers();
    app::cancelAllTransitions();
    app::scene::switchLater(40, app::scene::kRestart);
}

void go_mainMenu() {
    platform::audio().stop(app::channel::roundMusic);
    restoreVolume();
    if (auto target = app::scene::levelSelectOfCategory("pauseScreen"))
        app::scene::switchLater(40, *target);
    app::playButtonClick();
}

void go_nextRound() {
    restoreVolume();
    auto& g = app::g();
    if (auto blocker = g.protectionScreen_2.lock()) blocker->visible = false;
    // Only a clock that has started is in the registry (never in free play).
    for (const char* name : app::keys::kClockTimers)
        if (auto it = g.timerStash.find(name); it != g.timerStash.end()) it->second.resume();
    platform::timer::schedule(40, [](const platform::TimerEvent&) { platform::scenes::closeOverlay(); });
    app::playButtonClick();
}

class PauseScreen : public platform::Scene {
  public:
    void create() override {
        using platform::display::makeImage;
        auto& g = app::g();
        g.title_topSpace = g.isTablet ? 8 : 0;

        auto back = platform::display::makeGroup(view());
        platform::display::makeGroup(view());  // middle layer, kept empty
        auto front = platform::display::makeGroup(view());

        // The round plays on unheard; each channel keeps its own volume.
        platform::audio().setMasterVolume(0);

        const double top = platform::display::visibleTop();
        auto background =
            makeImage(back.get(), "images/background_score.jpg", g.viewableScreenW, g.viewableScreenH);
        background->x = g.screenW / 2;
        background->y = std::floor(top + g.viewableScreenH / 2);

        platform::TextOptions o;
        o.text = " GAME PAUSED";
        o.x = g.screenW / 2;
        o.y = g.screenH / 2 - 25;
        o.font = g.fontName_3;
        o.fontSize = 38;
        o.align = platform::TextAlign::Center;
        auto title_gameOver = platform::display::makeText(front.get(), o);
        title_gameOver->name = "title_gameOver";
        title_gameOver->setColor(platform::Color::rgb(0, 0, 0));

        const double rowY = g.screenH / 13 * 11 - 10 + g.title_topSpace;
        struct ButtonDef {
            const char* image;
            const char* name;
            double x;
            void (*act)();
        };
        const ButtonDef buttons[] = {
            {"images/gameover_buttonReplay.png", "button_replay", g.screenW / 2 - 125, go_reset},
            {"images/gameover_buttonHome.png", "button_home", g.screenW / 2, go_mainMenu},
            {"images/gameover_buttonPlay.png", "button_play", g.screenW / 2 + 125, go_nextRound},
        };
        for (const auto& b : buttons) {
            auto button = makeImage(front.get(), b.image, 102, 47);
            button->name = b.name;
            button->x = b.x;
            button->y = rowY;
            attach(button, b.act);
        }
    }

    // However the overlay goes (its buttons, or discarded with the round beneath it), the
    // sound it silenced comes back: the screens after it expect the master volume at 1.
    void hide(platform::Phase p) override {
        if (p == platform::Phase::Before) platform::audio().setMasterVolume(1);
    }

  private:
    // Press captures the touch, so the release acts wherever the finger ends.
    static void attach(const std::shared_ptr<platform::Image>& button, void (*act)()) {
        app::makeButton(*button, {.onRelease = act});
    }
};

}  // namespace

PLATFORM_REGISTER_SCENE(PauseScreen, app::scene::kPause);
