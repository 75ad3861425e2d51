// Snakes: a loose group that slithers about a territory, bending side to side, shy of the player and of each other.
#pragma once

#include "main/ai/Boid.h"
#include "main/enemies/LinkedListMember.h"

namespace vorn {
struct Message;
}

namespace game {

/// One snake: it never attacks, hurries off for a moment after the player comes close, and now and then rests.
class SnakeFollowMission : public AIPlayerTrackingBoid, public LinkedListMember<SnakeFollowMission> {
public:
    enum class State { Start = 0, Moving = 1, Slowing = 2, Resting = 3 };

    SnakeFollowMission(AIDispatch* dispatch, vorn::AIPath* path);

    kesh::FrameResult update() override;
    float getTargetSpeed() const override;
    float getMaxSpeed() const override;

    State getState() const { return static_cast<State>(state); }
    /// The bend angle (radians) `seconds` after the snake was made: a sine of amplitude "maxBend".
    float bendAt(float seconds) const;
    /// The heading push of the side-to-side bend: the change of the bend angle since the last call.
    HeadingPush wendAndBend();
    /// The combined push away from every other live snake.
    HeadingPush avoidOtherSnakes() const;

private:
    void setState(State next) { state = static_cast<int>(next); }
    void handleState();
    /// Each returns false to go round the states again at once.
    bool updateWalk();
    bool updatePause();

    float panicSpeed;
    float panicTime;  ///< seconds
    float panicDistance;
    float pathFollowPriority;
    float maxBend;     ///< degrees
    float bendPeriod;  ///< seconds of half a bend cycle
    float clock = 0;   ///< seconds since it was made
    float panicStart;
    float lastBend;  ///< radians
};

void setupSnake(AIDispatch* dispatch, const char* args);
/// Snakes ignore every message.
void snakeMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
