// The parents' more-apps page: the maker's list of apps in a web view, once a probe has
// shown that the internet can be reached.
#include <cmath>

#include "app/Globals.h"
#include "parents/DashboardFrame.h"
#include "platform/native/Links.h"
#include "platform/Platform.h"

namespace parents {

using namespace platform;

class DashboardMoreApps : public Scene {
public:
    void create() override {
        auto& g = app::g();
        internetAvailable_ = false;
        auto back = display::makeGroup(view());
        display::makeGroup(view());
        insert_dashboard_frame(*back, Tab::MoreApps);
        webviewHeight_ = g.screenH - 40;

        // Each visit probes anew; an answer that arrives after the page was left is dropped.
        const int visit = ++visit_;
        const std::string host = settings::get("probe_host");
        if (host.empty() || host.find_first_of(" /:\t\r\n") != std::string::npos) {
            logLine("parents: the probe host setting is not a host name (\"" + host + "\")");
            probeAnswered(visit, false);
            return;
        }
        // The game asks for a very long time-out; the loop keeps running while it waits.
        native().probeTcp(host, 80, 1000.0 * 1000.0, [this, visit, alive = alive_](bool ok) {
            if (*alive) probeAnswered(visit, ok);
        });
    }

    void hide(Phase p) override {
        if (p != Phase::Before) return;
        ++visit_;  // a probe still under way belongs to this visit only
        if (internetAvailable_ && webView_) {
            webView_->close();
            webView_.reset();
        }
    }

    ~DashboardMoreApps() override { *alive_ = false; }

    WebView* webView() const { return webView_.get(); }
    bool internetAvailable() const { return internetAvailable_; }

private:
    void probeAnswered(int visit, bool connected) {
        if (visit != visit_ || !view()) return;
        if (!connected) {
            internetAvailable_ = false;
            native().openAlert({"Internet Connection Required",
                                "This page requires you have an active internet connection in order to view it.",
                                {"OK"}, nullptr});
            return;
        }
        auto& g = app::g();
        const std::string site = settings::get("apps_site");
        const bool safe = links::isWebAddress(site);
        webView_ = native().makeWebView(g.screenW / 2, std::floor(display::visibleTop()) + 28 + 155, g.screenW,
                                       webviewHeight_);
        webView_->onAddress = [](const std::string&) { return true; };
        if (safe) {
            std::string base = site;
            while (!base.empty() && base.back() == '/') base.pop_back();
            webView_->request(base + "/dashboard/apps-google.html");
        } else {
            logLine("parents: the apps_site setting is not a web address (\"" + site + "\")");
        }
        internetAvailable_ = true;
    }

    bool internetAvailable_ = false;
    double webviewHeight_ = 280;
    int visit_ = 0;
    std::shared_ptr<WebView> webView_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

PLATFORM_REGISTER_SCENE(DashboardMoreApps, "dashboard_moreApps");

}  // namespace parents
