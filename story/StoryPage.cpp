/*
 * Runs the common life of a story page. create() works out the screen edges, lets the subclass's
 * build() place the pictures, then puts the skip text in the layer that build() returns. show()
 * loads the narration before the page appears and starts its timers afterwards; hide() cancels
 * first and releases the stream last. Tweens and timers kept in the shared stashes are the ones a
 * cancel of all can stop.
 */
#include "story/StoryPage.h"

#include <cmath>

#include "app/Button.h"
#include "app/Globals.h"
#include "app/SceneNames.h"

namespace story {

using namespace platform;

std::shared_ptr<Image> StoryPage::image(Group* layer, const std::string& path, double w, double h, double x,
                                        double y, double scale) {
    auto img = display::makeImage(layer, path, w, h);
    img->x = x;
    img->y = y;
    img->scaleX = img->scaleY = scale;
    img->name = path;
    return img;
}

TweenHandle StoryPage::stored(const std::string& name, TweenHandle h) {
    // A name holds one handle and storing again replaces it, so tweens that run together need
    // different names.
    app::g().transitionStash[name] = h;
    return h;
}

TimerHandle StoryPage::storedTimer(const std::string& name, TimerHandle h) {
    app::g().timerStash[name] = h;
    return h;
}

void StoryPage::create() {
    const auto& g = app::g();
    PageLayout at;
    at.W = g.screenW;
    at.H = g.screenH;
    at.O = g.screenOffsetW;
    at.U = display::visibleTop();
    at.B = std::floor(at.H - at.U);
    at.L = at.O / 2;
    at.R = std::floor(at.W - at.O / 2);
    at.bgX = at.W / 2;
    // Half the background's 320 units, so its lower edge rests on B: with H 320 and U -20, B is
    // 340 and bgY 180.
    at.bgY = at.B - 160;
    at.tablet = system::model() == "iPad";
    Group* skipLayer = build(at);
    makeSkip(skipLayer, at);
}

void StoryPage::makeSkip(Group* layer, const PageLayout& at) {
    auto skip = display::makeText(layer, {.text = " SKIP ", .font = app::g().fontName_3, .fontSize = 15});
    skip->setColor(Color::gray(0));
    skip->name = "skip";
    skip->x = at.R - skip->width() / 2 - 5;
    skip->y = std::floor(at.U + skip->height() / 2) + 7;
    // The timers are cancelled on release, before the 40 ms delay, so goNextScreen cannot switch
    // scenes in between.
    app::makeButton(*skip, {.onRelease =
                                [] {
                                    app::cancelAllTransitions();
                                    app::cancelAllTimers();
                                    audio().stop(0);
                                },
                            .delayMs = 40,
                            .afterDelay = [] { scenes::switchTo(app::scene::kRound); }});
}

void StoryPage::show(Phase p) {
    if (p == Phase::Before) {
        narration_ = audio().loadStreaming(narrationPath_);
        return;
    }
    storedTimer("playAudio", timer::schedule(500, [this](const TimerEvent&) { audio().play(narration_); }));
    // Copied so that the callback needs no page object.
    const std::string next = next_;
    storedTimer("goNextScreen",
                timer::schedule(advanceMs_, [next](const TimerEvent&) { scenes::switchTo(next); }));
}

void StoryPage::hide(Phase p) {
    if (p == Phase::Before) {
        app::cancelAllTransitions();
        app::cancelAllTimers();
        return;
    }
    // Only this page's own stream: the round's word sounds are never touched here.
    audio().release(narration_);
}

}  // namespace story
