/*
 * Plays the rescue scene against a simulated clock and checks positions, sounds and the change to
 * the result scene at set moments. Times are absolute engine times, so a test that follows the
 * timeline must open the scene right after a boot. The helpers before() and after() bracket an
 * event, and playTimes() gathers the recorded sounds across calls. Later tests cover the voice of
 * each pet, cancelling the wobble, and what is left when the scene closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/round/StubScenes.h"
#include "tests/support/GameFixture.h"

using testing_support::findNamed;

namespace {

class RescueTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setGlobals(1);
    }
    // Each fake sound is named like its key, which lets playTimes() look it up by that key.
    // Emptying log_ keeps plays of an earlier pet out of the counts.
    void setGlobals(int pet) {
        app::g().pet = pet;
        for (const char* s :
             {"audio_padlock", "audio_releasePet", "audio_free_1", "audio_free_2", "audio_free_3"})
            app::g().sounds[s] = testing_support::fakeSound(s);
        log_ = nlohmann::json::array();
    }
    void open() { ASSERT_TRUE(engine().scenes().switchTo("save_animal")); }
    // Takes a moment on the engine's clock, not a duration, so the calls in a test must go forward
    // in time.
    void advanceTo(double t) { advance(t - engine().now()); }
    void before(double t) { advanceTo(t - 0.5); }
    // One whole step beyond t, plus half a millisecond, so that a frame has certainly run since
    // the event fell due.
    void after(double t) { advanceTo(t + platform::kStepMs + 0.5); }

    platform::DisplayObject* named(const std::string& n) {
        return findNamed(engine().scenes().find("save_animal")->view(), n);
    }
    // Draining empties the recorder, so the calls are kept in log_. Without it, asking for a
    // second sound would find nothing, as the first question had used up the record.
    std::vector<double> playTimes(const std::string& sound) {
        for (auto& e : platform::recorder().drainAudioCalls()) log_.push_back(e);
        std::vector<double> out;
        for (auto& e : log_)
            if (e["op"] == "play" && e["sound"] == sound) out.push_back(e["t"].get<double>());
        return out;
    }

    testing_support::StubScenes stubs_{"gameOver_score"};
    nlohmann::json log_;
};

}  // namespace

TEST_F(RescueTest, PadlockCageConfettiAndPetFollowTheTimelineAndTheResultOpensAt7300) {
    open();
    auto* pet = named("pet");
    auto* cage = named("award_cage");
    auto* confetti = named("confetti");
    auto* lock = static_cast<platform::Sprite*>(named("sprite_lock"));
    EXPECT_DOUBLE_EQ(pet->x, 240);
    EXPECT_DOUBLE_EQ(pet->y, 167.5);
    EXPECT_DOUBLE_EQ(cage->y, 183.5);
    EXPECT_DOUBLE_EQ(confetti->y, 90);
    EXPECT_DOUBLE_EQ(lock->x, 400);
    EXPECT_DOUBLE_EQ(lock->y, 263.5);
    EXPECT_DOUBLE_EQ(lock->scaleX, 0.5);
    EXPECT_TRUE(lock->isPlaying());

    after(1000);
    EXPECT_EQ(lock->sheetFrame(), 17);  // played once, rests on its last frame
    before(1500);
    EXPECT_TRUE(lock->visible);
    EXPECT_DOUBLE_EQ(confetti->y, 90);
    after(1500);
    EXPECT_FALSE(lock->visible);
    EXPECT_LT(confetti->y, -50);  // jumped up, falling back
    before(1800);
    EXPECT_DOUBLE_EQ(cage->y, 183.5);
    after(2300);
    EXPECT_DOUBLE_EQ(confetti->y, 90);
    after(2600);
    EXPECT_DOUBLE_EQ(cage->y, -100);

    // The first wobble step turns the pet back from 360 to -10 in 200 ms.
    before(3000);
    EXPECT_GT(pet->rotation, 300);
    advanceTo(3100);
    // Halfway through the turn: 360 - 185 = 175 degrees. The tolerance is the angle covered in one
    // step, because the rotation moves on frame by frame.
    EXPECT_NEAR(pet->rotation, 360 - 370 * 0.5, 370 * platform::kStepMs / 200);
    after(3200);
    // The range of 10 degrees either way holds only once the first turn from 360 is over. The last
    // sample falls at 7296, while the scene and the raw pet pointer still exist.
    for (double t = 3300; t < 7300; t += 37) {
        advanceTo(t);
        ASSERT_GE(pet->rotation, -10) << t;
        ASSERT_LE(pet->rotation, 10) << t;
    }

    // Comparing whole vectors checks the count as well as the time: a repeated play would add a
    // second entry.
    EXPECT_EQ(playTimes("audio_padlock"), std::vector<double>{600});
    EXPECT_EQ(playTimes("audio_releasePet"), std::vector<double>{1500});
    EXPECT_EQ(playTimes("audio_free_1"), std::vector<double>{3900});

    before(7300);
    EXPECT_EQ(sceneName(), "save_animal");
    after(7300);
    EXPECT_EQ(sceneName(), "gameOver_score");
}

TEST_F(RescueTest, PetRunsRightBackLeftRightDownAndOffTheScreen) {
    open();
    before(2800);
    EXPECT_DOUBLE_EQ(named("pet")->x, 240);
    after(4200);
    EXPECT_NEAR(named("pet")->x, 448, 1);  // leg 1 has just set off, easing in
    after(5000);
    // About 91.43, the left turning point, where the pet waits until 5200.
    EXPECT_NEAR(named("pet")->x, 320.0 / 14 * 4, 1e-9);
    before(5200);
    EXPECT_NEAR(named("pet")->x, 320.0 / 14 * 4, 1e-9);
    after(6000);
    EXPECT_DOUBLE_EQ(named("pet")->x, 448);
    EXPECT_DOUBLE_EQ(named("pet")->y, 240);
    before(6700);
    EXPECT_DOUBLE_EQ(named("pet")->x, 448);
    // Leg 3 sets off at 6700 and would take until 7500, but the scene closes at 7300. The pet is
    // therefore caught still moving, and only its being past the left and lower edges is checked.
    advanceTo(7250);
    EXPECT_LT(named("pet")->x, 0);
    EXPECT_GT(named("pet")->y, 320);
}

TEST_F(RescueTest, EachPetSpeaksItsVoice) {
    // Indexed by pet number, with slot 0 unused. The voices go round in threes up to pet 15; pet
    // 16 breaks the pattern with voice 3 where the cycle would give 1, so the table is spelled
    // out.
    const std::string voices[17] = {"",
                                    "audio_free_1",
                                    "audio_free_2",
                                    "audio_free_3",
                                    "audio_free_1",
                                    "audio_free_2",
                                    "audio_free_3",
                                    "audio_free_1",
                                    "audio_free_2",
                                    "audio_free_3",
                                    "audio_free_1",
                                    "audio_free_2",
                                    "audio_free_3",
                                    "audio_free_1",
                                    "audio_free_2",
                                    "audio_free_3",
                                    "audio_free_3"};
    for (int pet = 1; pet <= 16; ++pet) {
        SCOPED_TRACE("pet " + std::to_string(pet));
        // Puts the clock back to the start. Without it 3900 would already have passed for the
        // second pet.
        boot({});
        setGlobals(pet);
        open();
        EXPECT_EQ(static_cast<platform::Image*>(named("pet"))->path,
                  "images/pet_" + std::to_string(pet) + ".png");
        after(3900);
        for (int v = 1; v <= 3; ++v) {
            const std::string voice = "audio_free_" + std::to_string(v);
            EXPECT_EQ(playTimes(voice).size(), voice == voices[pet] ? 1u : 0u) << voice;
        }
    }
}

TEST_F(RescueTest, OneCancelOfAllStopsTheWobbleForGood) {
    open();
    advanceTo(3500);
    // Both entries must exist first, or the cancel below would prove nothing about the wobble.
    ASSERT_TRUE(app::g().transitionStash.count("shake1"));
    ASSERT_TRUE(app::g().transitionStash.count("shake2"));
    app::cancelAllTransitions();
    const double rotation = named("pet")->rotation;
    advanceTo(4500);
    EXPECT_DOUBLE_EQ(named("pet")->rotation, rotation);
    // An entry here would mean that a cancelled step had started its successor.
    EXPECT_TRUE(app::g().transitionStash.empty());
}

TEST_F(RescueTest, TouchesChangeNothingAndLeavingEndsThePetsTweens) {
    open();
    advanceTo(2000);
    press(240, 170);
    tap(240, 170, 1);
    advanceTo(7250);
    EXPECT_EQ(sceneName(), "save_animal");
    EXPECT_GT(engine().tweens().activeCount(), 0u);
    // A weak pointer, so the test does not keep the pet alive itself and can see when it is
    // destroyed.
    std::weak_ptr<platform::DisplayObject> pet = named("pet")->shared_from_this();
    after(7300);
    EXPECT_EQ(sceneName(), "gameOver_score");
    advanceTo(7400);
    // Leg 3 had 200 ms to run and the wobble no end: both end with the scene's images.
    EXPECT_TRUE(pet.expired());
    EXPECT_EQ(engine().tweens().activeCount(), 0u);
    // The wobble's entries stay until the next cancel of all, which finds them ended.
    EXPECT_EQ(app::g().transitionStash.size(), 2u);
    app::cancelAllTransitions();

    // A second rescue builds the scene anew with the next pet.
    app::g().pet = 2;
    // Opened at about 7400 on the same clock, so only the starting state is checked, not the
    // timeline.
    open();
    EXPECT_EQ(static_cast<platform::Image*>(named("pet"))->path, "images/pet_2.png");
    EXPECT_DOUBLE_EQ(named("pet")->x, 240);
    EXPECT_DOUBLE_EQ(named("confetti")->y, 90);
}
