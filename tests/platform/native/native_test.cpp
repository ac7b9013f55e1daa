#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/Links.h"
#include "platform/native/desktop/TcpProbe.h"
#include "platform/native/headless/HeadlessNative.h"
#include "tests/support/GameFixture.h"
#include "tools/sim/SimSession.h"

namespace {

using namespace platform;

class NativeTest : public testing_support::GameFixture {
  protected:
    HeadlessNative& headless() { return dynamic_cast<HeadlessNative&>(engine().native()); }
    // The alert's objects as the scenario runner's dump shows them, by name.
    std::optional<nlohmann::json> dumped(const std::string& name) {
        for (const auto& o : sim::dumpObjects())
            if (o.value("name", "") == name) return o;
        return std::nullopt;
    }
    Point centreOf(const std::string& name) {
        auto o = dumped(name);
        EXPECT_TRUE(o.has_value()) << name;
        return o ? Point{(*o)["x"].get<double>(), (*o)["y"].get<double>()} : Point{};
    }
};

TEST_F(NativeTest, AlertIsDrawnOverEverythingAndIsModal) {
    // A scene object and a screen-wide listener under the alert.
    auto under = display::makeRect(nullptr, 240, 160, 480, 320);
    int touches = 0, taps = 0, screen = 0;
    under->setTouchListener([&](TouchEvent&) { return ++touches, true; });
    under->setTapListener([&](TapEvent&) { return ++taps, true; });
    loop::addScreenTouchListener([&](TouchEvent&) { return ++screen, true; });

    std::vector<int> answers;
    native().openAlert({"Reset Data?",
                        "This will delete all the saved scores. Do you want to continue?",
                        {"Reset", "Cancel"},
                        [&](int i) { answers.push_back(i); }});
    EXPECT_EQ(recorder().alert()["buttons"], (nlohmann::json{"Reset", "Cancel"}));
    auto title = dumped("alert.title");
    ASSERT_TRUE(title);
    EXPECT_EQ((*title)["text"], "Reset Data?");
    EXPECT_EQ((*dumped("alert.message"))["text"],
              "This will delete all the saved scores. Do you want to continue?");
    auto panel = *dumped("alert.panel");
    EXPECT_LE(panel["w"].get<double>(), 480);
    EXPECT_LE(panel["h"].get<double>(), 320);
    for (const char* b : {"alert.button.1", "alert.button.2"}) {
        auto o = *dumped(b);
        EXPECT_GE(o["x"].get<double>() - o["w"].get<double>() / 2,
                  panel["x"].get<double>() - panel["w"].get<double>() / 2);
        EXPECT_LE(o["y"].get<double>() + o["h"].get<double>() / 2,
                  panel["y"].get<double>() + panel["h"].get<double>() / 2);
    }

    press(20, 20);                                     // outside the panel
    press(panel["x"], panel["y"].get<double>() - 30);  // on the panel, off the buttons
    EXPECT_EQ(touches + taps + screen, 0);
    EXPECT_TRUE(answers.empty());

    // A press that slides off its button does nothing; a release over it answers.
    const Point cancel = centreOf("alert.button.2");
    touch(TouchPhase::Began, cancel.x, cancel.y);
    touch(TouchPhase::Ended, 20, 20);
    EXPECT_TRUE(answers.empty());
    press(cancel.x, cancel.y);
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_TRUE(recorder().alert().is_null());
    EXPECT_FALSE(dumped("alert.panel"));
    press(240, 160);  // the scene takes touches again
    EXPECT_EQ(touches, 2);
}

TEST_F(NativeTest, EscapeStackingAndPressesByNumber) {
    std::vector<std::string> log;
    EXPECT_FALSE(native().escape());
    native().openAlert({"First", "", {"OK"}, [&](int i) { log.push_back("first " + std::to_string(i)); }});
    native().openAlert({"Second", "three buttons stand one above the other", {"A", "B", "C"}, [&](int i) {
                            log.push_back("second " + std::to_string(i));
                        }});
    EXPECT_EQ(recorder().alert()["title"], "Second");
    EXPECT_GT(centreOf("alert.button.3").y, centreOf("alert.button.1").y);
    EXPECT_FALSE(native().pressAlertButton(4));
    EXPECT_FALSE(native().pressAlertButton(0));
    EXPECT_TRUE(native().escape());  // closes the top one without a button
    EXPECT_EQ(recorder().alert()["title"], "First");
    EXPECT_TRUE(native().pressAlertButton(1));
    EXPECT_EQ(log, (std::vector<std::string>{"second 0", "first 1"}));
    EXPECT_FALSE(dumped("alert"));

    // A callback may show the next alert.
    native().openAlert({"One", "", {"OK"}, [](int) { native().openAlert({"Two", "", {"OK"}, nullptr}); }});
    native().pressAlertButton(1);
    EXPECT_EQ(recorder().alert()["title"], "Two");
    native().closeAlert();
    EXPECT_TRUE(recorder().alert().is_null());
}

TEST_F(NativeTest, AddressesMailAndStoreAreCheckedAndRecorded) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"https://www.example.com/", true},
                                           {"http://example.org/a?b=c", true},
                                           {"mailto:support@example.com", true},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"https://", false},
                                           {"https://a.example/ x", false},
                                           {"https://a.example/\n", false},
                                           {"https://a.example/\"x", false},
                                           {"https://a.example/'x", false},
                                           {"https://a.example/<b>", false},
                                           {"https://a.example/`id`", false},
                                           {"mailto:support@example.com?attach=/etc/passwd", false},
                                           {"mailto:support@example.com?cc=x@example.com", false},
                                           {"mailto:a?bcc=x@example.com", false},
                                           {"mailto:a@example.com,b@example.com", false},
                                           {"mailto:", false},
                                           {"", false}}) {
        EXPECT_EQ(native().openAddress(c.url), c.ok) << c.url;
    }
    auto opened = recorder().drainOpened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0]["kind"], "url");
    EXPECT_EQ(opened[2]["target"], "mailto:support@example.com");

    MailOptions mail{
        {"support@example.com"}, "Message for Quorvel Apps", "Enter your message here.\n\nFrom,\n\n"};
    EXPECT_EQ(links::mailtoAddress(mail),
              "mailto:support@example.com?subject=Message%20for%20Quorvel%20Apps"
              "&body=Enter%20your%20message%20here.%0D%0A%0D%0AFrom%2C%0D%0A%0D%0A");
    EXPECT_TRUE(native().composeMail(mail));
    EXPECT_EQ(recorder().drainOpened()[0]["kind"], "mail");
    for (const char* bad : {"a@b.com?cc=x@y.com", "two words@example.com", "no-at-sign", "a@b@c",
                            "a?bcc=x@y.com", "a&cc=x@y.com", "a%3Fcc=x@y.com", "o'brien@example.com"})
        EXPECT_EQ(links::mailtoAddress({{bad}, "", ""}), "") << bad;
    headless().setMailHandler(false);
    EXPECT_FALSE(native().canComposeMail());
    EXPECT_FALSE(native().composeMail(mail));
    EXPECT_TRUE(recorder().drainOpened().empty());

    struct StoreCase {
        StoreOptions o;
        std::string url;
    };
    for (const auto& c : std::vector<StoreCase>{
             {{"", "com.example.app", {"google"}},
              "https://play.google.com/store/apps/details?id=com.example.app"},
             {{"", "com.example.app", {}}, "https://play.google.com/store/apps/details?id=com.example.app"},
             {{"123", "com.example.app", {"unknownstore"}}, "https://apps.apple.com/app/id123"},
             {{"", "com.example.app", {"unknownstore"}}, ""},
             {{"", "com.example.app&x=1", {"google"}}, ""},
             {{"12a", "", {}}, ""},
             {{"", "", {"google"}}, ""}}) {
        EXPECT_EQ(links::storeAddress(c.o), c.url) << c.o.androidPackage << " " << c.o.appleAppId;
        EXPECT_EQ(native().openStorePage(c.o), !c.url.empty());
    }
    opened = recorder().drainOpened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0]["kind"], "store");
    EXPECT_EQ(opened[0]["androidPackage"], "com.example.app");
}

TEST_F(NativeTest, ProbeAnswersOnTheLoopAndWebViewReportsEveryAddress) {
    std::vector<bool> answers;
    native().probeTcp("www.example.com", 80, 1e6, [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());  // never inside the call
    EXPECT_FALSE(engine().idle());
    advance(20);
    headless().setProbeAnswer(true);
    native().probeTcp("www.example.com", 80, 1e6, [&](bool ok) { answers.push_back(ok); });
    advance(20);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    auto view = native().makeWebView(240, 183, 480, 280);
    std::vector<std::string> asked;
    view->onAddress = [&](const std::string& u) {
        asked.push_back(u);
        return u.find("blocked") == std::string::npos;
    };
    view->request("https://www.example.com/dashboard/apps-google.html");
    view->request("https://www.example.com/blocked");
    view->request("ftp://www.example.com/");
    EXPECT_EQ(asked.size(), 3u);
    auto opened = recorder().drainOpened();
    // Only what reaches the desktop is listed: not the probes, not the refused addresses.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["kind"], "url");
    EXPECT_EQ(opened[0]["via"], "webview");
    EXPECT_EQ(opened[0]["target"], "https://www.example.com/dashboard/apps-google.html");
    view->close();
    view->request("https://www.example.com/");
    EXPECT_TRUE(recorder().drainOpened().empty());
}

// The desktop probe on real loopback sockets; time-outs run on the virtual clock.
TEST(DesktopProbe, OpenedRefusedUnresolvedAndTimedOut) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const int open = ntohs(a.sin_port);
    const int spare = socket(AF_INET, SOCK_STREAM, 0);
    a.sin_port = 0;
    bind(spare, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(spare, reinterpret_cast<sockaddr*>(&a), &len);
    const int closed = ntohs(a.sin_port);
    close(spare);

    TcpProbes probes;
    std::vector<std::pair<std::string, bool>> got;
    auto note = [&](std::string what) { return [&got, what](bool ok) { got.emplace_back(what, ok); }; };
    probes.start("127.0.0.1", open, 1000, 0, note("open"));
    probes.start("127.0.0.1", closed, 1000, 0, note("closed"));
    probes.start("no-such-host.invalid", 80, 1e9, 0, note("unresolved"));
    probes.start("", 80, 1000, 0, note("empty"));
    for (int i = 0; i < 10000 && got.size() < 3; ++i) probes.poll(0);
    probes.poll(kStepMs);
    // However long the time-out asked, the platform gives up after ten seconds.
    probes.poll(TcpProbes::kMaxTimeoutMs);
    EXPECT_FALSE(probes.busy());
    std::map<std::string, bool> answer(got.begin(), got.end());
    EXPECT_EQ(got.size(), 4u);
    EXPECT_TRUE(answer.at("open"));
    EXPECT_FALSE(answer.at("closed"));
    EXPECT_FALSE(answer.at("unresolved"));
    EXPECT_FALSE(answer.at("empty"));
    close(listener);
}

}  // namespace

namespace {

// Every address the game ships with in its settings, as it hands them on.
std::vector<std::string> shippedAddresses() {
    std::ifstream in(std::string(TIBBLEROO_SOURCE_DIR) + "/data/settings.json");
    const auto settings = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string v = it->get<std::string>();
        if (v.rfind("http", 0) == 0) out.push_back(v);
    }
    out.push_back("mailto:" + settings.at("support_email").get<std::string>());
    return out;
}

}  // namespace

// Only strict, ASCII-only addresses reach the desktop. Each refusal is one console line that
// names the setting the address came from (shown with its odd bytes as \xNN), and nothing
// is opened.
TEST_F(NativeTest, OnlyStrictAsciiAddressesReachTheDesktop) {
    const std::vector<std::string> bad = {
        // Not ASCII: C1 controls, a right-to-left override, a no-break space, a line
        // separator, a zero-width space, a byte-order mark.
        "https://a.example/\xc2\x9b", "https://a.example/x\xc2\x85y", "https://a.example/\xe2\x80\xaegpj.exe",
        "https://a.example/a\xc2\xa0" "b", "https://a.example/a\xe2\x80\xa8", "https://a.example/a\xe2\x80\x8b",
        "https://a.example/\xef\xbb\xbf", "https://\xc3\xa9.example/", "mailto:\xc3\xa9@y.example",
        // Marks outside the path's few.
        "https://a.example/$(id)", "https://a.example/;id", "https://a.example/|id", "https://a.example/{x}",
        "https://a.example/[x]", "https://a.example/a\\b", "https://a.example/^", "https://a.example/*",
        "https://a.example/!", "https://a.example/%zz", "https://a.example/%4",
        // No host, a bad host, user info, a port that is not only digits.
        "https:///etc/passwd", "https://user:pass@evil.example/", "https://user@evil.example/",
        "https://-a.example/", "https://a-.example/", "https://a..example/", "https://.a.example/",
        "https://a_b.example/", "https://[::1]/", "https://" + std::string(64, 'a') + ".example/",
        "https://a.example:80x/", "https://a.example:/", "https://a.example:99999/", "https://a.example:-1/",
        "ftp://a.example/", "file:///etc/passwd",
        // mailto: one strict address and nothing after it.
        "mailto:x#@y.example", "mailto:-x@y.example", "mailto:x@-y.example", "mailto:.x@y.example",
        "mailto:x@y.example?subject=hi", "mailto:x@y.example#", "mailto:x@y.example,z@y.example",
        "mailto:x%40z@y.example", "mailto:x@y_z.example", "mailto:x@"};
    for (const auto& url : bad) {
        settings::set("website_1", url);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(native().openAddress(url)) << url;
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
        EXPECT_NE(console.find("setting website_1"), std::string::npos) << console;
        EXPECT_TRUE(std::all_of(console.begin(), console.end(),
                                [](unsigned char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); }))
            << "the line is plain ASCII: " << console;
        EXPECT_FALSE(links::isAllowedAddress(url)) << url;
    }
    EXPECT_TRUE(recorder().drainOpened().empty()) << "nothing reached the desktop";

    std::vector<std::string> good = {"https://www.example.com/", "http://example.org/a?b=c&d=e#top",
                                     "https://a.example:8080/p/q.html", "https://a-b.example/%E2%80%AE~x_y.z",
                                     "https://x.example/path:with@marks,and+more=1", "https://localhost",
                                     "https://" + std::string(63, 'a') + ".example/", "mailto:support@example.com",
                                     "mailto:first.last+tag_1@mail-1.example.org", "mailto:9@a.b"};
    for (const auto& url : shippedAddresses()) good.push_back(url);
    for (const auto& url : good) EXPECT_TRUE(native().openAddress(url)) << url;
    EXPECT_EQ(recorder().drainOpened().size(), good.size());
    EXPECT_TRUE(links::isMailAddress(settings::get("support_email")));
}
