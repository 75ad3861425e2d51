/*
 * Gives the program plain functions over a single `StreamingData`. `init` attaches an archive to
 * it and `uninit` or `terminate` detaches it, while the other calls forward or set a field that
 * the stream's task acts on in its next updates.
 */
#include "elem/vorn/audio/Streaming.h"

#include "elem/kesh/gamecube/Hardware.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/audio/StreamingData.h"
#include "elem/vorn/resource/ResourceFile.h"

namespace vorn::streaming {
namespace {

constexpr float kShutdownFrameRate = 60;

StreamingData& stream() {
    // Built by the first call, from whichever function that comes.
    static kesh::NeverDestroyed<StreamingData> s_stream;
    return *s_stream;
}

}  // namespace

void init() {
    // Lets go of the archive of an earlier `init`.
    uninit();
    ResourceFile* archive = ResourceFile::open("streams.res", LoadFlag::AudioOnDisc, true);
    // An archive that did not load is closed and never attached, so `queue` returns false.
    if (archive->getStatus() == ResourceFile::Status::Loaded)
        stream().open(archive);
    else
        archive->close();
}

void terminate() {
    if (!stream().getArchive())
        return;
    // Cancels the tracks, so that the task gives up reading while the loop below lets frames pass.
    // Each turn asks again for the memory range to be unloaded.
    stop(0);
    kesh::MonitoredMemoryRange* range = stream().getArchive()->getMonitoredMemoryRange();
    while (range && !range->unload(kesh::UnloadSpeed::Fast)) {
        kesh::getSystemScheduler().setFrameTiming(1 / kShutdownFrameRate, kShutdownFrameRate);
        kesh::waitForNextFrame();
    }
    stream().close();
}

void uninit() {
    if (stream().getArchive())
        stream().close();
}

bool queue(const char* name) {
    return stream().queue(name);
}

void play(float fadeInSeconds) {
    stream().play(fadeInSeconds);
}

void stop(float fadeOutSeconds) {
    stream().stop(fadeOutSeconds);
}

void pause() {
    // The voices are stopped by the task's next update, not here.
    stream().paused = true;
}

void resume() {
    stream().paused = false;
}

void setBus(AudioBus* bus) {
    stream().bus = bus;
}

void setVolume(float leftDecibels, float rightDecibels) {
    stream().volume = {leftDecibels, rightDecibels};
}

bool isPaused() {
    return stream().paused;
}

bool playRequested() {
    return stream().isPlayRequested();
}

bool isreadytoPlay() {
    return stream().isReadyToPlay();
}

int queueLength() {
    return stream().queueLength();
}

float queueLengthSeconds() {
    return stream().queueLengthSeconds();
}

std::string getStreamingStats() {
    return stream().getStats();
}

}  // namespace vorn::streaming
