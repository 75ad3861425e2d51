// Skellan's attacks: the blast, the ground ring, the fight of a phase that chooses between them, the lead turn, and
// the waiting cycle between phases.
#include "main/enemies/bosses/SkellanBoss.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/task/Dispatcher.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/Turning.h"
#include "main/critter/AttachedEffect.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/bosses/BossKit.h"

#include <memory>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

int g_attackMissionActive = 0;

namespace {

constexpr char kRingHorn[] = "characters/skellan/fx/fx_ring_horn";
constexpr char kRingDamage[] = "characters/skellan/fx/fx_ring_damage";

const vorn::ConfigTable& tuning(const AIDispatch* dispatch) {
    return dispatch->getSpecies().configTable;
}

/// Turns the boss towards the player and holds him, unless he already faces the player.
void faceThePlayer(AIDispatch& dispatch, const Critter& player) {
    Critter& self = *dispatch.getCritter();
    bool aligned;
    kesh::Quat4f orient =
        turnedTowards(self, player.getPosition() - self.getPosition(), self.getSpecies().attackSpinRate, &aligned);
    if (!aligned)
        dispatch.sit(orient);
}

void setIdle2(AIDispatch& dispatch) {
    // The animation is set only on a change, because callers ask for it every tick and would
    // otherwise keep restarting the loop.
    const int idle = critteranim::findOrAdd("idle_2");
    if (dispatch.getCritter()->getAnimId() != idle)
        dispatch.setAnim(idle, kPlayLoop);
}

/// The blast: "attack_1", its effect when the marker "m_attack" comes, and the end of the animation.
class SkellanOneshotAttackMission : public AIMission {
public:
    explicit SkellanOneshotAttackMission(bool turnToPlayer) : turnToPlayer(turnToPlayer) {}

    // Step 0 starts the animation and puts a marker wait on top, so step 1 is reached only when
    // that wait is over. The effect then starts once, and later updates wait for the animation to
    // end. Turning happens only from step 1 on, after the wind-up.
    FrameResult update() override {
        Critter& self = *critter();
        if (step == 0) {
            const vorn::ConfigTable& table = tuning(dispatch);
            // Both names are kept in members because they are used in a later update than the one
            // that reads them.
            effectName = table.getString("airBlastFXName", "");
            markerName = table.getString("airBlastFXMarkerName", "m_fx");
            dispatch->setAnim(critteranim::Attack1, kPlayOnce);
            waitForMarkerMission(dispatch, "m_attack");
            step = 1;
            return FrameResult::RunAgain;
        }
        if (step == 1) {
            startEffectAt(effectName.c_str(), markerOrWorldMatrix(self, markerName.c_str()), self);
            step = 2;
        } else if (dispatch->animFinished()) {
            return FrameResult::Pop;
        }
        const Critter* player = controlledChild();
        if (turnToPlayer && player)
            faceThePlayer(*dispatch, *player);
        return FrameResult::Yield;
    }

private:
    int step = 0;
    std::string effectName;
    std::string markerName;
    bool turnToPlayer;
};

/// The slam: "attack_2" with the horn ring at "m_fx", and the damage ring on the ground at the damage point.
class SkellanGroundAttackMission : public AIMission {
public:
    FrameResult update() override {
        Critter& self = *critter();
        if (step == 0) {
            damagePoint = tuning(dispatch).getFloat("bossGroundAttackPoint", 1);
            dispatch->setAnim("attack_2", kPlayOnce);
            // The pointer is not kept, so this mission does not stop the horn ring itself.
            new AttachedEffect(kRingHorn, vorn::EffectFlag::StopOnRelease, &self, "m_fx", vorn::g_sim->gameScheduler,
                               true);
            step = 1;
            return FrameResult::Yield;
        }
        const float progress = animProgress(self);
        const bool finished = progress >= 1 || dispatch->animFinished();
        // The end of the animation counts as well, so the ring still appears if the progress never
        // reaches the damage point. With a point of 0.6, an update at 0.55 does nothing and one at
        // 0.62 spawns it; the flag prevents a second ring.
        if ((progress >= damagePoint || finished) && !ringSpawned) {
            Vec3f ground = self.getPosition();
            // Lowers the point from the body's position by its vertical radius, to ground level.
            ground.z -= self.bodyZRadius();
            startEffectAt(kRingDamage, ground, self);
            ringSpawned = true;
        }
        return finished ? FrameResult::Pop : FrameResult::Yield;
    }

private:
    int step = 0;
    float damagePoint = 1.0f;
    bool ringSpawned = false;
};

/// The fight of a phase: the ground ring when the player is close, the blast at middle range, else a turn.
class SkellanCombatAttackMission : public AIMission {
public:
    // Reads the settings through owner, since a mission gets its dispatch only after construction.
    // The delay is turned into whole ticks: 4 seconds at 30 ticks per second make 120.
    explicit SkellanCombatAttackMission(const AIDispatch& owner)
        : groundRadius(tuning(&owner).getFloat("bossGroundAttackRadius", 5)),
          groundDelay(static_cast<int>(tuning(&owner).getFloat("bossGroundAttackDelay", 4) * owner.tickRate())),
          attackDistance(tuning(&owner).getFloat("attackDistance", 7)) {}

    FrameResult update() override {
        Critter& self = *critter();
        const Critter* player = controlledChild();
        if (!player)
            return FrameResult::Yield;
        // Horizontal distance only, so a player above or below counts as close. With the defaults,
        // 4 units gives the ring, 6 the blast and 8 a turn.
        const float distance = (player->getPosition().xy() - self.getPosition().xy()).length();
        countdown = std::max(countdown - 1, 0);
        dispatch->sit(self.getOrient());
        // Tested before the blast range, so the ring wins where the two overlap.
        if (distance <= groundRadius) {
            if (countdown != 0) {
                setIdle2(*dispatch);
                return FrameResult::Yield;
            }
            // Set before the slam is pushed. This update does not run while the slam is on top, so
            // the delay effectively counts from the end of the slam.
            countdown = groundDelay;
            dispatch->push(new SkellanGroundAttackMission);
            return FrameResult::RunAgain;
        }
        if (distance <= attackDistance) {
            // Stepping out to middle range cancels the delay: a player who comes close again after
            // the blast meets the slam at once.
            countdown = 0;
            dispatch->push(new SkellanOneshotAttackMission(true));
            return FrameResult::RunAgain;
        }
        setIdle2(*dispatch);
        faceThePlayer(*dispatch, *player);
        return FrameResult::Yield;
    }

private:
    float groundRadius;
    int groundDelay;  ///< ticks
    int countdown = 0;
    float attackDistance;
};

/// Turns to where the player will be, by at most the species' "turnSpeed", for a limited time.
class SkellanLeadTargetAndCountdownMission : public AIMission {
public:
    SkellanLeadTargetAndCountdownMission(float leadAngle, float countdown)
        : leadAngle(leadAngle), countdown(countdown) {}

    FrameResult update() override {
        // The first update takes no time off, as no tick has passed since the mission began.
        if (started)
            countdown -= tickSeconds();
        started = true;
        Critter& self = *critter();
        const Critter* player = controlledChild();
        // Time still runs without a player, so the mission cannot wait for ever.
        if (!player)
            return countdown <= 0 ? FrameResult::Pop : FrameResult::Yield;
        const Vec3f p = player->getPosition();
        const Vec3f b = self.getPosition();
        const float h1 = vorn::coords::heading(p - b);
        // The heading to a point one unit ahead of the player, along the way the player faces.
        // Comparing it with the heading to the player tells on which side to lead.
        const float h2 = vorn::coords::heading(p + player->getOrient().transformYAxis() - b);
        const float side = h1 - h2 < 0 ? 1.0f : -1.0f;
        const float runSpeed = player->getSpecies().runSpeed;
        // A player who cannot run is not led.
        const float share = runSpeed > 0 ? player->getVelocity().lengthSquared() / (runSpeed * runSpeed) : 0.0f;
        bool aligned;
        kesh::Quat4f orient =
            calcTurnToHeading(self.getOrient(), h1 + side * share * leadAngle, self.getSpecies().turnSpeed, aligned);
        dispatch->sit(orient);
        const int idle = critteranim::findOrAdd("idle_3");
        if (self.getAnimId() != idle)
            dispatch->setAnim(idle, kPlayLoop);
        // Ends as soon as the turn is complete, or when time runs out with the turn unfinished.
        return countdown <= 0 || aligned ? FrameResult::Pop : FrameResult::Yield;
    }

private:
    bool started = false;
    float leadAngle;  ///< radians
    float countdown;  ///< seconds
};

/// The waiting boss's cycle: lead turn, blast, "gloating", "idle_3", and again.
class BossTurnToAttackMission : public AIMission {
public:
    FrameResult update() override {
        const vorn::ConfigTable& table = tuning(dispatch);
        // Pushed in reverse, as the last one pushed runs first. This mission never pops: when all
        // four are done, update() runs again and pushes the next round.
        playAnimMission(dispatch, critteranim::findOrAdd("idle_3"), table.getFloat("bossTargetLeadDelay", 4));
        startAnimMission(dispatch, "gloating");
        // No turning here, as it would undo the lead that the previous step has just set up.
        dispatch->push(new SkellanOneshotAttackMission(false));
        dispatch->push(new SkellanLeadTargetAndCountdownMission(
            kesh::degToRad(table.getFloat("bossTargetLeadAngle", 15)), table.getFloat("bossTargetLeadCountdown", 3)));
        return FrameResult::RunAgain;
    }
    // Taking every exception discards what runs above but keeps this mission, so the cycle starts
    // over with a new lead turn.
    bool handleException(const char*) override { return true; }
};

}  // namespace

void spawnBossTurnToAttackMission(AIDispatch* dispatch) {
    g_attackMissionActive = 1;
    auto* cycle = new BossTurnToAttackMission;
    WaitTimeMission* wait = waitTimeThread(tuning(dispatch).getFloat("bossStartupDelay", 5));
    StartAnimMission* idle = startAnimThread(critteranim::findOrAdd("idle_3"), true, false, 1, -1, false);
    // These missions are built by hand rather than pushed, so each must be given its dispatch
    // before the thread starts.
    for (AIMission* mission :
         {static_cast<AIMission*>(cycle), static_cast<AIMission*>(wait), static_cast<AIMission*>(idle)})
        mission->setDispatch(dispatch);
    // Chained from top to bottom: the idle animation starts, the start-up delay passes, and then
    // the cycle takes over for good. The two chainBelow calls must keep this order, or the cycle
    // would run before the wait. Ownership of all three goes to the dispatcher.
    std::unique_ptr<kesh::DispatchFrame> frames(idle);
    frames->chainBelow(std::unique_ptr<kesh::DispatchFrame>(wait));
    frames->chainBelow(std::unique_ptr<kesh::DispatchFrame>(cycle));
    dispatch->getDispatcher().spawn(std::move(frames));
}

void spawnSkellan(AIDispatch* dispatch) {
    // Spawned as a separate thread, whereas skellanCombatAttackMission pushes the same fight on
    // top of the current one.
    dispatch->spawn(new SkellanCombatAttackMission(*dispatch));
}

void skellanCombatAttackMission(AIDispatch* dispatch) {
    dispatch->push(new SkellanCombatAttackMission(*dispatch));
}

void skellanGroundAttackMission(AIDispatch* dispatch) {
    dispatch->push(new SkellanGroundAttackMission);
}

void skellanOneshotAttackMission(AIDispatch* dispatch, bool turnToPlayer) {
    dispatch->push(new SkellanOneshotAttackMission(turnToPlayer));
}

// The angle is in radians and the countdown in seconds; the cycle converts its configured degrees
// before using them.
void skellanLeadTargetAndCountdownMission(AIDispatch* dispatch, float leadAngle, float countdown) {
    dispatch->push(new SkellanLeadTargetAndCountdownMission(leadAngle, countdown));
}

}  // namespace game
