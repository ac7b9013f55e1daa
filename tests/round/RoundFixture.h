#pragma once
// A word round on the virtual clock: the shared values start-up would set, the round's
// word sounds present as files (so they play and show in the audio log), the scenes the
// round leads to stubbed (the pause overlay is the real one), and helpers to answer the card on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "platform/Platform.h"
#include "tests/round/StubScenes.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

class RoundFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        char tmpl[] = "/tmp/tibbleroo-round-assets-XXXXXX";
        assets_ = mkdtemp(tmpl);
        std::filesystem::create_directories(assets_ + "/audio");
        rebootOn({});
    }
    void TearDown() override {
        GameFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }

    // A fresh engine on that device whose asset folder holds the word sounds of the rounds
    // the tests play (each a one-second MP3).
    void rebootOn(const DeviceOptions& d) {
        boot(d);
        auto cfg = engine().config();
        cfg.assetDir = assets_;
        platform::Engine::boot(cfg);
        setGlobals();
        log_.clear();
    }
    void addWordSounds(const std::string& id) {
        const std::string second =
            std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/audio/second_mono_22k.mp3";
        const auto copy = [&](const std::string& name) {
            std::filesystem::copy_file(second, assets_ + "/audio/" + name,
                                       std::filesystem::copy_options::skip_existing);
        };
        for (int k = 1; k <= 10; ++k) copy("correct_" + id + "_" + std::to_string(k) + ".mp3");
        copy("soundtrack_main.mp3");
    }
    void setGlobals() {
        auto& g = app::g();
        // The screen metrics and device flags as start-up leaves them.
        g.viewableScreenW = platform::display::visibleWidth();
        g.viewableScreenH = platform::display::visibleHeight();
        g.screenOffsetW = g.screenW - g.viewableScreenW;
        g.fontName_3 = "HoboStd";
        g.isTablet = platform::system::isTablet();
        for (const char* s : {"audio_round", "audio_ready", "audio_go", "audio_flap", "audio_key",
                              "audio_done", "audio_paw", "audio_splat", "audio_button"})
            g.sounds[s] = fakeSound(std::string("audio/") + s + ".mp3");
        platform::audio().setFixedChannels(app::channel::reserved());  // as start-up does
        g.backgroundNumber = 2;
        g.category = 2;
        g.free_play_mode = false;
    }

    // Enters the round at the current time; returns that time.
    double startRound(const std::string& id, bool freePlay = false) {
        addWordSounds(id);
        app::g().currentRound = id;
        app::g().free_play_mode = freePlay;
        t0_ = engine().now();
        engine().scenes().switchTo("game");
        return t0_;
    }

    void advanceTo(double t) { advance(t - engine().now()); }
    // Frames fall every 16.7 ms: just before an event's time, and the first frame after it.
    void before(double t) { advanceTo(t - 0.5); }
    void after(double t) { advanceTo(t + platform::kStepMs + 0.5); }
    // Times relative to the round's entry.
    void beforeR(double t) { before(t0_ + t); }
    void afterR(double t) { after(t0_ + t); }

    platform::Group* view() {
        auto* s = engine().scenes().find("game");
        return s ? s->view() : nullptr;
    }
    platform::DisplayObject* named(const std::string& n) { return findNamed(view(), n); }
    template <class T>
    T* as(const std::string& n) {
        return dynamic_cast<T*>(named(n));
    }
    std::string textOf(const std::string& n) {
        auto* t = as<platform::Text>(n);
        EXPECT_NE(t, nullptr) << n << " in scene " << sceneName();
        return t ? t->text() : "";
    }
    bool showing(const std::string& n) { return named(n) && named(n)->effectivelyVisible(); }

    // The word number k of the question on screen, read from its correct card; 0 when none.
    int wordOnScreen() {
        auto* card = as<platform::Image>("correct");
        if (!card) return 0;
        const auto& p = card->path;
        const auto us = p.rfind('_'), dot = p.rfind('.');
        return std::stoi(p.substr(us + 1, dot - us - 1));
    }
    // A single tap on the centre of a card; returns the tap point.
    platform::Point tapCard(bool correct, int count = 1) {
        auto* card = named(correct ? "correct" : "incorrect");
        EXPECT_NE(card, nullptr);
        if (!card) return {};
        const platform::Point p{card->x + 10, card->y + 5};
        tap(p.x, p.y, count);
        return p;
    }
    // Answers the question on screen and waits out its 500 ms feedback.
    void answer(bool correct) {
        tapCard(correct);
        advance(500 + platform::kStepMs);
    }
    void reachFirstQuestion() { afterR(4000); }

    // The audio log since the round began.
    std::vector<nlohmann::json>& audioLog() {
        for (auto& e : platform::recorder().drainAudioCalls()) log_.push_back(e);
        return log_;
    }
    std::vector<double> playTimes(const std::string& path, const std::string& op = "play") {
        std::vector<double> out;
        for (auto& e : audioLog())
            if (e["op"] == op && e["sound"] == path) out.push_back(e["t"].get<double>() - t0_);
        return out;
    }
    bool logged(const std::string& op, int channel) {
        for (auto& e : audioLog())
            if (e["op"] == op && e["channel"] == channel) return true;
        return false;
    }

    StubScenes stubs_{"gameOver_score", "save_animal"};
    std::string assets_;
    double t0_ = 0;
    std::vector<nlohmann::json> log_;
};

}  // namespace testing_support
