// One cell of a level: the drawables, lights and shadows within it, and the portals out of it.
#pragma once

#include "elem/kesh/geometry/BooTree.h"
#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/util/Circular.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/scene/LightingSystem.h"

#include <vector>

namespace plim {
struct CellData;
}

namespace vorn {

class CellPortalGraph;
class Portal;
class Renderable;
class Shadow;

/// One registration of a drawable in a cell. Linked into its cell's list, or into the graph's pool while it is free.
struct CellEntry : kesh::BooLeaf, kesh::Circular {
    Renderable* renderable = nullptr;
};

class Cell {
public:
    void init(CellPortalGraph* owner, const plim::CellData* data);

    /// Also brings in the shadow that the drawable casts. Does nothing when the graph's entry pool is used up.
    void addRenderable(Renderable* renderable);
    void removeRenderable(Renderable* renderable);
    /// Also takes the shadow off all its receivers.
    void removeShadow(Shadow* shadow);

    /// Once a frame: rebuilds the occlusion volumes, catches up with drawables that moved and updates the shadows.
    void updateFrame(int frame);
    /// Hands each shadow to the drawables of this cell that lie within its bounds.
    void renderDynamicShadowsInto(const std::vector<Shadow*>& dynamicShadows);
    /// Hands the shadow only to the drawables around the first thing that lies in its direction.
    void doSingleShadow(Shadow* shadow);
    /// Whether `box` is wholly hidden behind one of this frame's anti-portals.
    bool checkAntiPortals(const kesh::BoundingBox& box) const;

    /// The cell in which a point ends up that starts in this one and moves from `from` to `to`.
    Cell* getNextCell(const kesh::Vec3f& from, const kesh::Vec3f& to);

    kesh::CircularList<CellEntry> entries;
    int renderableCount = 0;
    CellPortalGraph* graph = nullptr;
    std::vector<Portal*> portals;
    std::vector<Portal*> antiPortals;
    std::vector<kesh::ClipFrustum> antiPortalFrustums;  ///< what the anti-portals hide in this frame
    std::vector<Shadow*> shadows;                       ///< those that fall into this cell
    kesh::BooTreeBase tree;                             ///< over the entries
    std::vector<gorel::Light*> lights;
    LightingSystem lighting;  ///< the same lights by type
    bool visiting = false;    ///< the traversal is inside this cell
    int cellFlags = 0;        ///< from the record; the renderer reads neither this nor `cellValue`
    float cellValue = 0;
    int lastUpdateFrame = -1;
    kesh::FString<80> name;  ///< empty for special cells

private:
    void buildOcclusionVolumes();
    void catchUpWithMoves();
    void updateShadow(Shadow& shadow, int frame);
    void castShadowWithin(Shadow& shadow, const kesh::BoundingBox& box) const;
    /// The other cell that the segment enters later than `fraction`, which moves up to there; null when there is none.
    Cell* crossPortal(const kesh::Vec3f& from, const kesh::Vec3f& to, float& fraction) const;
};

}  // namespace vorn
