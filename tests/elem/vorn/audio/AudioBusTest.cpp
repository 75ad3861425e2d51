/*
 * Builds short chains of buses and checks what arrives at their ends: volume and pitch added up
 * from manipulators, voices counted on the buses above, and the bus that stands in for a channel
 * that does not exist.
 */
#include "elem/vorn/audio/AudioBus.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(AudioBus, ContributionsAddUpAlongTheChainAndComeOffAgain) {
    AudioBus group, bus(&group), other;
    AudioBusManipulator onGroup(&group);
    onGroup.setVolume(-4);
    onGroup.setPitchAdjust(0.5f);
    {
        AudioBusManipulator onBus(&bus);
        onBus.setVolume(-6);
        // The group gives -4 and the bus itself -6; the end of the block takes the -6 off again.
        EXPECT_NEAR(bus.getFinalVolume(), -10, 1e-4);
    }
    EXPECT_NEAR(bus.getFinalVolume(), -4, 1e-4);
    EXPECT_EQ(bus.getFinalPitchAdjust(), 0.5f);

    onGroup.setBus(&other);
    EXPECT_NEAR(bus.getFinalVolume(), 0, 1e-4);
    EXPECT_EQ(other.getFinalPitchAdjust(), 0.5f);

    onGroup.setVolume(2000);
    EXPECT_EQ(onGroup.getVolume(), 1000);
    // A volume that is not a number counts as the lower limit, -1000.
    onGroup.setVolume(NAN);
    EXPECT_NEAR(other.getFinalVolume(), -1000, 1e-3);
}

TEST(AudioBus, ItsVoicesAreCountedAlongItsPresentChain) {
    AudioBus first, second, bus(&first);
    bus.incrementActiveVoiceCount();
    bus.incrementActiveVoiceCount();
    bus.setOutputBus(&second);
    EXPECT_EQ(first.getActiveVoiceCount(), 0);
    EXPECT_EQ(second.getActiveVoiceCount(), 2);
    EXPECT_EQ(AudioBus::getMasterBus()->getActiveVoiceCount(), 2);
    // With no output bus, its two voices leave the master's count too.
    bus.setOutputBus(nullptr);
    EXPECT_EQ(AudioBus::getMasterBus()->getActiveVoiceCount(), 0);
}

TEST(AudioBus, AChannelThatDoesNotExistHasTheEffectsBusAndNoVolume) {
    const plim::MixingChannel missing{4};
    setMixingChannelVolume(missing, -20);
    EXPECT_EQ(getMixingChannelVolume(missing), 0);
    EXPECT_EQ(getMixingChannelVolume(plim::EffectsChannel), 0);
    EXPECT_EQ(AudioBus::getMixingChannelBus(missing), AudioBus::getMixingChannelBus(plim::EffectsChannel));
}

}  // namespace
}  // namespace vorn
