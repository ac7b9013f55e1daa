// Helpers of the asset pack tests: where the shared documents are, and reading
// the sizes of generated pictures without decoding them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace packtest {

// The project's shared folder lies beside the main checkout; a worktree sits one
// level deeper.
inline std::optional<std::filesystem::path> sharedFile(const std::string& name) {
    std::filesystem::path src = TIBBLEROO_SOURCE_DIR;
    for (auto dir : {src / ".." / "shared", src / ".." / ".." / "shared"})
        if (std::filesystem::exists(dir / name)) return dir / name;
    return std::nullopt;
}

inline std::vector<std::vector<std::string>> readTsv(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        rows.push_back(cells);
    }
    return rows;
}

// Width and height from a PNG's header, or nothing if the file is not a PNG.
inline std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), 24)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return std::nullopt;
    auto be = [&](int o) {
        return int(uint32_t(h[o]) << 24 | uint32_t(h[o + 1]) << 16 | uint32_t(h[o + 2]) << 8 | h[o + 3]);
    };
    return std::make_pair(be(16), be(20));
}

// Width and height from a baseline or progressive JPEG's frame header.
inline std::optional<std::pair<int, int>> jpegSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 4 || d[0] != 0xff || d[1] != 0xd8) return std::nullopt;
    size_t i = 2;
    while (i + 9 < d.size()) {
        if (d[i] != 0xff) return std::nullopt;
        unsigned char marker = d[i + 1];
        size_t len = size_t(d[i + 2]) << 8 | d[i + 3];
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2)
            return std::make_pair(int(d[i + 7]) << 8 | d[i + 8], int(d[i + 5]) << 8 | d[i + 6]);
        i += 2 + len;
    }
    return std::nullopt;
}

inline std::optional<std::pair<int, int>> imageSize(const std::filesystem::path& file) {
    if (file.extension() == ".jpg") return jpegSize(file);
    return pngSize(file);
}

}  // namespace packtest
