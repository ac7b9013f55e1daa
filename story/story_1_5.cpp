// The finale: the dog with all sixteen freed pets, narrated, then a fade to the title.
#include <cmath>

#include "app/Globals.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"

namespace story {

using namespace platform;

namespace {

enum class Motion { Wobble, Hop };

// One pet's place and motion, all measured from the dog so that the crowd moves with it. Pet 2
// stands at Dx - 300, Dy + 20.
struct PetPlace {
    int pet;
    double dx, dy;      // from the dog's centre
    double scale;
    bool mirrored;
    Motion motion;
    // Read only for Hop. Since y grows downwards, a value above dy is a dip and one below it a
    // hop: pet 2 dips from 20 to 40, pet 5 hops from 0 to -20.
    double moveDy;      // hop or dip target, from the dog's centre
    // Registry names for the two halves of the motion. All pets move at once and share one map, so
    // no name may occur twice in the table.
    const char* key1;
    const char* key2;
};

// In the order they are made: each later one is drawn over the earlier ones.
const PetPlace kPets[] = {
    {2, -300, 20, 0.3, true, Motion::Hop, 40, "rabbit_1", "rabbit_2"},
    {3, -350, -60, 0.3, true, Motion::Wobble, 0, "turtle_1", "turtle_2"},
    {4, -210, 60, 0.22, true, Motion::Wobble, 0, "hedgehog_1", "hedgehog_2"},
    {5, -365, 0, 0.25, false, Motion::Hop, -20, "bird_1", "bird_2"},
    {6, -260, 45, 0.3, true, Motion::Wobble, 0, "snake_1", "snake_2"},
    {7, -390, -10, 0.2, true, Motion::Hop, -30, "duck_1", "duck_2"},
    {8, -100, 30, 0.3, false, Motion::Wobble, 0, "penguin_1", "penguin_2"},
    {9, -350, 50, 0.25, true, Motion::Wobble, 0, "pig_1", "pig_2"},
    {11, -140, -10, 0.3, true, Motion::Hop, 10, "owl_1", "owl_2"},
    {12, -210, -30, 0.3, true, Motion::Hop, -50, "dog_1", "dog_2"},
    {10, -200, 0, 0.3, false, Motion::Hop, -20, "cat_1", "cat_2"},
    {13, -330, 0, 0.2, true, Motion::Hop, -20, "chicken_1", "chicken_2"},
    {15, -290, -40, 0.3, true, Motion::Hop, -60, "dogwbone_1", "dogwbone_2"},
    {14, -250, 0, 0.3, false, Motion::Hop, -20, "black_cat_1", "black_cat_2"},
    {16, -390, -60, 0.2, false, Motion::Hop, -80, "dogwt_1", "dogwt_2"},
    {1, -160, 50, 0.3, true, Motion::Hop, 30, "squirel_1", "squirel_2"},
};

// Swings for ever by calling itself with the names swapped and the angle negated: 10 under the
// first name, -10 under the second, then 10 again. The first swing covers 10 degrees in 200 ms,
// the later ones 20. Holding the pet weakly lets the loop end once the pet has gone.
void wobble(std::weak_ptr<DisplayObject> pet, const std::string& key, const std::string& other, double to) {
    auto p = pet.lock();
    if (!p) return;
    app::g().transitionStash[key] = tween::to(p, {.rotation = to, .time = 200, .onComplete = [pet, key, other, to] {
        wobble(pet, other, key, -to);
    }});
}

// One hop (or dip) cycle: out in d ms, back in the same d ms, then a new d.
void hop(std::weak_ptr<DisplayObject> pet, std::string key1, std::string key2, double homeY, double toY) {
    auto p = pet.lock();
    if (!p) return;
    // Drawn anew for each pet and cycle, so the hopping pets do not move in step.
    const double d = random::range(50, 250);
    app::g().transitionStash[key1] = tween::to(p, {.y = toY, .time = d, .onComplete = [=] {
        // Locked again because the pet may have gone while the first half ran.
        auto q = pet.lock();
        if (!q) return;
        app::g().transitionStash[key2] = tween::to(q, {.y = homeY, .time = d, .onComplete = [=] {
            hop(pet, key1, key2, homeY, toY);
        }});
    }});
}

}  // namespace

// Follows the same load, start, cancel and release order as the story pages, but with two sounds
// and no skip. The motion loops start in create(), so the pets are already moving when the timers
// of show() begin.
class StoryFinale : public Scene {
public:
    void create() override {
        auto& g = app::g();
        const double T = display::visibleTop();
        auto bgLayer = display::makeGroup(view());
        auto dogLayer = display::makeGroup(view());
        auto petLayer = display::makeGroup(view());
        auto textLayer = display::makeGroup(view());

        auto bg = display::makeImage(bgLayer.get(), "images/story_5a_bg.jpg", 480, 320);
        bg->x = g.screenW / 2;
        bg->y = std::floor(g.screenH - T) - 160;
        bg->name = "story_5_bg";

        auto caption = display::makeImage(textLayer.get(), "images/story_5a_text.png", 327, 51);
        caption->x = g.screenOffsetW / 2 + 163.5 + 10;
        caption->y = std::floor(T + 25.5) + 10;
        caption->name = "story_5_text";

        // The offsets are half the dog's unscaled 138 x 179. At scale 0.8 it therefore stands
        // about 14 units clear of the right edge and 18 clear of the bottom.
        const double Dx = std::floor(g.screenW - g.screenOffsetW / 2) - 69;
        const double Dy = std::floor(g.screenH - T) - 89.5;
        auto dog = display::makeImage(dogLayer.get(), "images/story_4a_polly.png", 138, 179);
        dog->x = Dx;
        dog->y = Dy;
        dog->scaleX = dog->scaleY = 0.8;
        dog->name = "story_5_polly";

        if (system::model() == "iPad") {
            // Scales the pets' positions as well as their size: a pet at 100, 200 appears at 142,
            // 204. The dog is in another layer and keeps its place.
            petLayer->scaleX = petLayer->scaleY = 0.92;
            petLayer->x = 50;
            petLayer->y = 20;
        }
        for (const auto& p : kPets) {
            auto pet = display::makeImage(petLayer.get(), "images/pet_" + std::to_string(p.pet) + ".png", 200, 200);
            pet->name = "story_5_pet_" + std::to_string(p.pet);
            pet->x = Dx + p.dx;
            pet->y = Dy + p.dy;
            // A negative scaleX mirrors the picture. The motions change only rotation or y, so the
            // mirroring lasts.
            pet->scaleX = p.mirrored ? -p.scale : p.scale;
            pet->scaleY = p.scale;
            // hop() gets pet->y as its home position, so the pet must be placed before this point.
            if (p.motion == Motion::Wobble)
                wobble(pet, p.key1, p.key2, 10);
            else
                hop(pet, p.key1, p.key2, pet->y, Dy + p.moveDy);
        }
    }

    void show(Phase p) override {
        auto& g = app::g();
        if (p == Phase::Before) {
            narration_ = audio().loadStreaming("audio/audio_story_5.mp3");
            finale_ = audio().loadWhole("audio/audio_finale.mp3");
            return;
        }
        // The callback uses the scene's members. hide() cancels it, so leaving within the first
        // 500 ms starts neither sound.
        g.timerStash["playAudio"] = timer::schedule(500, [this](const TimerEvent&) {
            narrationChannel_ = audio().play(narration_);
            finaleChannel_ = audio().play(finale_);
        });
        g.timerStash["playApplause"] = timer::schedule(3500, [](const TimerEvent&) {
            app::playShared("audio_applause");
        });
        g.timerStash["goNextScreen"] = timer::schedule(
            7500, [](const TimerEvent&) { scenes::switchTo(app::scene::kTitle, {"fade", 1000}); });
    }

    void hide(Phase p) override {
        // Motion and pending timers end before the scene leaves, but the sounds are released only
        // in the later phase, so they can play on through the 1000 ms fade.
        if (p == Phase::Before) {
            app::cancelAllTransitions();  // the pets stop where they stand
            app::cancelAllTimers();
            return;
        }
        // release() stops a sound wherever it still plays.
        audio().release(narration_);
        audio().release(finale_);
        narrationChannel_ = finaleChannel_ = 0;
    }

private:
    SoundHandle narration_, finale_;
    int narrationChannel_ = 0, finaleChannel_ = 0;
};

PLATFORM_REGISTER_SCENE(StoryFinale, app::scene::kStoryFinale);

}  // namespace story
