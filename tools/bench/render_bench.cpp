// CPU cost of drawing one frame of a busy scene with SDL's software renderer at 1280 x 800:
// 300 images (some rotated, scaled, faded or tinted), 40 texts, 20 gradient rectangles and
// a group under a soft bitmap mask. The target is under 4 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Platform.h"
#include "platform/render/Fonts.h"
#include "platform/render/Offscreen.h"

using namespace platform;

namespace {

void buildBusyScene() {
    auto* root = Engine::get().stage().sceneLayer.get();
    auto bg = display::makeRect(root, 240, 160, 480, 320);
    bg->setGradient({Color::rgb(40, 60, 120), Color::rgb(140, 200, 240)});
    for (int i = 0; i < 300; ++i) {
        auto img = display::makeImage(root, "images/quads.png", 28, 28);
        img->x = 14 + (i * 37) % 452;
        img->y = 14 + (i * 53) % 292;
        if (i % 10 == 1) img->rotation = i * 7;
        if (i % 7 == 2) img->scaleX = -1;
        if (i % 4 == 3) img->alpha = 0.6;
        if (i % 9 == 4) img->setColor(Color::rgb(1, 0.8, 0.6));
    }
    for (int i = 0; i < 20; ++i) {
        auto r = display::makeRect(root, 30 + (i % 10) * 46, 60 + (i / 10) * 180, 40, 50);
        r->setGradient({Color::rgb(255, 240, 200), Color::rgb(240, 120, 40)});
    }
    for (int i = 0; i < 40; ++i) {
        TextOptions o;
        o.text = "word " + std::to_string(i);
        o.x = 40 + (i % 8) * 56;
        o.y = 30 + (i / 8) * 60;
        o.font = i % 2 ? "HoboStd" : "";
        o.fontSize = 14 + i % 5 * 2;
        display::makeText(root, o)->setColor(Color::rgb(255, 255, 255));
    }
    auto masked = display::makeGroup(root);
    masked->x = 400;
    masked->y = 240;
    masked->maskWithImage("images/mask_circle.png");
    display::makeRect(masked.get(), 0, 0, 80, 80)->setColor(Color::rgb(200, 30, 30));
    display::makeImage(masked.get(), "images/quads.png", 40, 40);
}

void RenderBusySceneSoftware1280x800(benchmark::State& state) {
    EngineConfig cfg;
    cfg.documentsDir = "/tmp/tibbleroo-bench";
    cfg.assetDir = std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/render";
    Engine::boot(cfg);
    render::installTextMeasurer();
    render::Offscreen off(1280, 800);
    buildBusyScene();
    off.render();  // the first frame loads textures and lays out texts
    for (auto _ : state) off.render();
    render::removeTextMeasurer();
    Engine::shutdown();
}
BENCHMARK(RenderBusySceneSoftware1280x800)->Unit(benchmark::kMillisecond);

}  // namespace
