// Skellan met twice as a mini-boss: throwing missiles in act one, slamming damage rings in his pirate disguise. Both
// count health in hits, charge to another spot after each stage of hits, and show the hits left on the boss meter.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"

namespace vorn {
struct Message;
}

namespace game {

/// Set by each kind's handler at every damage message; cleared by its attack mission.
extern int gbBeenHit;
extern int gbSkellanPirateBeenHit;

/// The act-one mini-boss; the pirate differs in the points that `Variant` lists.
class SkellanMinionAttackMission : public AIMission {
public:
    enum class State { StartAttack = 0, Attack = 1, Pause = 2, Gloat = 3, Charge = 4, HitReaction = 5, PirateHit = 7 };

    explicit SkellanMinionAttackMission(Critter* critter);
    ~SkellanMinionAttackMission() override;
    kesh::FrameResult update() override;

    State getState() const { return minionState; }
    int getHitsLeft() const { return hitsLeft; }
    int getStagesLeft() const { return stagesLeft; }
    const kesh::Vec3f& getDestination() const { return destination; }

protected:
    /// What sets the two kinds apart.
    struct Variant {
        int* hitFlag;
        State hitState;
        const char* hitAnim;
        float chargeArrival;
        float chargeAcceleration;
        bool pirate;
    };
    SkellanMinionAttackMission(Critter* critter, const Variant& variant);

private:
    bool hitCounts() const;
    void takeHit();
    /// False once the critter has removed itself.
    bool step(bool& turning);
    void startAttack();
    void attack(bool& turning);
    void fire();
    void charge();
    void arrive();
    bool react(bool& turning);
    void startCharge();

    Variant variant;
    kesh::WeakPtr<Critter> alerted;
    State minionState = State::StartAttack;
    bool attacked = false;
    bool fired = false;  ///< the missile left this attack: no more turning until it ends
    float timer = 0.0f;
    int throwsLeft;
    int hitsLeft;
    float invulnerableTimer = 0.0f;
    float runSpeed = 0.0f;
    kesh::Vec3f destination;
    kesh::Vec3f runDirection;
    float pauseBetweenAttacks;
    float pauseAfterAttack;
    int numThrowsInAttack;
    float attackFrame;
    int numHitsStage1;
    int stagesLeft;
    float recoveryTime;
    float invulnerableTimeAfterHit;
    float maxRunSpeed;
    float pauseAfterCharge;
};

/// The pirate: rings instead of missiles, hittable in any state but the charge and the hit reaction.
class SkellanPirateMinionAttackMission : public SkellanMinionAttackMission {
public:
    explicit SkellanPirateMinionAttackMission(Critter* critter);
};

void setupSkellanMinion(AIDispatch* dispatch, const char* args);
void setupSkellanPirateMinion(AIDispatch* dispatch, const char* args);
void skellanMinionAttackMission(AIDispatch* dispatch);
void skellanPirateMinionAttackMission(AIDispatch* dispatch);
void skellanMinionMessageHandler(AIDispatch* dispatch, const vorn::Message& message);
void SkellanPirateMinionMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
