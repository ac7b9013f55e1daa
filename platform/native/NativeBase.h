#pragma once
// What the native backends share: alerts drawn by the platform, the checks on every
// address, the web view's address requests, and, headless, the record of everything
// handed to the desktop (the scenario runner's "opened"). A backend supplies the hand-over itself, the
// mail handler test and the probe.
#include <memory>
#include <string>

#include "platform/native/Alerts.h"
#include "platform/native/Native.h"

namespace platform {

class NativeBase : public Native {
  public:
    NativeBase();
    ~NativeBase() override;

    void openAlert(AlertOptions o) override { alerts_.show(std::move(o)); }
    void closeAlert() override { alerts_.close(0); }
    bool escape() override { return alerts_.close(0); }
    bool alertShowing() const override { return alerts_.showing(); }
    bool pressAlertButton(int index) override { return index >= 1 && alerts_.close(index); }

    bool openAddress(const std::string& url) override;
    bool canComposeMail() const override { return mailHandlerPresent(); }
    bool composeMail(const MailOptions& o) override;
    bool openStorePage(const StoreOptions& o) override;
    std::shared_ptr<WebView> makeWebView(double x, double y, double w, double h) override;

  protected:
    // Gives a checked address to the desktop; false when it could not.
    virtual bool handOff(const std::string& url) = 0;
    virtual bool mailHandlerPresent() const = 0;
    // Records what reached the desktop, when this backend records (headless).
    void record(nlohmann::json entry);
    void recordTo(bool on) { recording_ = on; }
    const AlertStack& alerts() const { return alerts_; }

  private:
    class View;
    AlertStack alerts_;
    bool recording_ = false;
    std::shared_ptr<NativeBase*> self_;  // lets web views outlive the services safely
};

}  // namespace platform
