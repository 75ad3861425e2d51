// The nodes that place ribbon trails, lightning bolts with their attractors, and projected textures.
#pragma once

#include "elem/kesh/memory/VAllocator.h"
#include "elem/records/ProjectorBlend.h"
#include "elem/vorn/graph/LocatorNode.h"

#include <vector>

namespace plim {
struct SurfaceResource;
}

namespace vorn {

class LightningNodeAttractor;
class LightningThing;
class PolyTrailThing;
class Shadow;

/// Grows its trail by one segment each time its frame moves while it is enabled.
class PolyTrailNode : public DagNode {
public:
    enum Attr {
        Enable = DagNode::AttrCount,
        LineLength,
        MaxDistance,
        MaxAge,
        StartColorR,
        EndColorR = StartColorR + 3,
        Subdivisions = EndColorR + 3,
        Billboard,
        ParamMode,
        AttrCount
    };

    bool init(const NodeParams* params) override;
    bool link(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void setDynamicCells(const plim::CellSet& cells) override;

    PolyTrailThing* getTrail() const { return trail.get(); }

private:
    kesh::AllocatedPtr<PolyTrailThing> trail;
};

/// Draws bolts from its frame to the lightning locators of its record.
class LightningNode : public DagNode {
public:
    enum Attr {
        Enable = DagNode::AttrCount,
        WidthMin,
        WidthMax,
        StartWidth,
        EndWidth,
        Jaginess,
        BranchProb,
        BranchDepth,
        SegLength,
        UpdateRate,  ///< in 60 Hz frames
        StartAlpha,
        EndAlpha,
        MaxBolts,
        MaxBoltVariance,
        MinBoltVariance,
        BranchLengthScale,
        AttrCount
    };

    bool init(const NodeParams* params) override;
    bool link(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void setDynamicCells(const plim::CellSet& cells) override;

    LightningThing* getBolt() const { return bolt.get(); }

private:
    kesh::AllocatedPtr<LightningThing> bolt;
};

/// A target of bolts, or a point that catches branches.
class LightningLocatorNode : public LocatorNode {
public:
    enum Attr { Enable = LocatorNode::AttrCount, Radius, AttractChance, MainAttractor, AttrCount };

    ~LightningLocatorNode() override;

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

    LightningNodeAttractor* getLocatorNode() { return attractor.get(); }
    const LightningNodeAttractor* getLocatorNodeConst() const { return attractor.get(); }

private:
    kesh::AllocatedPtr<LightningNodeAttractor> attractor;
};

/// Casts a texture onto the level through the unit cube that its frame carries, in a fixed set of cells.
class ProjectorNode : public DagNode {
public:
    enum Attr { TextureFrame = DagNode::AttrCount, TextureAlpha, AttrCount };

    ~ProjectorNode() override;

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

    Shadow* getShadow() const { return shadow.get(); }
    const std::vector<plim::CellID>& getCellIds() const { return cells; }

private:
    void project();

    plim::SurfaceResource* texture = nullptr;
    plim::ProjectorBlend blend = plim::ProjectorBlend::Multiply;
    kesh::AllocatedPtr<Shadow> shadow;
    std::vector<plim::CellID> cells;
};

}  // namespace vorn
