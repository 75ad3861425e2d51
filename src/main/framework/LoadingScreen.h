// The screens shown during blocking loads, for `vorn::registerSynchronousLoadingCallback`. Each call draws a frame.
#pragma once

namespace game {

const char* getLoadingMessage();

/// Needs no resource file.
void loadingLevelProgressTextOnly(bool loading);
/// Adds the animated eye, if its graph is loaded.
void loadingLevelProgress(bool loading);
/// For the end of the run, before the eye's resource file goes: the eye is kept until then.
void destroyLoadingEye();

}  // namespace game
