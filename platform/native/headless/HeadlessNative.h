#pragma once
// Native services without a desktop: everything is recorded; alerts wait for a press.
#include <memory>

#include "platform/native/Native.h"

namespace platform {
std::unique_ptr<Native> makeHeadlessNative();
}
