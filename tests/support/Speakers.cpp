/*
 * Runs the sound system in fixed steps, collects what it mixes and measures the result. While a
 * Speakers object lives, a listener adds the mixed frames to its recording, scaled so that full
 * volume is 1. `listen` starts an empty recording and ticks for the wanted time; the Signal
 * methods then work on the samples alone.
 */
#include "support/Speakers.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/AudioDucker.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "platform/Retrace.h"
#include "platform/audio/AudioInterface.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace support {
namespace {

constexpr double kRate = platform::audio::kSampleRate;
constexpr float kFullScale = 32768;
constexpr float kTicksPerSecond = 29.97f;

double toDecibels(double amplitude) {
    // The floor makes silence -200 dB instead of minus infinity.
    return 20 * std::log10(std::max(amplitude, 1e-10));
}

double radiansPerSample(double hertz) {
    return 2 * std::numbers::pi * hertz / kRate;
}

bool isAudible(float sample) {
    return std::abs(sample) > 0.01f;
}

}  // namespace

Signal Signal::during(double from, double to) const {
    const auto at = [&](double seconds) {
        // Times outside the signal are drawn in to its ends, so a stretch past the end comes out
        // empty.
        return samples.begin() + std::clamp<std::ptrdiff_t>(std::lround(seconds * kRate), 0, std::ssize(samples));
    };
    return {{at(from), at(to)}};
}

double Signal::level() const {
    double energy = 0;
    for (const double sample : samples)
        energy += sample * sample;
    // A sine of amplitude A has a mean square of A²/2; doubling it makes a full-scale sine 0 dB.
    // The signal must not be empty.
    return toDecibels(std::sqrt(2 * energy / static_cast<double>(samples.size())));
}

double Signal::pitch() const {
    std::vector<double> rises;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0)
            rises.push_back(static_cast<double>(i) - samples[i] / (samples[i] - samples[i - 1]));
    }
    // Crossings bound one period fewer than their number.
    return rises.size() < 2 ? 0 : static_cast<double>(rises.size() - 1) * kRate / (rises.back() - rises.front());
}

double Signal::levelAt(double hertz) const {
    const auto count = static_cast<double>(samples.size());
    std::complex<double> sum;
    double time = 0;
    for (const double sample : samples) {
        // Fades both ends to keep other tones from leaking in. The window averages 1, so the level
        // needs no correction.
        const double window = 1 - std::cos(2 * std::numbers::pi * time / count);
        sum += sample * window * std::polar(1.0, radiansPerSample(hertz) * time++);
    }
    return toDecibels(2 * std::abs(sum) / count);
}

double Signal::largestClick(double hertz) const {
    // In a steady sine, a sample equals this weight times the one before, minus the one before
    // that. What is left over is a break in the wave.
    const double weight = 2 * std::cos(radiansPerSample(hertz));
    double largest = 0;
    for (std::size_t i = 2; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - (weight * samples[i - 1] - samples[i - 2])));
    return largest;
}

double Signal::onset() const {
    const auto first = std::ranges::find_if(samples, isAudible);
    return first == samples.end() ? -1 : static_cast<double>(first - samples.begin()) / kRate;
}

double Signal::end() const {
    const auto last = std::find_if(samples.rbegin(), samples.rend(), isAudible);
    // Counts up to and including the last audible sample: if that is number 9, the end lies at 10
    // samples.
    return last == samples.rend() ? -1 : static_cast<double>(samples.rend() - last) / kRate;
}

Speakers::Speakers() {
    vorn::initializeSoundSystem();
    kesh::getSystemScheduler().setFrameTiming(1 / kTicksPerSecond, kTicksPerSecond);
    platform::paceMainLoopPass();
    platform::setMixListener([this](const platform::audio::Frame& frame) {
        for (const auto [left, right] : frame) {
            recording.left.samples.push_back(left / kFullScale);
            recording.right.samples.push_back(right / kFullScale);
        }
    });
}

Speakers::~Speakers() {
    vorn::releaseAllSoundHandles();
    vorn::setDuckingParameters(0, -1e6f, 1e6f);
    tick(2);
    vorn::setMasterVolume(0);
    for (unsigned channel = 0; channel < plim::kMixingChannelCount; ++channel)
        vorn::setMixingChannelVolume(plim::MixingChannel{channel}, 0);
    vorn::set3dListener({}, {}, {});
    platform::OSSetSoundMode(platform::SoundMode::Stereo);
    // The listener holds `this`, so it must not outlast the object.
    platform::setMixListener(nullptr);
}

void Speakers::tick(int count) {
    for (int i = 0; i < count; ++i) {
        kesh::getSystemScheduler().runFrame();
        platform::paceMainLoopPass();
    }
}

Recording Speakers::listen(double seconds) {
    recording = {};
    // Rounds to whole ticks: 0.2 seconds are 5.994, so 6.
    tick(static_cast<int>(std::lround(seconds * kTicksPerSecond)));
    return recording;
}

Recording Speakers::sample() {
    // Lets about a tenth of a second pass unrecorded, so that changes just made can settle.
    tick(3);
    return listen(0.2);
}

}  // namespace support
