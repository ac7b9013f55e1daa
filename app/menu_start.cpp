// The title screen: artwork with the dog, Start, the parents' button, the also-try
// button and the sign. The two grown-up links act only on a double tap. As it shows, it
// starts the title soundtrack on channel 16, which then runs on into the next scenes.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/Button.h"
#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/Keys.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace app {

namespace {

using platform::Phase;
namespace display = platform::display;

class MenuStart : public platform::Scene {
  public:
    MenuStart() { platform::Engine::get().scenes().setDropHiddenViews(true); }

    void create() override {
        Globals& s = g();
        s.pageName = scene::kTitle;

        // Visible edges in content units.
        const double left = s.screenOffsetW / 2;
        const double right = s.screenW - s.screenOffsetW / 2;
        const double top = display::visibleTop();
        const double bottom = s.screenH - top;

        auto back = display::makeGroup(view());
        auto front = display::makeGroup(view());

        auto background = display::makeImage(back.get(), "images/background_start.jpg", 480, 320);
        background->x = s.screenW / 2;
        background->y = s.screenH / 2;

        auto alsoTry = display::makeImage(back.get(), "images/button_alsoTry.png", 54, 71);
        alsoTry->x = std::floor(right) - 32;
        alsoTry->y = std::floor(top + 35.5);

        auto note = display::makeImage(front.get(), "images/button_alsoTry_note.png", 96, 47);
        note->x = alsoTry->x - 70;
        note->y = alsoTry->y + 50;
        note->visible = false;

        button_dashboard = display::makeImage(front.get(), "images/button_dashboard.png", 142, 35);
        button_dashboard->x = left + 68;
        button_dashboard->y = std::floor(top + 17.5) + 5;

        signNumber = platform::random::range(1, 2);
        auto sign = display::makeImage(
            back.get(), "images/start_sign_" + std::to_string(signNumber) + ".png", 181, 45);
        sign->x = left + 95;
        sign->y = std::floor(bottom) + 29.5;  // wholly below the visible area at first

        alert_childLocked_1 = display::makeImage(front.get(), "images/alert_childLocked.png", 110, 29);
        alert_childLocked_1->x = sign->x;
        alert_childLocked_1->y = sign->y - 80;
        alert_childLocked_1->visible = false;

        auto title = display::makeImage(front.get(), "images/start_title.png", 232, 126);
        title->x = s.screenW / 2 - 25;
        title->y = s.screenH / 14 * 4.1;

        auto dog = display::makeImage(front.get(), "images/start_dog.png", 138, 179);
        dog->x = std::floor(right) - 69;  // from the unscaled half width
        dog->y = s.screenH / 14 * 9;
        dog->scaleX = dog->scaleY = 0.8;

        auto start = display::makeImage(front.get(), "images/button_start.png", 142, 65);
        const platform::Point startHome{s.screenW / 2 + 15, s.screenH / 14 * 10.8};
        start->x = startHome.x;
        start->y = startHome.y;

        // Entrance tweens; they stay registered until some scene cancels all tweens.
        s.transitionStash["button_dashboard"] = platform::tween::from(
            button_dashboard, {.x = 50, .time = 700, .easing = platform::easing::inOutBack});
        s.transitionStash["start_sign_1"] = platform::tween::to(
            sign,
            {.y = -40, .time = 1500, .delay = 1500, .easing = platform::easing::outBounce, .delta = true});

        makeButton(*start, {.pressedAlpha = 0.9,
                            .nudgeX = 0.5,
                            .nudgeY = 0.5,
                            .click = Click::OnRelease,
                            .onRelease =
                                [weakStart = std::weak_ptr<platform::Image>(start), startHome] {
                                    if (auto b = weakStart.lock()) {
                                        b->x = startHome.x;
                                        b->y = startHome.y;
                                    }
                                    Globals& gl = g();
                                    gl.slideNumber = gl.slideNumber_back = gl.slideNumber_prev = 1;
                                    // Start always means the normal game: a free-play flag left
                                    // over from a visit through the parents' area must not carry
                                    // into the mission menu.
                                    gl.free_play_mode = false;
                                },
                            .delayMs = 100,
                            .afterDelay = [] { platform::scenes::switchTo(scene::kMissions); }});

        // One release per visit.
        makeButton(*button_dashboard,
                   {.pressedAlpha = 1,
                    .nudgeX = 1,
                    .nudgeY = 1,
                    .click = Click::OnPress,
                    .once = true,
                    .delayMs = 100,
                    .afterDelay = [] { platform::scenes::switchTo(scene::kParentalGate); }});

        std::weak_ptr<platform::Image> weakNote = note;
        alsoTry->setTapListener([weakNote](platform::TapEvent& e) {
            if (e.tapCount == 1) {
                if (auto n = weakNote.lock()) {
                    n->visible = true;
                    n->raiseToTop();
                }
            } else if (e.tapCount == 2) {
                platform::timer::schedule(100, [](const platform::TimerEvent&) {
                    platform::StoreOptions o;
                    // The maker's other app, not this one (the parents' rating button opens ours).
                    o.androidPackage = platform::settings::get("also_try_android_package");
                    o.androidStores = {"google"};
                    platform::native().openStorePage(o);
                });
            }
            return false;  // the tap goes on to what lies beneath
        });

        const std::string address = platform::settings::get(signNumber == 1 ? "website_1" : "website_2");
        sign->setTapListener([address](platform::TapEvent& e) {
            if (e.tapCount >= 2)
                platform::timer::schedule(
                    40, [address](const platform::TimerEvent&) { platform::native().openAddress(address); });
            return true;
        });
        std::weak_ptr<platform::Image> weakHint = alert_childLocked_1;
        makeButton(*sign, {.pressedAlpha = 1, .onRelease = [weakHint] {
                               if (auto h = weakHint.lock()) {
                                   h->visible = true;
                                   h->raiseToTop();
                               }
                           }});
    }

    void show(Phase phase) override {
        if (phase != Phase::After) return;
        value_check_sound = platform::Engine::get().store().get(keys::kCheckSound);
        const auto* number = value_check_sound ? std::get_if<double>(&*value_check_sound) : nullptr;
        const bool musicOn = !value_check_sound || (number && *number == 1);
        auto& audio = platform::audio();
        // A soundtrack still playing (even unheard, at volume 0) is left alone.
        if (!musicOn || audio.isPlaying(channel::titleMusic)) return;
        audio.setVolume(channel::titleMusic, 0);
        audio.stop(channel::titleMusic);
        audio.rewind(channel::titleMusic);
        audio.setVolume(channel::titleMusic, 1);
        auto it = g().sounds.find("audio_soundtrack_start");
        if (it == g().sounds.end() || !it->second) return;
        platform::PlayOptions o;
        o.channel = channel::titleMusic;
        audio.play(it->second, o);
    }

    void destroy() override {
        button_dashboard.reset();
        alert_childLocked_1.reset();
    }

    // Module state, kept between visits; the objects go with the view.
    std::shared_ptr<platform::Image> button_dashboard;
    std::shared_ptr<platform::Image> alert_childLocked_1;
    std::optional<platform::StoreValue> value_check_sound;
    int signNumber = 1;
};

}  // namespace

PLATFORM_REGISTER_SCENE(MenuStart, app::scene::kTitle);

}  // namespace app
