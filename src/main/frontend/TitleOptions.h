// The player's options: two volumes that go to the mixing buses as they are set, rumble, and the chosen save slot.
#pragma once

namespace game {

class TitleOptions {
public:
    /// Volumes are in the buses' units: 0 full, -100 silent.
    void setSoundEffectsVolume(float volume);
    void setMusicVolume(float volume);
    void setRumbleEnable(bool enable) { rumbleEnable = enable; }
    void save() {}
    void load();

    float soundEffectsVolume = 0;
    float musicVolume = 0;
    bool rumbleEnable = true;
    int saveSlot = 0;  ///< 0 to 2
};

extern TitleOptions g_TitleOptions;

/// The save slot chosen in the front end. Choosing one makes it the most recent slot of the save file.
void setSlotSelection(int slot);
int getSlotSelection();

}  // namespace game
