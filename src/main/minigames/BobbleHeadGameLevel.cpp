/*
 * Runs a timing minigame in which a button press is judged by where the meter stands. The
 * thrower's mission waits for the press, takes the score from the level, plays the hit or miss
 * animations and, after a hit, asks the level for a new round. The level loads that round's meter
 * settings from a table and tells the target's mission, which moves on after every third hit. Both
 * missions find the level as the active one, and the level's transition flag holds off new throws
 * while one is playing.
 */
#include "main/minigames/BobbleHeadGameLevel.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/util/FString.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenControl.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/GameController.h"
#include "main/hud/InGameHUD.h"
#include "main/levels/LevelType.h"
#include "main/minigames/BobbleHeadMeter.h"
#include "main/minigames/MiniGameTables.h"

#include <algorithm>

namespace game {
namespace {

// These namespace-scope objects are built during static initialisation and tie names to code. The
// level and the missions are looked up by these strings, so a renamed string must also change in
// the data that uses it.
const LevelType s_type("BobbleHeadLevel", BobbleHeadGameLevel::factory);

void track_switch_Mission(AIDispatch* dispatch, const char*) {
    dispatch->push(new TrackSwitchMission);
}

void bobblehead_Mission(AIDispatch* dispatch, const char*) {
    dispatch->push(new BobbleHeadMission);
}

MissionRegistration s_trackSwitch("track_switch", track_switch_Mission);
MissionRegistration s_bobblehead("bobblehead", bobblehead_Mission);
vorn::GameStateVar s_ignoreController("ignoreController");

constexpr const char* kHitLines[] = {
    "loc/dialog/english/tbk_tobrekingame_200",
    "loc/dialog/english/tbk_tobrekingame_202",
    "loc/dialog/english/tbk_tobrekingame_204",
};
constexpr const char* kMissLines[] = {
    "loc/dialog/english/tbk_tobrekingame_194",
    "loc/dialog/english/tbk_tobrekingame_196",
    "loc/dialog/english/tbk_tobrekingame_198",
};
constexpr const char* kHitEffect = "characters/track_switch/fx/fx_hit_target";
constexpr int kHitOdds = 3;
constexpr int kMissOdds = 5;

BobbleHeadGameLevel* activeBobbleHeadLevel() {
    BaseLevel* level = BaseLevel::activeLevel();
    return level ? level->isBobbleHeadGameLevel() : nullptr;
}

// Accepts any of four buttons, but only a press not yet acknowledged, so holding one does not
// throw again.
bool anyThrowButtonPressed(const kesh::ControllerState& pad) {
    for (const kesh::Button button : {BUTTON_ATTACK, BUTTON_SWITCH_PLAYERS, BUTTON_JUMP, BUTTON_ACTION}) {
        if (pad.buttons[button] > 0 && !pad.acknowledged[button])
            return true;
    }
    return false;
}

}  // namespace

// Even stages up to 4 loop an idle and wait for `hit` to advance them; odd stages play a move and
// pass on by themselves. Stage 6 plays its animation once and leads to the last stage.
kesh::FrameResult TrackSwitchMission::update() {
    switch (stage) {
    case kUnregistered:
        // Registers once, before stage 0, so that the level can report hits to this mission.
        if (BobbleHeadGameLevel* level = activeBobbleHeadLevel())
            level->registerTrackSwitch(this);
        stage = 0;
        break;
    case 0: idle("idle_0"); break;
    case 1: return playOnce("move_1", 2);
    case 2: idle("idle_1"); break;
    case 3: return playOnce("move_2", 4);
    case 4: idle("idle_2"); break;
    case 5: return playOnce("move_3", 6);
    case 6: return playOnce("idle_3", kLastStage);
    // Written on each update from here on, so it replaces the round number that `newLevel` stored
    // in the same variable.
    case kLastStage: vorn::GameStateVar::set("mini_mission_score", kFinishedScore); break;
    }
    return kesh::FrameResult::Yield;
}

void TrackSwitchMission::idle(const char* anim) {
    if (Critter* target = critter())
        target->setAnim(critteranim::findOrAdd(anim), vorn::AnimFlag::Loop);
}

/// Plays the animation once and runs the wait for its end at once; the stage after it follows.
kesh::FrameResult TrackSwitchMission::playOnce(const char* anim, int next) {
    // Set before the checks, so a missing critter or dispatcher skips the animation but does not
    // stall the sequence.
    stage = next;
    if (!critter() || !dispatch)
        return kesh::FrameResult::Yield;
    critter()->setAnim(critteranim::findOrAdd(anim), vorn::AnimFlag::Restart);
    waitForAnimDoneMission(dispatch);
    return kesh::FrameResult::RunAgain;
}

void TrackSwitchMission::hit() {
    // Hits 3, 6 and 9 advance the stage: from idle stage 0, the third hit gives 1 and so starts
    // `move_1`.
    if (++hits % 3 == 0)
        ++stage;
}

kesh::FString<32> BobbleHeadMission::throwAnim(const char* base, int round) {
    // Three rounds share one animation set. Rounds 0 to 2 use the plain name; round 4, if below
    // the clamp, gives 4 / 3 = 1 and the suffix `_2`. Later rounds keep the last set.
    const int set = std::clamp(round, 0, BobbleHeadGameLevel::kAnimatedRounds - 1) / 3;
    return set == 0 ? kesh::FString<32>(base) : kesh::FString<32>::formatted("%s_%d", base, set + 1);
}

BobbleHeadMission::BobbleHeadMission() {
    for (int i = 0; i < 3; ++i) {
        hitLines[i] = vorn::findResource<plim::SoundDataResource>(kHitLines[i]);
        missLines[i] = vorn::findResource<plim::SoundDataResource>(kMissLines[i]);
    }
}

// One state is handled per update. A hit goes through Throwing, Recoiling and Hitting, a miss
// through Missing and Missed, and both return to Ready.
kesh::FrameResult BobbleHeadMission::update() {
    BobbleHeadGameLevel* level = activeBobbleHeadLevel();
    switch (static_cast<State>(state)) {
    case Ready:
        // Releases the hold that `miss` placed on the level; the Missed state does not do so
        // itself.
        if (level)
            level->setTransition(false);
        play("idle", true);
        state = Waiting;
        break;
    case Waiting: waitForPress(level); break;
    case Throwing:
        play(throwAnim("fire_hit", level ? level->getRound() : 0).c_str(), false);
        state = Recoiling;
        break;
    case Recoiling: recoil(level); break;
    case Missing: miss(level); break;
    case Hitting:
        if (!dispatch || !dispatch->animFinished())
            break;
        // The round advances only after the recoil animation has ended, so the target and meter do
        // not change during the throw.
        if (level) {
            level->setTransition(false);
            level->newLevel();
        }
        state = Ready;
        break;
    case Missed:
        if (dispatch && dispatch->animFinished())
            state = Ready;
        break;
    }
    // Runs in every state, so a press made during a throw is dropped and not saved for the next
    // one.
    getGameController().acknowledgeAll();
    return kesh::FrameResult::Yield;
}

void BobbleHeadMission::waitForPress(BobbleHeadGameLevel* level) {
    if (!anyThrowButtonPressed(getGameController()) || !level || level->isTransition())
        return;
    // 0 means inside the zone, and the sign tells which side was missed. The score is kept because
    // `miss` needs it on the next update, when the meter may have changed.
    score = std::clamp(level->getScore(), -1.0f, 1.0f);
    if (score == 0.0f) {
        level->hit(true);
        state = Throwing;
        // Set at once on a hit; on a miss it is set by `miss` one update later.
        level->setTransition(true);
        playHitSound();
        return;
    }
    state = Missing;
    playMissSound();
    level->hit(false);
}

void BobbleHeadMission::recoil(BobbleHeadGameLevel* level) {
    if (!dispatch || !dispatch->animFinished())
        return;
    kesh::Mat4f head;
    // Without a thrower or the `elfhead` attachment only the effect is left out; the recoil and
    // the new round still follow.
    if (Critter* thrower = critter(); thrower && getAttachmentXform(thrower, "elfhead", &head)) {
        vorn::EffectHandle once;
        once.init(kHitEffect, plim::CellSet::of(thrower->getCellId()), vorn::EffectFlag::StopOnRelease, nullptr, &head);
    }
    play(throwAnim("fire_hit_recoil", level ? level->getRound() : 0).c_str(), false);
    state = Hitting;
}

/// Under the zone the thrower throws short, above it long; the blend says by how much.
void BobbleHeadMission::miss(BobbleHeadGameLevel* level) {
    if (level)
        level->setTransition(true);
    const bool under = score < 0.0f;
    play(under ? "fire_miss_1" : "fire_miss_3", false);
    if (Critter* thrower = critter()) {
        // `KeepOthers` lays this animation over the one just started, so that the two can be
        // blended.
        thrower->setAnim(critteranim::findOrAdd("fire_miss_2"), vorn::AnimFlag::Restart | vorn::AnimFlag::KeepOthers);
        // The weight is 1 minus the distance from the zone: scores of -0.25 and 0.25 both give
        // 0.75, and a full miss of -1 or 1 gives 0.
        if (vorn::Body* body = thrower->getBody())
            body->setAnimBlendWeight(under ? score + 1.0f : 1.0f - score, thrower->getAnimResource());
    }
    state = Missed;
}

void BobbleHeadMission::play(const char* anim, bool loop) {
    if (Critter* thrower = critter())
        thrower->setAnim(critteranim::findOrAdd(anim), loop ? vorn::AnimFlag::Loop : vorn::AnimFlag::Restart);
}

void BobbleHeadMission::speak(const std::array<const plim::SoundDataResource*, 3>& lines, int oneIn) {
    // Lines are taken in turn, 2 being followed by 0. Hits and misses share `lastLine`, so the
    // turn carries over from one list to the other.
    const int next = (lastLine + 1) % 3;
    if (!lines[next])
        return;
    if (kesh::irand(static_cast<std::uint32_t>(oneIn)) == 0)
        vorn::Sound::playAndRelease(lines[next], plim::DialogChannel);
    // Moves on even when the draw kept the line silent.
    lastLine = next;
}

void BobbleHeadMission::playHitSound() {
    speak(hitLines, kHitOdds);
}

void BobbleHeadMission::playMissSound() {
    speak(missLines, kMissOdds);
}

std::unique_ptr<BaseLevel> BobbleHeadGameLevel::factory(const char* name) {
    return std::make_unique<BobbleHeadGameLevel>(name);
}

BobbleHeadGameLevel::BobbleHeadGameLevel(const char* name) : GameLevel(name) {
    vorn::GameStateVar::set("mini_mission_score", 0.0f);
}

// The meter is made and removed by the HUD; the level only holds a pointer to it and must not
// delete it.
BobbleHeadGameLevel::~BobbleHeadGameLevel() {
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    if (hud && meter)
        hud->killBobbleHeadMeter();
    meter = nullptr;
}

void BobbleHeadGameLevel::start(const char*, bool) {
    markSavePoints();
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD()) {
        meter = hud->makeBobbleHeadMeter();
        const vorn::ConfigTable game = tableOrEmpty("BopperHeadGame");
        TargetZoneItem& zone = meter->getZone();
        // The zone's general settings are in place before `setupLevel` applies the first round.
        // The second arguments are used where the table has no such field.
        zone.zoneSize = game.getFloat("zone_size", 0.4f);
        zone.repositionRate = game.getFloat("target_reposition_rate", 1.6f);
        zone.fullScale = game.getFloat("full_scale", 1.0f);
    }
    setupLevel();
}

void BobbleHeadGameLevel::setupLevel() {
    applyRound();
}

void BobbleHeadGameLevel::newLevel() {
    // Raised first, so the score variable and the meter settings below both use the new round.
    ++round;
    if (TrackSwitchMission* target = trackSwitch.get())
        target->hit();
    vorn::GameStateVar::set("mini_mission_score", static_cast<float>(round));
    applyRound();
}

// Round 2 reads the sub-table `BHG_round_2`. If it is missing, the defaults give a zone centred on
// 0 with size 1 and speed 1.
void BobbleHeadGameLevel::applyRound() {
    if (!meter)
        return;
    const vorn::ConfigTable table =
        subTableOrEmpty(tableOrEmpty("BopperHeadGame"), kesh::FString<24>::formatted("BHG_round_%d", round).c_str());
    meter->setupMeter(table.getFloat("redzone_center", 0.0f), table.getFloat("redzone_size", 1.0f),
                      table.getFloat("speed", 1.0f));
}

float BobbleHeadGameLevel::getScore() const {
    // Without a meter this is 0, which `waitForPress` takes as a hit.
    return meter ? meter->getScore() : 0.0f;
}

void BobbleHeadGameLevel::hit(bool hit) {
    if (meter)
        meter->hit(hit);
}

bool BobbleHeadGameLevel::isTransition() const {
    // Either source blocks a throw: the flag set by the thrower's mission or the meter's own
    // transition.
    return inTransition || (meter && meter->isTransitioning());
}

void BobbleHeadGameLevel::updateTask() {
    // The meter moves before the base level's update and is told of the mission's flag alone, not
    // of the combined `isTransition`.
    if (meter)
        meter->update(tickSeconds(), inTransition);
    GameLevel::updateTask();
}

// Needs a world, as `g_sim` is read directly; the help text manager may be absent. Any one of the
// three conditions is enough.
bool BobbleHeadGameLevel::wantControllerPaused() {
    vorn::HelpTextManager* helpText = vorn::g_sim->helpText.get();
    return (helpText && helpText->wantControllerPaused()) || switchPending || s_ignoreController.get() != 0.0f;
}

void BobbleHeadGameLevel::onBeforeUpdate() {
    if (!wantGamePaused() && !cheatHandler->cheatingActive())
        processPuzzleInput();
}

}  // namespace game
