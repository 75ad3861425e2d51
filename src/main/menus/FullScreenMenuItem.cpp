/*
 * Loads a full-screen menu's file into the player cache and later hands the cache back. The cache
 * is suspended before the load and resumed after the unload, so the two functions must be called
 * as a pair with the same file name.
 */
#include "main/menus/FullScreenMenuItem.h"

#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/resource/SynchronousLoad.h"
#include "main/framework/LoadingScreen.h"
#include "main/levels/BaseLevel.h"

namespace game {

void loadFullScreenMenuFile(const char* fileName) {
    if (BaseLevel* level = BaseLevel::activeLevel())
        level->SetFreezeFrame(true);
    wendle::suspendCache(wendle::Cache::Player);
    vorn::registerSynchronousLoadingCallback(loadingLevelProgress);
    wendle::loadResFile(fileName, wendle::Cache::Player, vorn::LoadFlag::NoMemoryRange);
    // Clearing the callback keeps later synchronous loads from reporting to the loading screen.
    vorn::registerSynchronousLoadingCallback(nullptr);
}

void unloadFullScreenMenuFile(const char* fileName) {
    vorn::registerSynchronousLoadingCallback(loadingLevelProgress);
    if (BaseLevel* level = BaseLevel::activeLevel())
        level->SetFreezeFrame(false);
    wendle::unloadResFile(fileName);
    wendle::resumeCache(wendle::Cache::Player);
    vorn::registerSynchronousLoadingCallback(nullptr);
}

}  // namespace game
