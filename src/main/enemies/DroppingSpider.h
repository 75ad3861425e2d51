// The small spider that drops into a room, runs to a post, leaps at the player and falls to any blow; also every
// spider of the mommy spider's brood.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"

#include <string>

namespace vorn {
struct Message;
}

namespace game {

/// Runs on the patrol control's thread once it has seen the player. The character is alert while it lives.
class DropSpiderAttackMission : public AIMission {
public:
    enum class State { Waiting = 0, Watching = 1, WindUp = 2, Chasing = 3, Leaping = 4, ToPost = 5, Defeated = 7 };

    /// Places the spider beside the spot it was made at and picks its post (the next of eight spawn offsets).
    explicit DropSpiderAttackMission(Critter* critter);
    ~DropSpiderAttackMission() override;

    kesh::FrameResult update() override;
    /// Starts the defeat flight away from the player.
    void beenHit();

    State getState() const { return spiderState; }
    const kesh::Vec3f& getPost() const { return post; }

    /// Where the next spider made takes its offset from; it runs on across levels.
    static int nextSpawnIndex();

private:
    kesh::FrameResult waitToStart();
    kesh::FrameResult runToPost();
    kesh::FrameResult watch();
    kesh::FrameResult chase();
    kesh::FrameResult windUp();
    kesh::FrameResult leap();
    kesh::FrameResult fly();
    kesh::FrameResult finishDefeat();
    /// Turns towards the point and moves along the new facing at runSpeed.
    void runTowards(const kesh::Vec3f& point, float turnRate);
    void startRunAnim();

    kesh::WeakPtr<Critter> alerted;
    State spiderState = State::Waiting;
    kesh::Vec3f direction;  ///< horizontal, of the leap and later of the defeat flight
    kesh::Vec3f post;
    float runSpeed = 0.0f;
    float upSpeed = 0.0f;
    float flightTime = 0.0f;
    float delay;  ///< counts down a wait, or up through a leap
    float maxRunSpeed;
    float strikingDistance;
    float pauseBeforeAttack;
    float attackSpeed;
    float pauseAfterAttack;
    float attackTriggerDistance;
    float maxDistanceToRoam;
    float giveHealthWhenPlayerLessThan;
    float percentageChanceOfGivingHealth;
    std::string healthItem;  ///< at most 63 characters
};

void setupDropSpider(AIDispatch* dispatch, const char* args);
void dropSpiderAttackMission(AIDispatch* dispatch);
/// Any damage while the spider has health takes all of it.
void dropSpiderMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
