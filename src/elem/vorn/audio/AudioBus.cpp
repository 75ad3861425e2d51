/*
 * Keeps a tree of buses whose volume and pitch offsets add up towards the master, and whose voice
 * counts are carried up as they change. Manipulators each remember what they have added to a bus,
 * so several parties can share one without overwriting each other. The game's volume settings are
 * one such set of manipulators.
 */
#include "elem/vorn/audio/AudioBus.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn {
namespace {

constexpr float kContributionLimit = 1000;

struct VolumeManipulators {
    VolumeManipulators() {
        // Manipulators can be neither copied nor moved, so the array starts without buses and is
        // attached here.
        for (unsigned channel = 0; channel < channels.size(); ++channel)
            channels[channel].setBus(AudioBus::getMixingChannelBus(plim::MixingChannel{channel}));
    }

    AudioBusManipulator master{AudioBus::getMasterBus()};
    std::array<AudioBusManipulator, plim::kMixingChannelCount> channels;
};

VolumeManipulators& volumeManipulators() {
    static VolumeManipulators s_manipulators;
    return s_manipulators;
}

}  // namespace

AudioBus::AudioBus(AudioBus* output) : output(output ? output : getMasterBus()) {}

AudioBus* AudioBus::getMasterBus() {
    // The tag picks the constructor that does not ask for the master, which would re-enter this
    // initialisation.
    static AudioBus s_master{Master{}};
    return &s_master;
}

AudioBus* AudioBus::getMixingChannelBus(plim::MixingChannel channel) {
    static AudioBus s_channels[plim::kMixingChannelCount];
    return &s_channels[channel < plim::kMixingChannelCount ? channel : plim::EffectsChannel];
}

void AudioBus::setOutputBus(AudioBus* bus) {
    // The old chain must give up the voices before `output` changes. Null detaches the bus here,
    // and `bus` must not feed this one, or walks up the chain would never end.
    if (output)
        output->addActiveVoices(-activeVoices);
    output = bus;
    if (output)
        output->addActiveVoices(activeVoices);
}

float AudioBus::getFinalVolume() const {
    // Offsets of -3, -6 and -2 on the way up give -11 dB.
    return output ? volume + output->getFinalVolume() : volume;
}

float AudioBus::getFinalPitchAdjust() const {
    return output ? pitchAdjust + output->getFinalPitchAdjust() : pitchAdjust;
}

void AudioBus::addActiveVoices(int count) {
    for (AudioBus* bus = this; bus; bus = bus->output)
        bus->activeVoices += count;
}

void AudioBusManipulator::setBus(AudioBus* newBus) {
    if (newBus == bus)
        return;
    if (bus) {
        bus->addVolumeDelta(-volume);
        bus->addPitchAdjustDelta(-pitchAdjust);
    }
    bus = newBus;
    if (bus) {
        bus->addVolumeDelta(volume);
        bus->addPitchAdjustDelta(pitchAdjust);
    }
}

void AudioBusManipulator::setVolume(float decibels) {
    // Contributions must stay finite: adding minus infinity and later taking it off would leave
    // the bus at not a number.
    const float clamped =
        std::isnan(decibels) ? -kContributionLimit : std::clamp(decibels, -kContributionLimit, kContributionLimit);
    if (bus)
        bus->addVolumeDelta(clamped - volume);
    volume = clamped;
}

void AudioBusManipulator::setPitchAdjust(float octaves) {
    if (bus && octaves != pitchAdjust)
        bus->addPitchAdjustDelta(octaves - pitchAdjust);
    pitchAdjust = octaves;
}

void setMasterVolume(float decibels) {
    volumeManipulators().master.setVolume(decibels);
}

void setMixingChannelVolume(plim::MixingChannel channel, float decibels) {
    if (channel < plim::kMixingChannelCount)
        volumeManipulators().channels[channel].setVolume(decibels);
}

float getMixingChannelVolume(plim::MixingChannel channel) {
    // This is the setting alone, without what others, such as ducking, add to the bus.
    return channel < plim::kMixingChannelCount ? volumeManipulators().channels[channel].getVolume() : 0;
}

}  // namespace vorn
