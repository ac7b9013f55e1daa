// What the real backend hears: the mixer decoding files and writing samples, driven by
// hand the way the audio and decoder threads drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Mp3Decoder.h"
#include "tests/platform/audio/AudioTestSupport.h"
#include "tests/support/GameFixture.h"

using namespace platform;
using namespace audio_test;

namespace {

constexpr int kRate = 48000;
constexpr double kTonePeak = 0.5;  // the fixtures' level

class MixerRenderTest : public testing_support::GameFixture {
  protected:
    static Mixer::Options decoding() { return {.rate = kRate, .decode = true, .clockDriven = false}; }
    // Mixes ms of output in device-sized buffers, decoding ahead between them.
    static std::vector<float> render(Mixer& m, double ms) {
        const auto frames = static_cast<std::size_t>(ms * kRate / 1000);
        std::vector<float> out(frames * 2);
        for (std::size_t at = 0; at < frames; at += 512) {
            m.serviceStreams();
            m.mix(out.data() + at * 2, static_cast<std::int64_t>(std::min<std::size_t>(512, frames - at)));
        }
        return out;
    }
    // The loudest sample of one side (0 left, 1 right) between two times.
    static double peak(const std::vector<float>& v, double fromMs, double toMs, int side = 0) {
        double p = 0;
        const auto a = static_cast<std::size_t>(fromMs * kRate / 1000),
                   b = static_cast<std::size_t>(toMs * kRate / 1000);
        for (std::size_t i = a; i < b && 2 * i + 1 < v.size(); ++i)
            p = std::max(p, std::abs(static_cast<double>(v[2 * i + static_cast<std::size_t>(side)])));
        return p;
    }
    // Frames mixed until the channel stops playing, in steps of 64 frames.
    static std::int64_t framesUntilEnd(Mixer& m, int channel) {
        std::vector<float> buf(128);
        std::int64_t n = 0;
        while (m.isPlaying(channel) && n < 10 * kRate) {
            m.serviceStreams();
            m.mix(buf.data(), 64);
            n += 64;
        }
        return n;
    }
};

TEST_F(MixerRenderTest, EveryFileKindPlaysItsWholeLengthAtTheMixerRate) {
    struct Case {
        const char* name;
        std::string path;
        double ms;
    };
    for (const Case& c :
         {Case{"stereo 44.1k", stereo44k(), kStereoMs}, Case{"mono 22.05k", mono22k(), kMonoMs}}) {
        SCOPED_TRACE(c.name);
        Mixer whole(decoding()), stream(decoding());
        auto ws = whole.loadWhole(c.path);
        auto ss = stream.loadStreaming(c.path);
        EXPECT_NEAR(ws->durationMs, c.ms, 2);
        ASSERT_EQ(whole.play(ws, {.channel = 1}), 1);
        ASSERT_EQ(stream.play(ss, {.channel = 1}), 1);
        const auto w = render(whole, c.ms / 2), s = render(stream, c.ms / 2);
        EXPECT_NEAR(peak(w, 0, c.ms / 2, 0), kTonePeak, 0.05);
        EXPECT_NEAR(peak(w, 0, c.ms / 2, 1), kTonePeak, 0.05);  // a mono file plays on both sides
        // The stream, decoded piece by piece, sounds like the sound decoded at once.
        double diff = 0;
        for (std::size_t i = 0; i < w.size(); ++i)
            diff = std::max(diff, std::abs(double(w[i]) - double(s[i])));
        EXPECT_LT(diff, 1e-3);
        const double wholeMs = c.ms / 2 + framesUntilEnd(whole, 1) * 1000.0 / kRate;
        const double streamMs = c.ms / 2 + framesUntilEnd(stream, 1) * 1000.0 / kRate;
        EXPECT_NEAR(wholeMs, c.ms, 3);
        EXPECT_NEAR(streamMs, c.ms, 3);
    }
}

// A file at the mixer's own rate is not resampled: every frame of it comes out, once, with
// a mono file's samples on both sides.
TEST_F(MixerRenderTest, AFileAtTheMixerRateComesOutFrameForFrame) {
    for (const std::string& path : {stereo44k(), mono22k()}) {
        SCOPED_TRACE(path);
        const Mp3Info info = probeMp3(path);
        ASSERT_TRUE(info.ok);
        std::vector<float> pcm;
        std::string error;
        ASSERT_TRUE(decodeMp3(path, static_cast<int>(info.fileRate), pcm, error)) << error;
        EXPECT_EQ(static_cast<std::int64_t>(pcm.size() / 2), info.fileFrames);
        double peakL = 0, sideDiff = 0;
        for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
            peakL = std::max(peakL, std::abs(static_cast<double>(pcm[i])));
            if (info.fileChannels == 1)
                sideDiff = std::max(sideDiff, std::abs(double(pcm[i]) - double(pcm[i + 1])));
        }
        EXPECT_NEAR(peakL, kTonePeak, 0.05);
        EXPECT_EQ(sideDiff, 0);
        // Rewound, the reader starts over and gives the same frames.
        std::string err;
        auto reader = Mp3Reader::open(path, static_cast<int>(info.fileRate), err);
        ASSERT_TRUE(reader);
        std::vector<float> first(2048), again(2048);
        ASSERT_EQ(reader->read(first.data(), 1024), 1024u);
        ASSERT_TRUE(reader->rewind());
        ASSERT_EQ(reader->read(again.data(), 1024), 1024u);
        EXPECT_EQ(first, again);
    }
}

TEST_F(MixerRenderTest, ChannelVolumeIsCappedByItsMaximumAndScaledByTheMaster) {
    struct Case {
        double volume, maxVolume, master, level;
    };
    const Case cases[] = {{1, 1, 1, 1},        {0.5, 1, 1, 0.5},      {1, 0.25, 1, 0.25},
                          {0.5, 1, 0.5, 0.25}, {0.6, 0.3, 0.5, 0.15}, {0, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.maxVolume << " " << c.master);
        Mixer m(decoding());
        auto s = m.loadWhole(stereo44k());
        m.play(s, {.channel = 6});
        m.setVolume(6, c.volume);
        m.setMaxVolume(6, c.maxVolume);
        m.setMasterVolume(c.master);
        EXPECT_NEAR(peak(render(m, 100), 0, 100), kTonePeak * c.level, 0.02);
        EXPECT_TRUE(m.isPlaying(6));
    }
}

TEST_F(MixerRenderTest, EventSoundsIgnoreChannelStopsAndTheMasterVolume) {
    Mixer m(decoding());
    auto click = m.loadEventSound(mono22k());
    auto music = m.loadWhole(stereo44k());
    m.play(music, {.channel = 16});
    m.setMasterVolume(0);
    m.playEventSound(click);
    m.stop();
    const auto out = render(m, 100);
    EXPECT_NEAR(peak(out, 0, 100), kTonePeak, 0.05);
    // Two at once add up; the mix is kept within full scale.
    m.playEventSound(click);
    m.playEventSound(click);
    m.playEventSound(click);
    EXPECT_LE(peak(render(m, 100), 0, 100), 1.0);
}

TEST_F(MixerRenderTest, AFadeRampsTheLevelAndTheChannelPlaysOnAtZero) {
    Mixer m(decoding());
    auto s = m.loadStreaming(stereo44k());
    m.play(s, {.channel = 8, .loops = -1});
    m.fade(8, 200, 0);
    const auto out = render(m, 300);
    EXPECT_NEAR(peak(out, 0, 5), kTonePeak, 0.03);
    EXPECT_NEAR(peak(out, 98, 102), kTonePeak / 2, 0.03);
    EXPECT_EQ(peak(out, 200, 300), 0);
    EXPECT_TRUE(m.isPlaying(8));
    // Fade-in on play: from silence up to the channel's volume.
    Mixer n(decoding());
    auto w = n.loadWhole(stereo44k());
    n.play(w, {.channel = 2, .fadeIn = 100});
    const auto in = render(n, 150);
    EXPECT_LT(peak(in, 0, 5), 0.05);
    EXPECT_NEAR(peak(in, 48, 52), kTonePeak / 2, 0.03);
    EXPECT_NEAR(peak(in, 110, 150), kTonePeak, 0.03);
}

TEST_F(MixerRenderTest, RewoundAndLoopedStreamsStartOverFromTheirFirstFrame) {
    Mixer m(decoding()), fresh(decoding());
    auto s = m.loadStreaming(mono22k());
    auto f = fresh.loadStreaming(mono22k());
    m.play(s, {.channel = 3, .loops = 1});
    fresh.play(f, {.channel = 3});
    const auto start = render(fresh, 50);
    render(m, 120);
    m.rewind(3);
    const auto again = render(m, 50);
    double diff = 0;
    for (std::size_t i = 0; i < start.size(); ++i)
        diff = std::max(diff, std::abs(double(start[i]) - double(again[i])));
    EXPECT_LT(diff, 1e-3);
    // Two passes from the rewind on.
    const double ms = 50 + framesUntilEnd(m, 3) * 1000.0 / kRate;
    EXPECT_NEAR(ms, 2 * kMonoMs, 3);
}

TEST_F(MixerRenderTest, ReleasingAPlayingSoundSilencesItAtOnce) {
    Mixer m(decoding());
    auto s = m.loadWhole(stereo44k());
    m.play(s, {.channel = 6});
    m.playEventSound(s);
    render(m, 50);
    m.release(s);
    EXPECT_EQ(peak(render(m, 50), 0, 50), 0);
}

}  // namespace
