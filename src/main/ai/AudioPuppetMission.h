// A character speaking a line of dialog for a level script.
#pragma once

#include "elem/kesh/util/FString.h"
#include "main/ai/AIMission.h"

#include <memory>

namespace game {

class AudioPuppetTask;

/// Shows the line's help text, plays it with its jaw motion and, if asked, an animation, and ends when the line is
/// over: with `waitAnim`, once a single-play animation has finished too.
class AudioPuppetMission : public AIMission {
public:
    static constexpr int kNoAnim = -1;

    /// `anim` is an id of the speaker's species, or `kNoAnim`.
    AudioPuppetMission(const char* dialog, int anim, bool loopAnim, bool waitAnim);
    ~AudioPuppetMission() override;

    kesh::FrameResult update() override;

private:
    kesh::FrameResult start();
    bool waitsForAnim() const;

    bool started = false;
    std::unique_ptr<AudioPuppetTask> task;
    kesh::FString<40> dialog;
    int anim;
    bool loopAnim;
    bool waitAnim;
};

}  // namespace game
