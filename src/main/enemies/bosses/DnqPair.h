// The pair of henchwomen fought together: a hidden controller steps both through one choreography of travels, spins,
// throws and gloats, and while one gloats (the only time she can be hit) the other gives covering fire.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"

#include <array>
#include <string>

namespace game {

/// Set by the women's handlers when one is damaged; read and cleared by her mission on its next tick.
extern bool gbDNQBossBeenHit;
/// Which woman the last damage was for: 0 the first, 1 the second.
extern int giBossType;

/// One woman's part of the battle. The controller gives the commands; `update` carries them out.
class DNQ2BossAttackMission : public AIMission, public kesh::Weakable {
public:
    enum class State {
        Idle = 0,
        Travel = 1,
        TravelAttackEnd = 2,
        Spin = 3,
        Gloat = 4,
        Throw = 5,
        PauseBetweenThrows = 6,
        HitReaction = 7,
        Recover = 8,
        Defeated = 9,
    };

    explicit DNQ2BossAttackMission(Critter& woman);
    ~DNQ2BossAttackMission() override;

    kesh::FrameResult update() override;

    void spinToTargetPos(const kesh::Vec3f& target, float maxSpeed, const char* anim, bool attackOnArrival);
    void launchAttack(int throws, float pause, float speed);
    void doGloat(float time);
    void doSpinOnSpot(float time, const char* anim);
    /// The projectile kind is copied, up to 127 characters.
    void setMissileFX(const char* fx, float attackFrame);
    void setHits(int hits) { hitsLeft = hits; }
    void setWomanType(int type) { womanType = type; }
    void setCoveringFireState(bool covering) { coveringFire = covering; }

    State getState() const { return state; }
    bool getCoveringFireState() const { return coveringFire; }
    bool getJustRecoveredFromHit() const { return justRecoveredFromHit; }
    int getHitsLeft() const { return hitsLeft; }
    float getProjectileSpeed() const { return projectileSpeed; }
    float getSpeed() const { return speed; }

private:
    /// What the tick does after the state: face the player, hold the orientation, or neither face nor warp.
    enum class Tail { Face, Hold, Skip };
    Tail runState(Critter& self);
    void travel(Critter& self);
    void throwProjectile(Critter& self);
    void launch(Critter& self);
    void pauseBetweenThrows();
    void hitReaction();
    void startThrowAnim();
    void defeated(Critter& self);

    State state = State::Idle;
    float timer = 0;
    float speed = 0;
    bool coveringFire = false;
    bool justRecoveredFromHit = false;
    bool attackOnArrival = false;
    int throwsLeft = 0;
    float throwPause = 0;
    bool thrown = false;
    float attackFrame = 0;
    float projectileSpeed = 0;
    std::string missileFX;
    int hitsLeft = 0;
    int womanType = 0;
    kesh::Vec3f target;
    kesh::Vec3f direction;
    float maxSpeed = 0;
    bool popNow = false;
};

/// The battle: makes both women, steps them through the choreography and ends two seconds after both are defeated.
/// It holds the women's missions weakly: a defeated woman's mission goes before the battle ends.
class DNQControlAttackMission : public AIMission {
public:
    enum class State { Start = 0, Battle = 1, Ending = 2 };
    /// Each woman's step in the choreography, as the controller keeps it.
    enum Step { Enter = 0, Exposed = 1, CoveringFire = 2, Travelling = 3, Spinning = 4, Done = 5 };

    static constexpr int kMaxAttackPositions = 16;

    explicit DNQControlAttackMission(Critter& controller);
    ~DNQControlAttackMission() override;

    kesh::FrameResult update() override;

    /// One choreography step for `me`; returns my new step. A missing woman counts as done.
    int updateDNQ(DNQ2BossAttackMission* me, DNQ2BossAttackMission* other, int myStep, int otherStep,
                  const kesh::Vec3f* positions, int& stopIndex, float projectileSpeed);

    State getState() const { return state; }
    int getBossHits() const { return bossHits; }
    int getNumAttackPositions() const { return numAttackPositions; }
    float getMoveSpeed() const { return moveSpeed; }
    float getCurrentVulnerableTime() const { return currentVulnerableTime; }
    DNQ2BossAttackMission* getWoman(int index) const { return index == 0 ? woman1.get() : woman2.get(); }
    int getStep(int index) const { return index == 0 ? step1 : step2; }

private:
    kesh::FrameResult start(Critter& self);
    kesh::FrameResult ending(Critter& self);
    DNQ2BossAttackMission* makeWoman(Critter& self, const char* species, const kesh::Vec3f& position);
    /// The next stop, advancing `stopIndex`; `wrap` false leaves it one past the end.
    void travel(DNQ2BossAttackMission& me, int& stopIndex, const kesh::Vec3f* positions, bool attackOnArrival,
                bool wrap);
    void countHit();
    int lastStop(int stopIndex) const;

    State state = State::Start;
    kesh::WeakPtr<DNQ2BossAttackMission> woman1;
    kesh::WeakPtr<DNQ2BossAttackMission> woman2;
    float endTimer = 0;
    int stopIndex1 = 1;
    int stopIndex2 = 1;
    int step1 = Enter;
    int step2 = Enter;
    int spinsLeft = 4;
    int attackNameIndex = 0;
    std::array<kesh::Vec3f, kMaxAttackPositions> attackPositions{};
    int numAttackPositions = 0;
    float maxMovementSpeed, moveSpeed = 0;
    float vulnerableTime, currentVulnerableTime = 0;
    float reduceVulnerableTimeAfterHitBy;
    float pauseBetweenThrows;
    int numHitsPerWoman;
    float attackFrameWoman1, attackFrameWoman2;
    float pauseInMiddle;
    std::string attackFX1;
    float attackFXSpeed1 = 0, attackFXSpeedBase1;
    std::string attackFX2;
    float attackFXSpeed2 = 0, attackFXSpeedBase2;
    int bossHits = 0;
    float speedupMoveAfterHitBy, speedupDNQ1AttackAfterHitBy, speedupDNQ2AttackAfterHitBy;
    bool battleRefused = false;
};

/// "dnq2_boss": a patrol control that starts the battle when it detects the player.
void setupDNQControl(AIDispatch* dispatch, const char* args);
void dnqControlAttackMission(AIDispatch* dispatch);
void dnq2BossAttackMission(AIDispatch* dispatch);

}  // namespace game
