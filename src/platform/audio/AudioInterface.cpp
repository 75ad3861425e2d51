/*
 * Mixes the sound frame by frame, at the pace of the sound device or, on the virtual clock or
 * without a device, of a periodic alarm. Either way `nextFrame` passes the frame to the capture
 * file, if there is one, and to the listener. The listener is kept outside `Output`, so it can be
 * set before `AIInit` and outlasts `AIShutdown`.
 */
#include "platform/audio/AudioInterface.h"

#include "platform/HostSettings.h"
#include "platform/Os.h"
#include "platform/audio/WavFile.h"

#include <SDL.h>

#include <optional>

namespace platform {
namespace {

/// 16 ms: the streams plan a thirtieth of a second ahead of their voices.
constexpr Uint16 kDeviceBufferSamples = 512;

SoundMode s_soundMode = SoundMode::Stereo;

std::function<void(const audio::Frame&)>& mixListener() {
    static std::function<void(const audio::Frame&)> s_listener;
    return s_listener;
}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// Without a sound card ALSA prints a page of complaints, where our one warning will do.
void quietenAlsa() {
    // Looked up at run time, so where the library or the function is absent nothing happens. It
    // stays loaded, because it holds the handler.
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (void* setHandler = alsa ? SDL_LoadFunction(alsa, "snd_lib_error_set_handler") : nullptr)
        reinterpret_cast<int (*)(decltype(&ignoreAlsaError))>(setHandler)(ignoreAlsaError);
}

class Output {
public:
    Output() {
        // The capture is ready before the device starts, so it gets the first frame too.
        if (const std::string& path = hostSettings().soundOutFile; !path.empty())
            capture.emplace(path, hostSettings().restarted);
        if (Clock::isVirtual() || !openDevice())
            frameAlarm.setPeriodic(kTicksPerSecond / audio::kFramesPerSecond);
    }

    ~Output() {
        // Closing the device ends its callbacks, which use the members destroyed after this body.
        if (device) {
            SDL_CloseAudioDevice(device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

private:
    bool openDevice() {
        // No changes to this format are allowed when the device is opened, so SDL converts where
        // it must and `feedDevice` can count on 16-bit stereo.
        const SDL_AudioSpec wanted{
            .freq = audio::kSampleRate,
            .format = AUDIO_S16SYS,
            .channels = 2,
            .samples = kDeviceBufferSamples,
            .callback = feedDevice,
            .userdata = this,
        };
        quietenAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (!device) {
            OSReport("Warning: playing without sound, because no device could be opened (%s).\n", SDL_GetError());
            return false;
        }
        // A device opens paused; its callbacks start here.
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    // Runs on SDL's audio thread. Buffers and frames need not match in length: `samplesSent`
    // carries the rest of a frame over to the next call. If frames held 160 samples, a buffer of
    // 512 would take three whole ones and 32 samples of a fourth.
    static void feedDevice(void* context, Uint8* buffer, int size) {
        auto& output = *static_cast<Output*>(context);
        for (auto& sample :
             std::span(reinterpret_cast<audio::StereoSample*>(buffer), size / sizeof(audio::StereoSample))) {
            if (output.samplesSent == output.frame.size())
                output.nextFrame();
            sample = output.frame[output.samplesSent++];
        }
    }

    void nextFrame() {
        frame = audio::mixFrame();
        samplesSent = 0;
        if (capture)
            capture->write(frame);

        // `setMixListener` takes the same lock, so the function cannot be replaced while it runs.
        // The listener is therefore called with interrupts masked.
        const InterruptLock lock;
        if (listener)
            listener(frame);
    }

    // A reference, so a listener set later is heard without restarting the output.
    const std::function<void(const audio::Frame&)>& listener = mixListener();
    audio::Frame frame;
    // Starts at the end of the frame, so the device's first sample causes the first mix.
    std::size_t samplesSent = frame.size();
    std::optional<audio::WavFile> capture;
    Alarm frameAlarm{[this] { nextFrame(); }};
    SDL_AudioDeviceID device = 0;
};

/// Made after the listener, so that the device's thread ends before that is destroyed.
std::optional<Output>& output() {
    mixListener();
    static std::optional<Output> s_output;
    return s_output;
}

}  // namespace

// Does nothing while the output exists; after `AIShutdown` it makes a new one.
void AIInit() {
    if (!output())
        output().emplace();
}

void AIShutdown() {
    output().reset();
}

void setMixListener(std::function<void(const audio::Frame&)> listener) {
    const InterruptLock lock;
    mixListener() = std::move(listener);
}

SoundMode OSGetSoundMode() {
    return s_soundMode;
}

void OSSetSoundMode(SoundMode mode) {
    s_soundMode = mode;
}

}  // namespace platform
