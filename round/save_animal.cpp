// The rescue scene after a won key round: the padlock opens, the cage lifts, confetti
// falls, the freed pet spins, wobbles and runs off while its voice plays, and 7300 ms
// after create the round result screen opens. No text, no buttons, no touches.
//
// Positions are content units, rotation degrees, times ms from create. The objects belong
// to the view; the scene keeps shared_ptrs to the ones its steps move and lets go of them
// in destroy(). Leaving drops the view, which ends every tween on its images, the endless
// wobble included.
#include <cmath>
#include <memory>
#include <string>

#include "animations/FrameTable.h"
#include "app/Globals.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace {

// Pets 1, 4, 7, 10 and 13 speak the first voice, 2, 5, 8, 11 and 14 the second, all
// others (16 too) the third.
std::string voiceFor(int pet) {
    if (pet >= 1 && pet <= 13 && pet % 3 == 1) return "audio_free_1";
    if (pet >= 2 && pet <= 14 && pet % 3 == 2) return "audio_free_2";
    return "audio_free_3";
}

class SaveAnimal : public platform::Scene {
  public:
    void create() override;
    void destroy() override {
        pet_.reset();
        cage_.reset();
        confetti_.reset();
        lock_.reset();
    }

  private:
    void release();
    void shake1();
    void shake2();
    void runOff();

    int petNumber_ = 1;
    std::shared_ptr<platform::Image> pet_, cage_, confetti_;
    std::shared_ptr<platform::Sprite> lock_;
};

void SaveAnimal::create() {
    using platform::display::makeImage;
    const auto& g = app::g();
    const double top = platform::display::visibleTop();
    const double bottom = std::floor(g.screenH - top);
    petNumber_ = g.pet.value_or(0);
    if (petNumber_ < 1 || petNumber_ > 16)
        platform::logLine("save_animal: no pet numbered " + std::to_string(petNumber_));

    auto back = platform::display::makeGroup(view());
    auto front = platform::display::makeGroup(view());

    auto background = makeImage(back.get(), "images/background_saveAnimal.jpg", 480, 320);
    background->x = g.screenW / 2;
    background->y = bottom - 160;
    confetti_ = makeImage(back.get(), "images/award_confetti.png", 468, 181);
    confetti_->name = "confetti";
    confetti_->x = g.screenW / 2;
    confetti_->y = std::floor(top + 90.5);
    auto cageBack = makeImage(back.get(), "images/award_cage_b.png", 255, 173);
    cageBack->x = g.screenW / 2;
    cageBack->y = bottom - 136.5;
    pet_ = makeImage(back.get(), "images/pet_" + std::to_string(petNumber_) + ".png", 200, 200);
    pet_->name = "pet";
    pet_->x = cageBack->x;
    pet_->y = cageBack->y - 16;
    cage_ = makeImage(back.get(), "images/award_cage.png", 277, 181);
    cage_->name = "award_cage";
    cage_->x = cageBack->x;
    cage_->y = cageBack->y;

    platform::SpriteSequence seq;
    seq.name = "lock_anim";
    seq.start = 1;
    seq.count = 17;
    seq.time = 1000;
    seq.playCount = 1;
    seq.direction = platform::PlayDirection::Forward;
    lock_ = platform::display::makeSprite(front.get(), animations::makeSheet("lock_anim"), {seq});
    lock_->name = "sprite_lock";
    lock_->scaleX = lock_->scaleY = 0.5;
    lock_->x = cage_->x + 160;
    lock_->y = cage_->y + 80;
    lock_->selectSequence("lock_anim");
    lock_->play();

    // None of the scene's timers is registered: nothing cuts the rescue short. The sounds and
    // the way on to the result screen run to their end wherever the scene has gone; the
    // release moves the scene's own pictures and ends with them.
    platform::timer::schedule(600, [](const platform::TimerEvent&) { app::playShared("audio_padlock"); });
    platform::timer::schedule(1500, [](const platform::TimerEvent&) { app::playShared("audio_releasePet"); });
    platform::timer::schedule(
        1500 + 2400, [voice = voiceFor(petNumber_)](const platform::TimerEvent&) { app::playShared(voice); });
    app::scene::switchLater(1500 + 5800, app::scene::kRoundResult);
    platform::timer::schedule(
        1500, [this](const platform::TimerEvent&) { release(); }, 1, platform::Owner::of(viewRef()));
}

void SaveAnimal::release() {
    const auto& g = app::g();
    lock_->visible = false;
    platform::tween::from(confetti_, {.y = -80, .time = 800});
    platform::tween::to(
        pet_, {.rotation = 360, .time = 800, .delay = 700, .onComplete = [this] { shake1(); }});
    platform::tween::to(pet_, {.x = g.screenH / 10 * 14,
                                    .time = 1400,
                                    .delay = 1300,
                                    .easing = platform::easing::inQuad,
                                    .onComplete = [this] { runOff(); }});
    platform::tween::to(cage_, {.y = -100, .time = 800, .delay = 300});
}

// The wobble swings the pet between -10 and +10 degrees for as long as the scene shows;
// each step replaces its own registry entry, so one cancel of all stops it for good.
void SaveAnimal::shake1() {
    app::g().transitionStash["shake1"] =
        platform::tween::to(pet_, {.rotation = -10, .time = 200, .onComplete = [this] { shake2(); }});
}

void SaveAnimal::shake2() {
    app::g().transitionStash["shake2"] =
        platform::tween::to(pet_, {.rotation = 10, .time = 200, .onComplete = [this] { shake1(); }});
}

void SaveAnimal::runOff() {
    const auto& g = app::g();
    using platform::easing::inQuad;
    using platform::easing::outQuad;
    platform::tween::to(pet_, {.x = g.screenH / 14 * 4, .time = 800, .easing = inQuad});
    platform::tween::to(
        pet_,
        {.x = g.screenH / 10 * 14, .y = g.screenH / 2 + 80, .time = 800, .delay = 1000, .easing = inQuad});
    platform::tween::to(
        pet_,
        {.x = g.screenW / 2 - 480, .y = g.screenH / 2 + 280, .time = 800, .delay = 2500, .easing = outQuad});
}

}  // namespace

PLATFORM_REGISTER_SCENE(SaveAnimal, app::scene::kRescue);
