// The gallery's hook thrower: a stage hand with a hook on each hand who stays where he is and hurls what he holds at
// the viewer, stepping closer between throws.
#pragma once

#include "main/enemies/HookThrower.h"
#include "main/minigames/GalleryMissions.h"

namespace game {

/// A stage hand without a path: it throws from where it stands, flinches with "chase_ouch" and falls with
/// "hit_wall".
class GalleryShooterMission2 : public GalleryShooterMission1 {
public:
    GalleryShooterMission2();

protected:
    kesh::FrameResult handleOuch() override;
    kesh::FrameResult handleShoot() override;
    kesh::FrameResult handleDead() override;
};

/// The hook throw at the gallery's target: the species' missile on a downward line, an attack pause of
/// "sg_attackPause" and a quit distance of "sg_quitDistance"; between throws it runs towards the target.
class HookThrowerAttackSGMission : public GalleryAimedThrow<HookThrowerAttackMission> {
public:
    /// The angle above the horizontal at which the missile leaves the hook.
    static constexpr float kLaunchAngle = -0.4363f;
    /// How long one advance between two throws lasts, and how near it brings the thrower at most: no nearer than the
    /// middle of the stage, so that he never fills the front of the picture.
    static constexpr float kAdvanceSeconds = 1.0f;
    static constexpr float kNearest = 8.0f;

    explicit HookThrowerAttackSGMission(Critter* critter);

protected:
    /// Each throw is with the other hook.
    void startThrow() override { leftHand = !leftHand; }
    Result handleMove() override;
    kesh::Vec3f calculateLaunchDirection(float maxAngle) const override;
    void launchWeapon(float distance, vorn::EffectHandle* effect) override;
};

}  // namespace game
