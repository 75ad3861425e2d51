// Swordsmen: henchmen who patrol a path or guard their spawn point, chase the player over the navigation mesh and
// swing three sword attacks; hits knock them back and slump them, and the last one fades them out.
#include "elem/kesh/math/Random.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/CritterOwner.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/ai/HenchmenAttack.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/HenchmenPatrol.h"
#include "main/ai/HenchmenReactions.h"
#include "main/ai/MovementMissions.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/HitzoneInterface.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/items/Invention.h"
#include "main/nav/Cell.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

// Longest argument text that either setup reads; anything past 259 characters is dropped before
// the text is split, so an overlong sword name is cut short.
constexpr std::size_t kMaxArgs = 259;
constexpr nav::TypeMask kSwordCells = nav::maskOf(nav::CellType::Floor);
constexpr float kWallTurnRate = 3000;
// Compared with a squared length, so he may stand about 1.73 units from home before he walks back.
constexpr float kHomeDistanceSq = 3;
constexpr char kStarsEffect[] = "characters/rat/fx_ratstars";
constexpr unsigned kAttackGroup = static_cast<unsigned>(AnimKind::Attack);
constexpr unsigned kIdleGroup = static_cast<unsigned>(AnimKind::Idle);

// The swings and idles must carry their groups before anything else looks them up, or the swing would restart
// every tick: a name keeps the flags that it was first added with.
struct SwordAnimGroups {
    // Runs during static initialisation through the global below, ahead of the registrations at
    // the end, so the groups are in place before a setup or mission here asks for one of these
    // names.
    SwordAnimGroups() {
        for (const char* name : {"sword_attack_1", "sword_attack_2", "sword_attack_3"})
            critteranim::findOrAdd(name, critteranim::None, AnimKind::Attack);
        for (const char* name : {"sword_idle", "sword_idle_1", "sword_idle_2"})
            critteranim::findOrAdd(name, critteranim::None, AnimKind::Idle);
    }
} swordAnimGroups;

// Looks the name up on every call and adds it when unknown. No group is passed, so a swing or idle
// name gets its group from SwordAnimGroups and not from here.
int anim(const char* name) {
    return critteranim::findOrAdd(name);
}

class SwordAIControl : public HenchmenControl {
public:
    SwordAIControl(vorn::AIPath* path, Critter* swordsman, int mode) : HenchmenControl(path, swordsman), mode(mode) {}

    // Fills in the late values first, then lets the base control run. The post is stored once:
    // later ticks find it set, so being pushed about does not move it.
    FrameResult update() override {
        // A critter is placed after its missions are made, so its post is taken on the first tick.
        if (!setUpAt)
            setUpAt = critter()->getPosition();
        if (mode == 0)
            mode = 1;
        return HenchmenControl::update();
    }

    /// "hurt" starts the patrol again; every exception is handled.
    bool handleException(const char* name) override {
        // The null test comes first because a string_view must not be built from a null pointer.
        // SwordmenHurtMission raises this exception at the end of its get-up.
        if (name && std::string_view(name) == "hurt")
            setState(PatrolState::Start);
        return true;
    }

    /// Where the generator that spawned him puts him; without one, where he was set up.
    Vec3f home() const {
        // The owner is asked afresh on every call. Before the first tick an ownerless swordsman
        // has no post yet, so his present position stands in and he counts as being at home.
        vorn::CritterOwner* owner = critter()->getOwner();
        return owner ? owner->getOrigin(0) : setUpAt.value_or(critter()->getPosition());
    }

    int mode;
    std::optional<Vec3f> setUpAt;
    std::string sword;
};

/// Guards the spawn point: walks back when pushed away, else stands in a sword idle.
class SwordmenIdleMission : public HenchmenPatrolIdleMission {
public:
    // The control is kept a second time under its own type, because home() belongs to
    // SwordAIControl and not to the base.
    explicit SwordmenIdleMission(SwordAIControl* control)
        : HenchmenPatrolIdleMission(control, 1, NextDirection::Random), control(control) {}

    FrameResult update() override {
        Critter& self = *critter();
        const Vec3f home = control->home();
        // Two units away gives 4, more than 3, so he walks back; one unit off along two axes gives
        // 2 and he stays. The slack keeps small shoves from setting him walking.
        if ((self.getPosition() - home).lengthSquared() > kHomeDistanceSq) {
            dispatch->setAnim(anim("sword_walk"), kPlayOnce);
            walkToPointMission(dispatch, home, self.getSpecies().walkSpeed, 0.4f, 0);
            return FrameResult::RunAgain;
        }
        // The test is for the group and not for one animation, so an idle already playing goes on
        // instead of starting over every tick. After the walk home "sword_walk" fails the test and
        // the idle starts.
        if (!AIBase::isGroupedAnim(self.getAnimId(), kIdleGroup))
            dispatch->setAnim(anim("sword_idle"), kPlayLoop);
        dispatch->sit(self.getOrient());
        return FrameResult::Yield;
    }

private:
    SwordAIControl* control;
};

/// One "sword_idle_1" at each stop, then on along the path.
class SwordmenPatrolIdleMission : public HenchmenPatrolIdleMission {
public:
    explicit SwordmenPatrolIdleMission(HenchmenControl* control)
        : HenchmenPatrolIdleMission(control, 1, NextDirection::Random), control(control) {}

    // The first tick normally starts the idle, and later ticks wait for it to finish. The count
    // begins at 1, so the first finish brings it to 0 and, with a valid path, the walk is started
    // and this mission pops.
    FrameResult update() override {
        Critter& self = *critter();
        if (!AIBase::isGroupedAnim(self.getAnimId(), kIdleGroup)) {
            dispatch->setAnim(anim("sword_idle_1"), kPlayOnce);
        } else if (dispatch->animFinished()) {
            --idleCount;
            control->pickRandomDirection();
            if (idleCount == 0 && control->isWalkPathValid()) {
                control->pickRandomDirection();
                control->startWalkMission();
                return FrameResult::Pop;
            }
            dispatch->setAnim(anim("sword_idle_1"), kPlayOnce);
        }
        dispatch->sit(self.getOrient());
        return FrameResult::Yield;
    }

private:
    HenchmenControl* control;
    int idleCount = 1;
};

// Called for a contact of one of the sword's hit zones. It passes over everything but the critter
// the player controls, and passes over that one too while it is invulnerable. A hit costs 1 health
// and carries the direction from the swordsman to the player.
void swordmanHitzoneFunc(Critter* swordsman, int zone, vorn::SimCollisionResult& contact) {
    Critter* player = contact.hitThing ? contact.hitThing->isCritter() : nullptr;
    if (!player || player != AIMission::controlledChild() || player->invulnerable)
        return;
    // These are the zones that handleSwing ties to markers; a zone added there does no damage
    // until it is listed here as well.
    if (zone != 3 && zone != 9 && zone != 10 && zone != 11)
        return;
    const Vec3f at = player->getPosition();
    player->onMessage(WendleDamageMessage(swordsman, at, 1, DamageType::Melee, at - swordsman->getPosition(),
                                          vorn::DamageMessage::kNoId));
}

class SwordmenChaseMission : public SmartHenchmenAttackMission {
public:
    // Replaces the run animation and adds one unit to whatever attack distance the base class has
    // set up.
    explicit SwordmenChaseMission(Critter* swordsman) : SmartHenchmenAttackMission(swordsman) {
        runAnim = anim("sword_run");
        attackDistance += 1;
    }

protected:
    // Starts a swing when no attack animation is playing, then probes the zones tick by tick. A
    // contact leads to Gloat, a swing that ends without one goes back to Pursuit, and until then
    // the state is kept.
    Step handleSwing() override {
        Critter& self = *critter();
        HitzoneInterface* zones = self.getHitZones();
        // The zones are made on the first swing; later swings find them on the critter and reuse
        // them with their markers.
        if (!zones) {
            zones = &makeHitZones(self, swordmanHitzoneFunc);
            zones->zoneName[3] = "m_gun";
            zones->zoneName[9] = "m_attach_r1";
            zones->zoneName[10] = "m_attach_r2";
            zones->zoneName[11] = "m_attach_rtip";
        }
        // True just at the start of a swing, since all three swings carry the attack group.
        // Without that group this branch would be taken every tick, clearing the history and
        // picking a new swing each time.
        if (!AIBase::isGroupedAnim(self.getAnimId(), kAttackGroup)) {
            zones->clearHistory(HitzoneInterface::kAllZones);
            static constexpr const char* kSwings[] = {"sword_attack_1", "sword_attack_2", "sword_attack_3"};
            dispatch->setAnim(anim(kSwings[kesh::irand(3u)]), kPlayOnce);
        } else if (dispatch->animFinished()) {
            setState(AttackState::Pursuit);
            return FrameResult::RunAgain;
        }
        if (zones->probeHitzone(HitzoneInterface::kAllZones, false)) {
            setState(AttackState::Gloat);
            return FrameResult::RunAgain;
        }
        return FrameResult::Yield;
    }

    // Plays the gloating animation once towards the children. The state is changed beforehand, so
    // the chase resumes as a pursuit afterwards.
    Step handleBlocked() override {
        faceChildrenForAnimMission(dispatch, critteranim::Gloating, kPlayOnce, -1, 0.25f);
        setState(AttackState::Pursuit);
        return FrameResult::RunAgain;
    }
};

// Shared by both reactions. The hurt mission lifts the invulnerability when he begins to get up;
// the defeat mission leaves it on to the end.
void setReacting(Critter& self) {
    self.targetable = false;
    self.flashEnabled = true;
    self.invulnerable = true;
}

/// Knocked back, perhaps into a wall; slumps, lies a moment and gets up, then the patrol starts again.
class SwordmenHurtMission : public HenchmenDamageMission {
public:
    // "ouchVelocity" serves twice, as the speed of the knockback and as the reach of the wall
    // probe, so raising it also makes him look further for a wall.
    explicit SwordmenHurtMission(const vorn::ConfigTable& table)
        : HenchmenDamageMission(table.getFloat("ouchFlightTime", 0.1f), table.getFloat("ouchVelocity", 10.0f),
                                table.getFloat("frictionDecc", 100.0f)),
          wallReach(table.getFloat("ouchVelocity", 10.0f)) {}

    // Slides first on every tick, then moves the reaction on as each animation ends. Without a
    // wall the order is flight, slump, lying, get-up, idle; with one, "sword_hit_wall" takes the
    // place of flight and slump.
    FrameResult update() override {
        const FrameResult slid = slide();
        Critter& self = *critter();
        switch (step) {
        case 0:
            // Tested on every tick of the flight, as the step stays 0 until a wall is met or the
            // flight animation ends.
            if (hitsWall(self)) {
                bool aligned = false;
                // Turns him to face against the knockback, which puts his back to the wall. The
                // position passed to move is his own, so only the orientation changes.
                const kesh::Quat4f away = calcTurnToDirection(self.getOrient(), -direction, kWallTurnRate, aligned);
                self.move(0, self.getPosition(), away);
                dispatch->setAnim(anim("sword_hit_wall"), kPlayOnce);
                step = 2;
                break;
            }
            [[fallthrough]];
        case 1:
            if (dispatch->animFinished()) {
                dispatch->setAnim(anim("sword_slump"), kPlayOnce);
                step = 2;
            }
            break;
        case 2:
            if (dispatch->animFinished()) {
                dispatch->setAnim(anim("sword_hit_slump_idle"), kPlayLoop);
                // Lies for a random 0.1 to 1.0 seconds. The step is advanced before returning, so
                // the get-up follows once the wait is over.
                waitTimeMission(dispatch, kesh::rrand(0.1f, 1.0f));
                step = 3;
                return FrameResult::RunAgain;
            }
            break;
        case 3:
            if (dispatch->animFinished()) {
                dispatch->setAnim(anim("sword_hit_getup"), kPlayOnce);
                // From here he can be targeted and hurt again, while the get-up animation is still
                // playing.
                self.targetable = true;
                self.invulnerable = false;
                self.flashEnabled = true;
                step = 4;
            }
            break;
        case 4:
            if (dispatch->animFinished()) {
                dispatch->setAnim(anim("sword_idle_2"), kPlayLoop);
                step = 5;
                // The exception takes this mission off its thread and deletes it: nothing of it is touched after.
                exceptionMission(dispatch, "hurt");
                return FrameResult::RunAgain;
            }
            break;
        default: return FrameResult::Pop;
        }
        return slid;
    }

protected:
    // Casts a segment from his position along the knockback against solid world geometry. With no
    // simulation or thing tree it reports no wall, and the plain slump follows.
    bool hitsWall(const Critter& self) const {
        if (!vorn::g_sim || !vorn::g_sim->thingTree)
            return false;
        vorn::SimCollisionResult hit;
        const Vec3f from = self.getPosition();
        return vorn::g_sim->thingTree->collideSegment(&self, from, from + direction * wallReach,
                                                      plim::collision::kSolidWorld, &hit);
    }

    int step = 0;
    float wallReach;
};

/// The last slump: the stars, a fade over "deathFadeTime", and he is gone with his thread.
class SwordmenDefeatMission : public SwordmenHurtMission {
public:
    SwordmenDefeatMission(Critter& self, const vorn::ConfigTable& table)
        : SwordmenHurtMission(table), fadeTime(table.getFloat("deathFadeTime", 2.0f)) {
        // Done in the constructor, so he is out of reach of further blows before the first update
        // runs.
        setReacting(self);
    }
    ~SwordmenDefeatMission() override { stars.stop(true); }

    // Reuses the inherited step counter with a numbering of its own, and does not look for walls.
    // After the two slump animations every tick goes to fade().
    FrameResult update() override {
        const FrameResult slid = slide();
        Critter& self = *critter();
        switch (step) {
        case 0:
            // Ends his other threads, so no walk or attack running there can drive him while he
            // falls. Step 0 runs once, which also keeps his owner from counting the death twice.
            dispatch->getDispatcher().killOtherThreads();
            self.countOwnerDead();
            step = 1;
            break;
        case 1:
            if (dispatch->animFinished()) {
                dispatch->setAnim(anim("sword_hit_slump"), kPlayOnce);
                step = 2;
            }
            break;
        case 2:
            if (dispatch->animFinished()) {
                dispatch->setAnim(anim("sword_hit_slump_idle"), kPlayLoop);
                step = 3;
                return FrameResult::RunAgain;
            }
            break;
        default: return fade(self);
        }
        return slid;
    }

private:
    FrameResult fade(Critter& self) {
        // The fade waits until the slide, still run by update(), has used up its speed.
        if (speed > 0)
            return FrameResult::Yield;
        // The flag keeps the effect from being started a second time if the handle is empty again
        // on a later tick.
        if (stars.empty() && !starsStarted) {
            starsStarted = true;
            plim::CellSet cells;
            self.getEffectCells(&cells);
            const kesh::Mat4f at = self.getWorldMatrix();
            stars.init(kStarsEffect, cells, {}, &self, &at);
        }
        // With a fade of 2 seconds and 30 ticks a second this is 60 ticks: alpha is 1 at first,
        // 0.5 at tick 30 and 0 at tick 60, when he is destroyed. A fade time of 0 skips the
        // division and removes him at once.
        const float ticks = fadeTime * tickRate();
        self.alpha = ticks > 0 ? 1 - static_cast<float>(fadeTicks) / ticks : 0;
        if (static_cast<float>(fadeTicks) >= ticks) {
            self.destroyThing();
            return FrameResult::EndThread;
        }
        ++fadeTicks;
        return FrameResult::Yield;
    }

    float fadeTime;
    vorn::EffectHandle stars;
    bool starsStarted = false;
    int fadeTicks = 0;
};

void playFlightIdle(AIDispatch* dispatch) {
    // Uses find and not anim(), so a missing flight animation is not added to the table. He then
    // keeps his current animation, and the reaction waits for that one to finish.
    const int flight = critteranim::find("sword_hit_flight_idle");
    if (dispatch->isValidAnim(flight))
        dispatch->setAnim(flight, kPlayOnce);
}

void swordmenHurtMission(AIDispatch* dispatch) {
    Critter& self = *dispatch->getCritter();
    dispatch->push(new SwordmenHurtMission(self.getSpecies().configTable));
    playFlightIdle(dispatch);
    setReacting(self);
}

void swordmenDefeatMission(AIDispatch* dispatch) {
    Critter& self = *dispatch->getCritter();
    dispatch->push(new SwordmenDefeatMission(self, self.getSpecies().configTable));
    playFlightIdle(dispatch);
}

void spawnSwordAttackMission(AIDispatch* dispatch) {
    if (Critter* self = dispatch->getCritter())
        dispatch->push(new SwordmenChaseMission(self));
}

void swordmenIdleMission(AIDispatch* dispatch, HenchmenControl* control) {
    // The cast holds because this idle is installed through setUpSwordsman alone, which makes a
    // SwordAIControl.
    dispatch->push(new SwordmenIdleMission(static_cast<SwordAIControl*>(control)));
}

void swordmenPatrolIdleMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new SwordmenPatrolIdleMission(control));
}

// Activates the sword; its marker moves only when a sword of that name is really held.
void arm(Critter& swordsman, const std::string& sword) {
    if (sword.empty())
        return;
    swordsman.activateInvention(sword.c_str());
    Invention* held = swordsman.getHeldThing();
    if (held && sword == held->getInventionName())
        held->attachBone = "m_attach_r1";
}

// Common part of both setups. The caller must have checked that there is a critter. A null path is
// what makes a guard: he has only his post to return to.
void setUpSwordsman(AIDispatch* dispatch, vorn::AIPath* path, const std::string& sword, int mode,
                    HenchmenControl::PatrolMission idle) {
    Critter& self = *dispatch->getCritter();
    auto* control = new SwordAIControl(path, &self, mode);
    control->sword = sword;
    arm(self, sword);
    dispatch->push(control);
    control->setPatrolWalk(anim("sword_walk"), -1, -1, -1);
    control->setAttackMission(spawnSwordAttackMission);
    control->setIdleMission(idle);
    self.enableNavigation(kSwordCells);
}

void setupSwordManPatrol(AIDispatch* dispatch, const char* args) {
    if (!dispatch->getCritter())
        return;
    // A null argument is read as empty text. "hall long sword" gives the path "hall" and the sword
    // "long sword", as only the first blank splits; without a blank the whole text is the path and
    // he gets no sword.
    const std::string text = std::string(args ? args : "").substr(0, kMaxArgs);
    const std::size_t blank = text.find(' ');
    const std::string pathName = text.substr(0, blank);
    vorn::AIPath* path = vorn::AIPath::find(pathName.c_str());
    // An unknown path leaves the critter without control, sword or navigation from here.
    if (!path)
        return;
    const std::string sword = blank == std::string::npos ? "" : text.substr(blank + 1);
    setUpSwordsman(dispatch, path, sword, 2, swordmenPatrolIdleMission);
}

void setupSwordManIdle(AIDispatch* dispatch, const char* args) {
    if (!dispatch->getCritter())
        return;
    // The whole text is the sword's name, blanks included, as a guard has no path to name.
    setUpSwordsman(dispatch, nullptr, std::string(args ? args : "").substr(0, kMaxArgs), 1, swordmenIdleMission);
}

void swordmenMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* self = dispatch->getCritter();
    if (!self)
        return;
    // Damage is settled here and never reaches the alert test below. takeBlow decides the outcome,
    // and a mission is pushed only for a blow that hurts or defeats.
    if (const auto* damage = message.as<WendleDamageMessage>()) {
        switch (takeBlow(*self, *damage, damage->amount)) {
        case BlowOutcome::Ignored: break;
        case BlowOutcome::Hurt: swordmenHurtMission(dispatch); break;
        case BlowOutcome::Defeated: swordmenDefeatMission(dispatch); break;
        }
        return;
    }
    // An alert rouses him only if the player is nearer than "hearingDistance": at 15, a player 14
    // units away is heard and one at exactly 15 is not. The default of 0 makes him deaf to alerts.
    if (message.type == vorn::MessageType::Alert && !self->attacking) {
        const float hearing = self->getSpecies().configTable.getFloat("hearingDistance", 0.0f);
        const Critter* player = AIMission::controlledChild();
        if (hearing != 0 && player && (player->getPosition() - self->getPosition()).length() < hearing)
            self->attacking = true;
    }
}

// Missions and the message handler are found by these strings, so renaming one breaks whatever
// refers to it. "sword_idle" here names a mission and is separate from the animation spelled the
// same way.
MissionRegistration swordPatrolName("sword_patrol", setupSwordManPatrol);
MissionRegistration swordIdleName("sword_idle", setupSwordManIdle);
MessageHandlerRegistration swordMessageName("swordmen_message", swordmenMessageHandler);

}  // namespace

}  // namespace game
