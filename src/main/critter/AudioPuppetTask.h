// Lip-sync: a spoken line and the jaw that moves to it.
#pragma once

#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/WeakPtr.h"

namespace plim {
struct LipSyncData;
struct SoundDataResource;
}  // namespace plim

namespace vorn {
struct Bone;
}

namespace game {

class Critter;

/// Plays a line of dialog from the next tick on, and turns a bone to the loudness track that comes with the sound.
/// Its owner deletes it; the sound plays to its end regardless.
class AudioPuppetTask : public kesh::Task, public kesh::HeapObject {
public:
    static constexpr char kJawBone[] = "jaw";

    /// A body without the bone `joint` moves its "head_jaw", if it has that. `scale` is kept for the caller; the
    /// motion does not use it.
    AudioPuppetTask(Critter* critter, const char* dialog, const char* joint = kJawBone, float scale = 1.0f);
    ~AudioPuppetTask() override;

    /// The loudness, from 0 to 255, of a track that has samples and an interval.
    static int GetInterpAmplitude(float seconds, const plim::LipSyncData& track);

    /// True once the track is over or the speaker has gone, and at once when the line has no sound.
    bool isDone() const { return done; }
    float getScale() const { return scale; }
    void updateTask() override;

private:
    void moveJaw();
    void finish();

    kesh::WeakPtr<Critter> critter;
    vorn::Bone* jaw = nullptr;  ///< of the critter's body, and gone with it
    const plim::SoundDataResource* sound;
    float elapsed = 0;
    float scale;
    float opening = 0;  ///< smoothed; 1 is fully open
    bool started = false;
    bool done = false;
};

}  // namespace game
