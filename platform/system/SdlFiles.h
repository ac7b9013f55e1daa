#pragma once
// Files read through SDL and SDL_image, opened close-on-exec. SDL's own opening by name
// (SDL_RWFromFile, IMG_Load) leaves the file open across an exec, so a program the game
// starts (the desktop's browser) could inherit it.
#include <SDL.h>

#include <string>

namespace platform::system {

// Null, with SDL's error set, when the file cannot be opened.
SDL_RWops* openFileForSdl(const std::string& path);
// An image file as IMG_Load reads it (its type known by its extension or its contents).
SDL_Surface* loadImageFile(const std::string& path);

}  // namespace platform::system
