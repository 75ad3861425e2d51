// Pim's fire-extinguisher jet pack: the thrust jump steered along her path, the butt bounce that a fresh press in
// mid-air turns it into, and the goo that holds her until three presses of the jump button free her.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/player/FallMode.h"
#include "main/player/GroundControlMode.h"

namespace game {

class Projectile_Goo;

/// A fall that starts with the jet pack's launch velocity. Only a full launch can turn into a butt bounce, and only on
/// a press of the bounce button that begins after the jump.
class PimJetPackJump : public FallMode {
public:
    /// Starts at Pim's height, with the fall-death limits of her species. `charged`: a full launch; else a hop.
    PimJetPackJump(const Critter& pim, bool charged);
    /// Plays the end sound, which is left to finish.
    ~PimJetPackJump() override;

    kesh::FrameResult update() override;

protected:
    /// No landing while she rises.
    std::optional<kesh::FrameResult> handleTransitions() override;
    /// The stick along her path, at the flight control speed.
    void readStickState() override;

private:
    void init();
    void startExhaust();
    void pickAnim();

    kesh::Vec3f allowedDirection;  ///< along her path, refreshed each tick; her facing until a path answers
    bool charged;
    float exhaustRepeat = 0;  ///< seconds
    float elapsed = 0;
    float nextExhaustTime = 0;
    float flightControlSpeed = 0;  ///< horizontal speed of the full stick
    kesh::Button bounceButton{};
    bool bounceButtonReleased = false;
    vorn::EffectHandle exhaustEffect;
    vorn::EffectHandle launchSound;
};

/// Hangs in the air for a moment, then drops hard and lands with a slam.
class PimButtBounce : public ControlMode {
public:
    enum State : int { Start = 0, Hanging = 1, Dropping = 2 };

    PimButtBounce(float pause, float acceleration) : pause(pause), acceleration(acceleration) {}

    kesh::FrameResult update() override;

private:
    kesh::FrameResult handleFloat();
    kesh::FrameResult handleFall();

    float pause;  ///< seconds of hanging
    float elapsed = 0;
    float acceleration;  ///< of the drop, units per second squared
};

/// The charge of a jet-pack launch from the ground: its sound and the time that the jump button has been pressed.
class PimJetPackLaunch : public GroundControlBase {
protected:
    void init();

    float chargeTime = 0;  ///< seconds
    float minChargeTime = 0;
    float exhaustRepeat = 0;
    float nextExhaustTime = 0;
    vorn::EffectHandle chargeEffect;
    vorn::EffectHandle chargeSound;
};

/// Holds Pim where the goo caught her until the jump button has been pressed and let go three times; the third
/// release frees her with a jet-pack jump. Ends at once when something else frees her.
class PimStuckInGoo : public PimJetPackLaunch {
public:
    enum State : int { Start = 0, Stuck = 1, Waiting = 2, Pressed = 3, Struggling = 4 };
    static constexpr int kEscapePresses = 3;

    explicit PimStuckInGoo(Projectile_Goo* goo);

    kesh::FrameResult update() override;

private:
    void init();
    kesh::FrameResult hold();
    void stopGoo();

    kesh::WeakPtr<Projectile_Goo> goo;
    int escapeCount = 0;
};

/// Pushes the jet-pack jump and launches her: a full launch with `charged`, else a hop.
void pimJetPackJump(PlayerDispatch* dispatch, bool charged);
void pimButtBounce(PlayerDispatch* dispatch);
/// Pushes the goo mission. The caller marks her stuck.
void pimstuckinGooMission(PlayerDispatch* dispatch, Projectile_Goo* goo);

}  // namespace game
