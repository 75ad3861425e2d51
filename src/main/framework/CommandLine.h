// The game's command line. Host settings come from the environment instead (platform/HostSettings.h).
#pragma once

#include <optional>

namespace game {

struct CommandLine {
    enum class Outcome {
        Play,
        DumpVersions,   ///< "-dumpversions": list the record types and end
        UnknownSwitch,  ///< ends the program with exit status 1
    };

    bool noSound = false;
    bool noRender = false;
    bool noParticles = false;
    int lockClock = 1;              ///< for `gLockClock`; "-lock" and "-no-lock" set it
    std::optional<int> particleRunUp;  ///< "-particlerunup N"
    const char* unknown = nullptr;  ///< the switch that was refused
};

/// What the game takes, for the line that refuses a switch.
inline constexpr const char* kSwitchSummary =
    "The game takes -nosound, -nomusic, -nocheat, -noparticles, -lock, -no-lock, -norender, -dumpversions, "
    "-particlerunup TICKS, -player NAME, -loc LOCATOR, and -record, -playback, -no-record or -no-playback with a word "
    "that is ignored; then a level and a start locator, as in: ostravel levels/sample/yard";

/// Reads arguments 1 to argc - 1 into `options` and into `game::globals` (player, start level and locator). The first
/// plain argument, the start level, has its backslashes turned into slashes in place.
CommandLine::Outcome readCommandLine(int argc, char** argv, CommandLine& options);

/// Cuts a start locator at its first "Shape", in place.
void trimStartLocator(char* locator);

}  // namespace game
