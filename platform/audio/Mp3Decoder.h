#pragma once
// MP3 files read through libmpg123: the length of a file, and a reader that hands out
// interleaved stereo float frames at the mixer's rate whatever the file's own rate and
// channel count. A reader is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Mp3Info {
    bool ok = false;
    std::string error;            // why the file cannot be played, when !ok
    long fileRate = 0;            // Hz
    int fileChannels = 0;         // 1 or 2
    std::int64_t fileFrames = 0;  // frames at the file's rate, counted by scanning the file
};

// Opens the file and counts its frames without decoding them (cheap enough to do on load).
Mp3Info probeMp3(const std::string& path);

class Mp3Reader {
  public:
    // outRate: the frame rate read() delivers (Hz).
    static std::unique_ptr<Mp3Reader> open(const std::string& path, int outRate, std::string& error);
    ~Mp3Reader();
    Mp3Reader(const Mp3Reader&) = delete;
    Mp3Reader& operator=(const Mp3Reader&) = delete;

    // Fills out with up to frames stereo frames (2 floats each); returns how many were
    // written. Fewer than asked means the end of the file was reached (see atEnd()).
    std::size_t read(float* out, std::size_t frames);
    bool atEnd() const { return atEnd_; }
    // Back to the first frame.
    bool rewind();
    const Mp3Info& info() const { return info_; }

  private:
    struct Impl;
    explicit Mp3Reader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    Mp3Info info_;
    bool atEnd_ = false;
};

// Decodes a whole file into interleaved stereo frames at outRate. False (and error) when
// the file cannot be played or holds no audio.
bool decodeMp3(const std::string& path, int outRate, std::vector<float>& stereo, std::string& error);

}  // namespace platform
