// The game's camera node: which of the game's cameras a level graph's camera is, and how the graph drives it.
#pragma once

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/nodes/CameraNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/camera/WendleCamera.h"

namespace game {

/// "goFirstPerson": 1 while a first-person camera's node has it enabled.
extern vorn::GameStateVar s_goFirstPerson;

/// Makes the game's camera that its "wendleCam..." attributes ask for, puts it at the node and drives it from the
/// node's attributes in every pass. The engine's own camera of the node stays unused.
class WendleCameraNode : public vorn::CameraNode {
public:
    ~WendleCameraNode() override;

    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void setDynamicCells(const plim::CellSet& cells) override;

    /// Null when the node asks for a kind of camera that the game cannot make.
    WendleCamera* getGameCamera() const { return camera.get(); }

private:
    kesh::AllocatedPtr<WendleCamera> makeCamera(kesh::VAllocator& allocator);
    vorn::Cell* chooseCell(const vorn::NodeParams& params) const;
    void updateCamera(unsigned mask);

    kesh::AllocatedPtr<WendleCamera> camera;
    int xOffsetAttr = kNoAttr;
    int yOffsetAttr = kNoAttr;
    int zOffsetAttr = kNoAttr;
    int offsetAlongPathAttr = kNoAttr;
    int readControllerAttr = kNoAttr;
    int stringDistanceAttr = kNoAttr;
    bool firstPerson = false;  ///< a first-person or shooting-gallery node, which sets "goFirstPerson"
};

}  // namespace game
