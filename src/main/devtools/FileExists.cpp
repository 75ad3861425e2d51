/*
 * Opens the file, runs frames until the drive answers, and takes a negative answer to mean that
 * there is no such file.
 */
#include "main/devtools/FileExists.h"

#include "elem/kesh/gamecube/Disk.h"
#include "elem/kesh/gamecube/Hardware.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"

namespace wendle {
namespace {

// Marks an answer still to come, so it must differ from every answer the drive can give, or the
// wait would not end.
constexpr int kNoAnswer = -2;

class FileExistsCallback final : public kesh::disk::Callback {
public:
    void operator()(int answer) override { result = answer; }
    int result = kNoAnswer;
};

class CloseCallback final : public kesh::disk::Callback {
public:
    // The object deletes itself, because fileExists returns without waiting for the close.
    void operator()(int) override { delete this; }
};

}  // namespace

bool fileExists(const char* path) {
    // This callback lives on the stack, so the function must not return before the answer has
    // come.
    FileExistsCallback answer;
    kesh::disk::open(path, &answer);
    while (answer.result == kNoAnswer) {
        kesh::getSystemScheduler().setFrameTiming(1.0f / 60, 60);
        kesh::waitForNextFrame();
        // The result is tested again because the answer may have arrived during the frame just
        // waited for.
        if (answer.result == kNoAnswer && kesh::disk::getStatus() == kesh::disk::Status::FatalError)
            kesh::die("fatal error while testing for file.");
    }
    if (answer.result < 0)
        return false;
    kesh::disk::close(answer.result, new CloseCallback());
    return true;
}

}  // namespace wendle
