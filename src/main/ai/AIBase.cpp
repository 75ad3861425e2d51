/*
 * Turns an orientation and a wanted velocity into one collision-tested step, and remembers the
 * ground contact as the starting point of the next. `tryMove` hands the stored contact to a probe,
 * turns the character with its platform, stores the new contact, moves and then touches the
 * ground. `tryMoveGravity` and `sit` feed it, while `followPlatform` moves without probing. The
 * animation helpers work from the species and the body. The movement methods follow `critter`
 * untested, so `initCritter` must have run and the character must still exist.
 */
#include "main/ai/AIBase.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Message.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/TryMoveInfo.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// One reciprocal-square-root estimate refined by a Newton step, as the platform code has always normalised.
kesh::Quat4f normalizeFast(const kesh::Quat4f& q) {
    float n = q.lengthSquared();
    // A zero quaternion has no direction and would divide by zero below, so it comes back
    // unchanged.
    if (n == 0)
        return q;
    float r = 1 / std::sqrt(n);
    r = r * 0.5f * (3 - r * r * n);
    kesh::Quat4f result(q.xyzw() * r);
    // A quaternion and its negative are the same rotation; the one with `w` not negative is
    // chosen, so equal turns come out with equal signs.
    return result.w < 0 ? kesh::Quat4f(-result.xyzw()) : result;
}

bool isOneOf(int anim, std::initializer_list<int> anims) {
    return std::find(anims.begin(), anims.end(), anim) != anims.end();
}

}  // namespace

AIBase::AIBase() {
    // Until the first step the ground type carries `kAny`, unlike the empty type that
    // `clearGroundContact` leaves.
    groundType.flags = plim::collision::kAny;
}

AIBase::~AIBase() {
    critter.reset();
    ground.reset();
}

void AIBase::initCritter(Critter* newCritter, const CritterInit&) {
    setScheduler(newCritter->getScheduler());
    setPriority(kUpdatePriority);
    // A character may have no body, here as in the animation helpers below.
    if (vorn::Body* body = newCritter->getBody())
        body->highQualityAlpha = true;
    critter = newCritter;
}

Species& AIBase::getSpecies() const {
    return critter->getSpecies();
}

// Without a scheduler a tick lasts 0 seconds, so gravity adds nothing and steps cover no distance.
// `tickRate` is then 0 as well, so don't divide by it.
float AIBase::tickSeconds() const {
    return getScheduler() ? getScheduler()->getScaledFrameTime() : 0.0f;
}

float AIBase::tickRate() const {
    return getScheduler() ? getScheduler()->getScaledFrameRate() : 0.0f;
}

// The height of the character's centre above its contact point: a collision radius of 0.5 with an
// aspect ratio of 2 gives 1.
float AIBase::zRadius() const {
    return critter->getCollisionRadius() * getSpecies().collisionAspectRatio;
}

bool AIBase::tryMove(float dt, const kesh::Quat4f& orient, const kesh::Vec3f& velocity, bool advance,
                     bool ignoreCritters, bool snapToGround) {
    Critter& self = *critter;
    TryMoveInfo info;
    info.thing = &self;
    info.zRadius = zRadius();
    info.timeLeft = dt;
    info.position = self.getPosition();
    info.velocity = velocity;
    info.ignoreCritters = ignoreCritters;
    info.snapToGround = snapToGround;
    // A controlled child does not count as on the mesh, even when it has a cell.
    info.onNavMesh = !self.isControlledChild() && self.navCell;
    info.popsicle = getSpecies().popsicle;
    info.ground = ground.get();
    info.groundLocal = groundLocal;
    info.probe();

    // Must come before `ground` is replaced: the turn applies only if the ground found by the
    // probe is the one stored from the last step.
    kesh::Quat4f newOrient = updateOrientForPlatform(orient, info.ground);
    setVelocity(info.resultVelocity);
    ground = info.ground;
    groundLocal = info.groundLocal;
    groundNormal = info.groundNormal;
    groundType = info.groundType;
    // Without `advance` the character still takes the probed position, but the move is given no
    // time.
    self.move(advance ? dt : 0.0f, info.resultPosition, newOrient);

    // Read back from the weak pointer, which is null if the thing went away during the move. The
    // contact is stored by now, so the receiver sees the state after the step.
    if (vorn::Thing* standing = ground.get())
        standing->onMessage(vorn::TouchMessage(&self, standing->localToWorld(groundLocal), &groundType));
    return info.ground != nullptr;
}

bool AIBase::tryMoveGravity(const kesh::Quat4f& orient, const kesh::Vec3f& velocity, bool advance, bool ignoreCritters,
                            bool snapToGround) {
    float dt = tickSeconds();
    kesh::Vec3f falling = velocity;
    // At 0.05 seconds a tick this takes 1 unit per second off `z`. The speed of a fall builds up
    // only if the caller passes the resulting velocity in again next tick.
    falling.z -= kGravity * dt;
    return tryMove(dt, orient, falling, advance, ignoreCritters, snapToGround);
}

void AIBase::sit(const kesh::Quat4f& orient) {
    // A species that cannot run and already has ground is just carried along, which saves the
    // probe. Others are pressed down by one tick of gravity, so they settle, or drop when the
    // ground is gone.
    if (getSpecies().runSpeed == 0 && ground) {
        followPlatform(orient);
        return;
    }
    float dt = tickSeconds();
    tryMove(dt, orient, {0, 0, -kGravity * dt}, true, true, true);
}

void AIBase::followPlatform(const kesh::Quat4f& orient) {
    Critter& self = *critter;
    vorn::Thing* standing = ground.get();
    if (standing && standing->hasAnyFeature(vorn::feature::kObstacle)) {
        kesh::Vec3f at = standing->localToWorld(groundLocal);
        // `groundLocal` is the contact point, while the character's position is its centre,
        // `zRadius` higher.
        at.z += zRadius();
        self.move(0, at, orient);
    } else {
        self.move(0, self.getPosition(), orient);
    }
}

void AIBase::followPlatform() {
    followPlatform(critter->getOrient());
}

// Leaves `groundLocal` as it was, still in the old ground's frame, so a caller that changes the
// ground has to set the contact point too.
void AIBase::setReferenceFrame(vorn::Thing* thing) {
    ground = thing;
}

void AIBase::setReferenceOrientation(const kesh::Quat4f& orient) {
    referenceOrient = vorn::coords::orient(orient, kesh::Vec3f::unitZ);
}

// Records the platform's heading even when it turns nothing, so that the step after landing on a
// new platform has a start to measure from. If the same obstacle's heading goes from 10 to 15
// degrees, `orient` is turned by 5. A null platform leaves the recorded heading alone.
kesh::Quat4f AIBase::updateOrientForPlatform(const kesh::Quat4f& orient, const vorn::Thing* platform) {
    if (!platform)
        return orient;
    kesh::Quat4f before = referenceOrient;
    setReferenceOrientation(platform->getOrient());
    if (!platform->hasAnyFeature(vorn::feature::kObstacle) || platform != ground.get())
        return orient;
    return normalizeFast(referenceOrient * before.inverse() * orient);
}

// `referenceOrient` may stay: the next ground differs from the null one, so its first step records
// a heading without turning the character.
void AIBase::clearGroundContact() {
    setReferenceFrame(nullptr);
    groundLocal = kesh::Vec3f::zero;
    groundNormal = {0, 0, -1};
    groundType = {};
}

void AIBase::setAnim(int anim, unsigned flags) {
    critter->setAnim(anim, AnimFlags::fromBits(flags), 0);
}

// Goes through the numbered overload, so a derived class that overrides that one also gets the
// animations set by name.
void AIBase::setAnim(const char* animName, unsigned flags) {
    setAnim(critteranim::findOrAdd(animName), flags);
}

void AIBase::setAnimRate(float rate) {
    if (vorn::Body* body = critter->getBody())
        body->setAnimRate(rate);
}

bool AIBase::animFinished() const {
    const vorn::Body* body = critter->getBody();
    if (!body)
        return true;
    AnimFlags flags = body->getAnimFlags();
    // With a mark armed, reaching the mark is what counts as done.
    bool finished = flags.has(AnimFlag::MarkArmed) ? flags.has(AnimFlag::MarkReached) : flags.has(AnimFlag::Finished);
    // An animation that is no longer active counts as finished, so that waiting for its end cannot
    // go on forever.
    return finished || !flags.has(AnimFlag::Active);
}

bool AIBase::isValidAnim(int anim) const {
    return getSpecies().hasAnim(anim);
}

// One shared bit is enough here, whereas `pickAnim` wants the bits to be equal: bits 6 match group
// 2 here but not there.
bool AIBase::isGroupedAnim(int anim, unsigned groups) {
    return (critteranim::info(anim).flags.bits() & groups) != 0;
}

int AIBase::pickAnim(unsigned group, int first, bool random, bool keepCurrent) const {
    int current = critter->getAnimId();
    // The current animation is kept on its group alone, without asking whether the species has it.
    if (keepCurrent && critteranim::info(current).flags.bits() == group)
        return current;

    // Room for fifteen choices; later matches are passed over, so a random pick comes from the
    // first fifteen.
    std::array<int, 15> found;
    unsigned count = 0;
    // The search goes upwards from `first`, so entries below it are not considered. A negative
    // `first` starts at 0 but is still returned as it is when nothing matches.
    for (int anim = std::max(first, 0); anim < critteranim::total(); ++anim) {
        if (critteranim::info(anim).flags.bits() != group || !isValidAnim(anim))
            continue;
        if (!random)
            return anim;
        if (count < found.size())
            found[count++] = anim;
    }
    if (random && count > 0)
        return found[kesh::irand(count)];
    return first;
}

// Divides the wanted speed by the speed for which the animation was made, scaled with the
// character: a reference of 2 at scale 1.5 is 3, so a speed of 6 plays at rate 2. Jogging has no
// speed of its own and takes the mean of walking and running.
float AIBase::calcAnimRate(int anim, float speed) const {
    using namespace critteranim;
    const Species& species = getSpecies();
    float reference;
    if (isOneOf(anim, {Walk, WalkHolding, WalkBackwards, StrafeLeft, StrafeRight, StrafeForward, StrafeBack,
                       find("sidle_left"), find("sidle_right")}))
        reference = species.walkAnimSpeed;
    else if (isOneOf(anim, {Run, RunBackwards}))
        reference = species.runAnimSpeed;
    else if (anim == Jog)
        reference = (species.walkAnimSpeed + species.runAnimSpeed) * 0.5f;
    else if (isOneOf(anim, {find("walk_stilts"), find("walk_stilts_holding"), find("stilt_step_left"),
                            find("stilt_step_right")}))
        reference = species.stiltAnimSpeed;
    else
        return 1;
    float scaled = reference * critter->getScale();
    // A species without a reference speed, or a scale of 0, plays at the normal rate instead of
    // dividing by zero.
    return scaled == 0 ? 1.0f : speed / scaled;
}

}  // namespace game
