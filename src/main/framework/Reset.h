// The console's reset button. It acts on release: the picture fades and the sound stops, and then the program ends.
#pragma once

namespace game {

/// A reset has begun. Every level then wants the game paused.
extern bool gResetPending;

/// Polls the button and carries a reset on. None begins while the memory card is being written.
void checkReset();

/// Has the system scheduler call `checkReset`, so that the button works during blocking waits too.
void startCheckResetTask();
/// Ends that, and calls off a reset that has begun.
void stopCheckResetTask();

}  // namespace game
