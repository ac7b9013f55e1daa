// The four narrated pages that open the story before the first round.
#include <cmath>

#include "animations/FrameTable.h"
#include "app/SceneNames.h"
#include "app/Globals.h"
#include "story/StoryPage.h"

namespace story {

using namespace platform;

namespace {

// A tear runs down the boy's cheek in a second, vanishes for 200 ms and comes back.
void tear(Group* layer, std::string path, double x0, double y0, double x1, double y1, double rot, std::string key) {
    // Every pass makes a new image, because the previous one is detached at its end. Scale,
    // rotation and alpha thus start from their defaults without a reset.
    auto t = display::makeImage(layer, path, 21, 15);
    t->x = x0;
    t->y = y0;
    t->name = path;
    std::weak_ptr<Image> weak = t;
    // The next tear is the layer's: it ends when the layer leaves the display.
    const Owner layerOwner = Owner::of(layer->shared_from_this());
    // At any moment the loop is either this tween or the pause timer. Both are stored, so
    // cancelling transitions and timers together stops it in either half.
    app::g().transitionStash[key] = tween::to(
        t, {.x = x1, .y = y1, .scaleX = 0.5, .scaleY = 0.5, .rotation = rot, .alpha = 0.5, .time = 1000,
            .onComplete = [=] {
                if (auto tt = weak.lock()) tt->detach();
                // The callback holds layer as a raw pointer; the owner argument is what keeps it
                // from running after the layer has gone.
                app::g().timerStash[key + "_pause"] = timer::schedule(
                    200, [=](const TimerEvent&) { tear(layer, path, x0, y0, x1, y1, rot, key); }, 1, layerOwner);
            }});
}

// Two tweens that hand over to each other for ever, each stored under its own name.
void swing(std::weak_ptr<DisplayObject> obj, TweenParams there, TweenParams back, std::string key1, std::string key2) {
    // Checked at the start of each half, so the loop ends quietly once the object has gone.
    auto o = obj.lock();
    if (!o) return;
    // The hand-over callback goes on a copy, so there and back pass unchanged into the next cycle.
    // An onComplete set by the caller in either of them is replaced.
    TweenParams p = there;
    p.onComplete = [=] {
        auto q = obj.lock();
        if (!q) return;
        TweenParams r = back;
        r.onComplete = [=] { swing(obj, there, back, key1, key2); };
        app::g().transitionStash[key2] = tween::to(q, r);
    };
    app::g().transitionStash[key1] = tween::to(o, p);
}

// One layer holds everything, so the order of making is the order of drawing: the door comes after
// the cage and the tears after the boy they run down.
class Story1 : public StoryPage {
public:
    Story1() : StoryPage("audio/audio_story_1.mp3", 8500, app::scene::kStoryPage2) {}

protected:
    Group* build(const PageLayout& at) override {
        auto layer = display::makeGroup(view());
        image(layer.get(), "images/story_1a_bg.jpg", 480, 320, at.bgX, at.bgY);
        image(layer.get(), "images/story_1a_text.png", 326, 50, at.L + 173, std::floor(at.U + 25) + 10);
        auto cage = image(layer.get(), "images/story_1a_cage.png", 98, 83, at.bgX - 60, at.bgY + 20);
        auto door = image(layer.get(), "images/story_1a_cage_door.png", 37, 56, cage->x + 50, cage->y + 14);
        auto boy = image(layer.get(), "images/story_1a_boy.png", 92, 137, at.bgX + 75, at.bgY + 70);
        swing(door, {.rotation = 5, .time = 200}, {.rotation = 0, .time = 200}, "door_1", "door_2");
        tear(layer.get(), "images/story_1a_tear_left.png", boy->x + 30, boy->y - 25, boy->x + 45, boy->y - 10, 30,
             "tear_left");
        tear(layer.get(), "images/story_1a_tear_right.png", boy->x - 30, boy->y - 27, boy->x - 37, boy->y - 12, -30,
             "tear_right");
        return layer.get();
    }
};

// The order of the makeGroup calls sets the stacking: the bed covers the dog and the man covers
// both. The caption and SKIP share the top layer.
class Story2 : public StoryPage {
public:
    Story2() : StoryPage("audio/audio_story_2.mp3", 7500, app::scene::kStoryPage3) {}

protected:
    Group* build(const PageLayout& at) override {
        auto bgLayer = display::makeGroup(view());
        auto dogLayer = display::makeGroup(view());
        auto bedLayer = display::makeGroup(view());
        auto manLayer = display::makeGroup(view());
        auto topLayer = display::makeGroup(view());
        image(bgLayer.get(), "images/story_2a_bg.jpg", 480, 320, at.bgX, at.bgY);
        image(topLayer.get(), "images/story_2a_text.png", 339, 55, at.L + 179.5, at.B - 47.5);
        auto bed = image(bedLayer.get(), "images/story_2a_bed.png", 480, 86, at.W / 2, std::floor(at.U + 43));
        // Off a tablet the dog sits 20 units higher and slightly smaller. With U at 0 the bed is
        // at y 43, which puts the dog at 123, or at 143 on a tablet.
        const double d = at.tablet ? 0 : -20;
        auto dog = image(dogLayer.get(), "images/story_2a_polly.png", 236, 147, bed->x + 70, bed->y + 100 + d,
                         at.tablet ? 1 : 0.9);
        image(manLayer.get(), "images/story_2a_man.png", 231, 473, at.bgX - 90, at.bgY - 80);
        // A shiver of 2 units, 100 ms each way. The second target must equal the x the dog was
        // placed at, or it would settle somewhere else after the first cycle.
        swing(dog, {.x = bed->x + 72, .time = 100}, {.x = bed->x + 70, .time = 100}, "shake_1", "shake_2");
        return topLayer.get();
    }
};

// Ten holes run along the bottom, nine holding a star and the last the animated key. The pulse
// takes 800 ms for each of them, 8000 ms in all, which just fits the page's 9000 ms; slower pulses
// would be cut off before the key has had its turn.
class Story3 : public StoryPage {
public:
    Story3() : StoryPage("audio/audio_story_3.mp3", 9000, app::scene::kStoryPage4) {}

protected:
    Group* build(const PageLayout& at) override {
        const double spacer = at.tablet ? 6 : 0;
        platform::noteLayout("iPad_spacer", spacer);
        auto baseLayer = display::makeGroup(view());
        auto skipLayer = display::makeGroup(view());
        auto captionLayer = display::makeGroup(view());
        auto starLayer = display::makeGroup(view());
        image(baseLayer.get(), "images/background_saveAnimal.jpg", 480, 320, at.bgX, at.bgY);
        image(captionLayer.get(), "images/story_3a_text.png", 358, 53, at.W / 2, at.B - 51.5);
        // On a tablet the animals keep the phone's size, without the extra offset.
        image(baseLayer.get(), "images/story_3a_animals.png", 325, 245, at.bgX, at.bgY - 25 + (at.tablet ? 0 : 20), 0.8);

        // Multiplied by spacer, so it acts only on a tablet, where it draws the row in towards
        // hole 6. With spacer 6, hole 1 moves 30.6 units right and hole 10 moves 24.6 left.
        static constexpr double pull[10] = {5.1, 4.1, 3.1, 2.1, 1.1, 0, -1.1, -2.1, -3.1, -4.1};
        std::vector<std::shared_ptr<DisplayObject>> chain;
        double hole10x = 0, hole10y = 0;
        for (int k = 1; k <= 10; ++k) {
            // Centres of ten equal columns: with W 480 and no spacer, hole 1 is at 24, hole 2 at
            // 72 and hole 10 at 456.
            const double hx = at.W / 20 * (2 * k - 1) + spacer * pull[k - 1];
            const double hy = at.B - 11.5;
            image(baseLayer.get(), "images/icon_hole.png", 33, 13, hx, hy);
            auto star = image(starLayer.get(), "images/icon_star.png", 21, 21, hx, hy - 10);
            if (k == 10) {
                // The tenth star stays hidden and out of the chain, since the key takes its place;
                // the hole's position is kept for placing the key.
                star->visible = false;
                hole10x = hx;
                hole10y = hy;
            } else {
                chain.push_back(star);
            }
        }
        auto sheet = animations::makeSheet("key_animation");
        SpriteSequence seq;
        seq.name = "key_anim";
        seq.start = 1;
        seq.count = 11;
        seq.time = 500;
        seq.playCount = 0;
        seq.direction = PlayDirection::Bounce;
        auto key = display::makeSprite(starLayer.get(), sheet, {seq});
        key->x = hole10x - 2;
        key->y = hole10y - 25;
        key->name = "sprite_key";
        key->selectSequence("key_anim");
        key->play();
        // Added last, so the key is the tenth entry and pulses after all the stars.
        chain.push_back(key);
        // Shared by pointer, so each callback copies a pointer and not the vector. The callbacks
        // hold the pictures strongly until the chain ends or is dropped.
        pulse(std::make_shared<std::vector<std::shared_ptr<DisplayObject>>>(std::move(chain)), 0);
        return skipLayer.get();
    }

private:
    // Star 1 to star 9, then the key: each grows and shrinks in turn, once.
    static void pulse(std::shared_ptr<std::vector<std::shared_ptr<DisplayObject>>> chain, std::size_t i) {
        // Ends the chain: after the key at index 9, the call with 10 does nothing.
        if (i >= chain->size()) return;
        auto o = (*chain)[i];
        const std::string n = std::to_string(i + 1);
        // The shrink goes to an absolute scale of 1, which suits these ten because none was given
        // another scale. A picture placed at 0.8 would end up larger than it began.
        stored("pulse_grow_" + n, tween::to(o, {.scaleX = 1.8, .scaleY = 1.8, .time = 400, .onComplete = [=] {
                                                        stored("pulse_shrink_" + n,
                                                               tween::to(o, {.scaleX = 1, .scaleY = 1, .time = 400,
                                                                                  .onComplete = [=] { pulse(chain, i + 1); }}));
                                                    }}));
    }
};

// The last page: its timed advance leads to the round, just as SKIP does.
class Story4 : public StoryPage {
public:
    Story4() : StoryPage("audio/audio_story_4.mp3", 7000, app::scene::kRound) {}

protected:
    Group* build(const PageLayout& at) override {
        auto baseLayer = display::makeGroup(view());
        auto skipLayer = display::makeGroup(view());
        auto dogLayer = display::makeGroup(view());
        auto captionLayer = display::makeGroup(view());
        image(baseLayer.get(), "images/story_4a_bg.jpg", 480, 320, at.bgX, at.bgY);
        // tween::from ends at the values the object already has, so the scale of 2 given here is
        // the size the backdrop grows to.
        auto backdrop = image(baseLayer.get(), "images/story_4_bge.png", 269, 269, at.W / 2, at.H / 2, 2);
        image(dogLayer.get(), "images/story_4a_polly.png", 138, 179, at.W / 2 - 20, at.H / 2, at.tablet ? 1 : 0.8);
        image(captionLayer.get(), "images/story_4a_text.png", 339, 50, at.W / 2, at.B - 37);
        // Not stored: it ends by itself, or with the page's view.
        tween::from(backdrop, {.scaleX = 0.1, .scaleY = 0.1, .time = 1500, .delay = 1000, .easing = easing::outExpo});
        // The spin changes only rotation and the growth only scale, so both can run on the
        // backdrop at once.
        spin(backdrop);
        return skipLayer.get();
    }

private:
    static void spin(std::weak_ptr<DisplayObject> obj) {
        auto o = obj.lock();
        if (!o) return;
        // The target is taken from the current angle: 0 goes to -360, then -360 to -720. A fixed
        // -360 would leave the backdrop still from the second turn on.
        stored("spin", tween::to(o, {.rotation = o->rotation - 360, .time = 6000, .onComplete = [obj] { spin(obj); }}));
    }
};

}  // namespace

// These names must agree with the next names passed to the constructors, which alone set the order
// of the pages.
PLATFORM_REGISTER_SCENE(Story1, app::scene::kStoryStart);
PLATFORM_REGISTER_SCENE(Story2, app::scene::kStoryPage2);
PLATFORM_REGISTER_SCENE(Story3, app::scene::kStoryPage3);
PLATFORM_REGISTER_SCENE(Story4, app::scene::kStoryPage4);

}  // namespace story
