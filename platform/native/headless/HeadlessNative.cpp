#include "platform/native/headless/HeadlessNative.h"

#include <deque>
#include <optional>

#include "platform/core/Engine.h"

namespace platform {

namespace {

class HeadlessWebView final : public WebView {
public:
    explicit HeadlessWebView(nlohmann::json* log) : log_(log) {}
    void request(const std::string& url) override {
        const bool allowed = !onUrlRequest || onUrlRequest(url);
        log_->push_back({{"t", Engine::get().now()}, {"kind", "webview"}, {"target", url}, {"allowed", allowed}});
    }
    void removeSelf() override {}

private:
    nlohmann::json* log_;
};

class HeadlessNative final : public Native {
public:
    void showAlert(AlertOptions o) override { alert_ = std::move(o); }
    void cancelAlert() override { alert_.reset(); }
    bool openURL(const std::string& url) override {
        record("url", url);
        return true;
    }
    bool canShowMail() const override { return true; }
    bool showMailComposer(const MailOptions& o) override {
        nlohmann::json e = {{"t", Engine::get().now()}, {"kind", "mail"}, {"target", o.to.empty() ? "" : o.to[0]},
                            {"subject", o.subject}, {"body", o.body}};
        opened_.push_back(std::move(e));
        return true;
    }
    bool showStorePopup(const StoreOptions& o) override {
        nlohmann::json e = {{"t", Engine::get().now()}, {"kind", "store"},
                            {"target", o.androidAppPackageName.empty() ? o.iOSAppId : o.androidAppPackageName},
                            {"iOSAppId", o.iOSAppId}, {"androidAppPackageName", o.androidAppPackageName}};
        opened_.push_back(std::move(e));
        return true;
    }
    void probeTcp(const std::string& host, int port, double, std::function<void(bool)> onDone) override {
        // No network here: the probe answers "no connection" on the next frame.
        pending_.push_back(std::move(onDone));
        opened_.push_back({{"t", Engine::get().now()}, {"kind", "probe"}, {"target", host + ":" + std::to_string(port)}});
    }
    std::shared_ptr<WebView> newWebView(double x, double y, double w, double h) override {
        auto v = std::make_shared<HeadlessWebView>(&opened_);
        v->x = x;
        v->y = y;
        v->width = w;
        v->height = h;
        return v;
    }
    void update(double) override {
        auto p = std::move(pending_);
        pending_.clear();
        for (auto& fn : p)
            if (fn) fn(false);
    }
    nlohmann::json drainOpened() override {
        auto out = std::move(opened_);
        opened_ = nlohmann::json::array();
        return out;
    }
    nlohmann::json alertJson() const override {
        if (!alert_) return nullptr;
        return {{"title", alert_->title}, {"message", alert_->message}, {"buttons", alert_->buttons}};
    }
    bool pressAlertButton(int index) override {
        if (!alert_ || index < 1 || index > static_cast<int>(alert_->buttons.size())) return false;
        auto cb = alert_->onComplete;
        alert_.reset();
        if (cb) cb(index);
        return true;
    }

private:
    void record(const char* kind, const std::string& target) {
        opened_.push_back({{"t", Engine::get().now()}, {"kind", kind}, {"target", target}});
    }
    std::optional<AlertOptions> alert_;
    nlohmann::json opened_ = nlohmann::json::array();
    std::vector<std::function<void(bool)>> pending_;
};

}  // namespace

std::unique_ptr<Native> makeHeadlessNative() { return std::make_unique<HeadlessNative>(); }

Native& native() { return Engine::get().native(); }

}  // namespace platform
