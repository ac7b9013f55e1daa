#pragma once
// Small MP3 files for the audio tests: two tones in tests/fixtures/audio, and broken files
// written on the spot into the test's documents folder.
#include <fstream>
#include <string>

namespace audio_test {

// 0.5 s of a 440 Hz tone at half scale, 44.1 kHz stereo.
inline std::string stereo44k() {
    return std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/audio/tone_stereo_44k.mp3";
}
// 0.25 s (5512 frames) of a 660 Hz tone at half scale, 22.05 kHz mono.
inline std::string mono22k() {
    return std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/audio/tone_mono_22k.mp3";
}
constexpr double kStereoMs = 500;
constexpr double kMonoMs = 5512 * 1000.0 / 22050;

inline std::string writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The first n bytes of a fixture.
inline std::string truncated(const std::string& from, const std::string& to, std::size_t n) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return writeFile(to, bytes);
}

}  // namespace audio_test
