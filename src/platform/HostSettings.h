// What the host asks of a run. The game's command line refuses unknown switches, so these come from the environment.
#pragma once

#include <string>

namespace platform {

/// The variable that marks the program started again by a reset.
inline constexpr const char* kRestartedVariable = "OSTRAVEL_RESTARTED";

/// The paths are host paths; an empty one means none.
struct HostSettings {
    std::string discFolder;  ///< OSTRAVEL_DISC; by default disc/ beside the program
    /// OSTRAVEL_CARD; by default $XDG_DATA_HOME/ostravel/card, or $HOME/.local/share/ostravel/card, from whichever is
    /// an absolute path first; none when neither is, and then nothing can be saved.
    std::string cardFolder;
    std::string driveScript;   ///< OSTRAVEL_DRIVE
    std::string soundOutFile;  ///< OSTRAVEL_SOUND_OUT: the mix is also written to this WAV file
    std::string statsFile;     ///< OSTRAVEL_STATS: per-frame timings are written to this CSV file
    /// OSTRAVEL_RESTARTED, which the reset sets for the program that it starts again: a recording of the sound goes on.
    bool restarted = false;

    /// An empty variable counts as one that is not set.
    static HostSettings fromEnvironment();

    /// A run under a drive script is off screen and on the virtual clock.
    bool isUnattended() const { return !driveScript.empty(); }
};

/// When the card folder cannot hold saves (it is a file, lies under one, may not be written, has too long a name or a
/// part of it that is, or is a link that leads nowhere), one line on standard error with the folder and the reason;
/// without a folder, one line that says so. Either way it says how to set OSTRAVEL_CARD. The game finds out for
/// itself, and shows its own page.
void reportUnusableCardFolder(const std::string& folder);

/// The settings in force, read from the environment on first use. Tests may change them before a device starts.
HostSettings& hostSettings();

}  // namespace platform
