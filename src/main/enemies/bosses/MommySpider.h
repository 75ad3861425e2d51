// The mommy spider: asleep on the wall until hit, then volleys of spit, a taunt in which she can be hit, and after
// each hit a brood of dropping spiders while she waits on the wall.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"

namespace vorn {
struct Message;
}

namespace game {

/// Set by the message handler at every blow, read and cleared by the boss each tick.
extern int gbMommySpiderBeenHit;
/// The brood spiders alive; each one's defeat counts it down, and below 0 counts as none.
extern int giNumSpidersActive;

class MommySpiderAttackMission : public AIMission {
public:
    enum class State {
        Asleep = 0,
        Waking = 1,
        OnWall = 2,
        ClimbingDown = 3,
        Landing = 4,
        WalkingIn = 5,
        Spitting = 6,
        BeforeSpit = 7,
        TauntStart = 8,
        Vulnerable = 9,
        TauntEnd = 10,
        BackingOff = 11,
        OntoWall = 12,
        ClimbingUp = 13,
        Hurt = 14,
        Defeated = 15,
    };

    explicit MommySpiderAttackMission(Critter* critter);
    ~MommySpiderAttackMission() override;
    kesh::FrameResult update() override;

    State getState() const { return spiderState; }
    int getHitsLeft() const { return hitsLeft; }
    int getBroodSize() const { return broodSize; }
    int getVolleySize() const { return numMainAttacks; }
    float getSpitSpeed() const { return spitSpeed; }

private:
    void takeHit();
    kesh::FrameResult step(const kesh::Vec3f& start);
    void turnToPlayer(const kesh::Vec3f& start);
    void walkByWarping(const kesh::Vec3f& start, const kesh::Vec3f& along);
    void startVolley(float pause);
    void spit();
    void releaseBrood(const kesh::Vec3f& start);

    kesh::WeakPtr<Critter> alerted;
    State spiderState = State::Asleep;
    float timer;
    int broodSize;
    int attacksLeft = 0;
    int hitsLeft;
    bool spat = false;
    float climbSpeed = 0.0f;
    bool sleepStarted = false;
    int numSpidersToSpawnAtStart;
    int maxSpidersToSpawn;
    float climbingSpeed;
    int numMainAttacks;
    int maxMainAttacks;
    float delayBeforeMainAttack;
    float delayBetweenMainAttacks;
    float firstPause;
    int numHitsToKill;
    float spittingFrame;
    float vulnerableTime;
    float spitSpeed;
    float spitSpeedupAfterHit;
    kesh::Vec3f climbDirection{0, 0, -1};
    kesh::Vec3f home;     ///< her place on the wall
    kesh::Vec3f landing;  ///< where she reached the floor
    kesh::Vec3f forward;  ///< the way she walks in
};

void setupMommySpider(AIDispatch* dispatch, const char* args);
void mommySpiderAttackMission(AIDispatch* dispatch);
void mommySpiderMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
