// Rats: boid rats that roam a territory and bite or flee, and the path rats of the rat level's kitchen and cellar.
#pragma once

#include "elem/kesh/util/DebugOption.h"
#include "main/ai/Boid.h"
#include "main/enemies/LinkedListMember.h"

#include <optional>

namespace vorn {
class AIPath;
struct Message;
}  // namespace vorn

namespace game {

/// What every rat shares: the bite distance, taken from the species of the first boid rat ever made.
struct RatTuning {
    bool loaded = false;
    float biteDistance = 1.5f;
};
extern RatTuning s_rat;

/// "rat disable AI": boid rats only yield. "rats avoid walls", "rats avoid other rats": the walking rats' pushes.
extern kesh::DebugOption s_dbgRatDisableAI;
extern kesh::DebugOption sAvoidWalls;
extern kesh::DebugOption sAvoidOtherRats;

/// The bite: the rat's species' damage, sent to the player from the rat.
void sendRatBite(Critter& rat, Critter& player);

/// A boid rat: runs about its territory, chases and bites the player within reach, and stops now and then. A rat
/// that has not been drawn for a while takes its critter off the scheduler until it is drawn again.
class RatBoidMission : public AIPlayerTrackingBoid, public LinkedListMember<RatBoidMission> {
public:
    enum class State { Start = 0, Run = 1, Slowing = 2, Idle = 3, Bite = 4, Panic = 5 };
    /// Ticks without a bite, or a pull towards the player, after a bite.
    static constexpr int kBitePauseTicks = 180;
    /// Frames undrawn after which the critter stops updating.
    static constexpr unsigned kHideAfterFrames = 120;

    RatBoidMission(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* henchmen);

    kesh::FrameResult update() override;
    float getTargetSpeed() const override;
    float getMaxSpeed() const override;

    State getState() const { return static_cast<State>(state); }
    int getPauseTicks() const { return pauseTicks; }
    bool isHidden() const { return hidden; }
    using AIPlayerTrackingBoid::territoryCentre;
    using AIPlayerTrackingBoid::territoryRadius;

protected:
    virtual void calculateRunMovement() = 0;
    virtual void handleState();
    void setState(State next) { state = static_cast<int>(next); }
    /// False while the rat is hidden.
    bool updateVisibility();
    /// Each returns nullopt to go round the state machine again at once.
    std::optional<kesh::FrameResult> updateRun();
    std::optional<kesh::FrameResult> updateIdle();
    std::optional<kesh::FrameResult> updateAttack();
    /// `wanderHeading` drifts at random; the result turns towards it by at most 4 pi / ticks per second.
    float meanderHeading();

    int pauseTicks = 0;
    float wanderHeading;
    bool hidden = false;
};

/// Wanders, chases the player and bites her, and steers clear of walls and other rats.
class RatWalkMission : public RatBoidMission {
public:
    using RatBoidMission::RatBoidMission;

protected:
    void calculateRunMovement() override;
    void handleState() override { RatBoidMission::handleState(); }
};

/// Panics when the player comes near and runs away from her for a while; it still bites within reach.
class ScaredyRatMission : public RatBoidMission {
public:
    ScaredyRatMission(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* henchmen);

    kesh::FrameResult update() override;
    float getTargetSpeed() const override;
    float getMaxSpeed() const override;
    float getMaxTurn() const override;

protected:
    void calculateRunMovement() override;
    void handleState() override;

private:
    float panicSpeed;
    float panicTime;  ///< seconds
    float panicDistance;
    float panicTurnSpeed;  ///< degrees per second
    float clock = 0;       ///< seconds since it was made
    float panicStart;
};

/// One unit behind the active camera, facing the territory's centre, when that spot is in the territory and reachable
/// over the navigation mesh from the centre; false and no move otherwise.
bool setInvisibleSpawnPosn(Critter* critter, AIPlayerTrackingBoid* boid);
/// At the territory's centre, facing away from the player.
void setSpawnOrientAwayFromPlayer(Critter* critter, RatBoidMission* boid);

/// A rat of the rat level: appears at the start of a run path that the level picks, runs it, and starts over on a new
/// one at its end. The kitchen rat runs off to a hole when the player comes near.
class Rat_KitchenMission : public AIMission {
public:
    enum class State {
        Bite = 0,
        Biting = 1,
        StartPause = 2,
        Spawn = 3,
        Walk = 4,
        Pause = 5,
        Noticed = 7,
        PickHole = 8,
        RunToHole = 9,
        PathDone = 11
    };

    /// `args`: up to four numbers, the first path index (from 1), the last, and the kitchen rat's range of holes.
    Rat_KitchenMission(AIDispatch* dispatch, const char* args);

    kesh::FrameResult update() override;

    State getState() const { return static_cast<State>(state); }
    vorn::AIPath* getPath() const { return path; }
    int getPointIndex() const { return pointIndex; }
    const kesh::Vec3f& getHole() const { return hole; }
    int pathLow = 0, pathHigh = 100, holeLow = 0, holeHigh = 100;

protected:
    /// Reads the numbers of the argument text; `count` of them at most.
    void readArgs(const char* args, int count);
    virtual void handleState();
    virtual kesh::FrameResult updateAttack() { return kesh::FrameResult::Yield; }
    /// Seconds of the pause at the start of a path, at most.
    virtual float longestStartPause() const { return 1.5f; }
    /// The point that the rat heads for first, after it appears at point 1.
    virtual int firstTargetPoint() const { return 1; }
    void updatewalk();
    void trackPlayer();
    void setState(State next) { state = static_cast<int>(next); }
    /// False when no path can be had.
    bool spawn();
    void randomPauseAndSpeedTest();

    vorn::AIPath* path = nullptr;
    int pointIndex = 0;
    kesh::Vec3f hole;
    kesh::Vec2f velocity;
    kesh::Vec2f direction;
    float speed = 0;
    float heading;
    float wanderHeading = 0;
    int biteTicks = 0;
    float playerDistance;
    kesh::Vec2f playerDirection;
    float pointDistanceSq = 0;

private:
    std::optional<kesh::FrameResult> step();
};

/// The cellar rat bites the player when she comes within reach, in place of running off.
class Rat_CellarMission : public Rat_KitchenMission {
public:
    Rat_CellarMission(AIDispatch* dispatch, const char* args);

protected:
    void handleState() override;
    kesh::FrameResult updateAttack() override;
    float longestStartPause() const override { return 2.0f; }
    int firstTargetPoint() const override { return 2; }
};

void setupRat(AIDispatch* dispatch, const char* args);
void setupScaredyRat(AIDispatch* dispatch, const char* args);
void setupRatHiddenSpawn(AIDispatch* dispatch, const char* args);
void setupScaredyRatHiddenSpawn(AIDispatch* dispatch, const char* args);
void setupRatForPim(AIDispatch* dispatch, const char* args);
void rat_KitchenMission(AIDispatch* dispatch, const char* args);
void rat_CellarMission(AIDispatch* dispatch, const char* args);
/// A squash defeats the rat after "defeat_squash"; everything else is a henchman's.
void ratMessageHandler(AIDispatch* dispatch, const vorn::Message& message);
void pimRatIdleMission(AIDispatch* dispatch, HenchmenControl* control);

}  // namespace game
