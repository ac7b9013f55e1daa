#pragma once
// Boots the headless engine on a small asset folder of its own (a one-second MP3 for
// every sound start-up loads), so the audio log shows real plays without the generated pack.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

class AppFixture : public GameFixture {
  protected:
    void SetUp() override { bootApp({}); }
    void TearDown() override {
        for (auto& [name, f] : savedFactories_) {
            if (f)
                platform::SceneRegistry::factories()[name] = f;
            else
                platform::SceneRegistry::factories().erase(name);
        }
        GameFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }

    void bootApp(const DeviceOptions& d) {
        namespace fs = std::filesystem;
        if (assets_.empty()) {
            char tmpl[] = "/tmp/tibbleroo-assets-XXXXXX";
            assets_ = mkdtemp(tmpl);
            fs::create_directories(assets_ + "/audio");
            for (const char* f :
                 {"audio_round",  "audio_ready",    "audio_go",       "audio_flap",    "audio_key",
                  "audio_done",   "audio_applause", "soundtrack_win", "audio_padlock", "audio_releasePet",
                  "audio_free_1", "audio_free_2",   "audio_free_3",   "audio_slide",   "soundtrack_start",
                  "audio_button", "audio_paw",      "audio_splat",    "audio_plop2",   "audio_flap_wings",
                  "audio_score",  "audio_gameover", "audio_select"})
                fs::copy_file(std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/audio/second_mono_22k.mp3",
                              assets_ + "/audio/" + f + ".mp3");
        }
        boot(d, assets_);
    }

    // Stands in for a scene of another part of the game for the length of the test,
    // counting how often it was built.
    struct Double : platform::Scene {
        std::function<void()> onCreate;
        void create() override {
            if (onCreate) onCreate();
        }
    };
    int& fakeScene(const std::string& name) {
        auto& f = platform::SceneRegistry::factories();
        if (!savedFactories_.count(name))
            savedFactories_[name] = f.count(name) ? f[name] : platform::SceneFactory{};
        auto counter = std::make_shared<int>(0);
        counters_.push_back(counter);
        f[name] = [counter] {
            auto d = std::make_unique<Double>();
            d->onCreate = [counter] { ++*counter; };
            return std::unique_ptr<platform::Scene>(std::move(d));
        };
        return *counter;
    }

    // Audio calls since the last drain, as "op channel sound" lines.
    std::vector<std::string> audioLog() {
        std::vector<std::string> out;
        for (const auto& e : platform::recorder().drainAudioCalls()) {
            std::string line = e["op"].get<std::string>() + " " + std::to_string(e["channel"].get<int>());
            if (!e["sound"].get<std::string>().empty()) line += " " + e["sound"].get<std::string>();
            if (e.contains("value")) line += " =" + std::to_string(e["value"].get<double>()).substr(0, 3);
            out.push_back(line);
        }
        return out;
    }

    std::string assets_;
    std::map<std::string, platform::SceneFactory> savedFactories_;
    std::vector<std::shared_ptr<int>> counters_;
};

}  // namespace testing_support
