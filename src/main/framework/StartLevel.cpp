/*
 * Decides whether a level named at start-up exists and, if not, lists the ones that do and ends
 * the program. A level's name is its file's path without the language ending, so the checks and
 * the listing depend on the current language.
 */
#include "main/framework/StartLevel.h"

#include "main/framework/Localization.h"
#include "main/levels/LevelType.h"
#include "platform/Dvd.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace game {
namespace {

/// "_german.res": the ending of every level's file.
std::string levelFileEnding() {
    return std::string("_") + Localization::getLocalization().getLanguageString() + ".res";
}

// "a/b/c" gives "a/b", and a name without a slash gives an empty view. The result points into the
// argument's text.
std::string_view folderOf(std::string_view level) {
    const std::size_t slash = level.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : level.substr(0, slash);
}

/// Level files lie in folders; the disc's root holds the start-up files, whose names may end alike.
std::vector<std::string> levelsIn(std::string_view folder) {
    const std::string ending = levelFileEnding();
    std::vector<std::string> levels;
    for (std::string& file : platform::listDiscFiles(std::string(folder).c_str())) {
        // With German set, "castle/hall_german.res" is listed as "castle/hall".
        if (file.find('/') != std::string::npos && file.ends_with(ending))
            levels.push_back(file.substr(0, file.size() - ending.size()));
    }
    return levels;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

bool discHoldsLevelFile(const char* level) {
    return level && *level && !platform::findDiscFile((level + levelFileEnding()).c_str()).empty();
}

bool isKnownLevel(const char* level) {
    // The table is asked first; the disc is searched only when it has no entry.
    return findLevelEntry(level) || discHoldsLevelFile(level);
}

void refuseStartLevel(const char* level) {
    const std::string folder(folderOf(level));
    std::vector<std::string> levels = levelsIn(folder);
    const bool inFolder = !folder.empty() && !levels.empty();
    // An empty folder name stands for the whole disc.
    if (!inFolder)
        levels = levelsIn("");
    const std::string where = inFolder ? "in " + folder : "on the disc";
    std::fprintf(stderr, "The disc holds no level \"%s\". The levels %s are: %s.\n", level, where.c_str(),
                 levels.empty() ? "none" : joined(levels).c_str());
    std::exit(EXIT_FAILURE);
}

}  // namespace game
