// The round result screen: the time-up card, or the score card that counts the round's
// points and bonus seconds up, rates them with zero to three stars and, in normal mode,
// saves the rating through the progress writer of that rating.
//
// Positions are content units of the 480 x 320 design, times ms. The objects belong to
// the scene's view; the scene keeps shared_ptrs to the ones its timers change and lets
// go of them in destroy().
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "app/Button.h"
#include "app/Globals.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "platform/Platform.h"
#include "round/RoundId.h"
#include "round/module_stars.h"

namespace {

using platform::Phase;

// The rating bands of the total (score + seconds left).
struct Rating {
    int stars;
    std::array<double, 3> starAt;  // ms after the rating step, for stars 1..stars
    double applauseAt;
    double slideDelay;
};

Rating ratingFor(int total) {
    if (total >= 100) return {3, {500, 1000, 1500}, 1800, 1500};
    if (total >= 55) return {2, {500, 1000, 0}, 1300, 1000};
    if (total >= 30) return {1, {500, 0, 0}, 800, 0};
    return {0, {0, 0, 0}, 800, 0};
}

class GameOverScore : public platform::Scene {
  public:
    void create() override;
    void show(Phase p) override;
    void hide(Phase p) override;
    void destroy() override;

  private:
    void layOut();
    void buildTimeUpCard();
    void buildScoreCard();
    void firstScore();
    void secondScore();
    void thirdScore();
    void showStars();
    void showButtonRow(double slideDelay);
    // A button's act says whether it asked for another scene.
    void attachButton(const std::shared_ptr<platform::Image>& button, bool (GameOverScore::*act)());
    bool go_mainMenu();
    bool go_reset();
    bool go_nextRound();
    void playDing(int k);
    // The count and the star reveal act on the screen's own pictures: they end with its view.
    platform::Owner countOwner() const { return platform::Owner::of(viewRef()); }

    double spacer_chalkboard = 0;
    int counter1 = 0, counter2 = 0;
    bool rowActed_ = false;  // a button of the row asked for another scene: the screen is on its way out
    int score_ = 0;  // totalScore after the clamp
    int time_ = 0;   // player_time
    int RealtotalScore = 0;
    std::string player_time_string;
    std::array<platform::SoundHandle, 3> dings_;  // audio_ding1 .. audio_ding3

    std::shared_ptr<platform::Group> backLayer_, boardLayer_, buttonLayer_, streamerLayer_;
    std::shared_ptr<platform::Image> board_, dog_;
    std::shared_ptr<platform::Image> button_home, button_replay, button_next;
    std::shared_ptr<platform::Text> text, text2, text3;
    std::array<std::shared_ptr<platform::Image>, 3> goldStars_;
};

void GameOverScore::create() {
    auto& g = app::g();
    const bool tablet = g.isTablet;
    const bool tall = platform::system::pixelHeight() > 960;
    g.title_topSpace = tablet ? 20 : (tall ? 0 : -5);
    spacer_chalkboard = tablet ? 0 : (tall ? 10 : 0);

    backLayer_ = platform::display::makeGroup(view());
    boardLayer_ = platform::display::makeGroup(view());
    buttonLayer_ = platform::display::makeGroup(view());
    streamerLayer_ = platform::display::makeGroup(view());

    if (!g.totalScore || *g.totalScore <= 0) g.totalScore = 0;
    score_ = *g.totalScore;
    time_ = g.player_time.value_or(0);
    counter1 = 0;
    rowActed_ = false;
    counter2 = 0;

    // The winning music is not registered: it starts whatever the buttons cancel.
    platform::timer::schedule(
        600, [](const platform::TimerEvent&) { app::playShared("audio_soundtrack_win"); });

    layOut();

    g.transitionStash["transition_jump_dog"] =
        platform::tween::from(dog_, {.y = 360, .time = 1200, .easing = platform::easing::outQuad});
    platform::tween::from(
        boardLayer_, {.x = board_->x + 180, .alpha = 0, .time = 1000, .easing = platform::easing::outQuad});
    platform::tween::from(streamerLayer_,
                               {.y = -80, .alpha = 0, .time = 1000, .easing = platform::easing::outBounce});

    if (g.roundFailed && *g.roundFailed == "yes")
        buildTimeUpCard();
    else
        buildScoreCard();
}

void GameOverScore::layOut() {
    using platform::display::makeImage;
    const auto& g = app::g();
    const double top = platform::display::visibleTop();
    const double right = std::floor(g.screenW - g.screenOffsetW / 2);

    auto background = makeImage(backLayer_.get(), "images/background_score.jpg", 480, 320);
    background->x = g.screenW / 2;
    background->y = std::floor(top + 160);
    dog_ = makeImage(backLayer_.get(), "images/score_dog.png", 200, 239);
    dog_->x = g.screenW / 14 * 4;
    dog_->y = g.screenH / 14 * 7;

    board_ = makeImage(boardLayer_.get(), "images/chalkboard.png", 200, 227);
    board_->name = "chalkboard";
    board_->x = right - 115;
    board_->y = g.screenH / 2 - 18 + spacer_chalkboard;

    const double streamerY = std::floor(top + 38.5);
    auto rightStreamers = makeImage(streamerLayer_.get(), "images/score_streamers.png", 110, 77);
    rightStreamers->scaleX = -1;
    rightStreamers->x = right - 55;
    rightStreamers->y = streamerY;
    auto leftStreamers = makeImage(streamerLayer_.get(), "images/score_streamers.png", 110, 77);
    leftStreamers->x = g.screenOffsetW / 2 + 55;
    leftStreamers->y = streamerY;

    const double rowY = g.screenH / 13 * 10.8 + g.title_topSpace;
    auto placeButton = [&](const char* image, const char* name, double x) {
        auto b = makeImage(buttonLayer_.get(), image, 102, 47);
        b->name = name;
        b->x = x;
        b->y = rowY;
        return b;
    };
    button_replay = placeButton("images/gameover_buttonReplay.png", "button_replay", g.screenW / 2 - 125);
    button_home = placeButton("images/gameover_buttonHome.png", "button_home", g.screenW / 2);
    button_next = placeButton("images/gameover_buttonNext.png", "button_next", g.screenW / 2 + 125);
    attachButton(button_home, &GameOverScore::go_mainMenu);
    attachButton(button_replay, &GameOverScore::go_reset);
    attachButton(button_next, &GameOverScore::go_nextRound);
    // Out of sight and out of reach until the card shows the row.
    buttonLayer_->visible = false;
}

// White text in the game font, centred on (x, y), in the chalkboard's layer.
std::shared_ptr<platform::Text> boardText(platform::Group* layer, const std::string& s, double size, double x,
                                          double y, double wrap = 0) {
    platform::TextOptions o;
    o.text = s;
    o.x = x;
    o.y = y;
    o.width = wrap;
    o.font = app::g().fontName_3;
    o.fontSize = size;
    o.align = platform::TextAlign::Center;
    auto t = platform::display::makeText(layer, o);
    t->setColor(platform::Color::rgb(1, 1, 1));
    return t;
}

void GameOverScore::buildTimeUpCard() {
    const double cx = board_->x, cy = board_->y;
    boardText(boardLayer_.get(), " TIME'S UP!  ", 27, cx, cy - 40);
    boardText(boardLayer_.get(), "Would you like to try again?", 18, cx, cy + 10, 150);
    button_replay->x = app::g().screenW / 2 - 64;
    button_home->x = app::g().screenW / 2 + 64;
    button_next->visible = false;
    showButtonRow(1000);
}

void GameOverScore::buildScoreCard() {
    const double cx = board_->x, cy = board_->y;
    auto* layer = boardLayer_.get();
    // Both come from outside this screen; their sum must not run past what an int holds.
    RealtotalScore = static_cast<int>(std::clamp<long long>(static_cast<long long>(time_) + score_, INT_MIN, INT_MAX));
    player_time_string = std::to_string(time_).substr(0, 4);

    boardText(layer, " SCORE CARD:  ", 18, cx, cy - 80);
    boardText(layer, " Your Score: ", 13, cx - 20, cy - 50);
    text = boardText(layer, std::to_string(score_), 13, cx + 40, cy - 50);
    text->name = "text";
    boardText(layer, " Bonus Time: ", 13, cx - 20, cy - 25);
    text2 = boardText(layer, player_time_string, 13, cx + 40, cy - 25);
    text2->name = "text2";
    text2->visible = false;
    boardText(layer, "Total Score: ", 13, cx - 20, cy);
    text3 = boardText(layer, std::to_string(RealtotalScore), 13, cx + 40, cy);
    text3->name = "text3";
    text3->visible = false;

    for (int k = 0; k < 3; ++k) {
        const double x = cx + (k - 1) * 50;
        auto empty = platform::display::makeImage(layer, "images/star_white.png", 42, 40);
        empty->x = x;
        empty->y = cy + 44;
        empty->alpha = 0.3;
        auto gold = platform::display::makeImage(layer, "images/star_yellow.png", 42, 40);
        gold->name = "star_gold_" + std::to_string(k + 1);
        gold->x = x;
        gold->y = cy + 44;
        gold->visible = false;
        goldStars_[k] = gold;
    }

    app::g().timerStash["firstScore"] =
        platform::timer::schedule(100, [this](const platform::TimerEvent&) { firstScore(); }, 1, countOwner());
}

void GameOverScore::playDing(int k) {
    if (dings_[k - 1]) platform::audio().play(dings_[k - 1]);
}

void GameOverScore::firstScore() {
    auto& stash = app::g().timerStash;
    auto next = [this] {
        app::g().timerStash["secondScore"] =
            platform::timer::schedule(100, [this](const platform::TimerEvent&) { secondScore(); }, 1, countOwner());
    };
    if (score_ == 0) {
        text->setText("0");
        playDing(1);
        next();
        return;
    }
    stash["normalScore"] = platform::timer::schedule(
        10,
        [this, next](const platform::TimerEvent&) {
            ++counter1;
            text->setText(std::to_string(counter1));
            if (counter1 == score_) {
                playDing(1);
                next();
            }
        },
        score_, countOwner());
}

void GameOverScore::secondScore() {
    text2->visible = true;
    auto next = [this] {
        app::g().timerStash["thirdScore"] =
            platform::timer::schedule(500, [this](const platform::TimerEvent&) { thirdScore(); }, 1, countOwner());
    };
    if (time_ <= 0) {
        // Only a won round reaches this card, and it always has a second left; should one
        // come without, there is nothing to count and a timer of no ticks would never end.
        playDing(2);
        next();
        return;
    }
    app::g().timerStash["BonusTime"] = platform::timer::schedule(
        1,
        [this, next](const platform::TimerEvent&) {
            ++counter2;
            text2->setText(std::to_string(counter2));
            if (counter2 == time_) {
                playDing(2);
                next();
            }
        },
        time_, countOwner());
}

void GameOverScore::thirdScore() {
    text3->visible = true;
    playDing(3);
    app::g().timerStash["showStarsFunction"] =
        platform::timer::schedule(100, [this](const platform::TimerEvent&) { showStars(); }, 1, countOwner());
}

void GameOverScore::showStars() {
    auto& g = app::g();
    const Rating r = ratingFor(RealtotalScore);
    for (int k = 1; k <= r.stars; ++k) {
        g.timerStash["goldStar" + std::to_string(k)] =
            platform::timer::schedule(
                r.starAt[k - 1],
                [this, k](const platform::TimerEvent&) {
                    goldStars_[k - 1]->visible = true;
                    playDing(k);
                },
                1, countOwner());
    }
    g.timerStash["applause"] = platform::timer::schedule(
        r.applauseAt, [](const platform::TimerEvent&) { app::playShared("audio_applause"); });
    // Saved before the row appears, so no button can leave with the result unsaved.
    if (!(g.free_play_mode && *g.free_play_mode)) {
        if (auto* writer = platform::module<progress::StarsWriter>(progress::starsModuleName(r.stars)))
            writer->whichRound();
    }
    showButtonRow(r.slideDelay);
}

void GameOverScore::showButtonRow(double slideDelay) {
    buttonLayer_->visible = true;
    buttonLayer_->y = 260;
    app::g().transitionStash["transition_slideButtons"] = platform::tween::to(
        buttonLayer_, {.y = 0, .time = 1000, .delay = slideDelay, .easing = platform::easing::outQuad});
}

// The buttons capture no touch and play no click: a release over a button acts wherever
// the touch began, and a touch that slides off leaves it dimmed. The first release that
// leaves the screen is the only one: a second press before the scene changes (Next twice
// within its 40 ms) would move on twice. A release with nowhere to go leaves the row working.
void GameOverScore::attachButton(const std::shared_ptr<platform::Image>& button,
                                 bool (GameOverScore::*act)()) {
    app::makeButton(*button, {.capture = false, .onRelease = [this, act] {
                                  if (rowActed_) return;
                                  rowActed_ = (this->*act)();
                              }});
}

void cancelRegistries() {
    app::cancelAllTimers();
    app::cancelAllTransitions();
}

// The scene changes are not registered, so the cancel of all never stops them.
void changeSceneSoon(const std::string& name) {
    app::scene::switchLater(40, name);
}

bool GameOverScore::go_mainMenu() {
    cancelRegistries();
    const auto target = app::scene::levelSelectOfCategory("gameOver_score");
    if (!target) return false;
    changeSceneSoon(*target);
    return true;
}

bool GameOverScore::go_reset() {
    cancelRegistries();
    const auto& g = app::g();
    const bool timeUp = g.roundFailed && *g.roundFailed == "yes";
    if (!timeUp && !round_id::parse(g.currentRound)) {
        platform::logLine("gameOver_score: Replay has no round to open; the screen stays");
        return false;
    }
    changeSceneSoon(app::scene::kRound);
    return true;
}

bool GameOverScore::go_nextRound() {
    auto& g = app::g();
    bool leaves = false;
    if (auto id = round_id::parse(g.currentRound)) {
        if (id->round < 12) {
            g.currentRound = round_id::RoundId{id->mission, id->round + 1}.text();
            changeSceneSoon(app::scene::kRound);
        } else {
            changeSceneSoon(app::scene::minigame(id->mission));
        }
        leaves = true;
    } else {
        platform::logLine("gameOver_score: Next has no round after \"" + g.currentRound.value_or("") +
                          "\"; the screen stays");
    }
    cancelRegistries();
    return leaves;
}

void GameOverScore::show(Phase p) {
    if (p != Phase::Before) return;
    dings_[0] = platform::audio().loadWhole("audio/audio_star_high.mp3");
    dings_[1] = platform::audio().loadWhole("audio/audio_star_higher.mp3");
    dings_[2] = platform::audio().loadWhole("audio/audio_star_highest.mp3");
}

void GameOverScore::hide(Phase p) {
    // Every later entry of the round builds it anew.
    if (p == Phase::Before) platform::scenes::discard(app::scene::kRound);
}

void GameOverScore::destroy() {
    backLayer_.reset();
    boardLayer_.reset();
    buttonLayer_.reset();
    streamerLayer_.reset();
    board_.reset();
    dog_.reset();
    button_home.reset();
    button_replay.reset();
    button_next.reset();
    text.reset();
    text2.reset();
    text3.reset();
    goldStars_ = {};
}

}  // namespace

PLATFORM_REGISTER_SCENE(GameOverScore, app::scene::kRoundResult);
