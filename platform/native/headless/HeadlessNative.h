#pragma once
// Native services without a desktop: everything handed over is recorded, alerts are drawn
// and wait for a press, and the test decides whether a mail handler exists and what the
// probe answers.
#include <memory>

#include "platform/native/NativeBase.h"

namespace platform {

class HeadlessNative final : public NativeBase {
  public:
    // Records into the run's recorder, and shows it the alert on top.
    HeadlessNative();
    ~HeadlessNative() override;
    void setMailHandler(bool present) { mail_ = present; }        // present unless told
    void setProbeAnswer(bool connects) { connects_ = connects; }  // no network unless told

    // The probe answers on the next frame.
    void probeTcp(const std::string& host, int port, double timeoutMs,
                  std::function<void(bool)> onDone) override;
    void update(double now) override;
    bool busy() const override { return !pending_.empty(); }

  protected:
    bool handOff(const std::string&) override { return true; }
    bool mailHandlerPresent() const override { return mail_; }

  private:
    bool mail_ = true;
    bool connects_ = false;
    std::vector<std::function<void(bool)>> pending_;
};

std::unique_ptr<Native> makeHeadlessNative();

}  // namespace platform
