#include "platform/native/NativeBase.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/native/Links.h"
#include "platform/record/Recorder.h"

namespace platform {

// A web view that hands every address it is asked to load, once its handler agrees, to
// the backend. On the desktop that is the desktop's browser: the page opens there rather
// than inside the game window, and links followed in the browser are the browser's.
class NativeBase::View final : public WebView {
  public:
    explicit View(std::weak_ptr<NativeBase*> owner) : owner_(std::move(owner)) {}
    void request(const std::string& url) override {
        if (removed_) return;
        const bool allowed = !onAddress || onAddress(url);
        auto owner = owner_.lock();
        if (!owner) return;
        NativeBase& n = **owner;
        const bool valid = links::isAllowedAddress(url);
        if (!valid) logLine(links::refusal("web view: refused address", url));
        if (!allowed || !valid) return;
        if (!n.handOff(url)) logLine("web view: the desktop could not open " + links::shown(url));
        // What reaches the desktop is an address like any other; the runner's "opened" shows it so.
        n.record({{"kind", "url"}, {"target", url}, {"via", "webview"}});
    }
    void close() override { removed_ = true; }

  private:
    std::weak_ptr<NativeBase*> owner_;
    bool removed_ = false;
};

NativeBase::NativeBase() : self_(std::make_shared<NativeBase*>(this)) {}
NativeBase::~NativeBase() = default;

void NativeBase::record(nlohmann::json entry) {
    if (!recording_) return;
    if (auto* r = Recorder::installed()) r->opened(std::move(entry));
}

bool NativeBase::openAddress(const std::string& url) {
    if (!links::isAllowedAddress(url)) {
        logLine(links::refusal("open: refused address", url));
        return false;
    }
    if (!handOff(url)) {
        logLine("open: the desktop could not open " + links::shown(url));
        return false;
    }
    record({{"kind", "url"}, {"target", url}});
    return true;
}

bool NativeBase::composeMail(const MailOptions& o) {
    if (!mailHandlerPresent()) {
        logLine("mail: no mail handler on this desktop");
        return false;
    }
    const std::string url = links::mailtoAddress(o);
    if (url.empty() || !handOff(url)) return false;
    record({{"kind", "mail"},
            {"target", o.to.empty() ? "" : o.to[0]},
            {"to", o.to},
            {"subject", o.subject},
            {"body", o.body},
            {"url", url}});
    return true;
}

bool NativeBase::openStorePage(const StoreOptions& o) {
    const std::string url = links::storeAddress(o);
    if (url.empty()) return false;
    if (!handOff(url)) {
        logLine("store: the desktop could not open " + url);
        return false;
    }
    record({{"kind", "store"},
            {"target", o.androidPackage.empty() ? o.appleAppId : o.androidPackage},
            {"appleAppId", o.appleAppId},
            {"androidPackage", o.androidPackage},
            {"url", url}});
    return true;
}

std::shared_ptr<WebView> NativeBase::makeWebView(double x, double y, double w, double h) {
    auto v = std::make_shared<View>(self_);
    v->x = x;
    v->y = y;
    v->width = w;
    v->height = h;
    return v;
}

}  // namespace platform
