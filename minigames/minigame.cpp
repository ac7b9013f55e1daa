// The tap-to-fly minigames that close each mission: one design, four variants. A touch
// makes the flyer flap, gravity pulls it down, wall pairs scroll in from the right.
#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "app/Globals.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"
#include "platform/physics/Physics.h"

namespace minigames {

using namespace platform;

// What sets one minigame apart from the next. The Minigame structs below fill it by position, so a
// field added or moved here changes what their numbers mean.
struct Variant {
    // Stored in the shared state by resetRun, where the result screen's Replay reads it to choose
    // the scene to reopen.
    int number;
    double scrollSpeed;    // content units per step
    double gapHeight;      // opening between the walls of a pair
    double spawnInterval;  // ms between wall pairs
    double flyerW, flyerH;
    // True: the walls are hidden and have no bodies, and touching a cookie scores. False: the
    // walls end the run, and a hidden line between them scores.
    bool cookies;          // the cookie course of mission 1
    double cookieBelowTop; // walls course: from the top wall's centre to the cookie
};

namespace {
constexpr double kFlapVelocity = 111;  // content units per second, upward
constexpr double kGravityY = 4;        // m/s^2
// addShakeApron takes its margin from this, so a stronger shake stays covered.
constexpr int kShakeAmplitude = 10;
constexpr int kShakeTicks = 10;
constexpr double kTraceCoarseness = 5;
// spawnPair's formulas hold half of kWallH as a plain 250, so the two must change together.
constexpr double kWallW = 72, kWallH = 500;
}  // namespace

// Runs one minigame from its waiting state to the crash. create builds the pictures, and show
// connects touches and frames once the scene is on screen. The first touch starts physics, the
// spawn timer and the contact listener; from then on step moves the scenery and walls past a flyer
// whose x this class leaves at W / 4. collided either adds a point or calls endRun, which stops
// the scrolling and asks for the result screen. runStarted_ and runOver_ mark the three states:
// waiting, flying and crashed.
class FlapMinigame : public Scene {
public:
    explicit FlapMinigame(Variant v) : v_(v) {}

    void create() override {
        auto& g = app::g();
        W_ = g.screenW;
        H_ = g.screenH;
        resetRun();

        // Groups made later are drawn in front: walls pass behind the flyer and the floor, which
        // hides the lower end of the bottom wall, and cookies pass in front of both.
        background_ = display::makeGroup(view());
        walls_ = display::makeGroup(view());
        main_ = display::makeGroup(view());
        cookies_ = display::makeGroup(view());

        auto flyerSheet = display::makeSheet("images/flappy_fly.png", int(v_.flyerW), int(v_.flyerH), 2);
        flyer_ = display::makeSprite(main_.get(), flyerSheet, {{.name = "player", .start = 1, .count = 2, .time = 200}});
        flyer_->name = "flyer";
        flyer_->x = W_ / 4;
        flyer_->y = H_ / 2;
        previousY_ = H_ / 2;
        flyer_->selectSequence("player");
        flyer_->play();

        // Must come before the sky is made, since both go into background_ and the later picture
        // covers the earlier.
        addShakeApron();
        auto sky = display::makeRect(background_.get(), W_ / 2, H_ / 2, 480, 320);
        sky->setGradient({Color::rgb(0.2, 0.6, 0.82, 1), Color::rgb(0.27, 0.89, 1, 1)});

        floor_ = display::makeImage(main_.get(), "images/floor.png", 600, 200);
        floor_->originX = floor_->originY = 0;
        floor_->x = 0;
        floor_->y = H_ - 60;

        // The outlines are traced once here and reused by each pair that spawnPair makes. The
        // cookie needs one only in the cookie course, as it has no body in the others.
        topOutline_ = traceOutline("images/top_wall.png", kTraceCoarseness);
        bottomOutline_ = traceOutline("images/bottom_wall.png", kTraceCoarseness);
        if (v_.cookies) cookieOutline_ = traceOutline("images/cookie.png", kTraceCoarseness);

        const double top = display::visibleTop();
        auto label = display::makeText(main_.get(), {.text = " Score: ", .font = g.fontName_3, .fontSize = 12});
        label->setColor(Color::rgb(255, 255, 255));
        label->x = g.screenOffsetW * 0.5 + label->width() / 2 + 5;
        label->y = std::floor(top + label->height() / 2) + 5;
        scoreText_ = display::makeText(main_.get(), {.text = "0", .x = label->x + 29, .y = label->y,
                                                    .font = g.fontName_3, .fontSize = 12, .align = TextAlign::Center});
        scoreText_->name = "score";
        scoreText_->setColor(Color::rgb(1, 1, 1));

        auto cloudSheet = display::makeSheet("images/cloud.png", 128, 71, 3);
        for (int k = 1; k <= 3; ++k) {
            auto c = display::makeSprite(background_.get(), cloudSheet, {{.name = "cloud", .start = k, .count = 1}});
            // With the origin at the left edge, x < -128 in step means that the whole 128-unit
            // cloud has left the screen.
            c->originX = 0;
            c->x = random::range(0, int(2 * W_));
            c->y = random::range(0, int(H_ - 300));
            clouds_.push_back(c);
        }
        // Two hills, each as wide as the screen, stand side by side so that step can move one
        // behind the other without a gap.
        for (double x : {W_ / 2, W_ + W_ / 2}) {
            auto hill = display::makeImage(background_.get(), "images/background.png", W_, 73);
            hill->originY = 1;
            hill->x = x;
            // The hills end 20 units below the floor's top edge at H - 60, so no strip of sky
            // shows between them.
            hill->y = H_ - 40;
            hills_.push_back(hill);
        }

        auto hintSheet = display::makeSheet("images/tap_hint.png", 115, 70, 2);
        hint_ = display::makeSprite(main_.get(), hintSheet, {{.name = "tap", .start = 1, .count = 2, .time = 750}});
        hint_->x = W_ / 2;
        hint_->y = H_ / 2;
        hint_->selectSequence("tap");
        hint_->play();
    }

    // Nothing moves and no touch counts until the scene is fully shown.
    void show(Phase p) override {
        if (p != Phase::After) return;
        touchListener_ = loop::addScreenTouchListener([this](TouchEvent& e) {
            if (e.phase == TouchPhase::Began) touched();
            return true;
        });
        frameListener_ = loop::addFrameListener([this](double t) { step(t); });
    }

    // The scene may be left in the middle of a run, without endRun, so the spawn timer and the
    // listeners are ended here as well. After a crash this is a harmless repeat.
    void hide(Phase p) override {
        if (p == Phase::Before) {
            app::cancelAllTimers();
            app::cancelAllTransitions();
            return;
        }
        spawnTimer_.cancel();
        spawnTimer_ = {};
        stopListening();
    }

    // scoring_ holds bare pointers into the pairs, so the two are emptied together. step does
    // nothing once flyer_ is gone.
    void destroy() override {
        pairs_.clear();
        scoring_.clear();
        clouds_.clear();
        hills_.clear();
        flyer_.reset();
        hint_.reset();
        floor_.reset();
        scoreText_.reset();
    }

    // For tests and the runner: the run as it stands.
    bool runStarted() const { return runStarted_; }
    bool runOver() const { return runOver_; }
    std::size_t pairCount() const { return pairs_.size(); }

private:
    struct WallPair {
        std::shared_ptr<Image> top, bottom, cookie;
        std::shared_ptr<Line> sensor;
        int random = 0;
    };

    // The crash shake moves the whole view up to kShakeAmplitude units each way, which would
    // uncover the black behind the scene at the screen's edges. Behind the sky lies an apron
    // a little larger than the screen, of the sky's own colours carried on past its edges and
    // of ground below the floor's top, so the shake uncovers sky and ground.
    void addShakeApron() {
        // One unit more than the shake can reach: 11 for an amplitude of 10.
        const double m = kShakeAmplitude + 1;
        // The sky's gradient runs from y 0 to H; its colours at -m and H + m.
        const auto skyAt = [&](double y) {
            const double t = y / H_;
            return Color::rgb(0.2 + 0.07 * t, 0.6 + 0.29 * t, std::min(1.0, 0.82 + 0.18 * t), 1);
        };
        auto sky = display::makeRect(background_.get(), W_ / 2, H_ / 2, W_ + 2 * m, H_ + 2 * m);
        sky->setGradient({skyAt(-m), skyAt(H_ + m)});
        sky->name = "shake apron";
        // At H 320 the grass covers 260 to 276 and the dirt 276 to 331. The grass has to start at
        // the floor's own y, H - 60.
        const double grassTop = H_ - 60, dirtTop = H_ - 44;
        auto grass = display::makeRect(background_.get(), W_ / 2, (grassTop + dirtTop) / 2, W_ + 2 * m,
                                       dirtTop - grassTop);
        grass->setColor(Color::rgb(0x6c, 0xc2, 0x47));
        grass->name = "shake apron";
        auto dirt = display::makeRect(background_.get(), W_ / 2, (dirtTop + H_ + m) / 2, W_ + 2 * m,
                                      H_ + m - dirtTop);
        dirt->setColor(Color::rgb(0xc4, 0x86, 0x50));
        dirt->name = "shake apron";
    }

    // Score and number live in the shared state because the result screen reads them after this
    // scene. The lists are emptied before create fills them, as step counts on hills_ holding
    // exactly the two new ones.
    void resetRun() {
        auto& g = app::g();
        g.score = 0;
        g.miniGame_number = v_.number;
        runStarted_ = runOver_ = false;
        pairs_.clear();
        scoring_.clear();
        clouds_.clear();
        hills_.clear();
        spawnTimer_ = {};
    }

    // An id of 0 means not connected, so calling this twice, from endRun and then from hide,
    // removes each listener once.
    void stopListening() {
        if (touchListener_) loop::removeScreenTouchListener(touchListener_);
        if (frameListener_) loop::removeFrameListener(frameListener_);
        touchListener_ = frameListener_ = 0;
    }

    // Runs once a frame, and speeds are units per call, not per second. endRun disconnects it,
    // which is what freezes the scenery after a crash.
    void step(double t) {
        if (!flyer_) return;
        if (!runStarted_)
            flyer_->y = H_ / 2 + 15 * std::sin(t / 200);
        else
            cookies_->y = 3 * std::sin(t / 200);
        // The tilt follows the height gained or lost since the last step: 12 units down give 45
        // degrees, 12 up give -45, and atan keeps it short of 90.
        flyer_->rotation = std::atan((flyer_->y - previousY_) / 12) * 180 / M_PI;
        previousY_ = flyer_->y;

        for (auto& p : pairs_) {
            // The sensor is null in the cookie course, so each part is checked.
            for (DisplayObject* o : {static_cast<DisplayObject*>(p.top.get()), static_cast<DisplayObject*>(p.bottom.get()),
                                     static_cast<DisplayObject*>(p.cookie.get()), static_cast<DisplayObject*>(p.sensor.get())})
                if (o) o->x -= v_.scrollSpeed;
        }
        // Pairs start at the same x and move at the same speed, so the front one is the furthest
        // left and the only one to test. At W 480 and speed 2 a pair goes from 580 to below -72 in
        // 327 steps.
        if (!pairs_.empty() && pairs_.front().top->x < -kWallW) removeFirstPair();

        // Keeps x from -35 up to but not including 0. From -34 at speed 2: -36 leaves -1, plus 35
        // is 34, less 35 is -1. The jump stays unseen only while the picture repeats every 35
        // units.
        floor_->x = std::fmod(std::fmod(floor_->x - v_.scrollSpeed, 35.0) + 35.0, 35.0) - 35;

        // Hills move at half the walls' speed and clouds at a third, which makes them look further
        // away. A hill whose centre reaches -W / 2 is wholly off screen and goes to the right of
        // the other.
        for (auto& h : hills_) h->x -= v_.scrollSpeed / 2;
        if (hills_[0]->x <= -W_ / 2) hills_[0]->x = hills_[1]->x + W_;
        if (hills_[1]->x <= -W_ / 2) hills_[1]->x = hills_[0]->x + W_;

        for (auto& c : clouds_) {
            c->x -= v_.scrollSpeed / 3;
            if (c->x < -128) {
                c->x = random::range(int(W_), int(4 * W_));
                c->y = random::range(0, int(H_ - 300));
            }
        }
    }

    void removeFirstPair() {
        WallPair& p = pairs_.front();
        for (DisplayObject* o : {static_cast<DisplayObject*>(p.top.get()), static_cast<DisplayObject*>(p.bottom.get()),
                                 static_cast<DisplayObject*>(p.cookie.get()), static_cast<DisplayObject*>(p.sensor.get())}) {
            if (!o) continue;
            // The set compares addresses, so an entry must go before its object can be freed; a
            // later object at the same address would otherwise count as scoring.
            scoring_.erase(o);
            o->detach();  // its body goes with it
        }
        // Last, because p refers to this element.
        pairs_.pop_front();
    }

    // The first touch starts the run and is already a flap; later ones only flap.
    void touched() {
        if (!runStarted_) {
            auto& world = physics();
            world.start();
            world.setGravity(0, kGravityY);
            // The body has to exist before it can be given a velocity or a contact listener.
            world.attachBody(flyer_, {.type = BodyType::Dynamic});
            world.setDrawMode("normal");
            world.setVelocity(flyer_.get(), 0, -kFlapVelocity);
            app::playSound("flap");
            // The scene's own: it spawns into the scene's pictures, and the scene cancels it.
            spawnTimer_ = timer::schedule(
                v_.spawnInterval, [this](const TimerEvent&) { spawnPair(); }, 0, Owner::of(viewRef()));
            world.attachBody(floor_, {.type = BodyType::Static});
            world.setCollisionListener(flyer_, [this](const CollisionEvent& e) { collided(e); });
            if (hint_) hint_->detach();
            hint_.reset();
            runStarted_ = true;
            return;
        }
        // At y 50 or higher a touch is ignored, which keeps the flyer from climbing out of the
        // top.
        if (!runOver_ && flyer_->y > 50) {
            // The speed is replaced, not added to, so a flap lifts the same out of a fast fall as
            // out of a slow one.
            physics().setVelocity(flyer_.get(), 0, -kFlapVelocity);
            app::playSound("flap");
        }
    }

    void spawnPair() {
        WallPair p;
        // The opening runs from 50 + r to 50 + gap + r. The largest r puts its lower end at H -
        // 60, the floor's top: for a gap of 190 at H 320, r goes up to 20 and the opening is then
        // 70 to 260.
        const int r = random::range(0, int(H_ - v_.gapHeight - 110));
        const double x = W_ + 100;
        auto wall = [&](const char* path, double y) {
            auto w = display::makeImage(walls_.get(), path, kWallW, kWallH);
            w->x = x;
            w->y = y;
            return w;
        };
        if (!v_.cookies) {
            // A 500-unit wall centred at -200 + r ends at 50 + r; the bottom wall, centred at 300
            // + gap + r, starts at 50 + gap + r.
            p.top = wall("images/top_wall.png", 50 - 250 + r);
            p.bottom = wall("images/bottom_wall.png", 550 - 250 + v_.gapHeight + r);
            // The line spans the whole opening, so the flyer cannot get through without touching
            // it. It is invisible but still reports contact.
            p.sensor = display::makeLine(walls_.get(), x, p.top->y, x, p.bottom->y);
            p.sensor->alpha = 0;
            scoring_.insert(p.sensor.get());
            physics().attachBody(p.sensor, {.type = BodyType::Static, .isSensor = true, .shape = ShapeKind::Line});
            // In this course the cookie is only a picture without a body; the point comes from the
            // line.
            p.cookie = display::makeImage(cookies_.get(), "images/cookie.png", 50, 16);
            p.cookie->x = x;
            p.cookie->y = p.top->y + v_.cookieBelowTop;
            // As sensors the walls report contact without pushing the flyer back; collided ends
            // the run for them because they are not in scoring_.
            physics().attachBody(p.bottom, {.type = BodyType::Static, .isSensor = true, .shape = ShapeKind::Outline,
                                         .outline = bottomOutline_});
            physics().attachBody(p.top, {.type = BodyType::Static, .isSensor = true, .shape = ShapeKind::Outline,
                                      .outline = topOutline_});
        } else {
            p.top = wall("images/top_wall.png", 50 - 250 + r - 100);
            p.bottom = wall("images/bottom_wall.png", 550 - 250 + v_.gapHeight + r + 100);
            // The hidden walls still serve: the cookie's height is measured from the top one, and
            // step reads its x to decide when the pair goes. Without wall bodies only the floor
            // can end the run here, and a missed cookie costs nothing.
            p.top->visible = p.bottom->visible = false;
            p.random = random::range(-50, 50);
            p.cookie = display::makeImage(cookies_.get(), "images/cookie.png", 50, 16);
            p.cookie->x = x;
            // Comes to 90 + r - random. With H 320 and a gap of 123, r is 0 to 87, so the cookie
            // lies between 40 and 227, above the floor at 260.
            p.cookie->y = p.top->y + 390 - p.random;
            scoring_.insert(p.cookie.get());
            physics().attachBody(p.cookie, {.type = BodyType::Static, .isSensor = true, .shape = ShapeKind::Outline,
                                         .outline = cookieOutline_});
        }
        pairs_.push_back(std::move(p));
    }

    void collided(const CollisionEvent& e) {
        // After a crash the flyer may still fall and touch more objects; runOver_ keeps those from
        // scoring or ending the run again.
        if (e.phase != "began" || runOver_) return;
        if (e.other && scoring_.count(e.other.get())) {
            if (!pairs_.empty()) {
                app::playSound("score");
                // Takes the front pair to be the one just met, which holds as long as the pair
                // before it has been removed by the time the flyer reaches the next.
                auto cookie = pairs_.front().cookie;
                cookie->visible = false;
                // In the cookie course the cookie itself carries the body, so it is also sent down
                // to y 500, below the floor.
                if (v_.cookies) tween::to(cookie, {.y = 500});
            }
            auto& g = app::g();
            g.score = g.score.value_or(0) + 1;
            scoreText_->setText(std::to_string(*g.score));
            return;
        }
        endRun();
    }

    void endRun() {
        stopListening();
        flyer_->pause();
        runOver_ = true;
        app::playSound("gameover");
        // The shake moves the scene's own view and ends with it; the way on to the result
        // screen runs to its end wherever the scene has gone.
        std::weak_ptr<Group> shaken = viewRef();
        timer::schedule(
            20,
            [shaken](const TimerEvent& e) {
                auto v = shaken.lock();
                if (!v) return;
                // Ticks come every 20 ms: nine move the view at random and the tenth, after 200
                // ms, puts it back at 0, 0.
                if (e.count < kShakeTicks) {
                    v->x = random::range(-kShakeAmplitude, kShakeAmplitude);
                    v->y = random::range(-kShakeAmplitude, kShakeAmplitude);
                } else {
                    v->x = v->y = 0;
                }
            },
            kShakeTicks, Owner::of(viewRef()));
        app::scene::switchLater(1500, app::scene::kMinigameResult);
        spawnTimer_.cancel();
        spawnTimer_ = {};
    }

    Variant v_;
    double W_ = 480, H_ = 320;
    std::shared_ptr<Group> background_, walls_, main_, cookies_;
    std::shared_ptr<Sprite> flyer_, hint_;
    std::shared_ptr<Image> floor_;
    std::shared_ptr<Text> scoreText_;
    std::vector<std::shared_ptr<Sprite>> clouds_;
    std::vector<std::shared_ptr<Image>> hills_;
    std::deque<WallPair> pairs_;
    // Contact with a body outside this set ends the run, so a new scoring object must be entered
    // here.
    std::set<const DisplayObject*> scoring_;  // objects that score on contact
    Outline topOutline_, bottomOutline_, cookieOutline_;
    TimerHandle spawnTimer_;
    std::uint64_t touchListener_ = 0, frameListener_ = 0;
    bool runStarted_ = false, runOver_ = false;
    double previousY_ = 160;
};

namespace {
struct Minigame1 : FlapMinigame {
    // cookieBelowTop is 0 because the cookie course does not read it.
    Minigame1() : FlapMinigame({1, 2, 123, 2100, 62, 40, true, 0}) {}
};
struct Minigame2 : FlapMinigame {
    // The cookie sits at -200 + r + 350 = 150 + r, close to the middle of the opening, 145 + r.
    Minigame2() : FlapMinigame({2, 2, 190, 3100, 65, 42, false, 350}) {}
};
struct Minigame3 : FlapMinigame {
    Minigame3() : FlapMinigame({3, 2, 180, 2100, 65, 42, false, 340}) {}
};
struct Minigame4 : FlapMinigame {
    Minigame4() : FlapMinigame({4, 2.5, 170, 2100, 65, 42, false, 330}) {}
};
}  // namespace

// Each index equals the number in the struct's Variant; Replay looks its scene up by that number,
// so the two must agree.
PLATFORM_REGISTER_SCENE(Minigame1, app::scene::kMinigames[1]);
PLATFORM_REGISTER_SCENE(Minigame2, app::scene::kMinigames[2]);
PLATFORM_REGISTER_SCENE(Minigame3, app::scene::kMinigames[3]);
PLATFORM_REGISTER_SCENE(Minigame4, app::scene::kMinigames[4]);

}  // namespace minigames
