/*
 * Opens files close-on-exec and wraps them for SDL; image loading goes through the same opener,
 * then hands the wrapper on.
 */
#include "platform/system/SdlFiles.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::system {

SDL_RWops* openFileForSdl(const std::string& path) {
    // "e": O_CLOEXEC.
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) {
        SDL_SetError("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    // SDL owns f only after a successful wrap.
    if (!rw) std::fclose(f);
    return rw;
}

SDL_Surface* loadImageFile(const std::string& path) {
    SDL_RWops* rw = openFileForSdl(path);
    if (!rw) return nullptr;
    const auto dot = path.find_last_of('.');
    const std::string type = dot == std::string::npos ? "" : path.substr(dot + 1);
    // The 1 makes SDL_image close rw, on failure too; without an extension the null type leaves
    // detection to the contents.
    return IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : type.c_str());
}

}  // namespace platform::system
