#pragma once

#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"

namespace game {

class Critter;

/// Keeps an effect at a bone or marker of a critter for as long as both last.
class AttachedEffect : public vorn::EffectDriver, public kesh::Task, public kesh::HeapObject {
public:
    /// An empty or null `joint` is the critter's origin. With `autoDelete` it must be made with `new`, and deletes
    /// itself when the effect or the critter has gone.
    AttachedEffect(const char* effectName, vorn::EffectFlags flags, Critter* critter, const char* joint,
                   kesh::Scheduler* scheduler, bool autoDelete);
    /// Lets go of the effect as its flags say.
    ~AttachedEffect() override;

    bool isRunning() const { return !effect.empty() && critter; }
    vorn::EffectHandle& getEffect() { return effect; }

    void getEffectOrigin(kesh::Mat4f* origin) const override;
    void getEffectCells(plim::CellSet* cells) const override;
    void updateTask() override;
    void abortTask() override;

private:
    kesh::WeakPtr<Critter> critter;
    kesh::FString<20> joint;
    bool autoDelete;
    vorn::EffectHandle effect;
};

}  // namespace game
