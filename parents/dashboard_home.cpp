// The parents' home page: the maker's two sites, contact by e-mail, rating in the store
// and three social links.
#include <cmath>

#include "app/Button.h"
#include "app/SceneNames.h"
#include "app/Globals.h"
#include "app/Shared.h"
#include "parents/DashboardFrame.h"
#include "platform/Platform.h"
#include "platform/native/Links.h"

namespace parents {

using namespace platform;

namespace {

// Both settings are read afresh at each tap. If either is empty, the tap ends in one log line and
// the platform is never called, so the options that reach openStorePage() carry a package name and
// exactly one store.
void openStorePage() {
    StoreOptions o;
    o.androidPackage = settings::get("store_android_package");
    const std::string store = settings::get("store_android_store");
    if (o.androidPackage.empty() || store.empty()) {
        logLine("parents: the store identifiers are not set; the store page is not opened");
        return;
    }
    o.androidStores = {store};
    native().openStorePage(o);
}

// The address is checked before the mail is put together, so an unset or malformed setting costs a
// log line and no half-filled composer opens. When composeMail() reports false, the parent gets an
// alert, since the tap would otherwise seem to do nothing.
void contact() {
    const std::string to = settings::get("support_email");
    if (!links::isMailAddress(to)) {
        logLine("parents: the support e-mail setting is not an address (\"" + to + "\")");
        return;
    }
    MailOptions m;
    m.to = {to};
    m.subject = "Message for Quorvel Apps";
    m.body = "Enter your message here.\n\nFrom,\n\n";
    if (!native().composeMail(m)) {
        native().openAlert({"Error", "Please setup the email application on your device first and then try again.",
                            {"OK"}, nullptr});
    }
}

}  // namespace

// create() does all the work and the class keeps no members: the items belong to the two groups of
// the view, and their tap handlers capture nothing of the scene.
class DashboardHome : public Scene {
public:
    void create() override {
        auto& g = app::g();
        auto back = display::makeGroup(view());
        auto front = display::makeGroup(view());
        insert_dashboard_frame(*back, Tab::Home);

        // On an iPad p lowers the right-hand anchor while e lifts the items, so the two partly
        // cancel. The contact button lands at screenH / 2 + 20 + 10 - 70 - 14, which is screenH /
        // 2 - 54, against - 50 elsewhere.
        const bool iPad = system::model() == "iPad";
        const double e = iPad ? 14 : 0, l = iPad ? 12 : 0, p = iPad ? 10 : 0;
        noteLayout("iPad_email_y", e);
        noteLayout("leftSide_iPad_y", l);
        noteLayout("pinkArea_iPad_y", p);

        // The fractions 10.3 and 3.7 of 14 mirror each other about the middle: on a width of 480
        // this column centres at about 353.1 and the logos at about 126.9, before the iPad shift
        // l.
        const double ax = g.screenW / 14 * 10.3;
        const double ay = g.screenH / 2 + 20 + p;
        const double ah = g.viewableScreenH / 1.5;
        // The layout hangs on this box; it is never shown.
        auto anchor = display::makeRoundedRect(front.get(), ax, ay, g.viewableScreenW / 2.6, ah, 12);
        anchor->visible = false;

        const double top = ay - ah / 2 - 5;
        auto divider = display::makeLine(front.get(), ax - 104, top, ax - 104, top + 190);
        divider->lineWidth = 1;
        divider->setLineColor(Color::gray(0));
        divider->alpha = 0.3;

        const double logoX = g.screenW / 14 * 3.7 + l;
        linkItem(front.get(), "images/dashboard_quorvel.png", 181, 77, logoX, ay - 50 - e, "website_1");
        linkItem(front.get(), "images/dashboard_quorvelMom.png", 198, 65, logoX, ay + 46 - e, "website_2");

        auto contactButton = image(front.get(), "images/dashboard_contact.png", 178, 46, ax, ay - 70 - e);
        app::makeTapItem(*contactButton, contact, app::Click::PlopOnPress);

        auto rate = image(front.get(), "images/dashboard_rate.png", 176, 43, ax, ay - e);
        app::makeTapItem(*rate, openStorePage);

        image(front.get(), "images/title_follow.png", 70, 9, ax, ay + 50 - e);
        // At 0.8 the icons are 29.6 wide, so the spacing of 38 leaves a gap of 8.4 between
        // neighbours.
        linkItem(front.get(), "images/icon_facebook.png", 37, 37, ax - 38, ay + 76 - e, "facebook_page")->scale(0.8, 0.8);
        linkItem(front.get(), "images/icon_twitter.png", 37, 37, ax, ay + 76 - e, "twitter_page")->scale(0.8, 0.8);
        linkItem(front.get(), "images/icon_youtube.png", 37, 37, ax + 38, ay + 76 - e, "youtube_page")->scale(0.8, 0.8);
    }

private:
    static std::shared_ptr<Image> image(Group* layer, const char* path, double w, double h, double x, double y) {
        auto img = display::makeImage(layer, path, w, h);
        img->x = x;
        img->y = y;
        return img;
    }

    // An item that flashes on a single tap and opens the address of a setting.
    static std::shared_ptr<Image> linkItem(Group* layer, const char* path, double w, double h, double x, double y,
                                           const std::string& settingKey) {
        auto img = image(layer, path, w, h, x, y);
        // The key is captured by value because the handler outlives this call; the address itself
        // is looked up only at the tap.
        app::makeTapItem(*img, [settingKey] { openAddress(settingKey); });
        return img;
    }
};

PLATFORM_REGISTER_SCENE(DashboardHome, app::scene::kParentsHome);

}  // namespace parents
