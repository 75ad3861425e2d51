/*
 * Plays one animation while turning the critter towards the controlled child, and pops when the
 * animation is over. The mission is pushed either by its registered name, with argument words, or
 * by other missions through the free function at the end. The first update starts the animation
 * and settles the blend time and turn speed; the turning is then worked out afresh each tick, so a
 * moving child is followed.
 */
#include "main/ai/FaceChildrenForAnimMission.h"

#include "elem/vorn/body/Body.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

namespace game {

using kesh::FrameResult;

namespace {

MissionRegistration faceKidsName("face_kids_for_anim", FaceChildrenForAnimMission::setup);

}  // namespace

FaceChildrenForAnimMission::FaceChildrenForAnimMission(int anim, unsigned playFlags, float turnSpeed, float tween)
    : anim(anim), turnSpeed(turnSpeed), playFlags(playFlags), tween(tween) {}

void FaceChildrenForAnimMission::setup(AIDispatch* dispatch, const char* args) {
    MissionArgs words(args);
    if (words.empty())
        return;
    int anim = dispatch->getSpecies().findAnim(words.first().c_str());
    auto* mission = new FaceChildrenForAnimMission(anim, kPlayOnce, -1, 0.25f);
    dispatch->push(mission);
    for (const std::string& word : words.rest())
        mission->setupParams(word);
}

void FaceChildrenForAnimMission::setupParams(const std::string& word) {
    std::size_t equals = word.find('=');
    if (equals == std::string::npos)
        return;
    // The value stops at a second "=", so "speed=90=x" gives "speed" and "90". Without one, `end`
    // is npos and the oversized count makes substr take the rest of the word.
    std::size_t end = word.find('=', equals + 1);
    setupParamValue(word.substr(0, equals), word.substr(equals + 1, end - equals - 1));
}

void FaceChildrenForAnimMission::setupParamValue(const std::string& key, const std::string& value) {
    if (key == "tween")
        tween = parseFloat(value.c_str());
    else if (key == "speed")
        turnSpeed = parseFloat(value.c_str());
}

FrameResult FaceChildrenForAnimMission::update() {
    Critter& self = *critter();
    // An animation that the species lacks is never played.
    if (!dispatch->isValidAnim(anim))
        return FrameResult::PopAndYield;
    if (started == 0) {
        dispatch->setAnim(anim, playFlags);
        if (vorn::Body* body = self.getBody())
            body->blendTime = tween;
        // Resolved here and not in the constructor, so a "speed=-1" word also means the species'
        // own rate.
        if (turnSpeed == -1)
            turnSpeed = dispatch->getSpecies().turnSpeed;
        ++started;
    }
    // A different animation id means something else has taken over the body, which ends the
    // mission too.
    if (dispatch->animFinished() || self.getAnimId() != anim)
        return FrameResult::Pop;

    kesh::Quat4f orient = self.getOrient();
    if (const Critter* child = controlledChild()) {
        kesh::Vec3f d = child->getPosition() - self.getPosition();
        d.z = 0;
        // Within 0.1 units on the ground the direction to the child means little, so the present
        // orientation is kept.
        if (d.lengthSquared() > 0.01f) {
            bool aligned;
            orient = calcTurnToDirection(orient, d, turnSpeed, aligned);
        }
    }
    dispatch->sit(orient);
    return FrameResult::Yield;
}

void faceChildrenForAnimMission(AIDispatch* dispatch, int anim, unsigned playFlags, float turnSpeed, float tween) {
    dispatch->push(new FaceChildrenForAnimMission(anim, playFlags, turnSpeed, tween));
}

}  // namespace game
