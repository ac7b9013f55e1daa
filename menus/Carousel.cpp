/*
 * Builds the three mission carousels and moves their slide strip by touch. Carousel::create lays
 * out the layers, icons, slides and dots, then shares one CarouselBuild between the touch
 * listeners and two globals. A touch runs through press, move and endDrag; endDrag settles the
 * index, and slideTo glides the strip to it. The strip's rest position is -index * spacing, while
 * the 1-based slideNumber and slideNumber_back in app::g() decide which dot is lit.
 */
#include "menus/Carousel.h"

#include <cmath>

#include "app/Button.h"
#include "app/Globals.h"
#include "app/Keys.h"
#include "app/NavigationIcons.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "menus/MenuShared.h"

namespace menus {

namespace {

constexpr double kFlickMs = 300;        // a release within this is a flick
constexpr double kEndResistance = 0.3;  // the strip follows the finger this much past an end
constexpr double kTweenMsPerSlide = 400;

const platform::Color kDotOn = platform::Color::rgb(0, 130, 169);
const platform::Color kDotOff = platform::Color::rgb(151, 151, 151);

const char* sceneName(CarouselKind kind) {
    switch (kind) {
        case CarouselKind::Missions:
            return app::scene::kMissions;
        case CarouselKind::FreePlay:
            return app::scene::kFreePlayMissions;
        case CarouselKind::FreePlayCopy:
            return app::scene::kFreePlayMissionsCopy;
    }
    // Reached only by a value that is none of the enumerators; it counts as the normal hub.
    return app::scene::kMissions;
}

// A slide number that is no slide counts as the first.
int validSlide(const std::optional<int>& n) {
    return n && *n >= 1 && *n <= 4 ? *n : 1;
}

}  // namespace

void CarouselBuild::slideTo(double targetX) {
    auto s = strip.lock();
    if (!s) return;
    // Only one tween at a time may write the strip's x.
    tween.cancel();
    platform::TweenParams p;
    p.x = targetX;
    // The time shrinks with the distance, so the average speed stays the same: at a spacing of
    // 254, a full slide takes 400 ms and 127 units take 200.
    p.time = std::abs(s->x - targetX) / spacing * kTweenMsPerSlide;
    p.easing = platform::easing::outQuad;
    // Ends exactly on the slide current when it completes.
    p.onComplete = [this] {
        if (auto st = strip.lock()) st->x = -index * spacing;
    };
    tween = platform::tween::to(s, p);
}

// n counts from 1 and index from 0: n = 3 gives index 2 and, at a spacing of 254, x = -508. Any
// mode but "snap" glides. The slide numbers in the globals and the dots are left to the caller.
void CarouselBuild::gotoSlide(int n, const std::string& mode) {
    if (n < 1 || n > 4) {
        platform::logLine("gotoSlide: no slide " + std::to_string(n) + "; the carousel stays");
        return;
    }
    tween.cancel();
    index = n - 1;
    auto s = strip.lock();
    if (!s) return;
    if (mode == "snap")
        s->x = -index * spacing;
    else
        slideTo(-index * spacing);
}

void CarouselBuild::checkerArrow() const {
    const auto& g = app::g();
    for (int k = 1; k <= 4; ++k) {
        // An empty number matches no k, so with both empty the dots keep their colours. When the
        // two differ, the higher one is painted last and stays: 2 and 3 end with dot 3 lit.
        if (g.slideNumber != k && g.slideNumber_back != k) continue;
        for (int d = 1; d <= 4; ++d)
            if (auto dot = dots[d - 1].lock()) dot->setColor(d == k ? kDotOn : kDotOff);
    }
}

void CarouselBuild::press(double x, double time) {
    dragging = true;
    tween.cancel();  // the strip stays where it stopped
    // startX stays put and gives the whole travel at the end; lastX follows the finger and gives
    // each step.
    startX = lastX = x;
    startTime = time;
}

void CarouselBuild::move(double x) {
    if (!dragging) return;
    auto s = strip.lock();
    if (!s) return;
    const double dx = x - lastX;
    // The end is judged by index and direction, not by where the strip is: on slide 1 a step of 10
    // to the right moves it 3, a step of 10 to the left moves it 10.
    const double factor = (index == 0 && dx > 0) || (index == 3 && dx < 0) ? kEndResistance : 1;
    s->x += dx * factor;
    lastX = x;
    lastFactor = factor;
}

void CarouselBuild::endDrag(double x, double time) {
    if (!dragging) return;
    // Cleared first, so a drag already ended by an edge strip is not ended again by the release
    // that follows; move ignores the finger too until the next press.
    dragging = false;
    auto s = strip.lock();
    if (!s) return;
    auto& g = app::g();
    const bool quick = platform::withinMs(startTime, time, kFlickMs);
    const double travel = x - startX;
    // Distance from the current slide's rest position: at index 1 and a spacing of 254, x = -284
    // gives 30.
    const double offset = std::abs(s->x + index * spacing);
    // A flick is judged by the finger's travel, a slower drag by how far the strip itself has
    // moved. On a width of 480 that means at least 18 or at least 25.4. The direction comes from
    // the sign of travel, so zero travel changes nothing.
    const bool change = lastFactor == 1 && ((quick && std::abs(travel) >= flick) ||
                                            (!quick && offset >= spacing / 10));
    if (change && travel < 0) {
        ++index;
        // An empty number counts as slide 1. From here on both hold a value, which the
        // dereferences below rely on.
        g.slideNumber = g.slideNumber.value_or(1) + 1;
        g.slideNumber_back = g.slideNumber_back.value_or(1) + 1;
        // Possible in spite of the resistance: on slide 4, a quick 60 to the left and 10 back
        // leaves lastFactor at 1 and travel at -50. gotoSlide then sets index back to 3, and both
        // numbers step back with it.
        if (index == 4) {
            gotoSlide(4, "move");
            g.slideNumber = *g.slideNumber - 1;
            g.slideNumber_back = *g.slideNumber_back - 1;
        }
        checkerArrow();
        playSlideSound(slideSoundByPlatform);
    } else if (change && travel > 0) {
        --index;
        g.slideNumber = g.slideNumber.value_or(1) - 1;
        g.slideNumber_back = g.slideNumber_back.value_or(1) - 1;
        playSlideSound(slideSoundByPlatform);
        // The same at the first slide: index returns from -1 to 0, and the numbers are put right
        // before the dots are coloured.
        if (index == -1) {
            gotoSlide(1, "move");
            g.slideNumber = *g.slideNumber + 1;
            g.slideNumber_back = *g.slideNumber_back + 1;
        }
        checkerArrow();
    }
    // Runs whether the slide changed or not, so a strip let go between two slides glides to rest.
    // It also replaces the tween gotoSlide may just have started.
    slideTo(-index * spacing);
}

void Carousel::create() {
    using namespace platform;
    auto& g = app::g();
    const double W = g.screenW, H = g.screenH;
    const double T = display::visibleTop();
    const double B = visibleBottom();
    Group* view = this->view();
    const bool copy = kind_ == CarouselKind::FreePlayCopy;

    // The page name, the layers and the frame.
    g.pageName = sceneName(kind_);
    // Later groups lie above earlier ones, so the order of these calls decides what covers what.
    auto background = display::makeGroup(view);
    auto titleLayer = display::makeGroup(view);
    display::makeGroup(view);
    display::makeGroup(view);
    auto dotsLayer = display::makeGroup(view);
    // The copy keeps its title in a layer of its own, above the dots, and has a plain backdrop.
    if (copy) {
        titleLayer = display::makeGroup(view);
        auto plain = display::makeRect(background.get(), W / 2, H / 2, 480, 320);
        plain->setColor(Color::rgb(0.2667, 0.4196, 0.6353));
    } else {
        auto bg = display::makeImage(background.get(), "images/menu_background.jpg", 480, 320);
        bg->x = W / 2;
        bg->y = H / 2;
    }
    auto bar = display::makeImage(background.get(), "images/menu_bottom.png", 480, 54);
    bar->x = W / 2;
    bar->y = B - 27;

    if (freePlay_) {
        const double titleY = H / 18 * 3 - (copy ? 0 : 10);
        auto line = [&](const std::string& text, double size, double y) {
            auto dark = display::makeText(
                titleLayer.get(), {.text = text, .x = W / 2, .y = y, .font = g.fontName_3, .fontSize = size});
            dark->setColor(Color::rgb(0, 0, 0));
            auto light = display::makeText(
                titleLayer.get(),
                {.text = text, .x = W / 2 - 1, .y = y - 1, .font = g.fontName_3, .fontSize = size});
            light->setColor(Color::rgb(1, 1, 1));
        };
        line("FREE PLAY MODE", 22, titleY);
        line("Skip around and play any level in the game!", 12, titleY + 15);
        tween::from(titleLayer, {.y = -60, .time = 1000, .easing = easing::outQuad});
    }

    if (auto* home = module<app::ModuleIconHome>("module_icon_home")) {
        // The icon is handed over through a global, so it is read after this call and skipped when
        // empty.
        home->insert_module_icon_home();
        if (g.iconHome) background->insert(g.iconHome);
    }
    if (auto* settings = module<app::ModuleIconSettings>("module_icon_settings")) {
        settings->insert_module_icon_settings();
        if (g.iconSettings) background->insert(g.iconSettings);
    }

    if (!freePlay_) {
        auto freePlay = display::makeImage(background.get(), "images/button_freePlay.png", 69, 43);
        freePlay->x = W / 14 * 1.5 + (g.isTablet ? 20 : 0);
        freePlay->y = B - 27.5;
        // The mode is set on release, ahead of the delayed switch, so the free-play scene finds it
        // already on.
        app::makeButton(*freePlay, {.click = app::Click::OnPressChannel2,
                                    .onRelease = [] { app::g().free_play_mode = true; },
                                    .delayMs = 100,
                                    .afterDelay = [] { scenes::switchTo(app::scene::kFreePlayMissions); }});
    }

    // The edge strips' layer and the slide strip above it, bound to the globals.
    auto edgeLayer = display::makeGroup(view);
    auto strip = display::makeGroup(view);
    // The listeners on the strip and the edges own the build, and the build holds the strip
    // weakly; a strong pointer there would form a cycle that keeps both alive.
    auto build = std::make_shared<CarouselBuild>();
    // A width of 480 gives 180 + 2 * 37 = 254, and a flick of 18.
    build->spacing = (W - 300) + 2 * (W / 2 - 203);
    build->flick = (W - 300) / 10;
    build->strip = strip;
    build->slideSoundByPlatform = copy;
    build_ = build;
    g.gotoSlide = [build](int n, const std::string& mode) { build->gotoSlide(n, mode); };

    // The slides.
    g.slideNumber = g.slideNumber_prev ? *g.slideNumber_prev : 1;
    auto& store = Engine::get().store();
    for (int m = 1; m <= 4; ++m) {
        auto slide = display::makeGroup(strip.get());
        // Slide m stands m - 1 spacings along the strip, so slide 3 is at 508 and shows when the
        // strip's x is -508.
        slide->x = (m - 1) * build->spacing;
        auto glass = display::makeImage(slide.get(), "images/glass.png", 480, 420);
        glass->x = W / 2;
        glass->y = std::floor(T);
        auto mission =
            display::makeImage(slide.get(), "images/menu_mission_" + std::to_string(m) + ".png", 190, 172);
        mission->x = W / 2;
        mission->y = copy ? H / 14 : H / 14 - 7;
        // The copy's second picture lies over the first, which still takes the tap.
        if (copy) {
            auto over = display::makeImage(slide.get(), "images/menu_mission_" + std::to_string(m) + "b.png",
                                           190, 172);
            over->x = mission->x;
            over->y = mission->y;
        }
        if (!copy && store.getString(app::keys::missionCompleted(m)) == "yes") {
            auto badge = display::makeImage(slide.get(), "images/missionAccomplished.png", 123, 51);
            badge->x = W / 2;
            badge->y = mission->y + 71;
        }
        // Weak, because the listener belongs to a picture inside this slide and would otherwise
        // keep the slide alive.
        std::weak_ptr<Group> weakSlide = slide;
        const std::string target = app::scene::levelSelect(m, freePlay_);
        mission->setTapListener([weakSlide, m, target, copy](TapEvent& e) {
            // Further taps of a multiple tap are swallowed, so the nudge and the scene switch
            // happen once.
            if (e.tapCount != 1) return true;
            if (auto s = weakSlide.lock()) {
                s->translate(1, 1);
                // The nudge goes back in two steps, one per axis; they are the slide's and
                // end with it.
                Group* nudged = s.get();
                timer::schedule(40, [nudged](const TimerEvent&) { nudged->x -= 1; }, 1, Owner::of(s));
                timer::schedule(40, [nudged](const TimerEvent&) { nudged->y -= 1; }, 1, Owner::of(s));
            }
            auto& gl = app::g();
            gl.category = m;
            // create opens on slideNumber_back, so the next carousel built starts at the mission
            // tapped here.
            gl.slideNumber_back = m;
            gl.backgroundNumber = m;
            app::playButtonClick(!copy);
            app::scene::switchLater(m == 1 ? 60 : 40, target);
            return true;
        });
        // The first two pictures fade in one after the other; the others are simply there.
        if (m == 1) tween::from(mission, {.alpha = 0, .time = 100});
        if (m == 2) tween::from(mission, {.alpha = 0, .time = 100, .delay = 100});
    }

    // The slide the carousel opens on.
    if (!g.slideNumber_back || *g.slideNumber_back < 1 || *g.slideNumber_back > 4) {
        if (g.slideNumber_back) platform::logLine("carousel: slide number out of range; showing slide 1");
        g.slideNumber_back = validSlide(g.slideNumber_back);
    }
    build->gotoSlide(*g.slideNumber_back, "snap");

    // The edge strips end a drag that reaches them; the strip drags on every touch
    // but claims none, so what lies beneath still gets it.
    for (double y : {std::floor(T), B - 10}) {
        auto edge = display::makeRect(edgeLayer.get(), W / 2, y, 480, 10);
        edge->visible = false;
        // The rectangle is never drawn, so it needs this to receive touches at all.
        edge->touchableWhenHidden = true;
        edge->setTouchListener([build](TouchEvent& e) {
            if (e.phase == TouchPhase::Moved && build->dragging) build->endDrag(e.x, e.time);
            return true;
        });
    }
    strip->setTouchListener([build](TouchEvent& e) {
        switch (e.phase) {
            case TouchPhase::Began:
                build->press(e.x, e.time);
                break;
            case TouchPhase::Moved:
                build->move(e.x);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                // A cancelled touch settles like a release; otherwise dragging would stay true and
                // the strip could rest between slides.
                build->endDrag(e.x, e.time);
                break;
        }
        return false;
    });

    // Strip height, page dots and their colouring.
    strip->y = H / 8 * 3.5;
    for (int k = 1; k <= 4; ++k) {
        auto dot = display::makeImage(dotsLayer.get(), "images/dot.png", 11, 11);
        dot->scaleX = dot->scaleY = 0.5;
        // On a width of 480 the dots stand at 220, 233, 246 and 259.
        dot->x = W / 2 - 20 + 13 * (k - 1);
        dot->y = H / 14 * 11.6;
        // Lasts only until checkerArrow below, which repaints all four because slideNumber_back is
        // a valid slide by then.
        dot->setColor(Color::rgb(255, 255, 255));
        build->dots[k - 1] = dot;
    }
    g.checker_arrow = [build] { build->checkerArrow(); };
    build->checkerArrow();
}

namespace {

class MissionCarousel : public Carousel {
  public:
    // Loading the hub's module is where normal mode starts.
    MissionCarousel() : Carousel(CarouselKind::Missions) { app::g().free_play_mode = false; }
};

// Leaves free_play_mode as it is; the hub's Free Play button turns it on before switching here.
class FreePlayCarousel : public Carousel {
  public:
    FreePlayCarousel() : Carousel(CarouselKind::FreePlay) {}
};

class FreePlayCopyCarousel : public Carousel {
  public:
    // The page name is this scene's from the module's first load on.
    FreePlayCopyCarousel() : Carousel(CarouselKind::FreePlayCopy) {
        app::g().pageName = app::scene::kFreePlayMissionsCopy;
    }
};

}  // namespace

// These names are the ones sceneName returns for each kind, so pageName and the registered scene
// agree.
PLATFORM_REGISTER_SCENE(MissionCarousel, app::scene::kMissions);
PLATFORM_REGISTER_SCENE(FreePlayCarousel, app::scene::kFreePlayMissions);
PLATFORM_REGISTER_SCENE(FreePlayCopyCarousel, app::scene::kFreePlayMissionsCopy);

}  // namespace menus
