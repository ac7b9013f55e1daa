#pragma once
// The word round `game`: the child hears a word and taps the one of two word cards that
// shows it. Ten words a round; a missed word comes back in the next pass until it is
// answered. In normal mode a 40-second clock runs from 150 ms after the first question.
//
// Everything the round needs arrives in app::g() (currentRound, backgroundNumber,
// free_play_mode, the shared sounds and fonts) and the store key check_sound; it leaves
// totalScore, player_time, roundFailed and, on key rounds, pet there, and opens
// "save_animal" or "gameOver_score" by name. Positions are content units, times ms.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "round/RoundId.h"

namespace round_scene {

class RepeatWordModule;

class Game : public platform::Scene {
  public:
    Game();
    void create() override;
    void show(platform::Phase phase) override;
    void hide(platform::Phase phase) override;

  private:
    using GroupRef = std::shared_ptr<platform::Group>;
    using ImageRef = std::shared_ptr<platform::Image>;
    using TextRef = std::shared_ptr<platform::Text>;
    using SpriteRef = std::shared_ptr<platform::Sprite>;

    // Create, in its steps.
    void makeLayers();
    void makeIntro();
    void setDeviceConstants();
    void resetRoundValues();
    void makeTrack();
    void makeDogs();
    void makeRepeatButton();
    void makePauseButton();
    void makeStandsPawsAndHud();
    void makeClock();

    // Questions and answers.
    void begin_randomize();
    void questions();
    void onLetterTouch(const platform::TapEvent& tap, bool onCorrectCard);
    void show_weaponStrikeDamage();
    void clearQuestionAndGoNext();
    void clearQuestionAndGoNext2();
    // Hides the tap blocker after an answer's feedback, unless a pause holds the round.
    void releaseBlocker();
    void removeCards();
    void endRound();

    // The round clock.
    void startClock();
    void progressBar_slidingSpeed();
    void fakeTimer_digit_3();
    void fakeTimer_digit_4();
    void timeUp();
    void pauseClock();
    bool pauseUnderWay() const;
    // The pause button was pressed and its overlay is on its way or showing.
    bool pauseOverlayPending() const;

    // Helpers.
    void registerTimer(const std::string& name, double ms, std::function<void()> fn, int iterations = 1);
    void setScore(int score);
    void setBarColor(const platform::Gradient& g);
    std::string wordAsset(const std::string& kind, int k, const std::string& ext) const;
    bool freePlay() const;

    std::optional<round_id::RoundId> round_;
    std::string displayRound;

    // Layers, bottom first.
    GroupRef trackLayer, standLayer, spriteLayer, hudLayer, introLayer, clockBackLayer, barLayer,
        clockFrameLayer, blockerLayer;

    // Device constants.
    double iPad_spacer = 0, whichPlace = 24, placing = 48, iPad_spacer_answer_1 = 0, iPad_spacer_answer_2 = 0;

    // Round state.
    int current_counter = 10, whichStar = 0, totalScore = 0, player_time = 40;
    int q = 0, question = 0;
    double fake_time = 0;
    std::string fake_time2 = ".00";
    std::vector<int> baseTable, mixedTable;
    double strike1_x = 0, strike1_y = 0;
    bool answered_ = false;        // the question on screen has had its answer
    platform::TimerHandle pauseStep_;  // the released pause button's way to the overlay
    std::optional<double> value_check_sound;

    // Objects.
    ImageRef background, scroll_1, scroll_2, headerBar, button_pause, weapon_strike, weapon_strike_damage,
        protectionScreen_2, answer1, answer2, wrong, clockBack, clockFrame;
    std::array<ImageRef, 10> holes, stars;
    SpriteRef sprite_key, polly_dog, polly_jumping;
    TextRef scoreLabel, thisIsTheScore, timeLabel, timer_digits_1and2, timer_fakeDigit_3, timer_fakeDigit_4,
        roundTitle, titleReady, titleGo;
    std::shared_ptr<platform::Shape> progress_indicator;
    RepeatWordModule* repeatModule_ = nullptr;

    // Sounds owned by the round: the ten words (word k at k - 1) and the music stream.
    std::array<platform::SoundHandle, 10> words_;
    platform::SoundHandle music_;
};

}  // namespace round_scene
