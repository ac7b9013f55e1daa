// The parents' settings: the soundtrack switch and the reset of all saved data.
#include "app/Button.h"
#include "app/Globals.h"
#include "app/Keys.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "parents/DashboardFrame.h"
#include "platform/Platform.h"

namespace parents {

using namespace platform;

// After the store's file is gone, the store must hold nothing either: every key reads
// as absent from now on and no later save brings a deleted value back.
void initialize() { Engine::get().store().deleteFile(); }

// The page keeps the soundtrack choice in the store under kCheckSound, where 2 means off and 1
// means on. The two toggle images only mirror that choice, and exactly one of them is meant to be
// visible.
class DashboardSettings : public Scene {
public:
    void create() override {
        auto& g = app::g();
        auto back = display::makeGroup(view());
        auto front = display::makeGroup(view());
        insert_dashboard_frame(*back, Tab::Settings);

        const double bx = g.screenW / 2, by = g.screenH / 2 - 10;
        image(front.get(), "images/dashboard_box_1.png", 237, 46, bx, by);
        // Both toggle images take the same position, so switching is a matter of visibility alone
        // and nothing has to move.
        toggleOn_ = image(front.get(), "images/dashboard_settings_on.png", 59, 23, bx + 75, by + 2);
        toggleOn_->name = "toggle_on";
        toggleOff_ = image(front.get(), "images/dashboard_settings_off.png", 59, 23, bx + 75, by + 2);
        toggleOff_->name = "toggle_off";
        // This has to follow the creation of both images, because it sets the visibility of each
        // without a null check.
        retrieveMuteChoice();

        makeSwitch(true);
        makeSwitch(false);

        label(front.get(), "Soundtrack Music:", bx - 54, by);
        image(front.get(), "images/dashboard_box_1.png", 237, 46, bx, by + 50);
        label(front.get(), "Reset Data:", bx - 70, by + 50);
        resetButton_ = image(front.get(), "images/dashboard_button_reset.png", 57, 25, bx + 75, by + 52);
        // The question opens 100 ms after the press is done with, through a static function, so
        // the delayed call holds no pointer to this scene.
        app::makeButton(*resetButton_, {.pressedAlpha = 0.6,
                                        .click = app::Click::PlopOnPress,
                                        .delayMs = 100,
                                        .afterDelay = [] { alertBox_resetAll(); }});
    }

    void destroy() override {
        toggleOn_.reset();
        toggleOff_.reset();
        resetButton_.reset();
    }

    // The alert's handler captures nothing, so it works even if the page has been left before the
    // parent answers. Button indexes count from 1: "Reset" is 1, and whatever else arrives leaves
    // the data untouched.
    static void alertBox_resetAll() {
        native().openAlert({"Reset Data?", "This will delete all the saved scores. Do you want to continue?",
                            {"Reset", "Cancel"}, [](int index) {
                                if (index != 1) return;  // "Cancel", or closed without a button
                                // Removing the file alone would not be enough, since the store
                                // also holds values in memory; initialize() clears those, and both
                                // steps are needed for the reset to last.
                                system::removeFile(system::documentPath("preference.bin"));
                                initialize();
                            }});
    }

private:
    // An absent value counts as on, so a first run shows the soundtrack enabled. A stored 2 shows
    // the off image; 1 or any other number shows the on image. The raw value, or null when absent,
    // is also shared through extra["checkSound"].
    void retrieveMuteChoice() {
        const auto v = Engine::get().store().getNumber(app::keys::kCheckSound);
        app::g().extra["checkSound"] = v ? nlohmann::json(*v) : nlohmann::json(nullptr);
        const bool off = v && *v == 2;
        toggleOn_->visible = !off;
        toggleOff_->visible = off;
    }

    // The switch acts on the press; the release only settles the images.
    void makeSwitch(bool wasOn) {
        // The reference picks the member that this button is built on; the handlers below capture
        // this and wasOn instead, and name both images.
        auto& self = wasOn ? toggleOn_ : toggleOff_;
        app::makeButton(*self, {.pressedAlpha = 0.6,
                                .click = app::Click::PlopOnPress,
                                .onPress =
                                    [this, wasOn] {
                                        // Pressing the on image (wasOn true) hides it and shows
                                        // the off image; pressing the off image does the reverse.
                                        toggleOn_->visible = !wasOn;
                                        toggleOff_->visible = wasOn;
                                        if (wasOn) {
                                            Engine::get().store().set(app::keys::kCheckSound, 2.0);
                                            // Every channel, the silenced title soundtrack included.
                                            audio().stop(0);
                                        } else {
                                            // Switching back on only records the choice; no sound
                                            // is started from here.
                                            Engine::get().store().set(app::keys::kCheckSound, 1.0);
                                        }
                                    },
                                .onRelease =
                                    [this, wasOn] {
                                        (wasOn ? toggleOn_ : toggleOff_)->visible = false;
                                        (wasOn ? toggleOff_ : toggleOn_)->visible = true;
                                    }});
    }

    static std::shared_ptr<Image> image(Group* layer, const char* path, double w, double h, double x, double y) {
        auto img = display::makeImage(layer, path, w, h);
        img->x = x;
        img->y = y;
        return img;
    }

    static void label(Group* layer, const char* text, double x, double y) {
        auto t = display::makeText(layer, {.text = text, .x = x, .y = y, .font = app::g().fontName_2, .fontSize = 13});
        t->setColor(Color::gray(0));
    }

    std::shared_ptr<Image> toggleOn_, toggleOff_, resetButton_;
};

PLATFORM_REGISTER_SCENE(DashboardSettings, app::scene::kParentsSettings);

}  // namespace parents
