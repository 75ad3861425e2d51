/*
 * Holds the front end's settings in one global object. The volume setters store a value and pass
 * it on to the mixing buses at once, which is why loading goes through them instead of writing the
 * volume fields.
 */
#include "main/frontend/TitleOptions.h"

#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/BinkWrapper.h"
#include "main/save/SaveGame.h"

#include <algorithm>

namespace game {

TitleOptions g_TitleOptions;

void TitleOptions::setSoundEffectsVolume(float volume) {
    soundEffectsVolume = volume;
    for (plim::MixingChannel channel : {plim::EffectsChannel, plim::DialogChannel, plim::BackgroundChannel})
        vorn::setMixingChannelVolume(channel, volume);
    vorn::BinkWrapper::setVolume(volume);
}

void TitleOptions::setMusicVolume(float volume) {
    musicVolume = volume;
    vorn::setMixingChannelVolume(plim::MusicChannel, volume);
}

void TitleOptions::load() {
    setSoundEffectsVolume(1.0f);
    setMusicVolume(0.75f);
    rumbleEnable = true;
}

void setSlotSelection(int slot) {
    // A slot out of range is pulled to the nearest valid one, not refused: -1 becomes 0.
    g_TitleOptions.saveSlot = std::clamp(slot, 0, kSaveSlotCount - 1);
    getSaveStruct(g_TitleOptions.saveSlot);
}

int getSlotSelection() {
    return g_TitleOptions.saveSlot;
}

}  // namespace game
