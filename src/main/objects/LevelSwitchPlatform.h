// The platform that loads ahead what the next level needs when the player walks into it.
#pragma once

#include "elem/kesh/util/FString.h"
#include "main/objects/WendlePlatform.h"

namespace game {

/// "preloadlevel NAME": preloads the level NAME, or "preloadlevel" itself when the type names none.
class LevelSwitchPlatform : public WendlePlatform {
public:
    explicit LevelSwitchPlatform(const vorn::PlatformInit& init);

    void onMessage(const vorn::Message& message) override;
    const char* getLevelName() const { return levelName.c_str(); }

    static vorn::Platform* newLevelSwitchPlatform(const vorn::PlatformInit& init);

private:
    kesh::FString<260> levelName;
};

}  // namespace game
