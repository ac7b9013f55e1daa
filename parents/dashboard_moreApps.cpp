// The parents' more-apps page: the maker's list of apps in a web view, once a probe has
// shown that the internet can be reached.
#include <cmath>

#include "app/Globals.h"
#include "app/SceneNames.h"
#include "parents/DashboardFrame.h"
#include "platform/Platform.h"
#include "platform/native/Links.h"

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

        // Each visit probes anew; an answer that arrives once the page begins to be left is
        // dropped, as the visit that asked has ended.
        const std::string host = settings::get("probe_host");
        if (host.empty() || host.find_first_of(" /:\t\r\n") != std::string::npos) {
            logLine("parents: the probe host setting is not a host name (\"" + host + "\")");
            probeAnswered(false);
            return;
        }
        // The game asks for a very long time-out; the loop keeps running while it waits.
        native().probeTcp(host, 80, 1000.0 * 1000.0, visit_.owner().bind([this](bool ok) { probeAnswered(ok); }));
    }

    void hide(Phase p) override {
        if (p != Phase::Before) return;
        visit_.end();  // a probe still under way belongs to this visit only
        if (internetAvailable_ && webView_) {
            webView_->close();
            webView_.reset();
        }
    }

    WebView* webView() const { return webView_.get(); }
    bool internetAvailable() const { return internetAvailable_; }

private:
    void probeAnswered(bool connected) {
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
    Lifetime visit_;  // from the page's show to the start of its hide
    std::shared_ptr<WebView> webView_;
};

PLATFORM_REGISTER_SCENE(DashboardMoreApps, app::scene::kParentsMoreApps);

}  // namespace parents
