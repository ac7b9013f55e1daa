/*
 * Checks the signature in the first 24 bytes, then takes the size from a PNG's fixed positions or
 * walks a JPEG's segments to a frame header, giving false for a file that is neither or ends
 * early.
 */
#include "platform/display/ImageInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {

bool readImageSize(const std::string& path, int& width, int& height) {
    // Close-on-exec ("e"), like every file the game opens.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file) return false;
    std::FILE* f = file.get();
    auto read = [f](unsigned char* into, std::size_t n) { return std::fread(into, 1, n, f) == n; };
    unsigned char head[24];
    if (!read(head, sizeof head)) return false;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::equal(png, png + 8, head)) {
        // Both numbers are big-endian: 00 00 01 E0 gives 480. A first byte of 0x80 or more makes
        // the int negative, which the test below refuses.
        width = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
        height = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
        return width > 0 && height > 0;
    }
    if (head[0] != 0xFF || head[1] != 0xD8) return false;
    // JPEG: walk the markers to the first start-of-frame.
    if (std::fseek(f, 2, SEEK_SET) != 0) return false;
    for (;;) {
        unsigned char m[4];
        if (!read(m, 4)) return false;
        if (m[0] != 0xFF) return false;
        const int marker = m[1];
        const int len = (m[2] << 8) | m[3];
        // C4, C8 and CC lie among the frame markers but are not frame headers.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            unsigned char sof[5];
            if (!read(sof, 5)) return false;
            // sof[0] is the sample precision; height comes before width.
            height = (sof[1] << 8) | sof[2];
            width = (sof[3] << 8) | sof[4];
            return width > 0 && height > 0;
        }
        // The length counts its own two bytes, already read: 16 leaves 14 to skip, and less than 2
        // would seek backwards.
        if (len < 2) return false;
        if (std::fseek(f, len - 2, SEEK_CUR) != 0) return false;
    }
}

}  // namespace platform
