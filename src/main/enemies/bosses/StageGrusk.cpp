/*
 * Plays one appearance of Grusk at a trap door, from rising to removal. The first update places
 * him, turns him to the camera and picks a peek according to whether a prop guy covers the door. A
 * hit merely sets a flag in handleException; the next update turns it into the duck, the lost boss
 * health and the burning certificate. Whichever animation is then current decides the end: when it
 * finishes, the critter is destroyed and the mission pops.
 */
#include "main/enemies/bosses/StageGrusk.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/MissionArgs.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/bosses/StageBattle.h"
#include "main/enemies/bosses/StagePropGuy.h"

namespace game {

using kesh::FrameResult;

int StageGruskMission::lastVulnerableAnim = 0;

namespace {

constexpr int kVulnerablePeeks = 5;
constexpr char kOuchHide[] = "trap_door_ouch_hide";

const EmotePicker* emotesFor(const Species& species, int peek, bool protectedPeek) {
    if (protectedPeek)
        return &s_gruskPeekEmotes;
    // A species without the chosen peek yields None. Without this test, None would equal the
    // result of another failed lookup below and start an emote for an animation that is not
    // playing.
    if (peek == critteranim::None)
        return nullptr;
    if (peek == species.findAnim("trap_door_peek_vulnerable_2"))
        return &s_gruskVulnerable2Emotes;
    if (peek == species.findAnim("trap_door_peek_vulnerable_3"))
        return &s_gruskVulnerable3Emotes;
    return nullptr;
}

}  // namespace

StagePropGuy* StageGruskMission::locatePropGuy() const {
    for (StagePropGuy* guy = StagePropGuy::first(); guy; guy = guy->next())
        if (guy->getTrapDoor() == trapDoor)
            return guy;
    return nullptr;
}

bool StageGruskMission::isProtected() const {
    const StagePropGuy* guy = locatePropGuy();
    return guy && guy->getDispatch() && guy->getDispatch()->getCritter() && guy->isOverTrapDoor();
}

int StageGruskMission::pickInitialAnim() const {
    const Species& species = dispatch->getSpecies();
    if (isProtected())
        return species.findAnim(kesh::irand(2) != 0 ? "trap_door_peek_r" : "trap_door_peek_l");
    // Steps through 1 to 5 and wraps: from 0 the picks run 1, 2, 3, 4, 5, 1. Number 1 uses the
    // name without a suffix. Each unprotected call advances the shared counter, so call this once
    // per appearance.
    lastVulnerableAnim = lastVulnerableAnim > kVulnerablePeeks - 1 ? 1 : lastVulnerableAnim + 1;
    if (lastVulnerableAnim >= 2 && lastVulnerableAnim <= kVulnerablePeeks)
        return species.findAnim(("trap_door_peek_vulnerable_" + std::to_string(lastVulnerableAnim)).c_str());
    return species.findAnim("trap_door_peek_vulnerable");
}

FrameResult StageGruskMission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    if (!started)
        appear(*self);
    if (hit)
        duck(*self);
    if (!dispatch->animFinished())
        return FrameResult::Yield;
    self->destroyThing();
    return FrameResult::Pop;
}

void StageGruskMission::appear(Critter& self) {
    started = true;
    const vorn::Camera* camera = vorn::activeCamera();
    const kesh::Vec3f toCamera = camera ? (camera->getPos() - self.getPosition()).horizontal() : kesh::Vec3f::zero;
    // With no camera, or one straight above him, there is no horizontal direction to take a
    // heading from, so he keeps his own orientation.
    const kesh::Quat4f facing =
        toCamera.lengthSquared() > 0 ? vorn::coords::orient(vorn::coords::heading(toCamera), 0, 0) : self.getOrient();
    const float depth = self.getSpecies().configTable.getFloat("trapDoorDepth", 1.0f);
    // Lowers him by the species' door depth before the peek starts: placed at height 12 with a
    // depth of 1.5, he plays it from 10.5.
    self.warp(self.getPosition() - kesh::Vec3f{0, 0, depth}, facing, self.getCell());

    const bool protectedPeek = isProtected();
    const int peek = pickInitialAnim();
    dispatch->setAnim(peek, kPlayOnce);
    if (const EmotePicker* emotes = emotesFor(self.getSpecies(), peek, protectedPeek))
        s_gruskCurrentEmote = emotes->play(&self.getSpecies(), s_gruskCurrentEmote);
}

// Runs on every update after a hit, since the flag stays set. Once the ouch animation is playing,
// the check below returns early, so further hits during the duck cost no health.
void StageGruskMission::duck(Critter& self) {
    stopGruskEmote();
    const int ouch = self.getSpecies().findAnim(kOuchHide);
    if (ouch != critteranim::None && self.getAnimId() == ouch)
        return;
    hurtStageBoss();
    if (vorn::Body* body = self.getBody())
        body->blendTime = 0;
    dispatch->setAnim(kOuchHide, kPlayOnce);
    self.attachThing("certificate", "fx_instances/fx_certificate_flame");
}

bool StageGruskMission::handleException(const char*) {
    if (Critter* self = critter())
        s_FinaleR1Result() = static_cast<float>(self->getUniqueId());
    hit = true;
    return true;
}

// Tries the words in order and keeps the first that names a locator node; names that are unknown
// or belong to other nodes are passed over.
void setupStageGrusk(AIDispatch* dispatch, const char* args) {
    auto* mission = new StageGruskMission;
    dispatch->push(mission);
    const MissionArgs words(args);
    for (const std::string& word : words.all()) {
        if (mission->trapDoor)
            break;
        vorn::Node* node = vorn::g_sim ? vorn::g_sim->getShapeNodeByName(word.c_str()) : nullptr;
        mission->trapDoor = node ? node->isLocatorNode() : nullptr;
    }
}

}  // namespace game
