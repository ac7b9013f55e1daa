/*
 * Draws the frame of the parents' pages and makes each tab a button that switches scene. The table
 * kTabs drives it: tabGeometry derives a tab's centre and width from its row, and
 * insert_dashboard_frame walks the rows twice, first for the shapes, then for labels and touch
 * handling. Both read the screen metrics in app::g(), which must be set before a page is built.
 * openAddress is separate and works from a stored setting.
 */
#include "parents/DashboardFrame.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "app/Button.h"
#include "app/Globals.h"
#include "app/SceneNames.h"
#include "platform/native/Links.h"

namespace parents {

using namespace platform;

namespace {

struct TabInfo {
    Tab tab;
    const char* scene;
    double centreFactor;  // centre x = L + factor * w + add
    double centreAdd;
    double widthAdd;
    double labelShift;
    const char* onLabel;  // null: never the page on show
    const char* offLabel;
};

// Each Tab value needs a row here, and the row order is the drawing order.
const TabInfo kTabs[] = {
    {Tab::Home, app::scene::kParentsHome, 0.5, 5, 0, 3, "images/dashboard_tabOn_home.png",
     "images/dashboard_tabOff_home.png"},
    {Tab::Settings, app::scene::kParentsSettings, 1.5, 4, -5, 9, "images/dashboard_tabOn_settings.png",
     "images/dashboard_tabOff_settings.png"},
    {Tab::MoreApps, app::scene::kParentsMoreApps, 2.5, 5, 5, 3, "images/dashboard_tabOn_moreApps.png",
     "images/dashboard_tabOff_moreApps.png"},
    {Tab::About, app::scene::kParentsAbout, 3.5, 9, 0, 14, "images/dashboard_tabOn_about.png",
     "images/dashboard_tabOff_about.png"},
    {Tab::Exit, app::scene::kTitle, 4.5, 10, 0, 18, nullptr, "images/dashboard_tabOff_exit.png"},
};

}  // namespace

double pageTop() { return std::floor(display::visibleTop()); }

// With a viewable width of 480 and no offset, w is 480 / 5 - 3 = 93. Home is centred at 0.5 * 93 +
// 5 = 51.5, Settings at 1.5 * 93 + 4 = 143.5 with a width of 93 - 5 = 88.
TabGeometry tabGeometry(Tab t) {
    const auto& g = app::g();
    const double w = g.viewableScreenW / 5 - 3;
    const double left = g.screenOffsetW / 2;
    for (const auto& info : kTabs)
        if (info.tab == t) return {left + info.centreFactor * w + info.centreAdd, w + info.widthAdd};
    // Reached only by a value without a row in kTabs.
    return {0, 0};
}

void insert_dashboard_frame(Group& back, Tab current) {
    const auto& g = app::g();
    const double top = pageTop();
    const double bottom = std::floor(g.screenH - display::visibleTop());

    // Centred on the top edge, so only its lower 50 units can show. With a visible top of 0 and a
    // height of 320 the body covers 37 to 320 and leaves 37 of them.
    auto header = display::makeRect(&back, g.screenW / 2, top, g.screenW, 100);
    header->setGradient({Color::rgb(29, 107, 198), Color::rgb(25, 92, 174)});
    const double bodyH = g.viewableScreenH - 37;
    auto body = display::makeRect(&back, g.screenW / 2, bottom - bodyH / 2, g.screenW, bodyH);
    body->setColor(Color::gray(1));

    // All five tabs first, then the five labels over them: the tabs overlap a little, and
    // a later tab must not cover the end of an earlier tab's label.
    std::shared_ptr<Shape> tabs[std::size(kTabs)];
    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
        const auto& info = kTabs[i];
        const TabGeometry geo = tabGeometry(info.tab);
        // Spans top + 10 to top + 46, so the lower rounded corners vanish into the white body.
        tabs[i] = display::makeRoundedRect(&back, geo.centreX, top + 28, geo.width, 36, 6);
        tabs[i]->setColor(Color::gray(1));
        tabs[i]->alpha = info.tab == current ? 1 : 0.4;
        tabs[i]->name = info.scene;
    }
    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
        const auto& info = kTabs[i];
        const TabGeometry geo = tabGeometry(info.tab);
        const auto& tab = tabs[i];
        // A tab without an on label, Exit, keeps its off label even when it is current.
        const char* labelPath = info.tab == current && info.onLabel ? info.onLabel : info.offLabel;
        auto label = display::makeImage(&back, labelPath, 82, 12);
        label->x = geo.centreX + info.labelShift;
        label->y = top + 24;
        // The tab captures the touch, so releasing after sliding off it still changes the
        // page; its label is what dims.
        const std::string scene = info.scene;
        app::makeButton(*tab,
                        {.dims = label, .delayMs = 40, .afterDelay = [scene] { scenes::switchTo(scene); }});
    }
}

// True means the address was handed over, not that a page has opened.
bool openAddress(const std::string& settingKey) {
    const std::string url = settings::get(settingKey);
    if (!links::isAllowedAddress(url)) {
        logLine("parents: setting " + settingKey + " is not a web address we open (\"" + url + "\")");
        return false;
    }
    native().openAddress(url);
    return true;
}

}  // namespace parents
