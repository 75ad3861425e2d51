/*
 * Turns graph attributes into calls on sounds and audio buses. The sound node settles its data and
 * flags once in init; each update then compares `enable` with whether a sound is held, and starts,
 * adjusts or drops it. The bus node hands changed attributes to a fixed row of manipulators, the
 * master's first.
 */
#include "elem/vorn/nodes/SoundNodes.h"

#include "elem/records/SceneNodeData.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"

#include <algorithm>

namespace vorn {
namespace {

using plim::SoundDataResource;
using plim::SoundNodeData;

constexpr float kSemitonesPerOctave = 12;
constexpr float kLeastMinDistance = 1;

const BuiltInNodeType<SoundEffectNode> s_soundType("sndfx");
const BuiltInNodeType<AudioBusManipulatorNode> s_busType("audioBusManipulator");

}  // namespace

bool SoundEffectNode::init(const NodeParams* params) {
    using enum SoundNodeData::Flag;

    if (!DagNode::init(params))
        return false;
    const auto& data = getRecord<SoundNodeData>();
    const kesh::Flags<SoundNodeData::Flag> flags = data.flags;
    // The record holds one reference, which is a name or the data itself as ByName tells. If
    // nothing is found, updateNode does nothing.
    const void* const target = data.sound.get();
    soundData = target && flags.has(ByName) ? findResource<SoundDataResource>(static_cast<const char*>(target))
                                            : static_cast<const SoundDataResource*>(target);
    oneShot = flags.has(OneShot);
    soundFlags = data.soundFlags;
    // The Looping flag does not count for a one-shot: dropSound keeps no pointer to it, so nothing
    // here could stop a loop afterwards.
    if (flags.has(Looping) && !oneShot)
        soundFlags |= Sound::kLooping;
    if (flags.has(Positioned))
        soundFlags |= Sound::kPositioned;
    return true;
}

void SoundEffectNode::updateNode(unsigned mask) {
    if (!soundData)
        return;
    // A sound that has ended is still held, so it does not start again until `enable` has gone
    // off. A one-shot keeps the attributes it started with.
    if (!isOn(Enable))
        dropSound();
    else if (!sound)
        startSound();
    else if (!oneShot)
        applyAttributes(mask);

    // The end of a sound changes no attribute, so the node polls for it while the sound plays.
    const bool playing = sound && sound->isPlaying();
    setOutputAttr(IsPlaying, playing);
    if (playing)
        keepUpdating();
}

void SoundEffectNode::startSound() {
    sound.reset(Sound::make(soundData, soundFlags));
    if (!sound)
        return;
    // The mask of this update may hold only `enable`, so every attribute is sent, and before play,
    // to be in force from the start.
    applyAttributes(kEverythingChanged);
    const auto& data = getRecord<SoundNodeData>();
    if (soundFlags & Sound::kPositioned) {
        sound->setFadeInTime(data.fadeInTime);
        sound->setFadeOutTime(data.fadeOutTime);
    }
    sound->play(data.startDelay);
}

void SoundEffectNode::applyAttributes(unsigned mask) {
    if (mask & attrBit(Volume))
        sound->setVolume(attr(Volume));
    if (mask & attrBits(Attack, Release))
        sound->setEnvelope(attr(Attack), attr(Decay), attr(Sustain), attr(Release));
    // Twelve semitones become 1 and -6 become -0.5.
    if (mask & attrBit(PitchAdjust))
        sound->adjustPitch(attr(PitchAdjust) / kSemitonesPerOctave);

    if (!(soundFlags & Sound::kPositioned)) {
        if (mask & attrBit(Pan))
            sound->setPan(attr(Pan));
        return;
    }
    if (mask & attrBits(MaxDistance, MinDistance)) {
        // Keeps 1 <= min <= max: attributes of 0.5 and 0.2 both end as 1.
        const float minDistance = std::max(kLeastMinDistance, attr(MinDistance));
        sound->setMinDistance(minDistance);
        sound->setMaxDistance(std::max(minDistance, attr(MaxDistance)));
    }
    if (mask & kMoved)
        sound->setPosition(getWorldPosition());
}

void SoundEffectNode::dropSound() {
    if (sound && oneShot) {
        Sound* const playingOut = sound.release();
        playingOut->release();
    }
    sound.reset();
}

bool AudioBusManipulatorNode::init(const NodeParams*) {
    manipulators.front().setBus(AudioBus::getMasterBus());
    for (std::uint32_t channel = 0; channel < plim::kMixingChannelCount; ++channel)
        manipulators[1 + channel].setBus(AudioBus::getMixingChannelBus(plim::MixingChannel(channel)));
    // The buses must be set by now, as this sends them their first values.
    updateNode(kEverythingChanged);
    return true;
}

void AudioBusManipulatorNode::updateNode(unsigned mask) {
    int first = 0;
    for (AudioBusManipulator& manipulator : manipulators) {
        if (mask & attrBit(first + Volume))
            manipulator.setVolume(attr(first + Volume));
        if (mask & attrBit(first + Pitch))
            manipulator.setPitchAdjust(attr(first + Pitch) / kSemitonesPerOctave);
        first += AttrsPerBus;
    }
}

}  // namespace vorn
