/*
 * Checks that a volume set on the global title options reaches the mixing channels at once: the
 * effects volume drives effects, dialog and background together, the music volume drives music
 * alone. The options and the channels outlive a test, so the fixture resets them before and after
 * it.
 */
#include "main/frontend/TitleOptions.h"

#include "elem/vorn/audio/AudioBus.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using plim::MixingChannel;

class TitleOptionsTest : public testing::Test {
protected:
    // Other tests leave the channels as a loaded save or menu set them.
    TitleOptionsTest() { resetVolumes(); }
    ~TitleOptionsTest() override { resetVolumes(); }

    static void resetVolumes() {
        // The setters come first, since they push 0 to the channels; the assignment then puts the
        // option fields back to their defaults.
        g_TitleOptions.setSoundEffectsVolume(0);
        g_TitleOptions.setMusicVolume(0);
        g_TitleOptions = TitleOptions();
    }

    static float volume(MixingChannel channel) { return vorn::getMixingChannelVolume(channel); }
};

TEST_F(TitleOptionsTest, EachVolumeReachesItsBusesTheMomentItIsSet) {
    g_TitleOptions.setSoundEffectsVolume(-10);
    EXPECT_EQ(volume(plim::EffectsChannel), -10);
    EXPECT_EQ(volume(plim::DialogChannel), -10);
    EXPECT_EQ(volume(plim::BackgroundChannel), -10);
    EXPECT_EQ(volume(plim::MusicChannel), 0) << "the music has a volume of its own";

    g_TitleOptions.setMusicVolume(-5);
    EXPECT_EQ(volume(plim::MusicChannel), -5);
    EXPECT_EQ(volume(plim::EffectsChannel), -10);
    EXPECT_EQ(g_TitleOptions.soundEffectsVolume, -10);
    EXPECT_EQ(g_TitleOptions.musicVolume, -5);
}

}  // namespace
}  // namespace game
