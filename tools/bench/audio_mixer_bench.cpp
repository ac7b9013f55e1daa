// The mixer's cost per device buffer, and how long a click waits for the device.
//
// MixSixteenVoices: one iteration mixes 10 ms of 48 kHz stereo from 8 whole sounds and
// 8 streams (the decoding ahead runs outside the timing, as it does on its own thread).
// MixAndDecodeSixteenVoices: the same with the streams' decoding of those 10 ms included.
// EventSoundLatency: wall time from playEventSound() to the end of the first device
// buffer that carries the sound, on the SDL device (or its dummy driver).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/sdl/SdlAudio.h"

using namespace platform;

namespace {

const std::string kWhole = std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/audio/tone_stereo_44k.mp3";
const std::string kStream = std::string(TIBBLEROO_SOURCE_DIR) + "/tests/fixtures/audio/tone_mono_22k.mp3";
constexpr int kFrames = 480;  // 10 ms at 48 kHz

void startSixteen(Mixer& m) {
    auto whole = m.loadWhole(kWhole);
    auto stream = m.loadStreaming(kStream);
    for (int c = 1; c <= 8; ++c) m.play(whole, {.channel = c, .loops = -1});
    for (int c = 9; c <= 16; ++c) m.play(stream, {.channel = c, .loops = -1});
    m.serviceStreams();
}

}  // namespace

static void MixSixteenVoices(benchmark::State& state) {
    Mixer m({.rate = 48000, .decode = true, .clockDriven = false});
    startSixteen(m);
    std::vector<float> out(kFrames * 2);
    int n = 0;
    for (auto _ : state) {
        if (++n % 20 == 0) {  // 200 ms of a 500 ms ring
            state.PauseTiming();
            m.serviceStreams();
            state.ResumeTiming();
        }
        m.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixSixteenVoices)->Unit(benchmark::kMicrosecond);

static void MixAndDecodeSixteenVoices(benchmark::State& state) {
    Mixer m({.rate = 48000, .decode = true, .clockDriven = false});
    startSixteen(m);
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        m.serviceStreams();
        m.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixAndDecodeSixteenVoices)->Unit(benchmark::kMicrosecond);

static void EventSoundLatency(benchmark::State& state) {
    auto audio = makeSdlAudio();
    auto* m = dynamic_cast<Mixer*>(audio.get());
    auto click = audio->loadEventSound(kStream);
    double worst = 0;
    std::int64_t buffer = 1 << 30;  // frames of one device buffer: the least one wait brought
    for (auto _ : state) {
        // Start at a random point of the device's period, as a press does.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + std::rand() % 9000));
        const auto before = m->mixedFrames();
        const auto t0 = std::chrono::steady_clock::now();
        audio->playEventSound(click);
        while (m->mixedFrames() == before) std::this_thread::yield();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        buffer = std::min(buffer, m->mixedFrames() - before);
        worst = std::max(worst, s * 1000);
        state.SetIterationTime(s);
    }
    state.counters["worst_ms"] = worst;
    state.counters["buffer_ms"] = static_cast<double>(buffer) * 1000.0 / m->rate();
}
BENCHMARK(EventSoundLatency)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
