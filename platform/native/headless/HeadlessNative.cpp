#include "platform/native/headless/HeadlessNative.h"

#include "platform/core/Engine.h"
#include "platform/record/Recorder.h"

namespace platform {

HeadlessNative::HeadlessNative() {
    recordTo(true);
    Recorder::install().setAlertSource([this] { return alerts().json(); });
}

HeadlessNative::~HeadlessNative() {
    if (auto* r = Recorder::installed()) r->setAlertSource({});
}

// No network here: the answer is the one the test set, on the next frame.
void HeadlessNative::probeTcp(const std::string&, int, double, std::function<void(bool)> onDone) {
    // The answer is the application's (a caller that needs its own scene binds to it).
    if (onDone) onDone = Owner::application().bind(std::move(onDone));
    pending_.push_back(std::move(onDone));
}

void HeadlessNative::update(double) {
    auto p = std::move(pending_);
    pending_.clear();
    for (auto& fn : p)
        if (fn) fn(connects_);
}

std::unique_ptr<Native> makeHeadlessNative() {
    return std::make_unique<HeadlessNative>();
}

Native& native() {
    return Engine::get().native();
}

}  // namespace platform
