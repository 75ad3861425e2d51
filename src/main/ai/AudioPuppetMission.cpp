/*
 * Runs one spoken line from beginning to end. The first update shows the help text, creates the
 * task that plays the line and may start an animation on the dialog channel; later updates wait
 * for the task and, if asked, the animation, then hide the text and pop.
 */
#include "main/ai/AudioPuppetMission.h"

#include "elem/records/MixingChannel.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/AudioPuppetTask.h"
#include "main/critter/Critter.h"

namespace game {

using kesh::FrameResult;

namespace {

vorn::HelpTextManager* helpTexts() {
    return vorn::g_sim ? vorn::g_sim->helpText.get() : nullptr;
}

}  // namespace

AudioPuppetMission::AudioPuppetMission(const char* dialog, int anim, bool loopAnim, bool waitAnim)
    : dialog(dialog ? dialog : ""), anim(anim), loopAnim(loopAnim), waitAnim(waitAnim) {}

// Defined here because destroying the `unique_ptr` needs the complete `AudioPuppetTask`, which the
// header only declares.
AudioPuppetMission::~AudioPuppetMission() = default;

FrameResult AudioPuppetMission::update() {
    Critter* speaker = critter();
    // A speaker that is gone before the start pops the mission with no text shown and no task
    // made.
    if (!started)
        return speaker ? start() : FrameResult::Pop;
    if (!task->isDone() || waitsForAnim())
        return FrameResult::Yield;
    if (vorn::HelpTextManager* texts = helpTexts())
        texts->disable(dialog.c_str());
    task.reset();
    return FrameResult::Pop;
}

FrameResult AudioPuppetMission::start() {
    Critter& speaker = *critter();
    if (vorn::HelpTextManager* texts = helpTexts())
        texts->enable(dialog.c_str(), vorn::HelpTextManager::kDefaultButton);
    task = std::make_unique<AudioPuppetTask>(&speaker, dialog.c_str(), AudioPuppetTask::kJawBone, 1.0f);
    started = true;
    if (anim != kNoAnim)
        speaker.setAnim(anim, loopAnim ? AnimFlag::Loop : AnimFlag::Restart, plim::DialogChannel);
    return FrameResult::Yield;
}

// A looping animation is not waited for. One that something else has replaced no longer matches
// the id, so it cannot hold the mission up.
bool AudioPuppetMission::waitsForAnim() const {
    const Critter* speaker = critter();
    return anim != kNoAnim && !loopAnim && waitAnim && speaker && speaker->getAnimId() == anim &&
           !dispatch->animFinished();
}

}  // namespace game
