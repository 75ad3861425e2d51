#pragma once

#include "elem/vorn/scene/Renderable.h"
#include "elem/vorn/world/Thing.h"

namespace vorn {

/// A thing that the renderer draws in the thing's cell, within the thing's bounds. In no cell, it is not drawn.
class RenderableThing : public Thing, public Renderable {
public:
    ~RenderableThing() override;

    /// The same for the thing and the drawable.
    kesh::Quat4f getOrient() const override { return Thing::getOrient(); }
    const kesh::BoundingBox& getRenderExtents() const override { return getBooBounds(); }

protected:
    void onCellChanged(Cell* oldCell, Cell* newCell) override;
};

}  // namespace vorn
