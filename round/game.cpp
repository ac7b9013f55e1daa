/*
 * Runs one round of a word game: a word sounds and the player taps the correct one of two cards.
 * create builds the pictures and intro, show starts music, clock and first question, and named
 * timers carry control from there. begin_randomize shuffles the words still to be answered,
 * questions asks one, onLetterTouch scores the tap, and a half-second timer moves on. A missed
 * word returns to baseTable for the next pass, so the round ends with ten correct answers or when
 * the clock reaches timeUp. Handles kept in app::g() let leaving or ending the round cancel
 * pending steps.
 */
#include "round/game.h"

#include <cmath>
#include <cstdio>

#include "animations/FrameTable.h"
#include "app/Button.h"
#include "app/ChannelPlan.h"
#include "app/Globals.h"
#include "app/Keys.h"
#include "app/SceneNames.h"
#include "app/Shared.h"
#include "round/module_repeat_word.h"

namespace round_scene {

using platform::Phase;
using platform::TimerEvent;
using platform::TouchPhase;
namespace display = platform::display;
namespace tween = platform::tween;
namespace easing = platform::easing;

namespace {

constexpr double kClockSeconds = 40;
// Pull of each star-track hole towards the centre on a tablet, in units of iPad_spacer.
constexpr std::array<double, 10> kHolePull = {5.1, 4.1, 3.1, 2.1, 1.1, 0, -1.1, -2.1, -3.1, -4.1};

// Bar colours in the order the clock goes through them: green from makeClock, then orange below 20
// seconds, then red.
const platform::Gradient kGreen{platform::Color::rgb(0, 0.9, 0), platform::Color::rgb(0.78, 1, 0.01)};
const platform::Gradient kOrange{platform::Color::rgb(1, 0.53, 0.01), platform::Color::rgb(1, 0.2, 0.01)};
const platform::Gradient kRed{platform::Color::rgb(0.98, 0.03, 0.11), platform::Color::rgb(1, 0.03, 0.43)};

using app::keys::kClockTimers;

// The shortest decimal text of a number with at most 14 significant digits (39, 0.125).
std::string decimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

// Characters from..to (1-based, inclusive) of s, as far as s reaches.
std::string chars(const std::string& s, std::size_t from, std::size_t to) {
    // chars("0.4567", 2, 4) gives ".45" and chars("39", 1, 4) gives "39", as substr stops at the
    // end. A from past the end is caught first because substr could throw.
    if (from > s.size()) return "";
    return s.substr(from - 1, to - from + 1);
}

// Centred text in the game font.
std::shared_ptr<platform::Text> gameText(platform::Group* parent, const std::string& text, double size) {
    return display::makeText(parent, {.text = text, .font = app::g().fontName_3, .fontSize = size});
}

}  // namespace

Game::Game() {
    platform::Engine::get().scenes().setDropHiddenViews(true);
}

// The round cancels what it registered as it begins to hide. These timers act on the round's
// own pictures and state, so they also end with its view: one left over never reaches a
// round that has gone.
void Game::registerTimer(const std::string& name, double ms, std::function<void()> fn, int iterations) {
    // Keeping the handle under its name is what lets pauseClock and timeUp find the clock's
    // timers; a later timer of the same name replaces the handle in the map.
    app::g().timerStash[name] = platform::timer::schedule(
        ms, [fn](const TimerEvent&) { fn(); }, iterations, platform::Owner::of(viewRef()));
}

bool Game::freePlay() const {
    return app::g().free_play_mode.value_or(false);
}

std::string Game::wordAsset(const std::string& kind, int k, const std::string& ext) const {
    // Asset names are only ever built from one of the 48 identifiers, never from raw text.
    const std::string id = round_ ? round_->text() : "unknown";
    // For round 1_2, wordAsset("audio/correct_", 3, ".mp3") gives "audio/correct_1_2_3.mp3";
    // without a round the middle part is "unknown".
    return kind + id + "_" + std::to_string(k) + ext;
}

// ---- Create ----

void Game::create() {
    // A refused identifier does not stop the build: round_ stays empty, and the code that reads it
    // checks for that.
    round_ = round_id::parse(app::g().currentRound);
    if (!round_)
        platform::logLine("game: \"" + app::g().currentRound.value_or("") +
                          "\" is no round identifier; its words and cards are missing");
    // The order matters: the intro reads displayRound set by makeLayers, the track and labels read
    // the device constants and reset values, the dogs stand relative to the stars, and the HUD
    // pieces need their layers.
    makeLayers();
    makeIntro();
    setDeviceConstants();
    resetRoundValues();
    makeTrack();
    makeDogs();
    headerBar = display::makeImage(spriteLayer.get(), "images/header_bar.png", 480, 50);
    headerBar->name = "header_bar";
    headerBar->x = app::g().screenW / 2;
    headerBar->y = std::floor(display::visibleTop() + 25) - 4;
    makeRepeatButton();
    makePauseButton();
    makeStandsPawsAndHud();
    makeClock();
    // Hidden one by one, since begin_randomize later makes the whole layers visible. This has to
    // follow makeStandsPawsAndHud and makeClock, which create the pictures.
    if (freePlay()) {
        for (auto* o : std::initializer_list<platform::DisplayObject*>{
                 timeLabel.get(), timer_digits_1and2.get(), timer_fakeDigit_3.get(), timer_fakeDigit_4.get(),
                 clockBack.get(), progress_indicator.get(), clockFrame.get()})
            o->visible = false;
    }
}

void Game::makeLayers() {
    // layers and names are matched by index, so a new layer needs an entry at the same place in
    // both.
    std::array<GroupRef*, 9> layers = {&trackLayer, &standLayer,      &spriteLayer,
                                       &hudLayer,   &introLayer,      &clockBackLayer,
                                       &barLayer,   &clockFrameLayer, &blockerLayer};
    const char* names[] = {"layer_track", "layer_stands",      "layer_sprites",
                           "layer_hud",   "layer_intro",       "layer_clock_back",
                           "layer_bar",   "layer_clock_frame", "layer_blocker"};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        *layers[i] = display::makeGroup(view());
        (*layers[i])->name = names[i];
    }
    platform::audio().setMaxVolume(app::channel::all, 1);

    // begin_randomize shows these four together, just before it asks the first question.
    hudLayer->visible = clockBackLayer->visible = barLayer->visible = clockFrameLayer->visible =
        false;
    if (round_)
        displayRound =
            "Mission " + std::to_string(round_->mission) + ", Round " + std::to_string(round_->round);

    const auto& g = app::g();
    protectionScreen_2 =
        display::makeImage(blockerLayer.get(), "images/clear.png", g.viewableScreenW, g.viewableScreenH);
    protectionScreen_2->name = "protectionScreen_2";
    protectionScreen_2->x = g.screenW / 2;
    protectionScreen_2->y = g.screenH / 2;
    protectionScreen_2->visible = false;
    // While shown it swallows every tap, so no card under it can be answered.
    protectionScreen_2->setTapListener([](platform::TapEvent&) { return true; });
    app::g().protectionScreen_2 = protectionScreen_2;
}

void Game::makeIntro() {
    const double W = app::g().screenW, H = app::g().screenH;
    roundTitle = gameText(introLayer.get(), displayRound, 20);
    roundTitle->name = "displayRound";
    roundTitle->x = W / 2;
    roundTitle->y = H / 2 - 40;
    titleReady = gameText(introLayer.get(), " READY? ", 42);
    titleReady->name = "title_ready";
    titleReady->x = W / 2;
    titleReady->y = roundTitle->y + 40;
    titleReady->visible = false;
    titleGo = gameText(introLayer.get(), " GO! ", 62);
    titleGo->name = "title_go";
    titleGo->x = W / 2;
    titleGo->y = roundTitle->y + 52;
    titleGo->visible = false;
    for (auto& t : {roundTitle, titleReady, titleGo}) t->setColor(platform::Color::gray(0));

    // Times count from create: READY? shows from 1200 to 2200 ms, GO! from 2400, and the whole
    // layer shrinks away from 3200 to 4900. Both titles are made invisible above so that they wait
    // for their timers.
    auto& stash = app::g().transitionStash;
    stash["title_level"] = tween::from(
        roundTitle, {.scaleX = 0.1, .scaleY = 0.1, .time = 1000, .delay = 200, .easing = easing::outBounce});
    registerTimer("audio_round", 500, [] { app::playShared("audio_round"); });
    registerTimer("title_ready_show", 1200, [this] { titleReady->visible = true; });
    registerTimer("play_ready", 1200, [] { app::playShared("audio_ready"); });
    registerTimer("title_ready_hide", 2200, [this] { titleReady->visible = false; });
    registerTimer("title_go_show", 2400, [this] { titleGo->visible = true; });
    registerTimer("audio_go", 3200, [] { app::playShared("audio_go"); });
    stash["layer_intro"] = tween::to(introLayer, {.x = W / 2 - 30,
                                                       .y = H / 2 - 40,
                                                       .scaleX = 0.1,
                                                       .scaleY = 0.1,
                                                       .alpha = 0,
                                                       .time = 1700,
                                                       .delay = 3200,
                                                       .easing = easing::outQuad});
}

void Game::setDeviceConstants() {
    const bool tablet = app::g().isTablet;
    app::g().title_topSpace = tablet ? 7 : 6;
    iPad_spacer = tablet ? 6 : 0;
    // The dog's x for the next correct answer, advanced by placing after each one. On a 480-wide
    // screen the phone values 24 and 48 match holes at 24, 72 and so on; the tablet's 54.59 and 42
    // follow its holes at 54.6 and 96.6. onLetterTouch changes whichPlace, so create has to set it
    // afresh.
    whichPlace = tablet ? 54.59 : 24;
    placing = tablet ? 42 : 48;
    iPad_spacer_answer_1 = tablet ? -30 : 0;
    iPad_spacer_answer_2 = tablet ? -25 : 0;
}

// baseTable holds the words waiting for the next pass, mixedTable the current pass, asked from
// back to front. current_counter counts the correct answers still needed and whichStar those
// given, so together they make 10.
void Game::resetRoundValues() {
    player_time = static_cast<int>(kClockSeconds);
    current_counter = 10;
    totalScore = 0;
    fake_time = 0;
    fake_time2 = ".00";
    whichStar = 0;
    q = question = 0;
    answered_ = false;
    pauseStep_ = {};
    baseTable = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    mixedTable.clear();
    answer1.reset();
    answer2.reset();
    wrong.reset();
    auto& g = app::g();
    g.player_time = player_time;
    g.totalScore = totalScore;
    g.roundFailed = "false";
}

void Game::makeTrack() {
    const auto& g = app::g();
    const double W = g.screenW, H = g.screenH, top = display::visibleTop();
    background = display::makeImage(
        trackLayer.get(), "images/background_game_" + std::to_string(g.backgroundNumber.value_or(1)) + ".jpg",
        g.viewableScreenW, g.viewableScreenH);
    background->name = "background";
    background->x = W / 2;
    background->y = std::floor(top + background->height() / 2);

    const double holeY = std::floor(H - top) - 11.5;
    for (int k = 1; k <= 10; ++k) {
        auto& hole = holes[k - 1];
        hole = display::makeImage(trackLayer.get(), "images/icon_hole.png", 33, 13);
        hole->name = "hole_" + std::to_string(k);
        // Evenly spaced centres at 1/20, 3/20 and so on of the width, then pulled inwards on a
        // tablet: at 480 wide, hole 1 is 24 + 6 * 5.1 = 54.6. On a phone iPad_spacer is 0 and
        // nothing moves.
        hole->x = W / 20 * (2 * k - 1) + iPad_spacer * kHolePull[k - 1];
        hole->y = holeY;
        auto& star = stars[k - 1];
        star = display::makeImage(trackLayer.get(), "images/icon_star.png", 21, 21);
        star->name = "star_" + std::to_string(k);
        star->x = hole->x;
        star->y = hole->y - 10;
    }

    sprite_key = display::makeSprite(trackLayer.get(), animations::makeSheet("key_animation"),
                                    {{.name = "key_anim",
                                      .start = 1,
                                      .count = 11,
                                      .time = 500,
                                      .playCount = 0,
                                      .direction = platform::PlayDirection::Bounce}});
    sprite_key->name = "sprite_key";
    sprite_key->x = holes[9]->x - 2;
    sprite_key->y = holes[9]->y - 25;
    // The key takes star 10's place on key rounds; a value outside the 48 shows neither.
    const bool keyRound = round_ && round_->isKeyRound();
    // round_ is tested here as well, because without a round keyRound is false and the star would
    // otherwise show.
    stars[9]->visible = round_ && !keyRound;
    sprite_key->visible = keyRound;
    if (keyRound) sprite_key->play();
}

void Game::makeDogs() {
    const auto& star1 = *stars[0];
    const auto& star10 = *stars[9];
    // Both dog sheets name their sequence head_bang, so show_weaponStrikeDamage can select it
    // without knowing which sheet was drawn.
    auto seq = [](int count, double time, int loops) {
        return std::vector<platform::SpriteSequence>{{.name = "head_bang",
                                                      .start = 1,
                                                      .count = count,
                                                      .time = time,
                                                      .playCount = loops,
                                                      .direction = platform::PlayDirection::Bounce}};
    };
    polly_jumping =
        display::makeSprite(spriteLayer.get(), animations::makeSheet("polly_jumping"), seq(21, 500, 0));
    polly_jumping->name = "polly_jumping";
    polly_jumping->x = star10.x;
    polly_jumping->y = star10.y - 36;
    polly_jumping->visible = false;

    // The dog waits out of view, left of the track, until the first correct answer.
    if (platform::random::range(1, 2) == 1) {
        polly_dog = display::makeSprite(spriteLayer.get(), animations::makeSheet("polly_headbang"),
                                       seq(6, 250, 2));
        polly_dog->x = star1.x - 220;
        polly_dog->y = star1.y + 160;
    } else {
        polly_dog =
            display::makeSprite(spriteLayer.get(), animations::makeSheet("polly_tailwag"), seq(9, 250, 2));
        polly_dog->x = star1.x - 250;
        polly_dog->y = star1.y + 56;
    }
    polly_dog->name = "polly_dog";
    polly_dog->play();
}

void Game::makeRepeatButton() {
    repeatModule_ = platform::module<RepeatWordModule>("module_repeat_word");
    if (!repeatModule_) return;
    // Cleared so that a word from an earlier round cannot be left in the module; questions sets
    // the new one.
    repeatModule_->repeatSound.reset();
    repeatModule_->insert_module_repeat_word();
    hudLayer->insert(repeatModule_->button_replay);
    // Stays hidden until show's beginrandomize timer, by which time questions has set the word to
    // repeat.
    repeatModule_->button_replay->visible = false;
}

void Game::makePauseButton() {
    const double top = display::visibleTop();
    button_pause = display::makeImage(hudLayer.get(), "images/button_pause.png", 63, 60);
    button_pause->name = "button_pause";
    button_pause->scaleX = button_pause->scaleY = 0.4;
    button_pause->x = app::g().screenOffsetW / 2 + 16.5;
    button_pause->y = std::floor(top + 30) - 17;
    // On release the blocker goes up first, so no card can be answered during the 100 ms before
    // the overlay opens; pauseStep_ keeps the handle so that pauseOverlayPending covers that gap.
    // Free play skips pauseClock because it has no clock timers.
    app::makeButton(*button_pause, {.click = app::Click::OnPress, .onRelease = [this] {
                                        protectionScreen_2->visible = true;
                                        if (!freePlay()) pauseClock();
                                        // Not registered: the overlay opens even when the
                                        // round has been left in the meantime.
                                        pauseStep_ = platform::timer::schedule(100, [](const TimerEvent&) {
                                            platform::scenes::openOverlay(app::scene::kPause);
                                        });
                                    }});
}

void Game::makeStandsPawsAndHud() {
    const auto& g = app::g();
    const double W = g.screenW, H = g.screenH, offW = g.screenOffsetW, top = display::visibleTop();
    const double standY = std::floor(H - top) - 137 - 80;
    scroll_1 = display::makeImage(standLayer.get(), "images/scroll_game.png", 150, 274);
    scroll_1->name = "scroll_1";
    scroll_1->x = H / 14 * 6;
    scroll_1->y = standY;
    scroll_2 = display::makeImage(standLayer.get(), "images/scroll_game.png", 150, 274);
    scroll_2->name = "scroll_2";
    scroll_2->x = H / 14 * 15;
    scroll_2->y = standY;

    for (auto* paw : {&weapon_strike, &weapon_strike_damage}) {
        *paw = display::makeImage(hudLayer.get(), "images/paws.png", 62, 69);
        (*paw)->x = W / 2 - 100;
        (*paw)->y = H / 2 + 80;
        (*paw)->visible = false;
    }
    weapon_strike->name = "weapon_strike";
    weapon_strike_damage->name = "weapon_strike_damage";

    const double topSpace = g.title_topSpace;
    scoreLabel = gameText(hudLayer.get(), " Score: ", 12);
    scoreLabel->name = "score_label";
    scoreLabel->x = offW / 2 + scoreLabel->width() / 2 + 29;
    scoreLabel->y = std::floor(top + scoreLabel->height() / 2) + topSpace;
    thisIsTheScore = gameText(hudLayer.get(), decimal(totalScore), 12);
    thisIsTheScore->name = "thisIsTheScore";
    thisIsTheScore->x = scoreLabel->x + 29;
    thisIsTheScore->y = scoreLabel->y;

    timeLabel = gameText(hudLayer.get(), " Time Left: ", 12);
    timeLabel->name = "time_label";
    timeLabel->x = std::floor(W - offW / 2) - timeLabel->width() / 2 - 160;
    timeLabel->y = std::floor(top + scoreLabel->height() / 2) + topSpace;
    timer_digits_1and2 = gameText(hudLayer.get(), decimal(player_time), 12);
    timer_digits_1and2->name = "timer_digits_1and2";
    timer_digits_1and2->x = timeLabel->x + 38;
    timer_digits_1and2->y = timeLabel->y;
    timer_fakeDigit_3 = gameText(hudLayer.get(), decimal(fake_time), 12);
    timer_fakeDigit_3->name = "timer_fakeDigit_3";
    timer_fakeDigit_3->x = timer_digits_1and2->x + 15;
    timer_fakeDigit_3->y = timeLabel->y;
    timer_fakeDigit_3->visible = false;
    timer_fakeDigit_4 = gameText(hudLayer.get(), fake_time2, 12);
    timer_fakeDigit_4->name = "timer_fakeDigit_4";
    timer_fakeDigit_4->x = timer_digits_1and2->x + 20;
    timer_fakeDigit_4->y = timeLabel->y;
    for (auto& t :
         {scoreLabel, thisIsTheScore, timeLabel, timer_digits_1and2, timer_fakeDigit_3, timer_fakeDigit_4})
        t->setColor(platform::Color::rgb(255, 255, 255));
}

void Game::makeClock() {
    const auto& g = app::g();
    const double top = display::visibleTop();
    const double x = std::floor(g.screenW - g.screenOffsetW / 2) - 61.5;
    const double y = std::floor(top + 11.5) + 1;
    clockBack = display::makeImage(clockBackLayer.get(), "images/clock_back.png", 119, 23);
    clockBack->name = "clock_back";
    clockBack->x = x;
    clockBack->y = y;
    // Alone in barLayer, so the mask set below cuts the bar and leaves back and frame whole. The
    // clock steps slide it by changing x.
    progress_indicator = display::makeRect(barLayer.get(), x, y + 1, 104, 11);
    progress_indicator->name = "progress_indicator";
    setBarColor(kGreen);
    // Only the part of the bar inside the mask's window shows, so the bar drains leftwards
    // out of sight as it slides.
    barLayer->maskWithImage("images/mask_bar.png");
    barLayer->maskOffsetX = x + 60;
    barLayer->maskOffsetY = 0;
    clockFrame = display::makeImage(clockFrameLayer.get(), "images/clock.png", 119, 23);
    clockFrame->name = "clock";
    clockFrame->x = x;
    clockFrame->y = y;
}

// ---- Show and hide ----

void Game::show(Phase phase) {
    if (phase == Phase::Before) {
        auto& audio = platform::audio();
        // Music plays unless the stored number is 2; a missing value counts as on.
        value_check_sound = platform::Engine::get().store().getNumber(app::keys::kCheckSound);
        if (!value_check_sound || *value_check_sound != 2) {
            // One stream per entry; the previous round's is let go here, where channel 8 is
            // about to be taken over anyway.
            if (music_) audio.release(music_);
            music_ = audio.loadStreaming("audio/soundtrack_main.mp3");
            audio.setVolume(app::channel::roundMusic, 0);
            audio.rewind(app::channel::roundMusic);
            audio.setVolume(app::channel::roundMusic, 1);
            audio.play(music_, {.channel = app::channel::roundMusic});
        }
        // Ten words are loaded whole ahead of the first question, in order, so words_[k - 1]
        // belongs to word k; hide releases them.
        for (int k = 1; k <= 10; ++k) words_[k - 1] = audio.loadWhole(wordAsset("audio/correct_", k, ".mp3"));
        return;
    }
    // The card stands wait above the screen and drop in as the intro ends.
    for (auto& stand : {scroll_1, scroll_2})
        tween::from(stand, {.y = -370, .time = 800, .delay = 3300, .easing = easing::outBounce});
    platform::timer::schedule(3500, [](const TimerEvent&) { app::playShared("audio_flap"); });
    // This is 150 ms after the first question is asked. In free play the clock is not started, so
    // player_time stays at 40 and timeUp is not reached.
    if (!freePlay()) registerTimer("realtimer", 4150, [this] { startClock(); });
    registerTimer("beginrandomize", 4000, [this] {
        begin_randomize();
        if (repeatModule_ && repeatModule_->button_replay) repeatModule_->button_replay->visible = true;
    });
}

void Game::hide(Phase phase) {
    if (phase == Phase::Before) {
        // Cancelling in the first phase keeps registered question and clock steps from running
        // while the view is going.
        app::cancelAllTimers();
        app::cancelAllTransitions();
        return;
    }
    // A word still sounding stops with its release.
    for (auto& w : words_)
        if (w) platform::audio().release(w);
    if (repeatModule_) repeatModule_->repeatSound.reset();
}

// ---- Questions and answers ----

void Game::begin_randomize() {
    hudLayer->visible = clockBackLayer->visible = barLayer->visible = clockFrameLayer->visible = true;
    // Whole seconds make the seed, so two passes begun within one second start from the same
    // sequence.
    platform::random::seed(platform::random::seedFromSeconds(platform::system::epochSeconds()));
    mixedTable.clear();
    // n is taken first because baseTable shrinks as words move over. The draw's bound is the
    // current size, so no word comes twice: with ten words, r = 3 takes word 3 and the next draw
    // is from 1 to 9. The loop leaves baseTable empty, ready to collect this pass's misses.
    const std::size_t n = baseTable.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int r = platform::random::range(1, static_cast<int>(baseTable.size()));
        mixedTable.push_back(baseTable[r - 1]);
        baseTable.erase(baseTable.begin() + (r - 1));
    }
    // questions reads mixedTable from the back, at q - 1, and onLetterTouch lowers q.
    q = static_cast<int>(mixedTable.size());
    questions();
}

void Game::questions() {
    // A step that comes when no word is left to ask (the table used up) asks nothing.
    if (q < 1 || q > static_cast<int>(mixedTable.size())) {
        platform::logLine("game: no word left to ask; the question step does nothing");
        return;
    }
    const int k = mixedTable[q - 1];
    auto& word = words_[k - 1];
    if (word) platform::audio().play(word);
    // Set even when word is empty, so the replay button cannot repeat the previous word.
    if (repeatModule_) repeatModule_->repeatSound = word;

    // answer1 is the correct card and answer2 the incorrect one; chance decides just their sides.
    answer1 = display::makeImage(spriteLayer.get(), wordAsset("images/correct_", k, ".png"), 120, 180);
    answer2 = display::makeImage(spriteLayer.get(), wordAsset("images/incorrect_", k, ".png"), 120, 180);
    question = k;
    answered_ = false;

    const auto& g = app::g();
    // The right offset is subtracted, so a negative value moves that card outwards. Phone cards
    // stand 135 and 140 in from the visible edges; on a tablet 135 - 25 and 140 - 30 make 110 for
    // both.
    const double left = g.screenOffsetW / 2 + 135 + iPad_spacer_answer_2;
    const double right = std::floor(g.screenW - g.screenOffsetW / 2) - 140 - iPad_spacer_answer_1;
    const bool correctLeft = platform::random::range(1, 2) == 2;
    answer1->x = correctLeft ? left : right;
    answer2->x = correctLeft ? right : left;
    answer1->y = answer2->y = g.screenH / 2 - 24;

    for (auto* card : {&answer1, &answer2}) {
        (*card)->alpha = 0;
        tween::to(*card, {.alpha = 1, .time = 250});
    }
    answer1->name = "correct";
    answer2->name = "incorrect";
    answer1->setTapListener([this](platform::TapEvent& e) {
        onLetterTouch(e, true);
        return true;
    });
    answer2->setTapListener([this](platform::TapEvent& e) {
        onLetterTouch(e, false);
        return true;
    });
}

void Game::onLetterTouch(const platform::TapEvent& tap, bool onCorrectCard) {
    // answered_ admits one answer per question: the cards stay for another 500 ms, and counting a
    // second tap would put q, the stars and the score out of step.
    if (tap.tapCount != 1 || answered_) return;
    answered_ = true;
    // Counted down for a wrong answer too, as the word goes back through baseTable and not through
    // this pass.
    q -= 1;
    strike1_x = tap.x + 20;
    strike1_y = tap.y;

    if (!onCorrectCard) {
        protectionScreen_2->visible = true;
        // Scores move in tens from 0, so this check keeps the score from going below 0; a wrong
        // first answer leaves it at 0.
        if (totalScore > 0) setScore(totalScore - 10);
        wrong = display::makeImage(hudLayer.get(), "images/splat.png", 125, 136);
        wrong->name = "wrong";
        wrong->x = answer2->x;
        wrong->y = answer2->y;
        app::playShortEffect("audio_splat");
        registerTimer("nextQuestionIncorrect", 500, [this] { clearQuestionAndGoNext2(); });
        return;
    }

    // At most 10, the size of stars: a word answered correctly is not asked again, and a missed
    // one comes back once per miss.
    whichStar += 1;
    stars[whichStar - 1]->visible = false;
    // On a key round star 10 was hidden already and the key stands in its place, so the tenth
    // answer hides the key as well.
    if (whichStar == 10) {
        app::playShared("audio_key");
        sprite_key->visible = false;
    }
    polly_dog->x = whichPlace;
    polly_dog->y = stars[0]->y - 18;
    whichPlace += placing;
    setScore(totalScore + 10);
    // Lowered before the tween below completes, since show_weaponStrikeDamage reads it to tell the
    // last answer.
    current_counter -= 1;

    weapon_strike->visible = true;
    protectionScreen_2->visible = true;
    for (auto& paw : {weapon_strike, weapon_strike_damage}) {
        paw->x = strike1_x;
        paw->y = strike1_y;
    }
    // The strike grows for 100 ms, then onComplete swaps in the second paw; the timer below clears
    // both at 500 ms.
    app::g().transitionStash["transition_weapon_strike"] =
        tween::from(weapon_strike, {.scaleX = 0.5,
                                         .scaleY = 0.5,
                                         .time = 100,
                                         .easing = easing::outBounce,
                                         .onComplete = [this] { show_weaponStrikeDamage(); }});
    registerTimer("nextQuestionCorrect", 500, [this] { clearQuestionAndGoNext(); });
}

void Game::show_weaponStrikeDamage() {
    if (current_counter == 0) {
        // Not registered: the fanfare plays even when the clock runs out in the meantime.
        platform::timer::schedule(500, [](const TimerEvent&) { app::playShared("audio_done"); });
        polly_dog->visible = false;
        polly_jumping->visible = true;
        polly_jumping->play();
    } else {
        polly_dog->selectSequence("head_bang");
        polly_dog->play();
    }
    weapon_strike_damage->visible = true;
    weapon_strike->visible = false;
    app::playShortEffect("audio_paw");
}

void Game::removeCards() {
    if (answer1) answer1->detach();
    if (answer2) answer2->detach();
    answer1.reset();
    answer2.reset();
}

void Game::clearQuestionAndGoNext() {
    weapon_strike->visible = weapon_strike_damage->visible = false;
    releaseBlocker();
    removeCards();
    // Three ways on: words left in this pass, then a new pass with the missed ones, then the end.
    // After ten words with two missed, q is 0 and baseTable holds those two.
    if (q != 0)
        questions();
    else if (!baseTable.empty())
        begin_randomize();
    else
        endRound();
}

void Game::clearQuestionAndGoNext2() {
    releaseBlocker();
    if (wrong) wrong->visible = false;
    removeCards();
    // The missed word joins the next pass, so baseTable is not empty when begin_randomize is
    // called below.
    baseTable.push_back(question);
    if (q != 0)
        questions();
    else
        begin_randomize();
}

void Game::releaseBlocker() {
    // Under the pause overlay the round takes no answer: the blocker stays until Play,
    // which hides it itself.
    if (pauseOverlayPending()) return;
    protectionScreen_2->visible = false;
}

void Game::endRound() {
    // Without its listener the button cannot open the pause overlay during the exit.
    button_pause->setTouchListener(nullptr);
    protectionScreen_2->visible = true;
    platform::audio().fadeOut(app::channel::roundMusic, 3000);
    // Both cancels come before the new tweens and timer; afterwards they would cancel the exit
    // itself. The clock stops here too, which leaves player_time at the remaining seconds.
    app::cancelAllTimers();
    app::cancelAllTransitions();
    app::g().player_time = player_time;
    if (repeatModule_ && repeatModule_->button_replay) repeatModule_->button_replay->visible = false;

    auto& stash = app::g().transitionStash;
    stash["transition_slidePolly"] =
        tween::to(polly_jumping, {.x = -270, .time = 2200, .easing = easing::inQuad});
    stash["transition_exit1"] = tween::to(scroll_1, {.y = -370, .time = 1800, .easing = easing::inQuad});
    stash["transition_exit2"] = tween::to(scroll_2, {.y = -370, .time = 1800, .easing = easing::inQuad});

    bool keyRound = false;
    if (round_ && round_->isKeyRound()) {
        keyRound = true;
        // Numbers the key rounds 1 to 16, four to a mission: for 2_6 it is 4 * 1 + 6 / 3 = 6.
        app::g().pet = 4 * (round_->mission - 1) + round_->round / 3;
        if (round_->mission == 4 && round_->round == 12) app::g().flappyGame = false;
    }
    // Free play skips the rescue scene even on a key round.
    const std::string next = keyRound && !freePlay() ? app::scene::kRescue : app::scene::kRoundResult;
    registerTimer("goToGameOver", 2100, [next] { platform::scenes::switchTo(next); });
}

// After the reset the score changes just here, so member, shared copy and label agree.
void Game::setScore(int score) {
    totalScore = score;
    app::g().totalScore = score;
    thisIsTheScore->setText(decimal(score));
}

// ---- The round clock ----

void Game::startClock() {
    // Index 0 is the step that counts seconds and can end the round; 1 and 2 affect looks alone.
    // timeUp refers to index 1, so the order of kClockTimers matters.
    registerTimer(
        kClockTimers[0], 1000, [this] { progressBar_slidingSpeed(); }, 0);
    registerTimer(
        kClockTimers[1], 10,
        [this] {
            fakeTimer_digit_3();
            timer_fakeDigit_3->visible = true;
            timer_fakeDigit_4->visible = false;
        },
        0);
    registerTimer(
        kClockTimers[2], 25, [this] { fakeTimer_digit_4(); }, 0);
    // A pause pressed before the clock started holds the clock too: it starts paused and
    // the overlay's resume sets it going.
    if (pauseUnderWay()) pauseClock();
}

bool Game::pauseUnderWay() const {
    if (!protectionScreen_2->visible) return false;  // play goes on: the resume hid it
    return pauseOverlayPending();
}

bool Game::pauseOverlayPending() const {
    // The timer handle covers the 100 ms before the overlay opens, the overlay name the time after
    // it.
    return pauseStep_.isActive() || platform::Engine::get().scenes().overlayName() == app::scene::kPause;
}

void Game::pauseClock() {
    for (const char* name : kClockTimers) {
        // find, not [], so that a timer not yet started is skipped and no empty handle is added.
        auto it = app::g().timerStash.find(name);
        if (it != app::g().timerStash.end()) it->second.pause();
    }
}

void Game::setBarColor(const platform::Gradient& g) {
    progress_indicator->setGradient(g);
}

void Game::progressBar_slidingSpeed() {
    player_time -= 1;
    app::g().player_time = player_time;
    const int t = player_time;
    timer_digits_1and2->setText(chars(decimal(t), 1, 4));
    // The target counts from where the bar stands now, and fakeTimer_digit_4 moves it the same way
    // every 25 ms, so both steps decide how fast it drains.
    app::g().transitionStash["progress_indicator"] =
        tween::to(progress_indicator, {.x = progress_indicator->x - app::g().timerCompensation});
    // Orange for 19 to 11, red for 9 to 1, timeUp at 0; 20 and 10 keep the colour already set. t
    // is whole, so t < 0.5 means 0 or less.
    if (10 < t && t < 20)
        setBarColor(kOrange);
    else if (0 < t && t < 10)
        setBarColor(kRed);
    else if (t < 0.5)
        timeUp();
}

void Game::fakeTimer_digit_3() {
    // A step adds 11/2750 to 29/2750, about 0.004 to 0.0105, and from 0.99 on it starts over near
    // 0. The .0 in the divisors matters, as integer division would give 0. These digits are for
    // show: player_time is not touched.
    if (fake_time < 0.99)
        fake_time += platform::random::range(11, 29) / 2750.0;
    else
        fake_time = platform::random::range(10, 22) / 1500.0;
    // Cuts the leading digit: 0.4567 shows as .45, and 1.0003 shows as .00.
    timer_fakeDigit_3->setText(chars(decimal(fake_time), 2, 4));
}

void Game::fakeTimer_digit_4() {
    tween::to(progress_indicator, {.x = progress_indicator->x - app::g().timerCompensation});
    const int t = player_time;
    // Orange at 19 to 16 and red at 13 to 11. At 13, 12 and 11 this replaces the orange the
    // one-second step has just set, so the bar turns red from 13 on; 15 and 14 keep orange.
    if (15 < t && t < 20)
        setBarColor(kOrange);
    else if (10 < t && t < 14)
        setBarColor(kRed);
}

void Game::timeUp() {
    // The digit step makes timer_fakeDigit_3 visible again when it runs, so it is paused before
    // the label is hidden below.
    if (auto it = app::g().timerStash.find(kClockTimers[1]); it != app::g().timerStash.end())
        it->second.pause();
    timer_fakeDigit_3->visible = false;
    timer_digits_1and2->setText("   00.00");
    auto& audio = platform::audio();
    audio.fade(app::channel::titleMusic, 500, 0);
    audio.stop();
    // A pending question timer goes along with the clock, so no new cards and no endRound follow;
    // the scene switch is requested after this cancel.
    app::cancelAllTimers();
    app::g().roundFailed = "yes";
    app::scene::switchLater(10, app::scene::kRoundResult);
}

PLATFORM_REGISTER_SCENE(Game, app::scene::kRound);

}  // namespace round_scene
