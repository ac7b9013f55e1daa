/*
 * Runs the parents' gate and the dashboard pages on a headless engine, with FakeNative standing
 * between the pages and the native services. ParentsTest boots the engine with the fake, fills the
 * globals the pages read and drains the audio recorder. The tests then switch scenes, tap at
 * positions taken from the object dump or the tab geometry, and advance the virtual clock to
 * either side of each delay. Results are read from the current scene, the store and the recorder's
 * lists of sounds, opened targets and alerts; draining a list empties it, so the order of drains
 * decides which calls a check sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Globals.h"
#include "parents/DashboardFrame.h"
#include "platform/native/headless/HeadlessNative.h"
#include "platform/render/Offscreen.h"
#include "tests/support/GameFixture.h"
#include "tools/sim/SimSession.h"

using namespace platform;

namespace {

// The headless services with two knobs: whether a mail handler exists and what the probe answers.
class FakeNative : public Native {
public:
    // The knobs are static because the engine creates the object itself, through a factory, and
    // tests set them without an instance. They keep their values from one test to the next, so
    // SetUp resets both.
    static inline bool mailWorks = true;
    static inline bool probeConnects = false;
    std::unique_ptr<Native> inner = makeHeadlessNative();
    // Shares ownership of each web view made, which keeps a view alive and inspectable after its
    // page has dropped it. The use count at the end of the last test includes this reference.
    std::vector<std::shared_ptr<WebView>> views;
    std::vector<std::string> requested;

    void openAlert(AlertOptions o) override { inner->openAlert(std::move(o)); }
    void closeAlert() override { inner->closeAlert(); }
    bool openAddress(const std::string& u) override { return inner->openAddress(u); }
    bool canComposeMail() const override { return mailWorks; }
    // With the knob off the call fails before it reaches the inner service.
    bool composeMail(const MailOptions& o) override { return mailWorks && inner->composeMail(o); }
    bool openStorePage(const StoreOptions& o) override { return inner->openStorePage(o); }
    // The inner service decides when the callback runs, but its answer is replaced. The knob is
    // read at that moment, not when the probe starts.
    void probeTcp(const std::string& h, int p, double t, std::function<void(bool)> cb) override {
        inner->probeTcp(h, p, t, [cb](bool) { cb(probeConnects); });
    }
    std::shared_ptr<WebView> makeWebView(double x, double y, double w, double h) override {
        auto v = inner->makeWebView(x, y, w, h);
        views.push_back(v);
        return v;
    }
    void update(double now) override { inner->update(now); }
    bool busy() const override { return inner->busy(); }
    bool alertShowing() const override { return inner->alertShowing(); }
    bool pressAlertButton(int i) override { return inner->pressAlertButton(i); }
};

class ParentsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        FakeNative::mailWorks = true;
        FakeNative::probeConnects = false;
        bootWith({});
    }
    // Boots twice: the first boot sets up the fixture's folder for the given device, the second
    // reuses that configuration with FakeNative in place. A test may call it again to change the
    // device or to restart on the same stored data.
    void bootWith(const testing_support::DeviceOptions& d) {
        boot(d);
        // Same folder, our native services.
        EngineConfig cfg = engine().config();
        cfg.makeNative = [] { return std::make_unique<FakeNative>(); };
        Engine::boot(cfg);
        // Has to follow the second boot, since the sizes and sound handles belong to the engine
        // that is now running.
        auto& g = app::g();
        g.viewableScreenW = display::visibleWidth();
        g.viewableScreenH = display::visibleHeight();
        // The width lost on both sides together. At 1024 x 768 about 426.67 of the 480 units are
        // visible, so this is 53.33, or 26.67 a side.
        g.screenOffsetW = 480 - g.viewableScreenW;
        g.isTablet = system::isTablet();
        g.sounds["audio_button"] = audio().loadWhole("audio/audio_button.mp3");
        g.sounds["audio_plop2"] = audio().loadEventSound("audio/audio_plop2.mp3");
        for (const char* n : {"menu_start", "menu", "menu_fp", "menu_free_play", "menu_category_1", "menu_category_2",
                              "menu_category_3", "menu_category_4", "menu_category_1_fp", "menu_category_2_fp",
                              "menu_category_3_fp", "menu_category_4_fp"})
            ensureScene(n);
        recorder().drainAudioCalls();
    }
    // The cast holds only after bootWith, which installs a FakeNative.
    FakeNative& fake() { return static_cast<FakeNative&>(engine().native()); }
    // The page name is set before the gate is entered, and nullopt stands for no page at all.
    // Sounds made on entry are dropped, so a test counts only those its own taps cause.
    void openGate(const std::optional<std::string>& page) {
        app::g().pageName = page;
        scenes::switchTo("dashboard_childLock");
        recorder().drainAudioCalls();
    }
    // Centre of the first object drawn from this image, in content units.
    std::pair<double, double> where(const std::string& image) {
        for (const auto& o : sim::dumpObjects())
            if (o.value("image", "") == image) return {o["x"].get<double>(), o["y"].get<double>()};
        ADD_FAILURE() << "no object shows " << image;
        // A point far off the screen, so that taps made after the recorded failure hit nothing by
        // accident.
        return {-1000, -1000};
    }
    // A negative channel matches every channel. It is tested first, so the channel of an event is
    // not looked up when the caller did not ask for one.
    int count(const nlohmann::json& events, const std::string& op, int channel = -1) {
        int n = 0;
        for (const auto& e : events)
            if (e["op"] == op && (channel < 0 || e["channel"] == channel)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(ParentsTest, GateGoesBackToEveryAcceptedPageFromTheExitButton) {
    for (const char* page : {"menu_start", "menu", "menu_fp", "menu_free_play", "menu_category_1", "menu_category_2",
                             "menu_category_3", "menu_category_4", "menu_category_1_fp", "menu_category_2_fp",
                             "menu_category_3_fp", "menu_category_4_fp"}) {
        // Each round has to arrive at the page from a different scene, otherwise staying put could
        // pass for going back.
        scenes::switchTo("dashboard_home");  // somewhere else first
        openGate(page);
        auto [x, y] = where("images/button_exit.png");
        // The button dims at once, while the scene changes only between 30 and 50 ms later.
        tap(x, y, 1);
        auto* exit = named("images/button_exit.png");
        ASSERT_NE(exit, nullptr);
        EXPECT_DOUBLE_EQ(exit->alpha, 0.5) << page;
        advance(30);
        EXPECT_EQ(sceneName(), "dashboard_childLock") << page;
        advance(20);
        EXPECT_EQ(sceneName(), page);
        EXPECT_EQ(app::g().pageName, page);  // the gate never writes it
    }
}

// The first two taps are given 100 ms, well past the 40 ms delay, to show that neither the panel
// nor a single tap on the key leaves the gate. The three taps beside the panel follow one another
// with no wait between them, so the later two arrive while the first is still pending.
TEST_F(ParentsTest, PanelSwallowsTapsAndBackgroundGoesBackOncePerVisit) {
    openGate("menu_category_2");
    tap(240, 160, 1);  // the panel, beside the key
    tap(240, 205, 1);  // the key, single tap
    advance(100);
    EXPECT_EQ(sceneName(), "dashboard_childLock");
    tap(20, 300, 1);  // beside the panel
    tap(20, 300, 2);
    tap(20, 300, 1);  // within the 40 ms: asks nothing more
    advance(100);
    EXPECT_EQ(sceneName(), "menu_category_2");
}

TEST_F(ParentsTest, WithoutAnAcceptedPageOnlyTheKeyLeads) {
    // No page, an empty name and a name the gate does not accept must all behave alike: background
    // and exit button do nothing, and the key still opens the dashboard.
    for (std::optional<std::string> page : {std::optional<std::string>{}, std::optional<std::string>{""},
                                            std::optional<std::string>{"game"}}) {
        openGate(page);
        tap(20, 300, 1);
        auto [x, y] = where("images/button_exit.png");
        tap(x, y, 1);
        advance(200);
        EXPECT_EQ(sceneName(), "dashboard_childLock");
        tap(240, 205, 1);
        tap(240, 205, 2);
        // Longer than the half second between the key's double tap and the opening.
        advance(600);
        EXPECT_EQ(sceneName(), "dashboard_home");
    }
}

TEST_F(ParentsTest, KeyDoubleAndTripleTap) {
    struct Case {
        int taps;
        int clicks;
        double rotation;
    } cases[] = {{2, 1, 90}, {3, 2, 180}};
    for (const auto& c : cases) {
        openGate("menu_start");
        auto* key = named("dashboard_key");
        // The last argument is the tap's number in the series, so a triple tap arrives as 1, 2, 3
        // and passes through the double tap on its way.
        for (int n = 1; n <= c.taps; ++n) tap(240, 205, n);
        auto events = recorder().drainAudioCalls();
        EXPECT_EQ(count(events, "eventSound"), c.clicks);  // Android: clicks through the event-sound player
        EXPECT_EQ(count(events, "stop", 18), c.clicks);
        EXPECT_DOUBLE_EQ(key->rotation, c.rotation);
        EXPECT_DOUBLE_EQ(audio().volume(16), 0);
        // 490 ms and then 20 more bracket the opening at 500 ms.
        advance(490);
        EXPECT_EQ(sceneName(), "dashboard_childLock");
        advance(20);
        EXPECT_EQ(sceneName(), "dashboard_home");
        advance(1000);
        EXPECT_EQ(sceneName(), "dashboard_home");  // opened once
    }
}

TEST_F(ParentsTest, SingleTapBesideThePanelRightAfterTheKeyCancelsTheOpening) {
    openGate("menu");
    tap(240, 205, 1);
    tap(240, 205, 2);
    // The opening is still 300 ms away when the tap beside the panel comes. The 1000 ms wait below
    // runs past that time, so an opening that was not cancelled would show up as dashboard_home.
    advance(200);
    tap(20, 300, 1);
    advance(1000);
    EXPECT_EQ(sceneName(), "menu");
    EXPECT_DOUBLE_EQ(audio().volume(16), 0);
}

TEST_F(ParentsTest, TabsSpanTheVisibleWidth) {
    struct Case {
        int pixelW, pixelH;
        // Both arrays follow the order Home, Settings, MoreApps, About, Exit. The 1024 x 768
        // screen shows 53.33 units less, and each of the five tabs gives up a fifth of it: 93 -
        // 10.667 = 82.333. The middle tab keeps its centre at 237.5.
        double widths[5], centres[5];
    } cases[] = {
        {960, 640, {93, 88, 98, 93, 93}, {51.5, 143.5, 237.5, 334.5, 428.5}},
        {1024, 768, {82.333, 77.333, 87.333, 82.333, 82.333}, {72.833, 154.167, 237.5, 323.833, 407.167}},
    };
    using parents::Tab;
    for (const auto& c : cases) {
        testing_support::DeviceOptions d;
        d.pixelWidth = c.pixelW;
        d.pixelHeight = c.pixelH;
        // The geometry depends on the visible width, so each case needs its own boot before
        // tabGeometry is asked.
        bootWith(d);
        int i = 0;
        for (Tab t : {Tab::Home, Tab::Settings, Tab::MoreApps, Tab::About, Tab::Exit}) {
            const auto geo = parents::tabGeometry(t);
            EXPECT_NEAR(geo.width, c.widths[i], 1e-3) << c.pixelW << " tab " << i;
            EXPECT_NEAR(geo.centreX, c.centres[i], 1e-3) << c.pixelW << " tab " << i;
            ++i;
        }
    }
    // Home's left edge lies 5 units inside the visible left edge.
    const auto home = parents::tabGeometry(Tab::Home);
    // Still on the 1024 x 768 device of the last case: 72.833 - 82.333 / 2 and 53.333 / 2 + 5 both
    // give 31.667.
    EXPECT_NEAR(home.centreX - home.width / 2, app::g().screenOffsetW / 2 + 5, 1e-3);
}

TEST_F(ParentsTest, TabCapturesTheTouchAndChangesThePage40msAfterRelease) {
    scenes::switchTo("dashboard_home");
    const auto about = parents::tabGeometry(parents::Tab::About);
    touch(TouchPhase::Began, about.centreX, 28);
    // The tab keeps the touch it received, so a release elsewhere on the screen still counts as
    // its own.
    touch(TouchPhase::Moved, 240, 200);  // slid off the tab
    touch(TouchPhase::Ended, 240, 200);
    advance(30);
    EXPECT_EQ(sceneName(), "dashboard_home");
    advance(20);
    EXPECT_EQ(sceneName(), "dashboard_about");
    const auto exit = parents::tabGeometry(parents::Tab::Exit);
    press(exit.centreX, 28);
    advance(50);
    EXPECT_EQ(sceneName(), "menu_start");
}

TEST_F(ParentsTest, HomeLinksOpenTheirSettingOnceAndContactReportsAMissingMailHandler) {
    scenes::switchTo("dashboard_home");
    auto [lx, ly] = where("images/dashboard_quorvel.png");
    tap(lx, ly, 1);
    tap(lx, ly, 2);  // a double tap acts once
    auto [fx, fy] = where("images/icon_facebook.png");
    tap(fx, fy, 1);
    auto [rx, ry] = where("images/dashboard_rate.png");
    tap(rx, ry, 1);
    // Long enough for all the delayed openings, which are then recorded in the order of the taps.
    // Four taps leave three entries because the second tap on the first link is ignored.
    advance(150);
    auto opened = recorder().drainOpened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0]["kind"], "url");
    EXPECT_EQ(opened[0]["target"], settings::get("website_1"));
    EXPECT_EQ(opened[1]["target"], settings::get("facebook_page"));
    EXPECT_EQ(opened[2]["kind"], "store");
    EXPECT_EQ(opened[2]["androidPackage"], settings::get("store_android_package"));

    auto [cx, cy] = where("images/dashboard_contact.png");
    tap(cx, cy, 1);
    advance(150);
    opened = recorder().drainOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["kind"], "mail");
    EXPECT_EQ(opened[0]["subject"], "Message for Quorvel Apps");
    EXPECT_EQ(opened[0]["body"], "Enter your message here.\n\nFrom,\n\n");

    // Without a mail handler the tap still clicks at once, and the alert takes the place of the
    // mail after the same kind of delay, between 90 and 110 ms.
    FakeNative::mailWorks = false;
    recorder().drainAudioCalls();
    tap(cx, cy, 1);
    EXPECT_EQ(count(recorder().drainAudioCalls(), "eventSound"), 1);
    advance(90);
    EXPECT_TRUE(recorder().alert().is_null());
    advance(20);
    EXPECT_EQ(recorder().alert()["title"], "Error");
    EXPECT_TRUE(fake().pressAlertButton(1));
}

TEST_F(ParentsTest, BadAddressSettingsAreNotHandedToTheDesktop) {
    // Refused are an empty value, schemes such as file and javascript, addresses containing a
    // space, quote, angle bracket or backtick, and mail addresses carrying extra fields after a
    // question mark.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a.example/ x",
                            "https://a.example/\"x", "https://a.example/<x>", "https://a.example/`x`",
                            "mailto:a@example.com?attach=/etc/passwd", "mailto:a@example.com?cc=b@example.com",
                            "mailto:a@example.com?bcc=b@example.com"}) {
        settings::set("website_1", bad);
        EXPECT_FALSE(parents::openAddress("website_1")) << bad;
    }
    // A plain mail address passes, so it is the added fields that are refused above. The recorder
    // has not been drained since the loop, so a single entry also shows that no refused address
    // was handed over.
    settings::set("website_1", "mailto:a@example.com");
    EXPECT_TRUE(parents::openAddress("website_1"));
    ASSERT_EQ(recorder().drainOpened().size(), 1u);

    // The contact's address is an address and nothing more.
    scenes::switchTo("dashboard_home");
    auto [cx, cy] = where("images/dashboard_contact.png");
    for (const char* bad : {"support@example.com?attach=/etc/passwd", "support@example.com?cc=x@example.com",
                            "a&bcc=x@example.com"}) {
        // Here the setting is a bare address, and an ampersand is refused even without a question
        // mark before it.
        settings::set("support_email", bad);
        tap(cx, cy, 1);
        advance(150);
        EXPECT_TRUE(recorder().drainOpened().empty()) << bad;
    }
}

TEST_F(ParentsTest, SoundtrackSwitchActsOnThePress) {
    scenes::switchTo("dashboard_settings");
    auto* on = named("toggle_on");
    auto* off = named("toggle_off");
    EXPECT_TRUE(on->visible);  // absent reads as on
    EXPECT_FALSE(off->visible);
    // The two switches lie in the same place, so this one point serves for both, whichever is
    // visible.
    const Bounds b = on->screenBounds();
    const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    recorder().drainAudioCalls();
    touch(TouchPhase::Began, x, y);
    // Stored when the finger goes down, before any release: 2 means off and 1 means on.
    EXPECT_EQ(engine().store().getNumber("check_sound"), 2.0);
    EXPECT_TRUE(off->visible);
    EXPECT_FALSE(on->visible);
    EXPECT_EQ(count(recorder().drainAudioCalls(), "stop", 0), 1);
    // The finger now lifts over the off switch that has just appeared, which must not turn the
    // soundtrack on again.
    touch(TouchPhase::Ended, x, y);
    EXPECT_TRUE(off->visible);
    EXPECT_DOUBLE_EQ(on->alpha, 1);
    touch(TouchPhase::Began, x, y);  // now on the off switch
    EXPECT_EQ(engine().store().getNumber("check_sound"), 1.0);
    EXPECT_EQ(count(recorder().drainAudioCalls(), "play"), 0);  // switching on starts nothing
    touch(TouchPhase::Ended, x, y);
    EXPECT_TRUE(on->visible);
    EXPECT_FALSE(off->visible);
}

TEST_F(ParentsTest, ResetDeletesEverythingAndWorksTwiceWhileCancelKeepsIt) {
    auto& store = engine().store();
    store.set("countStars_1_1", 3.0);
    store.set("check_sound", 2.0);
    scenes::switchTo("dashboard_settings");
    auto [x, y] = where("images/dashboard_button_reset.png");
    press(x, y);
    advance(120);
    EXPECT_EQ(recorder().alert()["title"], "Reset Data?");
    EXPECT_EQ(recorder().alert()["buttons"], (nlohmann::json{"Reset", "Cancel"}));
    // Buttons count from 1 in the order shown, so 2 is Cancel and 1 is Reset.
    fake().pressAlertButton(2);
    EXPECT_EQ(store.getNumber("countStars_1_1"), 3.0);
    // The second round resets a store that is already empty and whose file is already gone.
    for (int i = 0; i < 2; ++i) {
        press(x, y);
        advance(120);
        fake().pressAlertButton(1);
        EXPECT_FALSE(store.get("countStars_1_1"));
        EXPECT_FALSE(std::filesystem::exists(docs_ + "/preference.bin"));
    }
    // The store has to remain usable after a reset. The restart below reads the same folder, so it
    // finds this value but neither of the deleted ones.
    store.set("game_1_2_isPlayable", 1.0);
    bootWith({});
    EXPECT_FALSE(engine().store().get("countStars_1_1"));
    EXPECT_FALSE(engine().store().get("check_sound"));
    EXPECT_EQ(engine().store().getNumber("game_1_2_isPlayable"), 1.0);
}

TEST_F(ParentsTest, AboutPageScrollViewSitsByDeviceAndLeavesWithThePage) {
    struct Case {
        const char* model;
        double left, top, textWidth;
    } cases[] = {{"Phone", 16, 74, 400}, {"iPad", 8, 57, 350}};
    for (const auto& c : cases) {
        testing_support::DeviceOptions d;
        d.model = c.model;
        bootWith(d);
        scenes::switchTo("dashboard_about");
        // The cast gives null both when the object is missing and when it is of another type, so
        // one check covers both.
        auto* scroll = dynamic_cast<ScrollView*>(named("scrollView_moreApps"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_DOUBLE_EQ(scroll->x, c.left) << c.model;
        EXPECT_DOUBLE_EQ(scroll->y, c.top) << c.model;
        // It lies over the page: drawn after the page's view.
        const auto& layer = engine().stage().sceneLayer->children();
        // The scroll view is a child of the scene layer itself, not of the page's view. Removing
        // that view alone would leave it on screen, so its absence is checked after the page
        // changes.
        EXPECT_EQ(layer.back().get(), scroll) << c.model;
        auto* text = dynamic_cast<Text*>(scroll->content().child(0).get());
        ASSERT_NE(text, nullptr);
        EXPECT_DOUBLE_EQ(text->width(), c.textWidth);
        EXPECT_NE(text->text().find("Dolch"), std::string::npos);
        EXPECT_NE(text->text().find("Fry"), std::string::npos);
        scenes::switchTo("dashboard_home");
        EXPECT_EQ(named("scrollView_moreApps"), nullptr);
    }
}

TEST_F(ParentsTest, AboutTextHasItsFiveBlocksAtAbout950Characters) {
    scenes::switchTo("dashboard_about");
    auto* scroll = dynamic_cast<ScrollView*>(named("scrollView_moreApps"));
    ASSERT_NE(scroll, nullptr);
    auto* text = dynamic_cast<Text*>(scroll->content().child(0).get());
    ASSERT_NE(text, nullptr);
    const std::string& t = text->text();
    // Characters, not bytes: the typographic quotes take three bytes each.
    const auto characters = std::count_if(t.begin(), t.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_GE(characters, 920);
    EXPECT_LE(characters, 980);
    // Five blocks separated by blank lines, with a blank line after the last.
    ASSERT_GE(t.size(), 2u);
    // The size check above matters: on a shorter text the unsigned subtraction would wrap around
    // and substr would throw.
    EXPECT_EQ(t.substr(t.size() - 2), "\n\n");
    int blocks = 0;
    // Each pass takes one block and jumps over the blank line behind it. For "A\n\nB\n\n" the
    // position goes 0, 3, 6 and stops at the end with two blocks counted.
    for (std::size_t at = 0; at < t.size();) {
        const std::size_t end = t.find("\n\n", at);
        // Must end the test: npos + 2 wraps to 1, and the loop would start over near the beginning
        // of the text.
        ASSERT_NE(end, std::string::npos);
        EXPECT_GT(end, at) << "an empty block";
        ++blocks;
        at = end + 2;
    }
    EXPECT_EQ(blocks, 5);
    EXPECT_EQ(t.find_first_of("'\""), std::string::npos) << "straight quotes in the about text";
}

// The five tabs first, then the five labels over them; each label's word centred on its tab.
TEST_F(ParentsTest, TabLabelsLieOverAllTabsAndCentreOnTheirTabs) {
    for (int pixelW : {960, 1024}) {
        testing_support::DeviceOptions d;
        d.pixelWidth = pixelW;
        d.pixelHeight = pixelW == 960 ? 640 : 768;
        bootWith(d);
        scenes::switchTo("dashboard_about");
        // Positions in the dump stand for drawing order. The start values make the order check
        // pass when nothing is found, which is why both counts are checked as well.
        int lastTab = -1, firstLabel = 1 << 30, tabs = 0, labels = 0, i = 0;
        for (const auto& o : sim::dumpObjects()) {
            const std::string image = o.value("image", ""), name = o.value("name", "");
            // Images and groups are left out because they may carry the same names as the tabs.
            if (o["kind"] != "image" && o["kind"] != "group" &&
                (name == "dashboard_home" || name == "dashboard_settings" || name == "dashboard_moreApps" ||
                 name == "dashboard_about" || name == "menu_start")) {
                lastTab = i;
                ++tabs;
            }
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (image.rfind("images/dashboard_tab", 0) == 0) {
                firstLabel = std::min(firstLabel, i);
                ++labels;
            }
            ++i;
        }
        EXPECT_EQ(tabs, 5);
        EXPECT_EQ(labels, 5);
        EXPECT_LT(lastTab, firstLabel) << "a tab is drawn over a label";

        // The order is checked in every build, the centring only where the pictures exist to be
        // measured.
        if (!assetsBuilt()) continue;
        using parents::Tab;
        // About is the open page, so its label alone uses the tabOn picture.
        const std::pair<Tab, const char*> shown[] = {{Tab::Home, "images/dashboard_tabOff_home.png"},
                                                     {Tab::Settings, "images/dashboard_tabOff_settings.png"},
                                                     {Tab::MoreApps, "images/dashboard_tabOff_moreApps.png"},
                                                     {Tab::About, "images/dashboard_tabOn_about.png"},
                                                     {Tab::Exit, "images/dashboard_tabOff_exit.png"}};
        for (const auto& [tab, path] : shown) {
            const auto pic = render::readPng(std::string(TIBBLEROO_ASSET_DIR) + "/" + path);
            ASSERT_TRUE(pic) << path;
            // Finds the first and last columns with clearly opaque pixels; the top byte is alpha,
            // and values up to 64 are taken as empty. A blank picture leaves right at -1, which
            // the check below catches.
            int left = pic->width, right = -1;
            for (int y = 0; y < pic->height; ++y)
                for (int x = 0; x < pic->width; ++x)
                    if ((pic->at(x, y) >> 24) > 64) left = std::min(left, x), right = std::max(right, x);
            ASSERT_GE(right, left) << path << " is empty";
            // The label is 82 units wide, centred at its x; the file is drawn at 1 pixel a unit.
            const double inkCentre = where(path).first - 41 + (left + right + 1) / 2.0 * 82 / pic->width;
            // The last ink column is inclusive, hence the + 1 above. In a picture 82 pixels wide
            // with ink from 20 to 59, the middle is 40, which puts the word 1 unit left of the
            // label's centre.
            EXPECT_NEAR(inkCentre, parents::tabGeometry(tab).centreX, 1.5) << path << " at " << pixelW;
        }
    }
}

TEST_F(ParentsTest, MoreAppsShowsTheAlertWithoutNetworkAndTheWebViewWithIt) {
    scenes::switchTo("dashboard_moreApps");
    advance(50);
    EXPECT_EQ(recorder().alert()["title"], "Internet Connection Required");
    EXPECT_TRUE(fake().views.empty());
    fake().pressAlertButton(1);

    FakeNative::probeConnects = true;
    // The knob alone changes nothing on a page already open; leaving and coming back makes it
    // probe again.
    scenes::switchTo("dashboard_home");
    scenes::switchTo("dashboard_moreApps");
    advance(50);
    ASSERT_EQ(fake().views.size(), 1u);
    // This copy is the second owner beside the fake's list.
    auto view = fake().views[0];
    EXPECT_DOUBLE_EQ(view->width, 480);
    EXPECT_DOUBLE_EQ(view->height, 280);
    EXPECT_DOUBLE_EQ(view->y, 183);
    auto opened = recorder().drainOpened();
    EXPECT_EQ(opened.back()["target"], settings::get("apps_site") + "/dashboard/apps-google.html");
    scenes::switchTo("dashboard_about");
    EXPECT_EQ(view.use_count(), 2);  // only this test and the fake hold it: the page let go as it began to hide
}
