// Pim on foot under the player's hands: walking along her side-scroller path, turning about, biting, hopping or
// taking off with the jet pack, the standing slide on steep ground and her fidgets. Also what her other modes and her
// camera share: her stick, keeping to the path, the slope direction and acceleration, and the jet-pack tank.
#pragma once

#include "main/player/GroundControlMode.h"

namespace game {

class GameLevel;

class PimGroundControlMode : public GroundControlMode {
public:
    /// Mission states.
    enum State : int { Unset = 0, Idle = 1, Walking = 2, Biting = 3 };

    PimGroundControlMode() = default;
    /// Gives the targeter back its default detection range.
    ~PimGroundControlMode() override;

    kesh::FrameResult update() override;
    void readStickState() override;
    kesh::Vec3f groundControlMoveLocal(const kesh::Vec3f& velocity) override;
    void setWalkAnim(float speed) override;
    bool probeJump() override;
    bool probeAttack() override { return false; }
    bool probeBite() override;
    bool probeFirstPerson() override { return false; }
    bool probeFall() override;
    std::optional<kesh::FrameResult> handleTransitions() override;
    void updateIdleAnim() override;
    /// The standing slide on ground with this normal.
    virtual void updateSliding(const kesh::Vec3f& normal);

    /// Turns her about on the spot when the stick points against her facing; never a transition.
    bool probePimTurn();
    /// The way she may move this tick from her `facing`: along her path, along the walls beside her, or her facing.
    void calculateAllowedDirection(const kesh::Vec3f& facing);

    const kesh::Vec3f& getSlideVelocity() const { return slideVelocity; }
    const kesh::Vec3f& getAllowedDirection() const { return allowedDirection; }

private:
    void setUp();
    void handleStates();
    void handleBite();
    void triggerFreshBite();
    float nextFidgetTime() const;

    float slideStartSine = 0;
    float slideStopTangent = 0;
    float walkOverrideSine = 0;
    kesh::Vec3f allowedDirection{0, 1, 0};
    bool reversed = false;
    kesh::Vec3f slideVelocity;  ///< of the standing slide, kept apart from the walking velocity
    float fidgetTimer = -1.0f;  ///< seconds to the next fidget; 0 or less while one plays
    int lastFidget = 4;         ///< 1 to 4
};

/// Pim's stick this tick. In side-scroller sections `direction` is `allowed`, or its negation with `reversed` set
/// when the stick points against it; elsewhere it is the stick's own direction relative to the camera. `speed` uses
/// the stick's x alone: |x| times `speedScale` when that is positive, else the walk and run bands of her species.
void readPimStickState(const PlayerDispatch& dispatch, const kesh::Vec3f& allowed, kesh::Vec3f& direction, float& speed,
                       bool& reversed, float speedScale);
/// Holds Pim on the nearest path line in side-scroller sections and answers the way along it that is nearest her
/// `facing`; false when no path is near. Outside those sections `direction` is the facing and the answer true.
bool orientAndMovePimToPath(AIDispatch& dispatch, Critter& pim, const kesh::Vec3f& facing, kesh::Vec3f& direction);
/// The horizontal part of `direction` laid onto the plane of `normal` and made unit length; zero when it has none.
kesh::Vec3f calcSlideDirection(const kesh::Vec3f& normal, const kesh::Vec3f& direction);
/// `e` x (`a` - `c` x `b`), with the friction term `c` x `b` always working against the slope term `a`.
float calcSlideAccelaration(float a, float b, float c, float e);
/// Shows the body's "tank" bone when she has the jet pack, and shrinks it away when she has not.
void setupPimJetPack(Critter& pim);
/// Whether Pim has the jet pack: the item "jumper", or the shared value of that name.
bool pimHasJetPack();
/// Whether this is one of Pim's side-scroller sections.
bool pimInSideScroller();

PlayerDispatch* makePimControl(GameLevel* level);

}  // namespace game
