// The sound system fed by a device on a thread of its own, as in play. Built with the thread sanitizer, this is the
// run that shows the mixer and the main thread keep to the interrupt lock.
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/AudioDucker.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/audio/Streaming.h"
#include "mkdisc/SoundWriter.h"
#include "mkdisc/Synthesiser.h"
#include "platform/Clock.h"
#include "platform/Os.h"
#include "platform/audio/AudioInterface.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace vorn {
namespace {

using platform::Clock;

/// Puts the sound interface on SDL's silent device and the real clock, and back on the virtual clock afterwards.
class RealClockTest : public testing::Test {
protected:
    RealClockTest() {
        platform::AIShutdown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Clock::setMode(Clock::Mode::Real);
        platform::AIInit();
    }

    ~RealClockTest() override {
        platform::setMixListener(nullptr);
        platform::AIShutdown();
        Clock::setMode(Clock::Mode::Virtual);
        platform::AIInit();
    }

    /// In place of the speakers' own recording, which is for the virtual clock.
    void listen() {
        platform::setMixListener([this](const platform::audio::Frame& frame) {
            ++frames;
            mixerThread = std::this_thread::get_id();
            for (const auto [left, right] : frame)
                loudest = std::max({loudest, std::abs(int{left}), std::abs(int{right})});
        });
    }

    /// What the listener has seen, read under the lock that the device thread holds while it calls the listener.
    struct Seen {
        int frames;
        int loudest;
        std::thread::id thread;
    };
    Seen seen() const {
        const platform::InterruptLock lock;
        return {frames, loudest, mixerThread};
    }

    support::TestDisc disc;
    int frames = 0;
    int loudest = 0;
    std::thread::id mixerThread;
};

TEST_F(RealClockTest, TheDeviceThreadMixesWhileTheMainThreadChangesTheSounds) {
    mkdisc::ResourceWriter archive;
    mkdisc::addMusic(archive, "tune", mkdisc::synthesise({{{.pitch = 300, .seconds = 3}}, 32000, true}),
                     mkdisc::SampleFormat::Adpcm);
    disc.write("streams.res", archive);
    disc.load(R"(
        file:sound{name = "hum", pitch = 500, seconds = 0.2, loop = true}
        file:sound{name = "pair", seconds = 0.2, loop = true, {pitch = 400, pan = -1}, {pitch = 900, pan = 1}}
        file:sound{name = "line", pitch = 700, seconds = 0.3})");
    support::Speakers speakers;
    listen();
    streaming::init();
    streaming::queue("tune");
    streaming::play(0.2f);
    setDuckingParameters(-10, -200, 20);

    const auto find = [](const char* name) { return findResource<plim::SoundDataResource>(name); };
    const OwnedSound hum(Sound::play(find("hum"), Sound::kLooping | Sound::kPositioned));
    const OwnedSound pair(Sound::play(find("pair"), Sound::kLooping));
    const Seen before = seen();
    for (int pass = 0; pass < 60; ++pass) {
        hum->setPosition({static_cast<float>(pass % 20), 10, 0});
        pair->setPan(static_cast<float>(pass % 9) / 4 - 1);
        pair->setVolume(static_cast<float>(-(pass % 7)));
        if (pass % 10 == 0)
            Sound::playAndRelease(find("line"), plim::DialogChannel);
        if (pass == 30)
            pauseAllSounds();
        if (pass == 35)
            resumeAllSounds();
        speakers.tick();
    }
    stopAllSounds(false);
    streaming::stop(0);
    speakers.tick(3);

    const Seen after = seen();
    RecordProperty("frames", after.frames - before.frames);
    EXPECT_NE(after.thread, std::this_thread::get_id());
    // Sixty passes take two seconds on the real clock, which is 400 frames; a slow machine may fall behind.
    EXPECT_GT(after.frames - before.frames, 100);
    EXPECT_GT(after.loudest, 1000);
    streaming::terminate();
}

}  // namespace
}  // namespace vorn
