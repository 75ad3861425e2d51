// The two single henchwomen fought as mini-bosses: stages of a volley, a gloat in which she can be hit, and a run to
// another place. The first lobs her projectiles, the second throws them straight.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/ai/AIMission.h"

#include <string>

namespace vorn {
struct Message;
}

namespace game {

/// Set by the minions' handlers on damage; read and cleared by the mission on its next tick.
extern bool gbDNQ1BeenHit;
extern bool gbDNQ2BeenHit;

/// Both minions: `second` picks the second one's ways where they differ.
class DNQMinionAttackMission : public AIMission {
public:
    enum class State {
        WindUp = 0,
        Throw = 1,
        PauseBetweenClouds = 2,
        Gloat = 3,
        Run = 4,
        Rest = 5,
        Start = 6,
        HitReaction = 7,
    };

    DNQMinionAttackMission(Critter& minion, bool second);
    ~DNQMinionAttackMission() override;

    kesh::FrameResult update() override;

    State getState() const { return state; }
    int getHitsLeft() const { return hitsLeft; }
    int getRepeatsLeft() const { return repeatsLeft; }
    const kesh::Vec3f& getRunTarget() const { return runTarget; }

private:
    /// How the tick ends after the state: facing the player, without facing or warp, or with the minion gone.
    enum class Tail { Face, NoFace, Done };
    Tail runState(Critter& self);
    void takeHit(Critter& self);
    void windUp(Critter& self);
    Tail throwProjectile(Critter& self);
    void launch(Critter& self);
    void pauseBetweenClouds();
    void gloat();
    void run(Critter& self);
    void rest();
    /// Leaves when the minion is done.
    Tail hitReaction(Critter& self);
    void chooseDestination(Critter& self);
    bool& hitFlag() const;
    std::string missileFX() const;

    bool second;
    bool firstRunDone = false;
    State state;
    bool thrown = false;
    float timer = 0;
    int throwsLeft;
    int hitsLeft;
    float invulnerableTimer = 0;
    float runSpeed = 0;
    bool heldThingAttached = false;
    kesh::Vec3f runTarget;
    kesh::Vec3f runDirection;

    float pauseBetweenClouds_;
    float pauseAfterAttack;
    int numThrowsInAttack;
    float attackFrame;
    int numHitsStage1;
    int repeatsLeft;
    float recoveryTime;
    float invulnerableTimeAfterHit;
    float maxRunSpeed;
    float pauseAfterCharge;
    float attackFXSpeed;
    int numDestinationPoints;
};

/// "dnq1minion" and "dnq2minion": a patrol control that starts the fight when it detects the player.
void setupDNQ1Minion(AIDispatch* dispatch, const char* args);
void setupDNQ2Minion(AIDispatch* dispatch, const char* args);
void dNQ1MinionAttackMission(AIDispatch* dispatch);
void dNQ2MinionAttackMission(AIDispatch* dispatch);

}  // namespace game
