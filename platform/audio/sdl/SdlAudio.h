#pragma once
// Real sound through an SDL audio device: the shared mixer runs on SDL's audio thread
// (44.1 kHz or the device's own rate, stereo float, 10 ms buffers), streams are decoded
// ahead on a thread of their own in blocks of a quarter second, and completion callbacks
// still reach the game in Audio::update() on the loop thread. While nothing plays, both
// threads sleep until a sound starts. When no device opens, SDL's dummy driver stands in;
// when even that fails, sounds are timed by the engine clock. The game goes on in every case.
#include <memory>

#include "platform/audio/Audio.h"

namespace platform {

// For EngineConfig::makeAudio of the game executable.
std::unique_ptr<Audio> makeSdlAudio();

}  // namespace platform
