#include "platform/display/ImageInfo.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace platform {

bool readImageSize(const std::string& path, int& width, int& height) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    unsigned char head[24];
    if (!f.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::equal(png, png + 8, head)) {
        width = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
        height = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
        return width > 0 && height > 0;
    }
    if (head[0] != 0xFF || head[1] != 0xD8) return false;
    // JPEG: walk the markers to the first start-of-frame.
    f.seekg(2);
    for (;;) {
        unsigned char m[4];
        if (!f.read(reinterpret_cast<char*>(m), 4)) return false;
        if (m[0] != 0xFF) return false;
        const int marker = m[1];
        const int len = (m[2] << 8) | m[3];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            unsigned char sof[5];
            if (!f.read(reinterpret_cast<char*>(sof), 5)) return false;
            height = (sof[1] << 8) | sof[2];
            width = (sof[3] << 8) | sof[4];
            return width > 0 && height > 0;
        }
        if (len < 2) return false;
        f.seekg(len - 2, std::ios::cur);
    }
}

}  // namespace platform
