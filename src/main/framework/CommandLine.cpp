/*
 * Turns the program's arguments into settings: some switches fill the caller's `CommandLine`,
 * while the player, level and locator go to the shared `globals`. One pass runs from left to
 * right, so a later switch overrides an earlier one, and an unknown switch ends it at once with
 * everything before it already stored. `trimStartLocator` is a separate step that shortens a
 * locator in its own buffer.
 */
#include "main/framework/CommandLine.h"

#include "main/framework/Globals.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace game {
namespace {

bool is(const char* argument, const char* name) {
    // Case does not count: "-NoSound" works like "-nosound".
    return strcasecmp(argument, name) == 0;
}

/// The switches that take the next argument and ignore it.
bool takesIgnoredValue(const char* argument) {
    return is(argument, "-record") || is(argument, "-playback") || is(argument, "-no-record") ||
           is(argument, "-no-playback");
}

}  // namespace

CommandLine::Outcome readCommandLine(int argc, char** argv, CommandLine& options) {
    int plainArguments = 0;
    bool dumpVersions = false;
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (is(argument, "-nosound"))
            options.noSound = true;
        else if (is(argument, "-nomusic") || is(argument, "-nocheat"))
            continue;
        else if (is(argument, "-noparticles"))
            options.noParticles = true;
        else if (is(argument, "-lock"))
            options.lockClock = 1;
        else if (is(argument, "-no-lock"))
            options.lockClock = 0;
        else if (is(argument, "-particlerunup")) {
            if (hasValue)
                options.particleRunUp = std::atoi(argv[++i]);
        } else if (takesIgnoredValue(argument)) {
            // No argument follows, so this was the last one and leaving the loop skips nothing.
            if (!hasValue)
                break;
            ++i;
        } else if (is(argument, "-player")) {
            if (hasValue)
                globals.playerName = argv[++i];
        } else if (is(argument, "-loc")) {
            if (hasValue)
                globals.startLocator = argv[++i];
        } else if (is(argument, "-norender"))
            options.noRender = true;
        else if (is(argument, "-dumpversions"))
            dumpVersions = true;
        else if (argument[0] == '-') {
            options.unknown = argument;
            return CommandLine::Outcome::UnknownSwitch;
        } else if (plainArguments++ == 0) {
            // The count was 0 before this argument raised it. The second plain argument raises it
            // to 2, which the next branch tests; a third makes it 3 and is ignored.
            std::replace(argument, argument + std::strlen(argument), '\\', '/');
            globals.startLevel = argument;
        } else if (plainArguments == 2)
            globals.startLocator = argument;
    }
    // Decided after the loop, so an unknown switch behind "-dumpversions" still wins.
    return dumpVersions ? CommandLine::Outcome::DumpVersions : CommandLine::Outcome::Play;
}

void trimStartLocator(char* locator) {
    // "yardShape2" becomes "yard". Here case counts, and a locator without "Shape" stays as it is.
    if (char* shape = std::strstr(locator, "Shape"))
        *shape = '\0';
}

}  // namespace game
