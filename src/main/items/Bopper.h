// The boxing glove: a punch that hits each thing once while the glove's swing is in its middle part.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/task/Task.h"
#include "main/items/BonedInvention.h"

#include <vector>

namespace game {

/// The glove follows the holder's animations. From `activate` until `deactivate` its task sweeps a box around the
/// glove and the holder every tick; during the window of the glove's "attack_1" each thing met is damaged once.
class Bopper : public BonedInvention, public kesh::Task {
public:
    static constexpr float kHitWindowStart = 0.5f;  ///< of the punch's progress, both ends excluded
    static constexpr float kHitWindowEnd = 0.85f;
    static constexpr float kShove = 20.0f;  ///< units a second added to a critter's nudge

    static Invention* newBopper(Critter* owner, const char* name);
    explicit Bopper(Critter* owner);
    ~Bopper() override;

    void show() override;
    void onInput(kesh::ControllerState&) override {}
    /// Starts a punch with nobody hit yet.
    void activate() override;
    void deactivate() override;
    bool isActive() override { return stateWord == 1; }
    bool canActivate() override { return stateWord == 0; }

    /// World position of a bone of the glove's body; the effect origin's when the body has no such bone.
    kesh::Vec3f getBonePos(const char* bone) const;
    void playHitEffect(vorn::Thing* thing, kesh::Vec3f point, kesh::Vec3f normal) const;
    void recoil(kesh::Vec3f direction, float progress);

    void updateTask() override;

    std::vector<vorn::Thing*> thingsHit;  ///< compared only, never followed
    kesh::Vec3f glovePosition;

private:
    bool inHitWindow() const;
    void hit(vorn::Thing& thing, const kesh::Vec3f& glove, const kesh::Vec3f& normal);
};

/// The nudge velocity after a shove along `direction` (horizontal, unit or zero), held to `maxSpeed`.
kesh::Vec3f shoveNudge(kesh::Vec3f nudge, kesh::Vec3f direction, float maxSpeed);

}  // namespace game
