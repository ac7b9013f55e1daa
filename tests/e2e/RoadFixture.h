#pragma once
// The whole game as a child or a parent plays it: the real start-up, the generated assets
// and every scene, driven on the virtual clock by presses at the places where the buttons
// are drawn. Objects are found in the display dump by their image path.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "tests/support/GameFixture.h"
#include "tools/sim/SimSession.h"

namespace testing_support {

class RoadFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!assetsBuilt()) GTEST_SKIP() << "the generated asset pack is not built";
        app::startup();
    }

    // The topmost object drawn from this image that a finger could reach (shown, not
    // transparent, its centre on the content area).
    std::optional<nlohmann::json> onScreen(const std::string& image) {
        std::optional<nlohmann::json> found;
        for (const auto& o : sim::dumpObjects()) {
            if (o.value("image", "") != image || !o["visible"].get<bool>() || o["alpha"].get<double>() <= 0)
                continue;
            const double x = o["x"], y = o["y"];
            if (x < 0 || x > 480 || y < 0 || y > 320) continue;
            found = o;
        }
        return found;
    }

    // Advances frame by frame until the condition holds; false after maxMs.
    template <class F>
    bool waitUntil(F&& done, double maxMs) {
        for (double t = 0; t <= maxMs; t += platform::kFrameMs) {
            if (done()) return true;
            advance(platform::kFrameMs);
        }
        return done();
    }
    bool waitForScene(const std::string& name, double maxMs) {
        const bool ok = waitUntil([&] { return sceneName() == name; }, maxMs);
        EXPECT_TRUE(ok) << "still on " << sceneName() << " waiting for " << name;
        return ok;
    }

    // Waits until the image stands still on screen at full opacity (entrance slides and
    // fade-ins over), then presses its centre. False when it never came to rest.
    bool pressImage(const std::string& image, double maxMs = 6000) {
        std::optional<nlohmann::json> last;
        const bool ok = waitUntil(
            [&] {
                auto now = onScreen(image);
                const bool resting = now && last && (*now)["x"] == (*last)["x"] && (*now)["y"] == (*last)["y"] &&
                                     (*now)["alpha"].get<double>() >= 0.99;
                last = now;
                return resting;
            },
            maxMs);
        EXPECT_TRUE(ok) << image << " never came to rest on " << sceneName();
        if (!ok) return false;
        press((*last)["x"], (*last)["y"]);
        return true;
    }

    // Answers the round on screen: `misses` wrong answers first, then every word right.
    // Returns the number of questions answered.
    int playRound(const std::string& id, int misses = 0) {
        int answered = 0, right = 0;
        while (right < 10 && answered < 40) {
            std::optional<nlohmann::json> card;
            const bool asked = waitUntil(
                [&] {
                    for (const auto& o : sim::dumpObjects()) {
                        const std::string img = o.value("image", "");
                        const bool wrong = answered < misses;
                        const std::string want = wrong ? "images/incorrect_" + id + "_" : "images/correct_" + id + "_";
                        if (img.rfind(want, 0) == 0 && o["visible"].get<bool>() && o["alpha"].get<double>() >= 0.99)
                            card = o;
                    }
                    return card.has_value();
                },
                6000);
            EXPECT_TRUE(asked) << "no question after " << answered << " answers on " << sceneName();
            if (!asked) return answered;
            press((*card)["x"], (*card)["y"]);
            if (answered >= misses) ++right;
            ++answered;
            advance(600);  // the answer's feedback; the cards go at 500 ms
        }
        return answered;
    }

    std::optional<platform::StoreValue> stored(const std::string& key) { return engine().store().get(key); }
    double storedNumber(const std::string& key) {
        auto v = stored(key);
        const double* d = v ? std::get_if<double>(&*v) : nullptr;
        return d ? *d : -1;
    }
};

}  // namespace testing_support
