// What it costs to mix all 64 voices. `per_second_played` must stay under 30 ms.
#include "platform/audio/Mixer.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "support/TestDisc.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace platform::audio;

/// Each voice has a pitch of its own, so none escapes the rate converter.
void mixAllVoices(benchmark::State& state, const std::string& format) {
    support::TestDisc disc;
    disc.load("file:sound{name = 'hum', wave = 'saw', seconds = 2, volume = 0.02, format = '" + format + "'}");
    vorn::initializeSoundSystem();
    for (int i = 0; i < kVoiceCount; ++i) {
        // Spreads the voices along a line from x = -32 to x = 31, 10 away in y.
        const kesh::Vec3f position(static_cast<float>(i) - 32, 10, 0);
        // The half in 31.5 keeps the adjustment from ever being zero: voices 31 and 32 get about
        // -0.008 and 0.008, and the ends about -0.49 and 0.49.
        vorn::Sound::play(vorn::findResource<plim::SoundDataResource>("hum"),
                          vorn::Sound::kLooping | vorn::Sound::kPositioned, nullptr, position)
            ->adjustPitch((static_cast<float>(i) - 31.5f) / kVoiceCount);
        kesh::getSystemScheduler().runFrame();
    }
    // With fewer voices the figure would look too good. After the error the timed loop doesn't
    // run.
    if (vorn::AudioBus::getMasterBus()->getActiveVoiceCount() != kVoiceCount)
        state.SkipWithError("not every voice is playing");

    for (auto _ : state)
        benchmark::DoNotOptimize(mixFrame());
    // The rate flag multiplies by the iterations and divides by the time, and the inversion turns
    // that into time spent per second of sound. At 50 frames a second, 0.1 ms a frame would show
    // as 5 ms.
    state.counters["per_second_played"] = {1.0 / kFramesPerSecond,
                                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};

    // The sounds loop, so they don't end by themselves.
    vorn::releaseAllSoundHandles();
    kesh::getSystemScheduler().runFrame();
}

BENCHMARK_CAPTURE(mixAllVoices, adpcm, "adpcm");
BENCHMARK_CAPTURE(mixAllVoices, pcm16, "pcm16");

}  // namespace
