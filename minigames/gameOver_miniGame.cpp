// The minigame result screen: the run's bonus score on a chalkboard, the win music, and
// Replay, Home and Next. It stores nothing and leaves every shared value as it found it.
#include <cmath>

#include "app/Button.h"
#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace minigames {

using namespace platform;

namespace {

// What Next opens, and the carousel slide to show, for the values the run left behind.
struct NextTarget {
    std::string scene;  // empty: nothing opens
    int slide = 0;      // 0: no slide call
};

NextTarget nextTarget() {
    const auto& g = app::g();
    const bool freePlay = g.free_play_mode.value_or(false);
    const std::string round = g.currentRound.value_or("");
    const bool flappy = g.flappyGame.value_or(false);
    const std::string carousel = freePlay ? app::scene::kFreePlayMissions : app::scene::kMissions;
    if (round == "1_12" || round == "2_12" || round == "3_12") return {carousel, round[0] - '0'};
    if (round == "4_12") {
        if (flappy) return {carousel, 4};
        return freePlay ? NextTarget{carousel, 0} : NextTarget{app::scene::kStoryFinale, 0};
    }
    return {};
}

// The chosen fade length for bringing the title soundtrack back: the mixer's usual second.
constexpr double kTitleFadeBackMs = 1000;

}  // namespace

class GameOverMiniGame : public Scene {
public:
    void create() override {
        auto& g = app::g();
        const double T = display::visibleTop();
        g.title_topSpace = g.isTablet ? 20 : (system::pixelHeight() > 960 ? 0 : -5);

        // The win music comes even when the screen is left before it.
        timer::schedule(600, [](const TimerEvent&) {
            app::playShared("audio_soundtrack_win", {.channel = app::channel::minigameWin});
        });

        auto backLayer = display::makeGroup(view());
        auto boardLayer = display::makeGroup(view());
        auto textLayer = display::makeGroup(view());
        auto streamerLayer = display::makeGroup(view());

        auto bg = display::makeImage(backLayer.get(), "images/background_score.jpg", 480, 320);
        bg->x = g.screenW / 2;
        bg->y = std::floor(T + 160);

        auto board = display::makeImage(boardLayer.get(), "images/chalkboard_bonus.png", 225, 195);
        board->x = g.screenW / 2;
        board->y = g.screenH / 2 - 30;
        tween::from(boardLayer, {.y = board->y - 180, .alpha = 0, .time = 500, .easing = easing::outQuad});

        auto right = display::makeImage(streamerLayer.get(), "images/score_streamers.png", 110, 77);
        right->x = std::floor(g.screenW - g.screenOffsetW / 2) - 55;
        right->y = std::floor(T + 38.5);
        right->scaleX = -1;  // mirrored left to right
        auto left = display::makeImage(streamerLayer.get(), "images/score_streamers.png", 110, 77);
        left->x = g.screenOffsetW / 2 + 55;
        left->y = std::floor(T + 38.5);
        tween::from(streamerLayer, {.y = -80, .alpha = 0, .time = 1000, .easing = easing::outBounce});

        auto caption = display::makeText(textLayer.get(), {.text = " Bonus Score:  ", .x = board->x + 3,
                                                          .y = board->y - 20, .font = g.fontName_3, .fontSize = 28});
        caption->setColor(Color::rgb(255, 255, 255));
        auto scoreText = display::makeText(textLayer.get(), {.text = std::to_string(g.score.value_or(0)),
                                                            .x = g.screenW / 2, .y = board->y + 20,
                                                            .font = g.fontName_3, .fontSize = 42});
        scoreText->name = "score";
        scoreText->setColor(Color::rgb(255, 255, 255));
        for (auto& t : {caption, scoreText})
            tween::from(t, {.y = t->y - 80, .alpha = 0, .time = 500, .easing = easing::outQuad});

        const double B = g.screenH / 13 * 10.8 + g.title_topSpace;
        // The first release that leaves the screen is the only one: the screen is on its way
        // out. A release with nowhere to go leaves every button working.
        auto acted = std::make_shared<bool>(false);
        auto once = [acted](bool (*act)()) {
            return [acted, act] {
                if (*acted) return;
                *acted = act();
            };
        };
        button(textLayer.get(), "images/gameover_buttonReplay.png", g.screenW / 2 - 125, B, once(go_reset));
        button(textLayer.get(), "images/gameover_buttonHome.png", g.screenW / 2, B, once(go_mainMenu));
        button(textLayer.get(), "images/gameover_buttonNext.png", g.screenW / 2 + 125, B, once(go_nextRound));
    }

    void hide(Phase p) override {
        if (p != Phase::After) return;
        // The title soundtrack, faded out (still playing) by the minigame button, comes back
        // from its beginning under the next screen.
        audio().rewind(app::channel::titleMusic);
        audio().fade(app::channel::titleMusic, kTitleFadeBackMs, 1);
    }

    // Each button's act says whether it asked for another scene.
    static bool go_mainMenu() {
        app::cancelAllTimers();
        app::cancelAllTransitions();
        const auto scene = app::scene::levelSelectOfCategory("gameOver_miniGame");
        if (!scene) return false;
        app::scene::switchLater(40, *scene);
        return true;
    }

    static bool go_reset() {
        app::cancelAllTimers();
        app::cancelAllTransitions();
        const auto number = app::g().miniGame_number;
        if (!number) {
            platform::logLine("gameOver_miniGame: Replay has no minigame to open; the screen stays");
            return false;
        }
        const std::string scene = app::scene::minigame(*number);
        if (scene.empty()) return false;
        app::scene::switchLater(40, scene);
        return true;
    }

    static bool go_nextRound() {
        const NextTarget t = nextTarget();
        if (!t.scene.empty()) {
            timer::schedule(40, [t](const TimerEvent&) {
                scenes::switchTo(t.scene);
                // The carousel was built by the request just made: turn it to the mission's slide.
                if (t.slide > 0 && app::g().gotoSlide) app::g().gotoSlide(t.slide, "snap");
            });
        } else {
            logLine("gameOver_miniGame: Next has no mission to go on to after \"" +
                    app::g().currentRound.value_or("") + "\"; the screen stays");
        }
        app::cancelAllTimers();
        app::cancelAllTransitions();
        return !t.scene.empty();
    }

private:
    // Dims on the press, acts on the release; no capture, no click.
    static void button(Group* layer, const char* path, double x, double y, std::function<void()> act) {
        auto b = display::makeImage(layer, path, 102, 47);
        b->x = x;
        b->y = y;
        app::makeButton(*b, {.capture = false, .onRelease = std::move(act)});
    }
};

PLATFORM_REGISTER_SCENE(GameOverMiniGame, app::scene::kMinigameResult);

}  // namespace minigames
