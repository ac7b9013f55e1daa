// Painting only what changed must give, frame for frame, the very pixels of a whole
// repaint: two offscreen canvases follow the same run of the real scenes, one painted in
// part, one whole, and every pixel of every frame is compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Startup.h"
#include "platform/render/Fonts.h"
#include "platform/render/Offscreen.h"
#include "tests/support/GameFixture.h"

namespace {

using namespace platform;
using testing_support::GameFixture;

class PartialRepaintTest : public GameFixture {
  protected:
    static constexpr int kW = 560, kH = 350;  // 16:10 at a content scale of 1.17

    void SetUp() override {
        GameFixture::SetUp();
        if (!assetsBuilt()) GTEST_SKIP() << "no asset pack built";
        boot({.pixelWidth = kW, .pixelHeight = kH});
        if (!render::installTextMeasurer()) GTEST_SKIP() << "no fonts on this machine";
        app::startup();
        part_ = std::make_unique<render::Offscreen>(kW, kH);
        whole_ = std::make_unique<render::Offscreen>(kW, kH);
        whole_->setPartialRepaint(false);
        ASSERT_TRUE(part_->ok() && whole_->ok());
    }
    void TearDown() override {
        part_.reset();
        whole_.reset();
        render::removeTextMeasurer();
        GameFixture::TearDown();
    }

    // Runs ms of play a frame at a time, act(t) first in each frame (t: ms since the start
    // of the run), and compares both canvases after every frame.
    void play(double ms, const std::function<void(double)>& act = {}) {
        const double start = engine().now();
        while (engine().now() - start < ms && !HasFailure()) {
            if (act) act(engine().now() - start);
            advance(kStepMs);
            part_->render();
            whole_->render();
            ++frames_;
            partPixels_ += part_->pixelsPainted();
            const auto a = part_->pixels(), b = whole_->pixels();
            for (int y = 0; y < kH && !HasFailure(); ++y)
                for (int x = 0; x < kW; ++x)
                    if (a.at(x, y) != b.at(x, y)) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") of frame " << frames_ << " on "
                                      << sceneName() << ": " << std::hex << a.at(x, y) << " painted in part, "
                                      << b.at(x, y) << " whole";
                        break;
                    }
        }
    }
    // Share of the pixels of all frames so far that the partial canvas painted.
    double paintedShare() const {
        return static_cast<double>(partPixels_) / (static_cast<double>(frames_) * kW * kH);
    }

    std::unique_ptr<render::Offscreen> part_, whole_;
    long frames_ = 0;
    std::int64_t partPixels_ = 0;
};

TEST_F(PartialRepaintTest, RoundWithItsClockAndAnAnswer) {
    engine().store().set("game_1_2_isPlayable", 1.0);
    app::g().currentRound = "1_2";
    app::g().category = app::g().backgroundNumber = 1;
    scenes::switchTo("game");
    play(7500);  // the intro, the first question, the clock running
    auto card = namedObjects("correct");
    ASSERT_FALSE(card.empty());
    const Bounds b = card.front()->screenBounds();
    play(1500, [&](double t) {
        if (t == 0) tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 1);
    });
    // The point of it: a round with its clock running repaints a small part of the screen.
    EXPECT_LT(paintedShare(), 0.6);
}

TEST_F(PartialRepaintTest, CarouselDraggedAndLetGo) {
    scenes::switchTo("menu");
    play(1200);
    play(1000, [&](double t) {
        const int step = static_cast<int>(t / kStepMs);
        if (step == 0)
            touch(TouchPhase::Began, 300, 200);
        else if (step < 30)
            touch(TouchPhase::Moved, 300 - step * 4, 200 + step % 3);
        else if (step == 30)
            touch(TouchPhase::Ended, 180, 200);
    });
}

TEST_F(PartialRepaintTest, MinigameFlownAndCrashed) {
    scenes::switchTo("minigame_1");
    play(500);
    play(5500, [&](double t) {
        const int step = static_cast<int>(t / kStepMs);
        if (step % 25 == 0) press(240, 160);
    });
}

// The same on a small stage of plain shapes, where each change stands alone.
class PartialRepaintShapesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        char tmpl[] = "/tmp/tibbleroo-partial-XXXXXX";
        docs_ = mkdtemp(tmpl);
        cfg.documentsDir = docs_;
        cfg.profile.pixelWidth = 480;
        cfg.profile.pixelHeight = 320;
        Engine::boot(cfg);
        part_ = std::make_unique<render::Offscreen>(480, 320);
        whole_ = std::make_unique<render::Offscreen>(480, 320);
        whole_->setPartialRepaint(false);
        auto* root = Engine::get().stage().sceneLayer.get();
        backdrop_ = display::makeRect(root, 240, 160, 480, 320);
        backdrop_->setColor(Color::rgb(30, 60, 120));
        low_ = display::makeRect(root, 100, 100, 60, 60);
        low_->setColor(Color::rgb(255, 0, 0));
        high_ = display::makeRect(root, 130, 120, 60, 60);
        high_->setColor(Color::rgb(0, 255, 0));
        high_->alpha = 0.5;
        spare_ = display::makeRect(root, 400, 250, 30, 30);
        frame();
    }
    void TearDown() override {
        part_.reset();
        whole_.reset();
        Engine::shutdown();
        std::filesystem::remove_all(docs_);
    }
    // One frame on both canvases; the pixels painted in part.
    std::int64_t frame() {
        part_->render();
        whole_->render();
        EXPECT_TRUE(part_->pixels().argb == whole_->pixels().argb) << "the canvases differ";
        return part_->pixelsPainted();
    }

  public:
    std::string docs_;
    std::unique_ptr<render::Offscreen> part_, whole_;
    std::shared_ptr<Shape> backdrop_, low_, high_, spare_;
};

TEST_F(PartialRepaintShapesTest, OnlyWhatChangedIsPaintedAgain) {
    EXPECT_EQ(frame(), 0) << "a still stage paints nothing";
    struct Change {
        const char* what;
        std::function<void(PartialRepaintShapesTest&)> apply;
    } changes[] = {
        {"moved", [](auto& t) { t.high_->x += 7; }},
        {"recoloured", [](auto& t) { t.low_->setColor(Color::rgb(255, 255, 0)); }},
        {"faded", [](auto& t) { t.high_->alpha = 0.8; }},
        {"hidden", [](auto& t) { t.high_->visible = false; }},
        {"shown", [](auto& t) { t.high_->visible = true; }},
        {"raised above the other", [](auto& t) { t.low_->raiseToTop(); }},
        {"removed", [](auto& t) { t.low_->detach(); }},
        {"added", [](auto&) { display::makeRect(nullptr, 300, 60, 20, 20)->setColor(Color::rgb(9, 9, 9)); }},
    };
    for (const auto& c : changes) {
        c.apply(*this);
        const auto painted = frame();
        EXPECT_GT(painted, 0) << c.what;
        EXPECT_LT(painted, 480 * 320 / 8) << c.what << ": more than its neighbourhood was painted";
        EXPECT_EQ(frame(), 0) << c.what << ": nothing more the frame after";
    }
}

TEST_F(PartialRepaintShapesTest, AFrameWhereMostChangesIsPaintedWhole) {
    backdrop_->setColor(Color::rgb(200, 200, 200));
    EXPECT_EQ(frame(), 480 * 320);
}

}  // namespace
