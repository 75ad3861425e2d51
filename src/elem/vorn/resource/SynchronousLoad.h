// Blocking waits for a resource file, and the callbacks through which the game shows them.
#pragma once

namespace vorn {

class ResourceFile;

/// Called with true at the start of a wait and in each of its frames, and with false once at the end.
/// Here and below, null clears the callback.
void registerSynchronousLoadingCallback(void (*callback)(bool loading));
/// Called in place of the loading callback in each frame in which the drive has a problem.
void registerSynchronousErrorCallback(void (*callback)());
/// Called once at the end of a wait during which the drive had a problem.
void registerSynchronousErrorRecoveredCallback(void (*callback)());

/// Lets frames pass until the file is no longer loading.
void waitForLoad(const ResourceFile& file);

/// The same, but as long as the drive works the system scheduler runs without a pause and nothing is shown.
void hurryLoad(const ResourceFile& file);

}  // namespace vorn
