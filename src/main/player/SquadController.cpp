/*
 * Holds the party of children, decides which one is controlled, and moves them all on teleports.
 * `init` makes the missing children and hands over to `switchToPlayer`, which ends every child's
 * control, gives the chosen one a player control and the others follower dispatches. Teleports are
 * only noted when signalled; the scheduled task carries them out through `checkForTeleport`.
 * Children are held by weak pointers and controls by plain ones, so the getters check both before
 * returning anything. `activeSlot` and `validMask` steer nearly all of this and must be set before
 * a child or control is looked up.
 */
#include "main/player/SquadController.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/MovementMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/framework/PlaySound.h"
#include "main/framework/PlayerResources.h"
#include "main/hud/InGameHUD.h"
#include "main/levels/GameLevel.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/player/FollowPlayerMission.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PimGroundControlMode.h"
#include "main/player/PimMissions.h"
#include "main/player/PimPackControl.h"
#include "main/player/PimSlideControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/Targeter.h"

#include <cmath>

namespace game {

namespace {

/// What every child is, on top of its own name.
constexpr vorn::FeatureMask kChildFeatures =
    feature::kPlayer | feature::kEveryone | feature::kFollowers | feature::kCritter;
/// The navigation cells that the older children walk: floor and type 5.
constexpr nav::TypeMask kChildNavTypes = nav::maskOf(nav::CellType::Floor) | nav::maskOf(nav::CellType::PlayerReach);
/// A mission name that no dispatch knows, so that a new dispatch starts with none.
constexpr const char* kNoMission = "nonexistent mission";

/// The orientation of the controlled child after a teleport, for the camera to turn behind.
vorn::TeleportSignal& cameraTeleport() {
    // Static, because its address is handed to the world's signals and must stay valid after the
    // teleport returns. Only the orientation is filled in later; the cell stays invalid.
    static vorn::TeleportSignal record = [] {
        vorn::TeleportSignal fresh;
        fresh.cell = plim::CellID::INVALID;
        return fresh;
    }();
    return record;
}

/// `offset` turned by the heading of `orientation`, about the vertical.
kesh::Vec3f turnedOffset(const kesh::Vec3f& offset, const kesh::Quat4f& orientation) {
    const float h = vorn::coords::heading(orientation);
    // A plain rotation in the ground plane: at a heading of 90 degrees the offset (1, 0) becomes
    // (0, 1). Any height in the offset is dropped.
    return {std::cos(h) * offset.x - std::sin(h) * offset.y, std::sin(h) * offset.x + std::cos(h) * offset.y, 0};
}

void setFeature(Critter& critter, vorn::FeatureMask feature, bool on) {
    const vorn::FeatureMask features = critter.getFeatures();
    critter.setFeatures(on ? features | feature : features & ~feature);
}

/// Ends a critter's control; a critter lives on without one.
void endControl(Critter& critter) {
    if (CritterControl* control = critter.getControl()) {
        // Detached first, so that the critter no longer names the control by the time the control
        // is told to end.
        critter.setControl(nullptr);
        control->critterDestroyed();
    }
}

}  // namespace

SquadController::SquadController() {
    for (PendingTeleport& each : teleportSignals)
        each.signal.cell = plim::CellID::INVALID;
    cameraSignal.signal.cell = plim::CellID::INVALID;
    s_ActiveController = this;
}

SquadController::~SquadController() {
    // A newer controller may have taken over the static pointer; destroying the older one must
    // then leave it alone.
    if (s_ActiveController == this)
        s_ActiveController = nullptr;
}

vorn::GameStateVar& SquadController::s_switchPlayerChatFreq() {
    static vorn::GameStateVar* value = [] {
        auto* made = new vorn::GameStateVar;
        made->init("* switchPlayerChatFreq", 60.0f);
        return made;
    }();
    return *value;
}

kesh::DebugOption& SquadController::sDbgNewControl() {
    static kesh::DebugOption option("enable new control", 0, 0, 2);
    return option;
}

void SquadController::init(GameLevel* newLevel, int slot, unsigned extraMask) {
    // The starting slot is always valid, whatever the extra mask says. Pim's slot survives only
    // when it is the starting one, even if the mask includes it.
    validMask = (extraMask | slotBit(slot)) & kAllSlots;
    if (slot != kSlotPim)
        validMask &= ~slotBit(kSlotPim);
    activeSlot = slot;
    level = newLevel;
    setScheduler(vorn::g_sim->gameScheduler);
    setPriority(kPriority);
    scheduleSoon();
    if (!dropShadow)
        dropShadow = std::make_unique<DropShadow>();

    // A child that still lives from an earlier `init` is kept; only empty valid slots are filled.
    // The mask has to be set by now, since `isPlayerValid` and `getPlayer` depend on it.
    for (int each = 0; each < kSlotCount; ++each)
        if (isPlayerValid(each) && !players[each])
            createPlayer(each);
    switchToPlayer(slot, false);

    // The test reads the caller's own mask, because `validMask` has already lost Pim's bit here.
    if (slot != kSlotPim && (extraMask & 1u)) {
        packControl = makePimPackDispatchControl(level);
    }

    for (int each = 0; each < kSlotCount; ++each) {
        Critter* child = getPlayer(each);
        if (!child)
            continue;
        if (vorn::Body* body = child->getBody())
            body->highQualityAlpha = true;
        // The valid children are all put at the origin of cell 0, each raised by its own Z radius.
        const float height = child->bodyZRadius();
        child->warp({0, 0, height}, nullptr, kesh::Vec3f::zero, {0, 0, 0, 1}, vorn::g_sim->getCell(0), nullptr);
    }
}

void SquadController::createPlayer(int slot) {
    const char* name = sFeatureNames[slot];
    const char* speciesName = getSpeciesFromString(name);
    Species* species = speciesName ? findSpecies(speciesName) : nullptr;
    if (!species)
        kesh::die("The party has no species for \"%s\": give it an entry in playerspecies and in species.", name);
    // The bits are added to the species before the critter is made from it, and doing this again
    // for the same child changes nothing.
    species->showFeatures |= vorn::featuresFromString(name) | kChildFeatures;

    CritterInit init;
    init.species = species;
    // Only the two older children get navigation, limited to the cell types they walk.
    if (slot == kSlotTobrek || slot == kSlotMaren) {
        init.enableNavigation = true;
        init.navAttributes = kChildNavTypes;
    }
    players[slot] = newCritter(init);
    if (!players[slot])
        kesh::die("The child \"%s\" could not be made.", name);
}

void SquadController::uninit() {
    // This only forgets: no critter is deleted and no control is ended here. With `level` null,
    // `signalTeleport` and `signalWalkToPoint` do nothing until the next `init`.
    for (kesh::WeakPtr<Critter>& player : players)
        player = nullptr;
    activeControl = nullptr;
    followerControl = nullptr;
    secondFollowerControl = nullptr;
    packControl = nullptr;
    level = nullptr;
    unschedule();
}

void SquadController::switchToPlayer(int slot, bool chat) {
    if (!isPlayerValid(slot))
        return;
    // This has to run before `activeSlot` changes, while `getActivePlayer` still returns the child
    // being left. Its inventions stop, and the protection flags it may have had under control are
    // cleared.
    if (Critter* previous = getActivePlayer()) {
        previous->deactivateAllInventions();
        previous->targetable = true;
        previous->invulnerable = false;
        previous->tempInvulnerable = false;
        previous->flashEnabled = true;
    }
    activeSlot = slot;
    Critter* child = getActivePlayer();
    if (dropShadow)
        dropShadow->setTarget(child);

    // All controls go, the new child's included, since it may have been a follower until now. If
    // the slot's child no longer exists, the party is left without controls.
    endControls();
    if (!child)
        return;
    makeActiveControl(*child);

    // With the value at 60, a draw of 59 lets the child speak and a draw of 60 does not.
    if (chat && static_cast<float>(kesh::irand(100)) < s_switchPlayerChatFreq().get()) {
        if (slot == kSlotTobrek)
            child->talkCritter("tbk_tobrekingame_186");
        else if (slot == kSlotMaren)
            child->talkCritter("mrn_mareningame_199");
    }

    // Both start null and stay null where no follow mission is made, which the message to the
    // controlled child then passes on.
    vorn::MessageHandler* followMissions[2] = {};
    const int first = followerSlotOf(slot);
    if (Critter* follower = getPlayer(first)) {
        // A follower that has strayed outside its navigation cell is put back at the cell's centre
        // before its new dispatch starts.
        nav::Cell* cell = follower->navCell;
        // A disabled follower stays where it is.
        if (cell && !FollowPlayerMission::disabled() && !cell->isInCellColumn(follower->getPosition().xy()))
            follower->warp(cell->getCentroid(), follower->getOrient(), follower->getCell());
        followerControl = makeFollower(*follower, &kFollowerOffset, &followMissions[0]);
    }
    const int second = slot == kSlotPim ? kSlotTobrek : kSlotPim;
    if (Critter* follower = getPlayer(second)) {
        static constexpr kesh::Vec3f kMirrored{kFollowerOffset.x, -kFollowerOffset.y, 0};
        // The second follower walks on the other side, with the sideways offset negated. Pim gets
        // no offset and so no follow mission; `pimMission` takes its place, with Maren's critter
        // or null.
        secondFollowerControl = makeFollower(*follower, second == kSlotPim ? nullptr : &kMirrored, &followMissions[1]);
        if (second == kSlotPim)
            pimMission(secondFollowerControl, getPlayer(kSlotMaren));
    }

    vorn::g_sim->playerFocus = vorn::g_sim->activePlayer = child;
    updateFeatures();
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->swapCharacter(slot);
    // Sent only now, because the follow missions it names and the control that was given to the
    // child must both exist.
    child->onMessage(FollowerMissionsMessage(nullptr, followMissions[0], followMissions[1]));
    if (level)
        level->notifyPlayerSwitch();
    Targeter::getGlobalTargeter()->onPlayerSwitch();
}

void SquadController::endControls() {
    // Every pointer is cleared with the control it names, whichever slot held it.
    for (const kesh::WeakPtr<Critter>& player : players)
        if (Critter* child = player.get())
            endControl(*child);
    activeControl = nullptr;
    followerControl = nullptr;
    secondFollowerControl = nullptr;
}

void SquadController::makeActiveControl(Critter& child) {
    CritterControl* control = nullptr;
    if (activeSlot == kSlotPim) {
        control = makePimControl(level);
    } else if (activeSlot == kSlotPimSlider) {
        control = makePimSlideControl(level);
    } else if (sDbgNewControl().get()) {
        control = activeSlot == kSlotTobrek  ? makeNewTobrekControl()
                  : activeSlot == kSlotMaren ? makeNewMarenControl()
                                             : makeNewPlayerControl();
    } else {
        // The usual control for the older children is made by name; the debug option above swaps
        // in the other set when it is not zero.
        control = makePlayerControl(level, sFeatureNames[activeSlot]);
    }
    activeControl = control;
    if (!control)
        return;
    // The control is attached before it is initialised, in the same order as in `makeFollower`.
    child.setControl(control);
    CritterInit init;
    init.missions = kNoMission;
    control->initCritter(&child, init);
}

AIDispatch* SquadController::makeFollower(Critter& follower, const kesh::Vec3f* offset,
                                          vorn::MessageHandler** mission) {
    auto* dispatch = new AIDispatch;
    follower.setControl(dispatch);
    CritterInit init;
    init.missions = kNoMission;
    dispatch->initCritter(&follower, init);
    if (offset) {
        // The mission follows whoever `activeSlot` names now, so the slot must be switched before
        // any follower is made. Without an offset, `mission` is left untouched.
        FollowPlayerMission* made = followPlayerMission(dispatch, getActivePlayer(), *offset);
        if (mission)
            *mission = made;
    }
    return dispatch;
}

void SquadController::updateFeatures() {
    for (int each = 0; each < kSlotCount; ++each) {
        Critter* child = getPlayer(each);
        if (!child)
            continue;
        const bool active = each == activeSlot;
        setFeature(*child, feature::kPlayer, active);
        setFeature(*child, feature::kFollowers, !active);
        // Followers cannot be hurt while they follow. This flag is on the species, apart from the
        // critter's own `invulnerable` that `switchToPlayer` clears.
        child->getSpecies().invulnerable = !active;
    }
}

Critter* SquadController::getPlayer(int slot) const {
    // Null means either a slot that is not in the party or a child that no longer exists, so
    // callers need one test for both.
    return isPlayerValid(slot) ? players[slot].get() : nullptr;
}

CritterControl* SquadController::controlOf(int slot, CritterControl* control) const {
    const Critter* child = getPlayer(slot);
    // The stored pointer is only compared, never followed: it counts while the slot's living child
    // still has that very control. A control that was replaced from elsewhere therefore yields
    // null.
    return control && child && child->getControl() == control ? control : nullptr;
}

CritterControl* SquadController::getActiveControl() const {
    return controlOf(activeSlot, activeControl);
}

AIDispatch* SquadController::getFollowerControl() const {
    return controlOf(followerSlotOf(activeSlot), followerControl) ? followerControl : nullptr;
}

AIDispatch* SquadController::getSecondFollowerControl() const {
    const int second = activeSlot == kSlotPim ? kSlotTobrek : kSlotPim;
    return controlOf(second, secondFollowerControl) ? secondFollowerControl : nullptr;
}

const char* SquadController::getActivePlayerAsString() const {
    return sFeatureNames[activeSlot];
}

float SquadController::getSquadHitPoints() const {
    return globals.getGroupHealth();
}

bool SquadController::isQuarrell(const Critter* critter) const {
    // Without this test a null critter would equal the first empty slot in the loop and count as
    // one of the party.
    if (!critter)
        return false;
    for (const kesh::WeakPtr<Critter>& player : players)
        if (player.get() == critter)
            return true;
    return critter->hasAnyFeature(feature::kFollowers | feature::kPimPack);
}

void SquadController::beepActionDenied() const {
    const vorn::Thing* player = vorn::g_sim->activePlayer;
    playSound("system/general_negative", player ? player->getCellPosition() : kesh::Vec3f::zero, false);
}

void SquadController::signalTeleport(vorn::FeatureMask featureMask, const vorn::TeleportSignal& signal, int slot) {
    if (!level)
        return;
    // The switch comes first, because the places below are dealt out starting from the controlled
    // child.
    if (slot != -1 && slot != activeSlot)
        switchToPlayer(slot, false);
    const kesh::Vec3f places[] = {
        signal.position,
        signal.position + turnedOffset(kFollowerOffset, signal.orientation),
        signal.position + turnedOffset({kFollowerOffset.x, -kFollowerOffset.y, 0}, signal.orientation),
    };
    // Places are dealt in walking order: with Tobrek controlled, he gets the signalled position
    // and Maren the first offset. If his features do not match the mask, his place is still used
    // up, so Maren does not land on it. With either Pim slot active the walk covers every slot,
    // and the limit of 3 keeps the index inside `places`.
    int given = 0;
    int each = activeSlot;
    do {
        Critter* child = getPlayer(each);
        if (child && child->hasAnyFeature(featureMask) && given < 3) {
            teleportSignals[each].signal = signal;
            teleportSignals[each].signal.position = places[given++];
            teleportSignals[each].pending = true;
        } else if (each == activeSlot) {
            ++given;  // the controlled child's place stays its own
        }
        if (activeSlot == kSlotPim || activeSlot == kSlotPimSlider)
            each = (each + 1) % kSlotCount;
        else
            each = each == kSlotTobrek ? kSlotMaren : kSlotTobrek;
    } while (each != activeSlot);
}

void SquadController::signalTeleportFollower(const vorn::TeleportSignal& signal) {
    // The position is taken as given, with no follower offset. With either Pim slot active the
    // call does nothing.
    if (activeSlot != kSlotTobrek && activeSlot != kSlotMaren)
        return;
    const int follower = followerSlotOf(activeSlot);
    if (!isPlayerValid(follower))
        return;
    teleportSignals[follower] = {signal, true};
}

void SquadController::signalTeleportCamera(const vorn::TeleportSignal& signal) {
    cameraSignal = {signal, true};
}

bool SquadController::checkForTeleport() {
    vorn::SimSignals& signals = vorn::g_sim->signals;
    // A level's teleport posts its signal to the world for the party to take.
    if (const vorn::TeleportSignal* posted = std::exchange(signals.pendingTeleport, nullptr))
        signalTeleport(feature::kEveryone, *posted, -1);

    // Signals posted just above are carried out in this same call. Each is cleared before it is
    // used, and it counts as taken even when its slot is skipped, as Pim's is unless Pim is
    // controlled.
    bool taken = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        PendingTeleport& each = teleportSignals[slot];
        if (!each.pending)
            continue;
        each.pending = false;
        taken = true;
        if (slot == kSlotPim && activeSlot != kSlotPim)
            continue;
        if (isPlayerValid(slot))
            teleportPlayer(slot, each.signal);
    }
    // This must come after the loop: `teleportPlayer` looks at the pending flag to leave the
    // camera alone when it has a place of its own. The world gets a pointer into this object, not
    // a copy.
    if (cameraSignal.pending) {
        signals.pendingCameraLocation = &cameraSignal.signal;
        cameraSignal.pending = false;
    }
    return taken;
}

void SquadController::teleportPlayer(int slot, vorn::TeleportSignal signal) {
    Critter* child = getPlayer(slot);
    if (!child)
        return;
    const Species& species = child->getSpecies();
    const float h = species.baseCollisionRadius * species.collisionAspectRatio;
    nav::Cell* navCell = nav::Mesh::getCell(signal.navCell);
    // Only followers are moved into the navigation cell's column; the controlled child goes
    // exactly where the signal says.
    if (slot != activeSlot && navCell) {
        kesh::Vec2f xy = signal.position.xy();
        if (!navCell->isInCellColumn(xy)) {
            navCell->forceToCellColumn(&xy);
            signal.position.x = xy.x;
            signal.position.y = xy.y;
        }
    }
    vorn::SimCollisionResult hit;
    hit.asker = child;
    // The probe looks for ground from one height above the position to three below. With a radius
    // of 0.4 and a ratio of 2, h is 0.8, so it runs from 0.8 above to 2.4 below. If nothing is
    // hit, the signalled position itself serves as ground, and the child is set h above it.
    const kesh::Vec3f from = signal.position + kesh::Vec3f{0, 0, h};
    const kesh::Vec3f to = signal.position - kesh::Vec3f{0, 0, 3 * h};
    const kesh::Vec3f ground = child->zProbe(from, to, plim::collision::kSolid, &hit) ? hit.point : signal.position;
    child->warp(ground + kesh::Vec3f{0, 0, h}, nullptr, ground, signal.orientation, vorn::g_sim->getCell(signal.cell),
                navCell);

    // Only the controlled child's teleport concerns its control and the camera.
    if (slot != activeSlot)
        return;
    if (CritterControl* control = getActiveControl())
        control->onMessage(TeleportedMessage(child, signal.orientation));
    if (!cameraSignal.pending) {
        cameraTeleport().orientation = signal.orientation;
        vorn::g_sim->signals.pendingCameraReset = &cameraTeleport();
    }
}

void SquadController::signalWalkToPoint(vorn::FeatureMask featureMask, const kesh::Vec3f& point, int slot) {
    if (!level)
        return;
    if (slot != -1 && slot != activeSlot)
        switchToPlayer(slot, false);
    auto walk = [&](AIDispatch& dispatch) {
        Critter* walker = dispatch.getCritter();
        if (!walker || !walker->hasAnyFeature(featureMask))
            return;
        // The old threads are suspended before the walk is started; in the other order the new
        // mission would be stopped along with them.
        kesh::Dispatcher::ScopedSpawn scope(&dispatch.getDispatcher());
        dispatch.getDispatcher().suspendAllThreads();
        dispatch.setAnim(critteranim::Walk, kPlayLoop);
        const Species& species = walker->getSpecies();
        walkToPointMission(&dispatch, point, species.walkSpeed, species.walkAnimSpeed, 0.1f, {.stopIfStuck = true});
    };
    if (AIDispatch* follower = getFollowerControl())
        walk(*follower);
    // The controlled child walks only if its control is an `AIDispatch`; with another kind of
    // control, only the first follower is sent.
    if (auto* active = dynamic_cast<AIDispatch*>(getActiveControl()))
        walk(*active);
}

void SquadController::updateTask() {
    // The task books its next run itself, until `uninit` unschedules it. Skipping this line once
    // would end the teleport checks.
    scheduleIn(1);
    checkForTeleport();
}

Critter* SquadController::getPackCritter() const {
    // Null when there is no pack control or when it is not an `AIBase`, since the cast handles
    // both.
    const auto* pack = dynamic_cast<const AIBase*>(packControl);
    return pack ? pack->getCritter() : nullptr;
}

}  // namespace game
