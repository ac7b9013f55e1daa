#pragma once
// A fresh headless engine per test: its own documents folder, the generated assets (when
// built), a clean set of shared values and the virtual clock at 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/Platform.h"

namespace testing_support {

struct DeviceOptions {
    std::string platformName = "Android";
    std::string model = "Phone";
    int pixelWidth = 960;
    int pixelHeight = 640;
};

class GameFixture : public ::testing::Test {
protected:
    double realMs_ = 0;  // the real clock of presentFrames()
    void SetUp() override { boot({}); }
    void TearDown() override {
        platform::Engine::shutdown();
        for (const auto& n : stubs_) platform::SceneRegistry::remove(n);
        stubs_.clear();
        app::resetGlobals();
        std::error_code ec;
        std::filesystem::remove_all(docs_, ec);
    }

    // Reboots the engine with another device (the store folder is kept). assetDir empty:
    // the generated asset pack.
    void boot(const DeviceOptions& d, const std::string& assetDir = "") {
        platform::Engine::shutdown();
        app::resetGlobals();
        realMs_ = 0;  // a fresh engine starts a fresh real clock
        if (docs_.empty()) {
            char tmpl[] = "/tmp/tibbleroo-test-XXXXXX";
            docs_ = mkdtemp(tmpl);
        }
        platform::EngineConfig cfg;
        cfg.headless = true;
        cfg.documentsDir = docs_;
        cfg.assetDir = assetDir.empty() ? std::string(TIBBLEROO_ASSET_DIR) : assetDir;
        cfg.settingsPath = std::string(TIBBLEROO_SOURCE_DIR) + "/data/settings.json";
        cfg.profile.platformName = d.platformName;
        cfg.profile.model = d.model;
        cfg.profile.pixelWidth = d.pixelWidth;
        cfg.profile.pixelHeight = d.pixelHeight;
        platform::Engine::boot(cfg);
    }

    platform::Engine& engine() { return platform::Engine::get(); }
    void advance(double ms) { engine().advance(ms); }
    // Touch began, 50 ms, touch ended at the same point (which also makes a tap).
    void press(double x, double y) {
        engine().input().deliverTouch(platform::TouchPhase::Began, x, y, engine().now());
        advance(50);
        engine().input().deliverTouch(platform::TouchPhase::Ended, x, y, engine().now());
    }
    void touch(platform::TouchPhase p, double x, double y) { engine().input().deliverTouch(p, x, y, engine().now()); }
    void tap(double x, double y, int count) { engine().input().deliverTap(x, y, count, engine().now()); }
    std::string sceneName() { return engine().scenes().currentName(); }
    // The real loop's way: frames presented at hz for ms of real time, each running the
    // game steps its time has made due.
    void presentFrames(double hz, double ms) {
        const double end = realMs_ + ms;
        for (; realMs_ < end - 1e-9; realMs_ += 1000.0 / hz) engine().runDueSteps(realMs_);
    }
    bool assetsBuilt() const { return std::filesystem::exists(std::string(TIBBLEROO_ASSET_DIR) + "/images"); }

    // Makes a scene name known for this test when the game has no scene of that name (yet),
    // so a change to it can be observed. Never shadows a real scene.
    void ensureScene(const std::string& name) {
        if (platform::SceneRegistry::factories().count(name)) return;
        platform::SceneRegistry::add(name, [] { return std::make_unique<platform::Scene>(); });
        stubs_.push_back(name);
    }

    // Every object on the stage whose name (for images: their path) is `name`, in draw order.
    std::vector<platform::DisplayObject*> namedObjects(const std::string& name) {
        std::vector<platform::DisplayObject*> out;
        std::function<void(platform::Group&)> walk = [&](platform::Group& g) {
            for (const auto& c : g.children()) {
                if (c->name == name) out.push_back(c.get());
                if (auto* sub = dynamic_cast<platform::Group*>(c.get())) walk(*sub);
            }
        };
        walk(engine().stage());
        return out;
    }
    platform::DisplayObject* named(const std::string& name) {
        auto all = namedObjects(name);
        return all.empty() ? nullptr : all.front();
    }

    std::string docs_;
    std::vector<std::string> stubs_;
};

}  // namespace testing_support
