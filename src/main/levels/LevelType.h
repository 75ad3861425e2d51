// The kinds of level, and the Lua table `levels` that says which kind each level is.
#pragma once

#include "elem/vorn/script/ConfigTable.h"

#include <memory>
#include <optional>

namespace game {

class BaseLevel;

/// A kind of level. Each registers itself with a static beside its code:
///
///     const LevelType s_type("TextLevel", LevelType::factory<TextLevel>, LevelType::Loading::Unseen);
class LevelType {
public:
    using Factory = std::unique_ptr<BaseLevel> (*)(const char* levelName);

    /// How the resource file of such a level is loaded.
    enum class Loading {
        BehindScreen,  ///< with the loading screen up
        Unseen,
        NoFile,
    };

    template <class Level>
    static std::unique_ptr<BaseLevel> factory(const char* levelName) {
        return std::make_unique<Level>(levelName);
    }

    LevelType(const char* name, Factory create, Loading loading = Loading::BehindScreen);
    LevelType(const LevelType&) = delete;
    LevelType& operator=(const LevelType&) = delete;

    /// By its key in the Lua table `LevelType`; null when there is none.
    static const LevelType* find(const char* name);
    /// The "levelType" of the level's entry, else "GameLevel". A value that is no level type is fatal.
    static const LevelType& ofLevel(const char* levelName);

    const char* const name;
    const Factory create;
    const Loading loading;
};

/// Makes the Lua table `LevelType`.
void defineLuaLevelFactories();

/// The level's entry in `levels`, if it has one.
std::optional<vorn::ConfigTable> findLevelEntry(const char* levelName);
/// The same, but an empty table for a level without one, so that every key reads as its default.
vorn::ConfigTable getLevelEntry(const char* levelName);

}  // namespace game
