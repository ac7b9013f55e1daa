#pragma once
// The mission carousels: `menu` (normal mode), `menu_fp` (free play) and its copy
// `menu_free_play`, which only the parental gate opens. Four mission slides on a strip
// dragged or flicked sideways one slide at a time, page dots, the home and settings icons;
// a tap on a mission opens its level select. All units are content units, times ms.
//
// Each build binds app::g().gotoSlide and app::g().checker_arrow to its own strip and
// dots, so they act on the carousel built last. Nothing is put into the shared timer or
// tween registries and nothing is cancelled there.
#include <array>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace menus {

// What one build of a carousel holds; lives as long as its view or a global bound to it.
struct CarouselBuild {
    std::weak_ptr<platform::Group> strip;
    std::array<std::weak_ptr<platform::Image>, 4> dots;
    double spacing = 254;  // S: between neighbouring slide centres
    double flick = 18;     // D: travel of a quick flick
    int index = 0;         // current slide - 1
    bool dragging = false;
    double startX = 0, lastX = 0, startTime = 0;
    double lastFactor = 1;  // resistance of the latest move
    // The copy's slide sound goes through the event-sound player off the mixer platforms.
    bool slideSoundByPlatform = false;
    platform::TweenHandle tween;

    void gotoSlide(int n, const std::string& mode);
    void slideTo(double targetX);
    void checkerArrow() const;
    void press(double x, double time);
    void move(double x);
    void endDrag(double x, double time);
};

enum class CarouselKind {
    Missions,      // `menu`
    FreePlay,      // `menu_fp`
    FreePlayCopy,  // `menu_free_play`: `menu_fp` with a plain backdrop and a second picture per mission
};

class Carousel : public platform::Scene {
  public:
    void create() override;
    // The build on show (for tests and the scenario runner); null before the first.
    const std::shared_ptr<CarouselBuild>& current() const { return build_; }

  protected:
    explicit Carousel(CarouselKind kind) : kind_(kind), freePlay_(kind != CarouselKind::Missions) {}

  private:
    CarouselKind kind_;
    bool freePlay_;  // taps open the free-play level selects; the title instead of the Free Play button
    std::shared_ptr<CarouselBuild> build_;
};

}  // namespace menus
