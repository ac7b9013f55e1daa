#pragma once
// Audio on the virtual clock: no sound card; positions advance with the engine clock
// and every call is logged to the recorder for tests and the scenario runner.
#include <memory>

#include "platform/audio/Audio.h"

namespace platform {
std::unique_ptr<Audio> makeHeadlessAudio();
}
