#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/task/Task.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"

#include <optional>

namespace game {

class Critter;

/// The blot on the ground that shows where a jumping child will land. It grows stronger as the child rises, while the
/// child's projected shadow fades.
class DropShadow : public kesh::Task, public vorn::EffectDriver {
public:
    /// Starts the effect, and runs on the world's game scheduler from now on.
    DropShadow();
    ~DropShadow() override;

    /// May be null.
    void setTarget(Critter* critter);

    void updateTask() override;
    void getEffectOrigin(kesh::Mat4f* origin) const override;
    void getEffectCells(plim::CellSet* cells) const override;
    /// The first input is the blot's strength, from 0 to 1.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;

private:
    void findGround();

    kesh::WeakPtr<Critter> target;
    std::optional<float> height;  ///< of the target's feet above the ground; none without ground or target
    kesh::Vec3f groundPoint;
    vorn::EffectHandle effect;
};

}  // namespace game
