#pragma once
// Native services: alerts, web addresses, the mail form, the store page, a TCP
// connectivity probe and an embedded web view. Headless, all of them are recorded so
// tests can read them and press alert buttons.
//
// Alerts are drawn by the platform itself over everything (the stage's platform layer),
// in content units, and are modal: while one shows, touches and taps outside its buttons
// go nowhere. A newer alert shows above an older one. Every callback runs on the loop.
//
// Only http, https and mailto addresses are handed on; anything else is refused with a
// console line and reported as not opened. Nothing from outside is passed through a shell.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct AlertOptions {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    // index: 1-based button pressed; 0 when closed without a button (Escape).
    std::function<void(int index)> onComplete;
};

struct MailOptions {
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool htmlBody = false;
};

struct StoreOptions {
    std::string appleAppId;
    std::string androidPackage;
    std::vector<std::string> androidStores;
};

class WebView {
public:
    virtual ~WebView() = default;
    virtual void request(const std::string& url) = 0;
    virtual void close() = 0;
    // Every address the view is asked to load goes here first; return false to refuse it.
    std::function<bool(const std::string& url)> onAddress;
    double x = 0, y = 0, width = 0, height = 0;
};

class Native {
public:
    virtual ~Native() = default;
    virtual void openAlert(AlertOptions o) = 0;
    // Closes the alert on top without a button (its callback gets 0).
    virtual void closeAlert() = 0;
    virtual bool openAddress(const std::string& url) = 0;
    virtual bool canComposeMail() const = 0;
    // false when no mail handler can take it.
    virtual bool composeMail(const MailOptions& o) = 0;
    // The store page of the app: the Android package on the first supported store we know
    // ("google"; an empty list means it), else the iOS app on the App Store.
    virtual bool openStorePage(const StoreOptions& o) = 0;
    // Connects without blocking the loop; the callback runs on the loop with the outcome,
    // at the latest when timeoutMs (of the engine's clock) has passed. A host that does not
    // resolve fails. The platform gives up after 10 s whatever the time-out asked. The
    // socket is closed as soon as the answer is known.
    virtual void probeTcp(const std::string& host, int port, double timeoutMs,
                          std::function<void(bool connected)> onDone) = 0;
    virtual std::shared_ptr<WebView> makeWebView(double x, double y, double w, double h) = 0;

    virtual void update(double now) = 0;
    // The Escape (back) key: closes the alert on top without a button. False when none shows.
    virtual bool escape() { return false; }
    // Something is under way (a probe): the loop must keep polling update().
    virtual bool busy() const { return false; }

    // Whether an alert shows (the window's Escape closes it).
    virtual bool alertShowing() const = 0;
    // Presses a button of the alert on top, as a finger would (tests, the scenario runner).
    virtual bool pressAlertButton(int index) = 0;  // 1-based
};

Native& native();

}  // namespace platform
