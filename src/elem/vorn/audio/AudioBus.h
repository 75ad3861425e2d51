// The tree of mixing buses, and the removable contributions through which their volume and pitch are changed.
#pragma once

#include "elem/records/MixingChannel.h"

namespace vorn {

/// A voice hears the sum of the offsets from its bus up to the master. Main thread only.
class AudioBus {
public:
    /// Feeds `output`, or the master when that is null.
    explicit AudioBus(AudioBus* output = nullptr);
    AudioBus(const AudioBus&) = delete;
    AudioBus& operator=(const AudioBus&) = delete;

    /// The master and the channels' buses exist from the first call, even before `main`, and are never destroyed.
    static AudioBus* getMasterBus();
    /// A channel that does not exist gets the effects bus.
    static AudioBus* getMixingChannelBus(plim::MixingChannel channel);

    /// The voices sounding on this bus are counted along the new chain from now on.
    void setOutputBus(AudioBus* bus);

    /// Decibels, summed up to and including the master.
    float getFinalVolume() const;
    /// Octaves, summed likewise.
    float getFinalPitchAdjust() const;
    void addVolumeDelta(float decibels) { volume += decibels; }
    void addPitchAdjustDelta(float octaves) { pitchAdjust += octaves; }

    void incrementActiveVoiceCount() { addActiveVoices(1); }
    void decrementActiveVoiceCount() { addActiveVoices(-1); }
    /// The voices keyed on and not paused, here or on a bus that feeds this one.
    int getActiveVoiceCount() const { return activeVoices; }

private:
    struct Master {};
    explicit AudioBus(Master) {}

    void addActiveVoices(int count);

    AudioBus* output = nullptr;
    float volume = 0;
    float pitchAdjust = 0;
    int activeVoices = 0;
};

/// One party's share of a bus's offsets, taken off again when the manipulator is destroyed or moved.
class AudioBusManipulator {
public:
    explicit AudioBusManipulator(AudioBus* bus = nullptr) : bus(bus) {}
    ~AudioBusManipulator() { setBus(nullptr); }
    AudioBusManipulator(const AudioBusManipulator&) = delete;
    AudioBusManipulator& operator=(const AudioBusManipulator&) = delete;

    /// Carries both contributions over; null is no bus.
    void setBus(AudioBus* newBus);

    /// Clamped to 1000 dB either way; not a number counts as -1000.
    void setVolume(float decibels);
    float getVolume() const { return volume; }
    void setPitchAdjust(float octaves);
    float getPitchAdjust() const { return pitchAdjust; }

private:
    AudioBus* bus;
    float volume = 0;
    float pitchAdjust = 0;
};

/// The game's volume settings, in decibels. A channel that does not exist is ignored, and reads as 0.
void setMasterVolume(float decibels);
void setMixingChannelVolume(plim::MixingChannel channel, float decibels);
float getMixingChannelVolume(plim::MixingChannel channel);

}  // namespace vorn
