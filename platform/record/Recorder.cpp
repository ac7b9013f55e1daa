/*
 * Keeps the run's single recorder and the JSON it gathers: entries are stamped with the engine's
 * time as they arrive and handed over whole when drained.
 */
#include "platform/record/Recorder.h"

#include <cassert>
#include <memory>

#include "platform/core/Engine.h"

namespace platform {

namespace {
std::unique_ptr<Recorder>& slot() {
    static std::unique_ptr<Recorder> r;
    return r;
}
double stamp() {
    // Calls made while no engine runs are stamped 0.
    return Engine::running() ? Engine::get().now() : 0.0;
}
}  // namespace

Recorder& Recorder::install() {
    if (!slot()) slot() = std::make_unique<Recorder>();
    return *slot();
}
Recorder* Recorder::installed() {
    return slot().get();
}
void Recorder::uninstall() {
    slot().reset();
}

void Recorder::audioCall(nlohmann::json call) {
    call["t"] = stamp();
    // A run that never drains keeps the newest calls only.
    constexpr std::ptrdiff_t kKeep = 4096;
    // Trims in blocks: at 8192 entries the oldest 4096 go, so the costly erase from the front is
    // rare.
    if (static_cast<std::ptrdiff_t>(audio_.size()) >= 2 * kKeep)
        audio_.erase(audio_.begin(), audio_.begin() + kKeep);
    audio_.push_back(std::move(call));
}

nlohmann::json Recorder::drainAudioCalls() {
    auto out = std::move(audio_);
    // A moved-from json is null; the fresh array makes a drain without new calls return []
    // instead.
    audio_ = nlohmann::json::array();
    return out;
}

void Recorder::opened(nlohmann::json entry) {
    entry["t"] = stamp();
    opened_.push_back(std::move(entry));
}

nlohmann::json Recorder::drainOpened() {
    auto out = std::move(opened_);
    opened_ = nlohmann::json::array();
    return out;
}

const nlohmann::json* Recorder::noted(const std::string& name) const {
    auto it = notes_.find(name);
    return it == notes_.end() ? nullptr : &it->second;
}

Recorder& recorder() {
    // Where asserts are compiled out, the next line creates a missing recorder.
    assert(Recorder::installed() && "the recorder exists only with the headless backends");
    return Recorder::install();
}

void noteLayout(const std::string& name, double value) {
    if (auto* r = Recorder::installed()) r->note(name, value);
}

}  // namespace platform
