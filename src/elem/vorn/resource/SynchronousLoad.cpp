/*
 * Holds the caller until a resource file leaves the loading state, while frames keep running. The
 * hurried wait drives the system scheduler itself and hands over to the visible wait as soon as
 * the drive is not ready. The visible wait reports through three callbacks kept in shared
 * pointers, each of which may be null.
 */
#include "elem/vorn/resource/SynchronousLoad.h"

#include "elem/kesh/gamecube/Disk.h"
#include "elem/kesh/gamecube/Hardware.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"
#include "elem/vorn/resource/ResourceFile.h"

namespace vorn {
namespace {

using kesh::disk::Status;

void (*s_syncLoadingCallback)(bool) = nullptr;
void (*s_syncErrorCallback)() = nullptr;
void (*s_syncErrorRecoveredCallback)() = nullptr;

bool isLoading(const ResourceFile& file) {
    return file.getStatus() == ResourceFile::Status::Loading;
}

void callLoadingCallback(bool loading) {
    if (s_syncLoadingCallback)
        s_syncLoadingCallback(loading);
}

// Without an error callback, a drive problem that is not fatal passes silently and the wait goes
// on.
void callErrorCallback(const ResourceFile& file) {
    if (s_syncErrorCallback)
        s_syncErrorCallback();
    else if (kesh::disk::getStatus() == Status::FatalError)  // the wait would neither end nor say why
        kesh::die("load of \"%s\" failed: the disc cannot be read\n", file.getFilename());
}

void callErrorRecoveredCallback() {
    if (s_syncErrorRecoveredCallback)
        s_syncErrorRecoveredCallback();
}

}  // namespace

void registerSynchronousLoadingCallback(void (*callback)(bool)) {
    s_syncLoadingCallback = callback;
}

void registerSynchronousErrorCallback(void (*callback)()) {
    s_syncErrorCallback = callback;
}

void registerSynchronousErrorRecoveredCallback(void (*callback)()) {
    s_syncErrorRecoveredCallback = callback;
}

// A wait of three frames with a drive problem in the second reports true, true, error, true,
// false, recovered. The first true comes even if the file has already loaded.
void waitForLoad(const ResourceFile& file) {
    bool sawError = false;
    callLoadingCallback(true);
    while (isLoading(file)) {
        if (kesh::disk::getStatus() == Status::Ready) {
            callLoadingCallback(true);
        } else {
            callErrorCallback(file);
            sawError = true;
        }
        kesh::waitForNextFrame();
    }
    callLoadingCallback(false);
    if (sawError)
        callErrorRecoveredCallback();
}

// A file that finishes in the first loop triggers no callback at all.
void hurryLoad(const ResourceFile& file) {
    while (isLoading(file) && kesh::disk::getStatus() == Status::Ready)
        kesh::getSystemScheduler().runFrame();
    if (isLoading(file))
        waitForLoad(file);
}

}  // namespace vorn
