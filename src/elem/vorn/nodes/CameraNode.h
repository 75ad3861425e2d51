#pragma once

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Camera.h"

namespace vorn {

/// A camera that looks down its parent's -Z, with +Y up, and is on the camera stack while `enable` is on.
class CameraNode : public LocatorNode {
public:
    enum Attr { Enable = LocatorNode::AttrCount, FreezePlayer, FollowPlayer, Fov, AttrCount };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void setDynamicCells(const plim::CellSet& cells) override;
    CameraNode* isCameraNode() override { return this; }

    EffectCamera* getCamera() const { return camera.get(); }
    /// As cameras have it: looking along +Y.
    kesh::Quat4f getCameraOrientation() const;

protected:
    /// Gives `target` the node's view settings, switches it with `enable` and moves it with the node.
    void driveCamera(EffectCamera& target, unsigned mask);

private:
    kesh::AllocatedPtr<EffectCamera> camera;
};

}  // namespace vorn
