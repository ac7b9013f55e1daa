#include "platform/audio/headless/HeadlessAudio.h"

#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/record/Recorder.h"

namespace platform {

// The real mixer without a device: positions follow the virtual clock, and only the
// lengths of the files are read, so tests hear nothing but time sounds exactly.
std::unique_ptr<Audio> makeHeadlessAudio() {
    Recorder::install();
    return std::make_unique<Mixer>(
        Mixer::Options{.rate = 48000, .decode = false, .clockDriven = true, .record = true});
}

Audio& audio() {
    return Engine::get().audio();
}

}  // namespace platform
