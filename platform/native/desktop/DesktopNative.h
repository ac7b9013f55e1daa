#pragma once
// Native services on the desktop: addresses, the store page and the mail form go to
// the desktop's own handlers through SDL_OpenURL (which runs xdg-open without a shell);
// the probe uses real sockets. The web view opens its pages in the desktop's browser
// instead of inside the game window: an embedded browser engine would tie the game to one
// toolkit and its event loop, while the browser is always there.
#include <memory>

#include "platform/native/Native.h"

namespace platform {
std::unique_ptr<Native> makeDesktopNative();
}
