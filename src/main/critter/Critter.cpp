/*
 * Brings critters into the world, runs their two passes a tick, filters their messages and takes
 * them out again by death or sleep. The constructor enters each one in a shared registry, which
 * serves the lookups and holds the count of shadows; the destructor undoes that. One pass handles
 * sound, speech, sleep and touch, the other poses the body and turns the head. Each pass schedules
 * the other, so the chain ends when a critter goes to sleep.
 */
#include "main/critter/Critter.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/CritterOwner.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingCleaner.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/AudioPuppetTask.h"
#include "main/critter/CritterControl.h"
#include "main/critter/CritterInit.h"
#include "main/critter/HitzoneInterface.h"
#include "main/critter/SleepHandler.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/nav/Path.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/player/SquadController.h"

#include <algorithm>
#include <map>

namespace game {
namespace {

// The priority also records which pass runs next, since updateTask chooses by it, so these two
// must differ.
constexpr int kFirstPassPriority = 6;
constexpr int kSecondPassPriority = 8;
/// Out of wake range and undrawn for this long, a critter goes to sleep.
constexpr float kSecondsBeforeSleep = 2.0f;
/// Touchable things this close to a child's bounds are touched.
constexpr float kTouchMargin = 0.1f;

struct Registry {
    std::map<std::uint32_t, Critter*> byId;  ///< ordered, so that searches repeat from run to run
    std::vector<Critter*> list;              ///< oldest first
    std::uint32_t nextId = 1;
    int shadowTotal = 0;
};

// Built on first use and never destroyed, so that critters deleted late in shutdown can still
// unregister.
Registry& registry() {
    static kesh::NeverDestroyed<Registry> s_registry;
    return *s_registry;
}

// Registered at start-up, so that a value set before the first critter holds.
kesh::NeverDestroyed<vorn::GameStateVar> s_maxShadowCount("* maxShadowCount", 64.0f);
// Registered for the tuning screens; nothing reads them.
kesh::NeverDestroyed<vorn::GameStateVar> s_damagingFallDistance("* critter/fall/damaging fall distance", 3.0f);
kesh::NeverDestroyed<vorn::GameStateVar> s_damagingFallAmount("* critter/fall/damaging fall amount", 25.0f);

kesh::DebugOption dbg_showCombat("show combat debug", 0, 0, 2);
kesh::DebugOption dbg_showOccupiedCells("navigation mesh/show occupied cells", 0, 0, 2);

}  // namespace

bool g_hidePlayerCameraFocus = false;

Critter::Critter(const CritterInit& init)
    : uniqueId(registry().nextId++), species(init.species), ownerSlot(init.ownerSlot),
      scale(init.species->defaultScale) {
    if (init.owner)
        owner = init.owner;
    registry().byId.emplace(uniqueId, this);
    species->addCritter(this);
    targetable = species->canBeTargeted;
    solid = species->solid;
    collidePlayer = species->collidePlayer;
    passMask = vorn::RenderFlag::Opaque | vorn::RenderFlag::Transparent | vorn::RenderFlag::Moved;
    setPriority(kFirstPassPriority);

    initSpecies(init);

    kesh::Scheduler* scheduler = getScheduler();
    const std::uint32_t now = scheduler->getCurrentFrame();
    // If the first pass of this frame is still to come, the critter joins it; otherwise it begins
    // in the next frame.
    scheduleAt(scheduler->isFuture(now, kFirstPassPriority) ? now : now + 1);
    vorn::g_sim->cleaner->addThing(this);
    registry().list.push_back(this);
    makeShadow();
    if (init.enableNavigation)
        enableNavigation(init.navAttributes);
    // The steps above may have set a cell already, and then the placement stands. With only a
    // navigation cell, just the world cell is filled in, since a warp would place the critter
    // anew.
    if (!getCell()) {
        if (!navCell)
            warp(init.position, init.orientation, init.cell);
        else
            setThingCell(init.cell);
    }
    startDefaultEffect();
    useWendleLights(true);
    // Read only after the placement, because the marker's height depends on where the critter
    // stands.
    if (body)
        anchorZ = markerPosition(MARK_ANCHOR).z;
}

// Sets up body, animation, bounds and health before the controller, because initCritter is handed
// this critter and may read any of them. Without a body resource, body and headBone stay null,
// which the passes check for.
void Critter::initSpecies(const CritterInit& init) {
    if (!species->resourceName.empty() && species->getBodyResource())
        body = std::make_unique<vorn::Body>(species->getBodyResource(), vorn::g_sim->gameScheduler);
    if (body)
        headBone = body->getBone("head");
    if (body && body->markerIndex(MARK_ALPHA) >= 0)
        alphaMarker = body->markerIndex(MARK_ALPHA);
    // The opening animation wins if it is both asked for and present, then Idle1. Idle is the
    // fallback and is not checked for.
    int first = critteranim::Idle;
    if (init.useInitialAnim && species->hasAnim(critteranim::Initial))
        first = critteranim::Initial;
    else if (species->hasAnim(critteranim::Idle1))
        first = critteranim::Idle1;
    setAnim(first, AnimFlag::Loop);
    setFeatures(species->showFeatures);
    if (body)
        body->syncSkeleton();
    recalcExtents();
    health = maxHealth = species->hitPoints;
    // The behaviours that the mission string makes read where the critter starts and which way it faces; it is put
    // into its cell only once the controller is set up.
    warpCellPosition(init.position, nullptr);
    orient = init.orientation;
    control = init.control ? init.control : CritterInit::makeDefaultControl();
    if (control)
        control->initCritter(this, init);
}

void Critter::makeShadow() {
    // The limit is tested before the count goes up: at the default of 64, the 64th shadow is made
    // with a total of 63, and the next critter gets none. A refused critter keeps castShadow null,
    // so its destructor leaves the total alone.
    if (species->shadowSize <= 0 || registry().shadowTotal >= s_maxShadowCount->get())
        return;
    ++registry().shadowTotal;
    castShadow = std::make_unique<vorn::Shadow>();
    const float fadeOut = species->alwaysDrawShadow ? 1'000'000.0f : 15.0f;
    castShadow->initializeDynamicData(this, fadeOut, scale * species->shadowSize, species->clipPlaneOffset,
                                      species->getShadowTextureID());
    shadow = castShadow.get();
}

Critter::~Critter() {
    registry().byId.erase(uniqueId);
    deactivateInvention();
    setThingCell(nullptr);
    if (castShadow) {
        --registry().shadowTotal;
        shadow = nullptr;
        castShadow.reset();
    }
    // The member is cleared before the call, so code that runs inside critterDestroyed finds no
    // controller here. The controller deletes itself there and must not be used afterwards.
    if (control)
        std::exchange(control, nullptr)->critterDestroyed();
    hitZones.reset();
    // The speech task holds a bone of the body, so it goes before the body does.
    talkTask.reset();
    animEffect.stop(true);
    body.reset();
    headBone = nullptr;
    vorn::g_sim->cleaner->removeThing(this);
    std::erase(registry().list, this);
    species->removeCritter(this);
}

Critter* Critter::findCritter(std::uint32_t id) {
    const auto entry = registry().byId.find(id);
    return entry == registry().byId.end() ? nullptr : entry->second;
}

CritterGeneratorNode* Critter::getGenerator() const {
    return dynamic_cast<CritterGeneratorNode*>(owner.get());
}

Critter* Critter::findByGenerator(const char* ownerName, int slot) {
    if (!ownerName)
        return nullptr;
    // Ids are handed out in rising order and the map is sorted by them, so the first match is the
    // oldest.
    for (const auto& [id, critter] : registry().byId) {
        const vorn::CritterOwner* critterOwner = critter->getOwner();
        if (critterOwner && std::string_view(critterOwner->getOwnerName()) == ownerName &&
            (slot == kAnySlot || critter->ownerSlot == slot))
            return critter;
    }
    return nullptr;
}

const std::vector<Critter*>& Critter::getCritterList() {
    return registry().list;
}

bool Critter::isControlledChild() const {
    if (const SquadController* party = SquadController::getController())
        return party->getActivePlayer() == this;
    return vorn::g_sim->activePlayer == this;
}

// With a party, membership alone decides; the features count only when there is no squad
// controller.
bool Critter::isChild() const {
    if (const SquadController* party = SquadController::getController())
        return party->isQuarrell(this);
    return hasAnyFeature(feature::kTobrek | feature::kMaren | feature::kPim | feature::kPimPack);
}

float Critter::tickSeconds() const {
    return getScheduler() ? getScheduler()->getFrameTime() : vorn::g_secondsPerUpdateTick;
}

kesh::Vec3f Critter::getVelocity() const {
    return control ? control->getVelocity() : kesh::Vec3f{};
}

void Critter::updateTask() {
    if (getPriority() == kSecondPassPriority)
        updateAfterControl();
    else
        updateBeforeControl();
}

void Critter::updateBeforeControl() {
    if (species->flashOnInvulnerable && flashEnabled)
        flashInvulnerable();
    updateAnimSound();
    updateTalkCritter();
    // The critter has been unscheduled by now, so the second pass must not be scheduled after it.
    if (updateSleep())
        return;
    plim::GroundType ground;
    float fieldHeight = 0;
    vorn::g_sim->thingTree->checkFields(getPosition(), this, &ground, &fieldHeight, true);
    if (isChild())
        touchSurroundings();
    else
        handleDamageOnTouch();
    setPriority(kSecondPassPriority);
    // The second pass runs in this same frame at the later priority, which gives the controllers
    // their turn in between.
    scheduleAt(getScheduler()->getCurrentFrame());
}

void Critter::updateAfterControl() {
    if (headBone)
        headBone->locked = false;
    // Bounds that follow the skeleton are taken after the new pose; the other way round they would
    // lag a tick behind.
    if (body) {
        body->syncSkeleton();
        body->syncMarkers();
        if (species->useSkeletonCollision)
            recalcExtents();
    }
    if (hasAnyFeature(feature::kTobrek | feature::kMaren))
        lookAtThing(getTargetThing());
    setPriority(kFirstPassPriority);
    scheduleIn(1);
}

// Adds up the time out of wake range; coming back within it clears the sum. An awakeDistance of 0
// rules out sleep here. With ticks of 0.25 s, the eighth in a row out of range reaches 2 and may
// sleep. If the controller objects, the sum keeps growing, so the critter sleeps on the first such
// tick that it consents.
bool Critter::updateSleep() {
    const vorn::Camera* camera = vorn::activeCamera();
    const float wake = species->awakeDistance;
    // Without a camera nothing can be far from it.
    if (!camera || wake == 0 || (camera->getEyePos() - getPosition()).lengthSquared() < wake * wake) {
        sleepTimer = 0;
        return false;
    }
    sleepTimer += tickSeconds();
    if (sleepTimer < kSecondsBeforeSleep || !control || !control->sleepOK() || !vorn::g_sim->sleepHandler)
        return false;
    hibernate();
    return true;
}

// A touchable thing is told again in each first pass for as long as it stays in reach.
void Critter::touchSurroundings() {
    const kesh::BoundingBox reach = getBooBounds().grown(kTouchMargin);
    kesh::StackArray<vorn::Thing*> things;
    vorn::g_sim->thingTree->find(reach, things);
    plim::GroundType contact;
    contact.flags = plim::collision::kAny | plim::collision::kSolid;
    const vorn::TouchMessage touch(this, getPosition(), &contact);
    for (vorn::Thing* thing : things)
        if (thing != this && thing->hasAnyFeature(feature::kTouchable))
            thing->onMessage(touch);
}

// Followers and the dead ignore any blow. Otherwise invulnerability stops amounts up to and
// including kMaxResistibleAmount, and one point more gets through.
bool Critter::ignoresDamage(int amount) const {
    if (hasAnyFeature(feature::kFollowers) || health <= 0)
        return true;
    return amount <= WendleDamageMessage::kMaxResistibleAmount && (species->invulnerable || isInvulnerable());
}

void Critter::onMessage(const vorn::Message& message) {
    // Target messages switch the effect and still go on to the controller; only ignored damage
    // stops here.
    if (message.type == vorn::MessageType::Targeted)
        startTargetEffect();
    else if (message.type == vorn::MessageType::Untargeted)
        stopTargetEffect();
    else if (message.type == vorn::MessageType::Damage &&
             ignoresDamage(static_cast<const vorn::DamageMessage&>(message).amount))
        return;
    if (control)
        control->onMessage(message);
}

void Critter::destroyThing() {
    countOwnerDead();
    Thing::destroyThing();
}

void Critter::hibernate() {
    if (!vorn::g_sim->sleepHandler)
        return;
    defaultEffect.uninit();
    // Health is not recorded, and initSpecies fills it from the species, so a critter made from
    // this record starts with full hit points.
    CritterInit init;
    init.owner = owner.get();
    init.ownerSlot = ownerSlot;
    init.species = species;
    init.cell = getCell();
    init.position = getPosition();
    init.orientation = orient;
    init.referenceFrame = control ? control->getReferenceFrame() : nullptr;
    vorn::g_sim->sleepHandler->addSleepingCritter(init);
    unschedule();
    // Calls the base version because the override would have the owner count a sleeper as dead.
    Thing::destroyThing();
}

void Critter::setHitZones(std::unique_ptr<HitzoneInterface> zones) {
    hitZones = std::move(zones);
}

}  // namespace game
