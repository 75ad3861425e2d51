// The boss meter on the HUD's character panel, as every boss and mini-boss drives it.
#pragma once

namespace vorn {
class ConfigTable;
}

namespace game {

class HUD_Character;

/// Each call finds the level's HUD anew and does nothing when the level has none or the HUD has no character panel.
class BossMeter {
public:
    /// Copies the species' value of `key` (or `fallback`) into the panel's meter path, cut to what the path holds.
    static void setPath(const vorn::ConfigTable& species, const char* key, const char* fallback);
    /// The fight starts: the meter at `value` of `maximum`.
    static void show(float value, float maximum);
    /// `slide` false shows the value at once.
    static void update(float value, bool slide);
    /// The fight ends.
    static void hide(float maximum);

private:
    /// Null without a HUD or character panel.
    static HUD_Character* panel();
};

}  // namespace game
