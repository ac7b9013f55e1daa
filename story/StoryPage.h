#pragma once
// What the four opening story pages share: a narration streamed while the page shows, an
// advance to the next page after a fixed time, and " SKIP " straight to the round.
#include <string>

#include "platform/Platform.h"

namespace story {

struct PageLayout {
    double W, H, O, U, B, L, R;  // screen values the pages lay out from (content units)
    double bgX, bgY;             // centre of the full-screen background
    bool tablet;                 // the device model is "iPad"
};

class StoryPage : public platform::Scene {
public:
    StoryPage(std::string narration, double advanceMs, std::string next)
        : narrationPath_(std::move(narration)), advanceMs_(advanceMs), next_(std::move(next)) {}

    void create() final;
    void show(platform::Phase p) final;
    void hide(platform::Phase p) final;

protected:
    // Builds the page's layers and pictures and starts its loops; returns the layer SKIP goes in.
    virtual platform::Group* build(const PageLayout& at) = 0;

    static std::shared_ptr<platform::Image> image(platform::Group* layer, const std::string& path, double w,
                                                  double h, double x, double y, double scale = 1);
    // Stores the tween under the page's own name and gives it back.
    static platform::TweenHandle stored(const std::string& name, platform::TweenHandle h);
    static platform::TimerHandle storedTimer(const std::string& name, platform::TimerHandle h);

private:
    void makeSkip(platform::Group* layer, const PageLayout& at);
    std::string narrationPath_;
    double advanceMs_;
    std::string next_;
    platform::SoundHandle narration_;
};

}  // namespace story
