#pragma once

#include "elem/vorn/graph/DagNode.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/NodeGraph.h"

#include <vector>

namespace vorn {

/// A graph that follows an origin, lies in a set of cells and may hang on a driver. The world owns it from its
/// construction, and deletes it some time after it has stopped.
class EffectGraph : public NodeGraph {
public:
    EffectGraph(kesh::Scheduler* scheduler, int priority);
    ~EffectGraph() override;

    /// Instances the record and runs its first pass. Driver and origin may be null. On failure the graph has stopped.
    bool initEffect(const plim::NodeGraphResource* graphResource, const plim::CellSet& startCells,
                    EffectDriver* startDriver, kesh::VAllocator* allocator, const kesh::Mat4f* startOrigin);

    void updateTask() override;
    EffectGraph* isEffectGraph() override { return this; }

    /// Ends the effect now, or asks its control node to wind it down. An effect that has none ends now either way.
    void stop(bool immediately);

    /// Null when the effect has none, or it is gone.
    EffectDriver* getEffectDriver() const { return driver.get(); }
    /// Null unbinds. The origin stops following a driver input.
    void setEffectDriver(EffectDriver* newDriver);

    const kesh::Mat4f& getEffectOrigin() const { return origin.getWorldTransform(); }
    void setEffectOrigin(const kesh::Mat4f& transform) { origin.setWorldTransform(transform); }
    /// Has the origin follow the driver's input of that name. Nothing happens without a driver.
    void setOriginTransform(const char* inputName);
    /// What the graph's root transforms hang from; its alpha fades the whole effect.
    DagParent& getOriginParent() { return origin; }

    const plim::CellSet& getEffectCells() const { return cells; }
    void setEffectCells(const plim::CellSet& newCells);

    /// Null when the graph has none.
    EffectControlNode* getControlNode() const { return controlNode; }

private:
    struct Input {
        TransformNode* node;
        int driverInput;
    };

    void findInputs();
    void bindInputsToDriver();
    void updateInputs();
    void updateOrigin(const EffectDriver& source);

    plim::CellSet cells;
    kesh::WeakPtr<EffectDriver> driver;
    EffectControlNode* controlNode = nullptr;
    DagParent origin;
    int originInput = EffectDriver::kNoInput;
    std::vector<Input> inputs;
};

}  // namespace vorn
