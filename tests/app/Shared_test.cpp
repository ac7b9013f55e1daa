// The effect player and the button click.
#include "app/Shared.h"

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "tests/app/AppFixture.h"

namespace {

class EffectPlayerTest : public testing_support::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        fakeScene("menu_start");  // start-up without the title's soundtrack in the log
        app::startup();
        // Empties the log of start-up calls, so each test sees just the calls it causes.
        audioLog();
    }
};

}  // namespace

TEST_F(EffectPlayerTest, EachEffectPlaysOnItsOwnChannelAfterStoppingIt) {
    struct Case {
        const char* name;
        int channel;
        const char* file;
    } cases[] = {{"flap", 1, "audio/audio_flap_wings.mp3"},
                 {"score", 2, "audio/audio_score.mp3"},
                 {"gameover", 3, "audio/audio_gameover.mp3"},
                 {"select", 4, "audio/audio_select.mp3"}};
    for (const auto& c : cases) {
        app::playSound(c.name);
        const std::string ch = std::to_string(c.channel);
        // Compares the whole log, so the order counts too: the stop has to come before the play,
        // and no other channel may be touched.
        EXPECT_EQ(audioLog(), (std::vector<std::string>{"stop " + ch, "play " + ch + " " + c.file}))
            << c.name;
    }
}

TEST_F(EffectPlayerTest, ASecondFlapRestartsTheEffectFromItsBeginning) {
    app::playSound("flap");
    advance(400);
    app::playSound("flap");
    audioLog();
    advance(700);  // 1100 ms after the first play of a one-second effect, 700 after the second
    EXPECT_TRUE(platform::audio().isPlaying(1));
    // Now 1100 ms after the second play, past the one-second effect.
    advance(400);
    EXPECT_FALSE(platform::audio().isPlaying(1));
}

TEST_F(EffectPlayerTest, ScoreCutsOffAClickOnChannel2) {
    // On this platform the click plays on channel 2, the same as score. On Android it would go out
    // as an event sound and there would be nothing to cut off.
    bootApp({.platformName = "iPhone OS"});
    fakeScene("menu_start");
    app::startup();
    app::playButtonClick();
    audioLog();
    app::playSound("score");
    EXPECT_EQ(audioLog(), (std::vector<std::string>{"stop 2", "play 2 audio/audio_score.mp3"}));
}

TEST_F(EffectPlayerTest, OtherNamesPlayNothing) {
    // Names must match exactly: a capital or a trailing space is enough to miss. "applause" has a
    // sound file in the test assets but is no effect name.
    for (const char* name : {"Flap", "", "flap ", "applause"}) {
        app::playSound(name);
        EXPECT_TRUE(audioLog().empty()) << "'" << name << "'";
    }
}

// Android sends the click as an event sound, logged with channel 0, unless the caller asks for
// channel 2. The other platforms listed use channel 2 without being asked.
TEST_F(EffectPlayerTest, ButtonClickRouteByPlatform) {
    struct Case {
        const char* platformName;
        bool onChannel2;
        const char* expected;
    } cases[] = {{"iPhone OS", false, "play 2 audio/audio_button.mp3"},
                 {"Mac OS X", false, "play 2 audio/audio_button.mp3"},
                 {"Win", false, "play 2 audio/audio_button.mp3"},
                 {"Android", false, "eventSound 0 audio/audio_button.mp3"},
                 {"Android", true, "play 2 audio/audio_button.mp3"}};  // the carousels' rule
    for (const auto& c : cases) {
        // The platform name is given at boot, so each case boots again and drops the start-up
        // calls before its click.
        bootApp({.platformName = c.platformName});
        fakeScene("menu_start");
        app::startup();
        audioLog();
        app::playButtonClick(c.onChannel2);
        EXPECT_EQ(audioLog(), std::vector<std::string>{c.expected}) << c.platformName;
    }
}
