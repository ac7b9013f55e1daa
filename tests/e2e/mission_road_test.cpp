// A child's roads through a mission: the title's Start, the carousel, a level select, a
// tile, the round, the rescue of a key round, the result and its Next; after round 12 the
// minigame and its result, back to the carousel or on to the finale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ChannelPlan.h"
#include "tests/e2e/RoadFixture.h"

namespace {

using testing_support::RoadFixture;

std::string roundId(int m, int r) {
    return std::to_string(m) + "_" + std::to_string(r);
}

class MissionRoad : public RoadFixture {
  protected:
    // The mission's slide stands centred on the carousel.
    void expectCarouselAt(int m) {
        auto image = onScreen("images/menu_mission_" + std::to_string(m) + ".png");
        ASSERT_TRUE(image) << "mission " << m << " is not on screen";
        EXPECT_NEAR((*image)["x"].get<double>(), 240, 0.5);
        EXPECT_EQ(app::g().slideNumber_back, m);
    }

    int goldStarsShown() {
        int n = 0;
        for (const auto& o : sim::dumpObjects())
            if (o.value("image", "") == "images/star_yellow.png" && o["visible"].get<bool>()) ++n;
        return n;
    }
};

struct Road {
    int mission, round;
    int misses;  // wrong answers before the right ones
};

struct Device {
    const char* name;
    testing_support::DeviceOptions options;
};

// Every road on a phone, on a tablet whose screen crops columns and on a wide phone whose
// screen crops rows: each button the child needs stands where the screen shows it.
class MissionRoads : public MissionRoad, public ::testing::WithParamInterface<std::tuple<Road, Device>> {
  protected:
    void SetUp() override {
        device_ = std::get<1>(GetParam()).options;
        MissionRoad::SetUp();
    }
};

TEST_P(MissionRoads, FromTheTitleThroughTheRoundToWhatComesNext) {
    const Road road = std::get<0>(GetParam());
    const int m = road.mission, r = road.round;
    const std::string id = roundId(m, r);
    const bool keyRound = r % 3 == 0;
    unlockUpTo(m, r);
    toLevelSelect(m);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(pressText(std::to_string(r)));
    EXPECT_FALSE(platform::audio().isPlaying(app::channel::titleMusic))
        << "a tile press stops the title music";
    EXPECT_EQ(app::g().currentRound, id);
    if (r == 12) {
        EXPECT_EQ(app::g().flappyGame, true);
    }
    if (id == "1_1") {
        for (const char* page : {"story_1_1", "story_1_2", "story_1_3", "story_1_4"})
            ASSERT_TRUE(waitForScene(page, 10000));
    }
    ASSERT_TRUE(waitForScene("game", 10000));
    ASSERT_TRUE(onScreen("images/background_game_" + std::to_string(m) + ".jpg"));
    EXPECT_TRUE(platform::audio().isPlaying(8)) << "the round music";

    platform::recorder().drainAudioCalls();
    const int asked = playRound(id, road.misses);
    int spoken = 0;  // every question speaks its word from the asset pack
    for (const auto& e : platform::recorder().drainAudioCalls())
        if (e["op"] == "play" && e["sound"].get<std::string>().rfind("audio/correct_" + id + "_", 0) == 0 &&
            e["channel"].get<int>() > 0)
            ++spoken;
    EXPECT_EQ(spoken, asked);
    if (keyRound) {
        ASSERT_TRUE(waitForScene("save_animal", 3000));
        const int pet = 4 * (m - 1) + r / 3;
        advance(1000);
        EXPECT_TRUE(onScreen("images/pet_" + std::to_string(pet) + ".png")) << "pet " << pet;
        ASSERT_TRUE(waitForScene("gameOver_score", 7500));
    } else {
        ASSERT_TRUE(waitForScene("gameOver_score", 3000));
    }

    // The rating is saved before the buttons come in, and the next round is open.
    ASSERT_TRUE(onScreen("images/gameover_buttonNext.png") ||
                waitUntil([&] { return onScreen("images/gameover_buttonNext.png").has_value(); }, 6000));
    const double stars = storedNumber("countStars_" + id);
    EXPECT_GE(stars, 1);
    const std::string next = r < 12 ? roundId(m, r + 1) : m < 4 ? roundId(m + 1, 1) : "";
    if (!next.empty()) {
        EXPECT_EQ(storedNumber("game_" + next + "_isPlayable"), 1) << next;
    }
    if (r == 12) {
        EXPECT_EQ(stored("mission" + std::to_string(m) + "_completed"), platform::StoreValue("yes"));
    }
    ASSERT_TRUE(pressImage("images/gameover_buttonNext.png", 8000));
    EXPECT_EQ(goldStarsShown(), stars);

    if (r < 12) {
        ASSERT_TRUE(waitForScene("game", 300));
        EXPECT_EQ(app::g().currentRound, next);
        EXPECT_TRUE(questionAsked(next));
        return;
    }
    ASSERT_TRUE(waitForScene("minigame_" + std::to_string(m), 300));
    advance(500);
    press(240, 200);  // the first touch starts the run; without flaps the flyer falls
    ASSERT_TRUE(waitForScene("gameOver_miniGame", 6000));
    ASSERT_TRUE(pressImage("images/gameover_buttonNext.png"));
    if (m < 4) {
        ASSERT_TRUE(waitForScene("menu", 300));
        advance(200);
        expectCarouselAt(m);
    } else {
        ASSERT_TRUE(waitForScene("story_1_5", 300));
        ASSERT_TRUE(waitForScene("menu_start", 10000));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, MissionRoads,
    ::testing::Combine(::testing::Values(Road{2, 5, 2},    // a typical round
                                         Road{1, 1, 0},    // the story opens the first round
                                         Road{1, 3, 1},    // a key round frees its pet
                                         Road{2, 12, 0},   // into the minigame and back to the carousel
                                         Road{4, 12, 0}),  // the last round, its minigame and the finale
                       ::testing::Values(Device{"Phone", {}},
                                         Device{"iPad", {"iPhone OS", "iPad", 1024, 768}},
                                         Device{"Wide", {"Android", "Phone", 1920, 1080}})),
    [](const auto& info) {
        const Road& r = std::get<0>(info.param);
        return std::string(std::get<1>(info.param).name) + "_" + std::to_string(r.mission) + "_" +
               std::to_string(r.round);
    });

}  // namespace

namespace {

// Free play: every round open, no clock, no rescue, the minigame at once, nothing saved;
// the home icon of the free-play carousel leaves it.
TEST_F(MissionRoad, FreePlayOpensEveryRoundAndSavesNothing) {
    toLevelSelect(3, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressText("6"));  // a key round, locked in normal mode
    ASSERT_TRUE(waitForScene("game", 300));
    EXPECT_EQ(app::g().currentRound, "3_6");
    advance(4500);
    EXPECT_FALSE(textOnScreen(" Time Left: ")) << "no clock in free play";

    playRound("3_6");
    ASSERT_TRUE(waitForScene("gameOver_score", 3000)) << "no rescue scene in free play";
    EXPECT_EQ(app::g().player_time, 40);
    ASSERT_TRUE(pressImage("images/gameover_buttonHome.png", 8000));
    ASSERT_TRUE(waitForScene("menu_category_3_fp", 300));
    EXPECT_TRUE(engine().store().all().empty()) << engine().store().toJson().dump();

    // The minigame button opens the minigame at once; its Next comes back to the slide.
    ASSERT_TRUE(pressImage("images/button_ninjaGame.png"));
    ASSERT_TRUE(waitForScene("minigame_3", 300));
    EXPECT_EQ(app::g().currentRound, "3_12");
    advance(500);
    press(240, 200);
    ASSERT_TRUE(waitForScene("gameOver_miniGame", 6000));
    ASSERT_TRUE(pressImage("images/gameover_buttonNext.png"));
    ASSERT_TRUE(waitForScene("menu_fp", 300));
    advance(200);
    expectCarouselAt(3);
    EXPECT_TRUE(engine().store().all().empty()) << engine().store().toJson().dump();
    ASSERT_TRUE(pressImage("images/button_round_back.png"));  // its home icon, at the same place
    ASSERT_TRUE(waitForScene("menu", 300));
    EXPECT_EQ(app::g().free_play_mode, false);
}

}  // namespace

namespace {

// Leaving a round before its end: the clock running out, the pause overlay's Home and
// Replay. Nothing is saved, and the sound is back wherever the child lands.
TEST_F(MissionRoad, RoundsLeftBeforeTheirEndSaveNothing) {
    unlockUpTo(2, 5);
    const auto storeBefore = engine().store().toJson();
    toLevelSelect(2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressText("5"));
    ASSERT_TRUE(waitForScene("game", 300));

    // Time up: the result shows Replay and Home only; Replay plays the round again.
    advance(4150 + 40000 + 100);
    ASSERT_TRUE(waitForScene("gameOver_score", 500));
    EXPECT_EQ(app::g().roundFailed, "yes");
    EXPECT_FALSE(onScreen("images/gameover_buttonNext.png"));
    ASSERT_TRUE(pressImage("images/gameover_buttonReplay.png", 4000));
    ASSERT_TRUE(waitForScene("game", 300));
    EXPECT_EQ(app::g().currentRound, "2_5");
    EXPECT_TRUE(questionAsked("2_5"));

    // Pause, then Replay: the round starts over with its sound on.
    advance(5000);
    ASSERT_TRUE(pressImage("images/button_pause.png"));
    ASSERT_TRUE(waitUntil([&] { return engine().scenes().overlayName() == "pauseScreen"; }, 300));
    EXPECT_DOUBLE_EQ(platform::audio().masterVolume(), 0);
    ASSERT_TRUE(pressImage("images/gameover_buttonReplay.png"));
    advance(200);
    EXPECT_EQ(sceneName(), "game");
    EXPECT_EQ(engine().scenes().overlayName(), "");
    EXPECT_DOUBLE_EQ(platform::audio().masterVolume(), 1);
    EXPECT_TRUE(questionAsked("2_5"));

    // Pause, then Home: back on the level select of the mission.
    advance(5000);
    ASSERT_TRUE(pressImage("images/button_pause.png"));
    ASSERT_TRUE(waitUntil([&] { return engine().scenes().overlayName() == "pauseScreen"; }, 300));
    ASSERT_TRUE(pressImage("images/gameover_buttonHome.png"));
    ASSERT_TRUE(waitForScene("menu_category_2", 300));
    EXPECT_EQ(engine().scenes().overlayName(), "");
    EXPECT_DOUBLE_EQ(platform::audio().masterVolume(), 1);
    EXPECT_FALSE(platform::audio().isPlaying(8)) << "the round music stops";
    EXPECT_EQ(engine().store().toJson(), storeBefore);
}

}  // namespace

namespace {

// The result screen saves the round's stars; its tile shows them, and keeps the best, when
// the child is back on the level select.
TEST_F(MissionRoad, StarsOfARoundShowOnItsTileAndTheBestStays) {
    unlockUpTo(1, 2);
    toLevelSelect(1);
    ASSERT_FALSE(HasFatalFailure());
    auto playTile2 = [&](bool badly) {
        ASSERT_TRUE(pressText("2"));
        ASSERT_TRUE(waitForScene("game", 300));
        playRound("1_2", 0, badly);
        ASSERT_TRUE(waitForScene("gameOver_score", 3000));
        ASSERT_TRUE(pressImage("images/gameover_buttonHome.png", 8000));
        ASSERT_TRUE(waitForScene("menu_category_1", 300));
    };
    auto goldOnTiles = [&] {
        int n = 0;
        for (const auto& o : sim::dumpObjects())
            if (o.value("image", "") == "images/star.png" && o["visible"].get<bool>()) ++n;
        return n;
    };

    playTile2(false);
    const double best = storedNumber("countStars_1_2");
    EXPECT_EQ(best, 3);
    EXPECT_EQ(storedNumber("achieved_star_1_2"), best);
    EXPECT_EQ(goldOnTiles(), best);
    EXPECT_EQ(storedNumber("game_1_3_isPlayable"), 1);
    EXPECT_TRUE(textOnScreen("3")) << "round 3 open";

    // Misses cost points and seconds: fewer stars this time, and the tile keeps the best.
    playTile2(true);
    EXPECT_LT(storedNumber("countStars_1_2"), best);
    EXPECT_EQ(storedNumber("achieved_star_1_2"), best);
    EXPECT_EQ(goldOnTiles(), best);
}

}  // namespace

namespace {

// The minigame button of a completed mission fades the title music out; it plays on unheard
// through the minigame and comes back from its start under the carousel.
TEST_F(MissionRoad, TitleMusicFadesForTheMinigameAndReturnsFromItsStart) {
    unlockUpTo(3, 1);  // missions 1 and 2 completed
    toLevelSelect(2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(platform::audio().isPlaying(app::channel::titleMusic));
    ASSERT_TRUE(pressImage("images/button_ninjaGame.png"));
    ASSERT_TRUE(waitForScene("minigame_2", 300));
    advance(1000);
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::titleMusic));
    EXPECT_DOUBLE_EQ(platform::audio().volume(app::channel::titleMusic), 0);

    press(240, 200);
    ASSERT_TRUE(waitForScene("gameOver_miniGame", 6000));
    ASSERT_TRUE(pressImage("images/gameover_buttonNext.png"));
    ASSERT_TRUE(waitForScene("menu", 300));
    for (const auto& c : platform::audio().channelsJson()) {
        if (c["channel"] == app::channel::titleMusic) {
            EXPECT_LT(c["position"].get<double>(), 100) << "rewound";
        }
    }
    advance(2000);
    EXPECT_TRUE(platform::audio().isPlaying(app::channel::titleMusic));
    EXPECT_DOUBLE_EQ(platform::audio().volume(app::channel::titleMusic), 1);
    expectCarouselAt(2);
}

}  // namespace
