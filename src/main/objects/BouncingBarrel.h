// The barrel that enemies roll and throw at the children: it falls, bounces and spins until it hits.
#pragma once

#include "main/items/Projectile.h"

#include <string>

namespace game {

/// A projectile under a fixed gravity of 20 units/s², whatever acceleration it was made with, that falls no faster
/// than 20 units/s, bounces off ground flatter than a normal z of 0.6 with 80 per cent of its vertical speed, and ends
/// on a character, a wall or a steeper slope. It rolls about its own X axis while it faces along its velocity.
class BouncingBarrel : public Projectile {
public:
    static constexpr float kGravity = 20.0f;
    static constexpr float kMaxFallSpeed = 20.0f;
    static constexpr float kBounce = 0.8f;
    /// Contact normals with no more z than this are walls.
    static constexpr float kWallNormalZ = 0.6f;

    BouncingBarrel(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& velocity,
                   const kesh::Vec3f& target, vorn::Thing* owner, float spinRate);

    void updateTask() override;
    void updateEffectOrigin() override;
    /// Both start the kind's effect on the floor below the barrel, whatever the direction.
    void createWallHitEffect(kesh::Vec3f direction) const override;
    void createCritterHitEffect(kesh::Vec3f direction) const override;

    float spinRate;  ///< radians a second about the local X axis
    float spinAngle = 0.0f;

private:
    void createHitEffect(const std::string& name) const;
};

/// Unbound and not scheduled: the caller binds its effect and kind with `initWithEffectHandle`.
BouncingBarrel* makeBouncingBarrel(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& velocity,
                                   const kesh::Vec3f& target, vorn::Thing* owner, float spinRate);

}  // namespace game
