// The nodes that play sounds and that change the mix. Volumes are decibels and pitches semitones.
#pragma once

#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/graph/LocatorNode.h"

#include <array>

namespace vorn {

/// Starts its sound each time that `enable` goes on.
class SoundEffectNode : public LocatorNode {
public:
    enum Attr {
        Enable = LocatorNode::AttrCount,
        Volume,
        Pan,
        PitchAdjust,
        MaxDistance,
        MinDistance,
        Attack,
        Decay,
        Sustain,
        Release,
        IsPlaying,
        AttrCount
    };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    void startSound();
    void applyAttributes(unsigned mask);
    void dropSound();

    const plim::SoundDataResource* soundData = nullptr;
    unsigned soundFlags = 0;
    bool oneShot = false;
    OwnedSound sound;
};

/// Offsets the volume and pitch of the master bus and of each channel's, for as long as it exists.
class AudioBusManipulatorNode : public Node {
public:
    /// These repeat for the master and then for each mixing channel.
    enum BusAttr { Volume, Pitch, AttrsPerBus };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    std::array<AudioBusManipulator, 1 + plim::kMixingChannelCount> manipulators;
};

}  // namespace vorn
