#include "platform/audio/Mp3Decoder.h"

#include <SDL.h>
#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// A decoder and the file it reads. The file is opened here, close-on-exec, and handed to
// the decoder: mpg123's own opening by name leaves it open across an exec, and a stream
// stays open while it plays, so a browser the game starts would inherit it.
class Handle {
  public:
    Handle() = default;
    explicit Handle(mpg123_handle* h) : h_(h) {}
    Handle(Handle&& o) noexcept : h_(std::exchange(o.h_, nullptr)), fd_(std::exchange(o.fd_, -1)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, nullptr);
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    Handle(std::nullptr_t) {}
    ~Handle() { reset(); }
    mpg123_handle* get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    bool open(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return fd_ >= 0 && mpg123_open_fd(h_, fd_) == MPG123_OK;
    }

  private:
    void reset() {
        if (h_) {
            mpg123_close(h_);
            mpg123_delete(h_);
            h_ = nullptr;
        }
        if (fd_ >= 0) ::close(fd_);  // mpg123_close leaves a descriptor it was given open
        fd_ = -1;
    }
    mpg123_handle* h_ = nullptr;
    int fd_ = -1;
};

// A handle that decodes to 32-bit float at the file's own rate and channel count; the
// conversion to the mixer's format happens afterwards, so every file decodes the same way.
Handle openHandle(const std::string& path, std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h) {
        error = mpg123_plain_strerror(err);
        return nullptr;
    }
    // The decoder's own notes about broken frames go nowhere: we print one line ourselves.
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (!h.open(path)) {
        error = "cannot open the file";
        return nullptr;
    }
    return h;
}

bool readFormat(mpg123_handle* h, Mp3Info& info) {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1) {
        info.error = "not an MP3 file";
        return false;
    }
    info.fileRate = rate;
    info.fileChannels = channels;
    return true;
}

}  // namespace

Mp3Info probeMp3(const std::string& path) {
    Mp3Info info;
    Handle h = openHandle(path, info.error);
    if (!h || !readFormat(h.get(), info)) return info;
    // Scanning reads every frame header, so the length is exact even without a length tag.
    mpg123_scan(h.get());
    const off_t frames = mpg123_length(h.get());
    if (frames <= 0) {
        info.error = "no audio in the file";
        return info;
    }
    info.fileFrames = frames;
    info.ok = true;
    return info;
}

struct Mp3Reader::Impl {
    Handle handle;
    SDL_AudioStream* convert = nullptr;
    int outRate = 0;
    bool decoderDone = false;
    bool flushed = false;
    std::vector<float> pending;  // converted frames of an earlier format, handed out first
    std::size_t pendingAt = 0;
    // At the file's own rate nothing needs resampling: decoded frames go out as they are,
    // mono ones doubled to stereo, without the converter.
    bool direct = false;
    int channels = 2;
    std::vector<float> ready;  // decoded frames not yet handed out, when direct
    std::size_t readyAt = 0;

    ~Impl() {
        if (convert) SDL_FreeAudioStream(convert);
    }
    bool makeConverter(long rate, int channels) {
        if (convert) SDL_FreeAudioStream(convert);
        convert = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                     AUDIO_F32SYS, 2, outRate);
        return convert != nullptr;
    }
};

Mp3Reader::Mp3Reader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Mp3Reader::~Mp3Reader() = default;

std::unique_ptr<Mp3Reader> Mp3Reader::open(const std::string& path, int outRate, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->outRate = outRate;
    impl->handle = openHandle(path, error);
    if (!impl->handle) return nullptr;
    Mp3Info info;
    if (!readFormat(impl->handle.get(), info)) {
        error = info.error;
        return nullptr;
    }
    impl->direct = info.fileRate == outRate && info.fileChannels <= 2;
    impl->channels = info.fileChannels;
    if (!impl->makeConverter(info.fileRate, info.fileChannels)) {
        error = std::string("no converter: ") + SDL_GetError();
        return nullptr;
    }
    info.ok = true;
    std::unique_ptr<Mp3Reader> r(new Mp3Reader(std::move(impl)));
    r->info_ = info;
    return r;
}

std::size_t Mp3Reader::read(float* out, std::size_t frames) {
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(float));
    std::size_t got = 0;
    Impl& d = *impl_;
    while (got < frames) {
        if (d.pendingAt < d.pending.size()) {
            const std::size_t n = std::min(frames - got, (d.pending.size() - d.pendingAt) / 2);
            std::copy_n(d.pending.data() + d.pendingAt, n * 2, out + got * 2);
            d.pendingAt += n * 2;
            got += n;
            continue;
        }
        if (d.direct && d.readyAt < d.ready.size()) {
            const std::size_t n = std::min(frames - got, (d.ready.size() - d.readyAt) / 2);
            std::copy_n(d.ready.data() + d.readyAt, n * 2, out + got * 2);
            d.readyAt += n * 2;
            got += n;
            continue;
        }
        const int avail = d.direct ? 0 : SDL_AudioStreamAvailable(d.convert);
        if (avail >= kFrameBytes) {
            const int want = static_cast<int>(std::min<std::size_t>(frames - got, 1 << 20)) * kFrameBytes;
            const int n = SDL_AudioStreamGet(d.convert, out + got * 2,
                                             std::min(avail, want) / kFrameBytes * kFrameBytes);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n / kFrameBytes);
            continue;
        }
        if (d.decoderDone) {
            if (!d.flushed) {
                SDL_AudioStreamFlush(d.convert);
                d.flushed = true;
                continue;
            }
            atEnd_ = true;
            break;
        }
        off_t num = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int rc = mpg123_decode_frame(d.handle.get(), &num, &audio, &bytes);
        if (rc == MPG123_OK) {
            if (bytes > 0 && d.direct) {
                const auto* in = reinterpret_cast<const float*>(audio);
                const std::size_t samples = bytes / sizeof(float);
                d.ready.resize(d.channels == 1 ? samples * 2 : samples / 2 * 2);
                d.readyAt = 0;
                if (d.channels == 1)
                    for (std::size_t i = 0; i < samples; ++i) d.ready[2 * i] = d.ready[2 * i + 1] = in[i];
                else
                    std::copy_n(in, d.ready.size(), d.ready.data());
            } else if (bytes > 0) {
                SDL_AudioStreamPut(d.convert, audio, static_cast<int>(bytes));
            }
        } else if (rc == MPG123_NEW_FORMAT) {
            Mp3Info f;
            if (!readFormat(d.handle.get(), f)) {
                d.decoderDone = true;
            } else if (f.fileRate != info_.fileRate || f.fileChannels != info_.fileChannels) {
                // A change of format inside one file: keep what was converted, go on in the new one.
                SDL_AudioStreamFlush(d.convert);
                d.pending.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(d.convert)) /
                                 sizeof(float));
                const int n = SDL_AudioStreamGet(d.convert, d.pending.data(),
                                                 static_cast<int>(d.pending.size() * sizeof(float)));
                d.pending.resize(static_cast<std::size_t>(std::max(n, 0)) / sizeof(float) / 2 * 2);
                d.pendingAt = 0;
                info_.fileRate = f.fileRate;
                info_.fileChannels = f.fileChannels;
                d.direct = false;  // a rare file: the converter takes it from here
                if (!d.makeConverter(f.fileRate, f.fileChannels)) {
                    d.decoderDone = d.flushed = true;
                    atEnd_ = true;
                    break;
                }
            }
        } else {
            // The end of the file, or damage the decoder cannot step over: either way the
            // sound ends here.
            d.decoderDone = true;
        }
    }
    return got;
}

bool Mp3Reader::rewind() {
    Impl& d = *impl_;
    SDL_AudioStreamClear(d.convert);
    d.pending.clear();
    d.pendingAt = 0;
    d.ready.clear();
    d.readyAt = 0;
    d.direct = info_.fileRate == d.outRate && info_.fileChannels <= 2;
    d.channels = info_.fileChannels;
    d.decoderDone = d.flushed = atEnd_ = false;
    return mpg123_seek(d.handle.get(), 0, SEEK_SET) >= 0;
}

bool decodeMp3(const std::string& path, int outRate, std::vector<float>& stereo, std::string& error) {
    auto reader = Mp3Reader::open(path, outRate, error);
    if (!reader) return false;
    stereo.clear();
    constexpr std::size_t kChunk = 8192;
    // Room for the whole sound at once, from its length in the file: growing the buffer
    // piece by piece leaves the pieces behind as freed memory.
    const Mp3Info info = probeMp3(path);
    if (info.ok && info.fileRate > 0)
        stereo.reserve((static_cast<std::size_t>(info.fileFrames) * static_cast<std::size_t>(outRate) /
                            static_cast<std::size_t>(info.fileRate) +
                        2 * kChunk) *
                       2);
    std::size_t frames = 0;
    while (!reader->atEnd()) {
        stereo.resize((frames + kChunk) * 2);
        frames += reader->read(stereo.data() + frames * 2, kChunk);
    }
    stereo.resize(frames * 2);
    if (stereo.capacity() > stereo.size() + 4 * kChunk) stereo.shrink_to_fit();
    if (frames == 0) {
        error = "no audio in the file";
        return false;
    }
    return true;
}

}  // namespace platform
