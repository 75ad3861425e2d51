// The villain's remark when the party dies: one of 26 lines, never the same twice in a row, loaded ahead of time.
#pragma once

namespace game {

class Taunt {
public:
    /// Every tick: gives way to other dialog, and prepares the next line once this one is over.
    static void update();
    static void play(float delaySeconds);
    static bool isPlaying();
    static void kill();
    /// Kills the line and forgets the one that is prepared.
    static void uninit();
};

/// Picks another line and starts loading it in place of the last.
void preloadNextTaunt();

}  // namespace game
