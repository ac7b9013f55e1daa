#pragma once
// The whole game as a child or a parent plays it: the real start-up, the generated assets
// and every scene, driven on the virtual clock by presses at the places where the buttons
// are drawn. Objects are found in the display dump by their image path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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
        boot(device_);
        app::startup();
    }

    // The device the roads run on; a derived fixture may pick another before SetUp.
    testing_support::DeviceOptions device_;

    // The topmost object that matches and that a finger could reach (shown, not
    // transparent, its centre on the part of the content area the screen shows).
    template <class F>
    std::optional<nlohmann::json> topmost(F&& matches) {
        std::optional<nlohmann::json> found;
        for (const auto& o : sim::dumpObjects()) {
            if (!matches(o) || !o["visible"].get<bool>() || o["alpha"].get<double>() <= 0) continue;
            const double x = o["x"], y = o["y"];
            const double left = app::g().screenOffsetW / 2, top = platform::display::visibleTop();
            if (x < left || x > 480 - left || y < top || y > 320 - top) continue;
            found = o;
        }
        return found;
    }
    std::optional<nlohmann::json> onScreen(const std::string& image) {
        return topmost([&](const nlohmann::json& o) { return o.value("image", "") == image; });
    }
    std::optional<nlohmann::json> textOnScreen(const std::string& text) {
        return topmost([&](const nlohmann::json& o) { return o.value("text", "") == text; });
    }

    // Advances frame by frame until the condition holds; false after maxMs.
    template <class F>
    bool waitUntil(F&& done, double maxMs) {
        for (double t = 0; t <= maxMs; t += platform::kStepMs) {
            if (done()) return true;
            advance(platform::kStepMs);
        }
        return done();
    }
    bool waitForScene(const std::string& name, double maxMs) {
        const bool ok = waitUntil([&] { return sceneName() == name; }, maxMs);
        EXPECT_TRUE(ok) << "still on " << sceneName() << " waiting for " << name;
        return ok;
    }

    // Waits until the object stands still on screen at full opacity (entrance slides and
    // fade-ins over), then presses its centre. False when it never came to rest.
    template <class F>
    bool pressWhenResting(const std::string& what, F&& matches, double maxMs) {
        std::optional<nlohmann::json> last;
        const bool ok = waitUntil(
            [&] {
                auto now = topmost(matches);
                const bool resting = now && last && (*now)["x"] == (*last)["x"] &&
                                     (*now)["y"] == (*last)["y"] &&
                                     (*now)["alpha"].template get<double>() >= 0.99;
                last = now;
                return resting;
            },
            maxMs);
        EXPECT_TRUE(ok) << what << " never came to rest on " << sceneName();
        if (!ok) return false;
        press((*last)["x"], (*last)["y"]);
        return true;
    }
    bool pressImage(const std::string& image, double maxMs = 6000) {
        return pressWhenResting(
            image, [&](const nlohmann::json& o) { return o.value("image", "") == image; }, maxMs);
    }
    bool pressText(const std::string& text, double maxMs = 6000) {
        return pressWhenResting(
            "text \"" + text + "\"", [&](const nlohmann::json& o) { return o.value("text", "") == text; },
            maxMs);
    }

    // A quick sideways flick on the carousel: one slide on (dx < 0) or back (dx > 0).
    void flick(double dx) {
        touch(platform::TouchPhase::Began, 240, 200);
        advance(50);
        touch(platform::TouchPhase::Moved, 240 + dx, 200);
        advance(50);
        touch(platform::TouchPhase::Ended, 240 + dx, 200);
        advance(600);  // the slide tween
    }

    // Answers the round on screen: `misses` wrong answers first (they cost nothing at a
    // score of 0), then every word right, or, with `alternate`, right and wrong by turns.
    // Returns the number of questions answered.
    int playRound(const std::string& id, int misses = 0, bool alternate = false) {
        int answered = 0, right = 0;
        while (right < 10 && answered < 40) {
            const bool wrong = answered < misses || (alternate && (answered - misses) % 2 == 1);
            std::optional<nlohmann::json> card;
            const bool asked = waitUntil(
                [&] {
                    for (const auto& o : sim::dumpObjects()) {
                        const std::string img = o.value("image", "");
                        const std::string want =
                            wrong ? "images/incorrect_" + id + "_" : "images/correct_" + id + "_";
                        if (img.rfind(want, 0) == 0 && o["visible"].get<bool>() &&
                            o["alpha"].get<double>() >= 0.99)
                            card = o;
                    }
                    return card.has_value();
                },
                6000);
            EXPECT_TRUE(asked) << "no question after " << answered << " answers on " << sceneName();
            if (!asked) return answered;
            press((*card)["x"], (*card)["y"]);
            if (!wrong) ++right;
            ++answered;
            // The feedback takes 500 ms; the pause also keeps the next press on the same
            // place from counting as a second tap of this one (which no card answers).
            advance(900);
        }
        return answered;
    }

    // The app closed and started again on the same documents folder.
    void restart() {
        boot(device_);
        app::startup();
    }

    // What earlier sessions left: every round up to round r of mission m open, the missions
    // before it completed.
    void unlockUpTo(int m, int r) {
        auto& store = engine().store();
        for (int mm = 1; mm <= m; ++mm) {
            for (int rr = 1; rr <= (mm < m ? 12 : r); ++rr)
                store.set("game_" + std::to_string(mm) + "_" + std::to_string(rr) + "_isPlayable", 1.0);
            if (mm < m) store.set("mission" + std::to_string(mm) + "_completed", std::string("yes"));
        }
    }

    // From the title to the carousel (free play: through its Free Play button), turned to
    // mission m, and into that mission's level select.
    void toLevelSelect(int m, bool freePlay = false) {
        ASSERT_EQ(sceneName(), "menu_start");
        ASSERT_TRUE(pressImage("images/button_start.png"));
        ASSERT_TRUE(waitForScene("menu", 300));
        if (freePlay) {
            ASSERT_TRUE(pressImage("images/button_freePlay.png"));
            ASSERT_TRUE(waitForScene("menu_fp", 300));
        }
        for (int k = 1; k < m; ++k) flick(-60);
        EXPECT_EQ(app::g().slideNumber_back, m);
        ASSERT_TRUE(pressImage("images/menu_mission_" + std::to_string(m) + ".png"));
        ASSERT_TRUE(waitForScene("menu_category_" + std::to_string(m) + (freePlay ? "_fp" : ""), 300));
        EXPECT_EQ(app::g().category, m);
        EXPECT_EQ(app::g().backgroundNumber, m);
    }

    // Into the parents' area from the screen on show, by its parents' button or settings icon.
    void throughTheGate(const std::string& button) {
        ASSERT_TRUE(pressImage(button));
        ASSERT_TRUE(waitForScene("dashboard_childLock", 200));
        auto key = onScreen("images/dashboard_key.png");
        ASSERT_TRUE(key);
        press((*key)["x"], (*key)["y"]);  // one tap is nothing; the second of a quick pair opens
        advance(100);
        press((*key)["x"], (*key)["y"]);
        ASSERT_TRUE(waitForScene("dashboard_home", 700));
    }

    // The round on screen has asked its first question.
    bool questionAsked(const std::string& id, double maxMs = 6000) {
        const bool ok = waitUntil(
            [&] {
                return topmost([&](const nlohmann::json& o) {
                           return o.value("image", "").rfind("images/correct_" + id + "_", 0) == 0;
                       })
                    .has_value();
            },
            maxMs);
        EXPECT_TRUE(ok) << "round " << id << " asks nothing on " << sceneName();
        return ok;
    }

    std::optional<platform::StoreValue> stored(const std::string& key) { return engine().store().get(key); }
    double storedNumber(const std::string& key) {
        auto v = stored(key);
        const double* d = v ? std::get_if<double>(&*v) : nullptr;
        return d ? *d : -1;
    }
};

}  // namespace testing_support
