// The seamstress's yarn ball: a projectile that bounces a few times, hurting what it hits, then fades away. The
// bopper's muzzle bats it back.
#pragma once

#include "main/items/Projectile.h"

#include <vector>

namespace vorn {
class Renderable;
}

namespace game {

class YarnBall : public Projectile {
public:
    static constexpr char kKind[] = "inventions/yarn/fx_yarn";

    YarnBall(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& velocity,
             const kesh::Vec3f& acceleration, vorn::Thing* owner);

    /// Binds the kind and reads its "fadeTime", "elasticity", "numBounces" and "hurtOnFade"; a null kind keeps the
    /// defaults and leaves the ball inert.
    void init(ProjectileData* kind, vorn::EffectFlags effectFlags, int lifetime);

    void updateTask() override;
    void onImpact(const vorn::SimCollisionResult& result) override;
    void registerEffectRenderable(vorn::Renderable* renderable) override;
    void deregisterEffectRenderable(vorn::Renderable* renderable) override;

    /// Reflects the flight off the contact, keeping `elasticity` of the speed, and spends the rest of the tick's
    /// step along the new way.
    void makeBallBounce(const vorn::SimCollisionResult& contact, float elasticity);
    /// Whether this tick's flight meets the muzzle of the bopper that the controlled child holds.
    bool findBopperMuzzleCollison(vorn::SimCollisionResult* result) const;

    float fadeTime = 0.5f;  ///< seconds
    float fadeTimer = 0.5f;
    float elasticity = 0.5f;
    int bouncesLeft = 1;
    bool hurtOnFade = true;

private:
    float halfSize() const;

    std::vector<vorn::Renderable*> renderables;
};

}  // namespace game
