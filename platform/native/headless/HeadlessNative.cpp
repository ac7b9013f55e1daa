#include "platform/native/headless/HeadlessNative.h"

#include "platform/core/Engine.h"

namespace platform {

void HeadlessNative::probeTcp(const std::string& host, int port, double, std::function<void(bool)> onDone) {
    pending_.push_back(std::move(onDone));
    record({{"kind", "probe"}, {"target", host + ":" + std::to_string(port)}});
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
