#pragma once
// Reads the pixel size of a PNG or JPEG file from its header, without decoding it.
#include <string>

namespace platform {
bool readImageSize(const std::string& path, int& width, int& height);
}
