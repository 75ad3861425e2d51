// The nodes that build a particle system: the system, its components and its renderer.
#pragma once

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/particles/PComponent.h"
#include "elem/vorn/particles/PRenderer.h"

namespace vorn {

class ParticleThing;
class PSystem;

/// Owns the particle thing, which owns the system. At link it gathers the components, the shared integrator and the
/// renderer that its record names; the game derives its own system node from it.
class PSystemNode : public LocatorNode {
public:
    enum Attr { Enable = LocatorNode::AttrCount, EmitRate, UpdateRate, SortOffset, AttrCount };

    bool init(const NodeParams* params) override;
    bool link(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void setDynamicCells(const plim::CellSet& cells) override;

    PSystem* getSystem();
    const PSystem* getSystem() const;
    ParticleThing* getThing() const { return thing.get(); }

private:
    kesh::AllocatedPtr<ParticleThing> thing;
};

/// The base of the nodes that each own one particle component.
class PComponentNode : public LocatorNode {
public:
    enum Attr { Enable = LocatorNode::AttrCount, AttrCount };

    virtual PComponent* getComponent() = 0;

protected:
    /// Switches the component and places it; the parent's world matrix is its frame.
    void updatePlacement(unsigned mask);
};

/// A component node that makes its `Component` in `init`.
template <class Component>
class OwnedComponentNode : public PComponentNode {
public:
    bool init(const NodeParams* params) override;
    PComponent* getComponent() override { return component.get(); }
    Component* get() const { return component.get(); }

protected:
    /// Made from the graph's driver where the component needs one.
    virtual Component* make(const NodeParams* params);

    kesh::AllocatedPtr<Component> component;
};

/// An emitter node of either kind: both have the same attributes.
template <class Emitter>
class ContinuousEmitterNode : public OwnedComponentNode<Emitter> {
public:
    enum Attr {
        EmitRate = PComponentNode::AttrCount,
        PositionVarianceX,
        VelocityBaseX = PositionVarianceX + 3,
        VelocityVarianceX = VelocityBaseX + 3,
        ScaleRangeMin = VelocityVarianceX + 3,
        ScaleRangeMax,
        LocalVelocityFactor,
        AttrCount
    };

    void updateNode(unsigned mask) override;
};

class PEmitterNode : public ContinuousEmitterNode<PEmitter> {};

class PBodyEmitterNode : public ContinuousEmitterNode<PBodyEmitter> {
protected:
    PBodyEmitter* make(const NodeParams* params) override;
};

class PBurstEmitterNode : public OwnedComponentNode<PBurstEmitter> {
public:
    enum Attr {
        EmitRate = PComponentNode::AttrCount,
        Spacing,
        MaxCount,
        VelocityBaseX,
        VelocityVarianceX = VelocityBaseX + 3,
        KinkCountMin = VelocityVarianceX + 3,
        KinkCountMax,
        KinkRadialOffsetMin,
        KinkRadialOffsetMax,
        KinkAxialOffsetMin,
        KinkAxialOffsetMax,
        KinkSmoothnessMin,
        KinkSmoothnessMax,
        BranchLevelMin,
        BranchLevelMax,
        SplitCountMin,
        SplitCountMax,
        AttrCount
    };

    /// Collects the targets, which must be component nodes.
    bool link(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
};

class PAccelNode : public OwnedComponentNode<PAccelerator> {
public:
    enum Attr { NearMagnitude = PComponentNode::AttrCount, FarMagnitude, MaxDistance, AttrCount };
    void updateNode(unsigned mask) override;
};

class PGravNode : public OwnedComponentNode<PGravity> {
public:
    enum Attr { Magnitude = PComponentNode::AttrCount, MaxDistance, AttrCount };
    void updateNode(unsigned mask) override;
};

class PVortexNode : public OwnedComponentNode<PVortex> {
public:
    enum Attr { Radius = PComponentNode::AttrCount, AttrCount };
    void updateNode(unsigned mask) override;
};

class PPlaneDeflectorNode : public OwnedComponentNode<PPlaneDeflector> {
public:
    enum Attr { NormalFactor = PComponentNode::AttrCount, TangentalFactor, AttrCount };
    void updateNode(unsigned mask) override;
};

class PSphereDeflectorNode : public OwnedComponentNode<PSphereDeflector> {
public:
    enum Attr { NormalFactor = PComponentNode::AttrCount, TangentalFactor, Radius, AttrCount };
    void updateNode(unsigned mask) override;
};

/// A sink whose counters feed other nodes updates in every pass, so that they keep flowing.
template <class Sink>
class PSinkNodeBase : public OwnedComponentNode<Sink> {
protected:
    /// Polls when either counter takes part in an outgoing connection.
    bool linkCounters(const NodeParams* params, int justSunk, int totalSunk);
    /// Publishes the counters; `justSunk` and `totalSunk` are the two attribute indices.
    void publishCounters(int justSunk, int totalSunk);

private:
    std::uint32_t pollMask = 0;
};

class PSinkNode : public PSinkNodeBase<PSink> {
public:
    enum Attr { MaxAge = PComponentNode::AttrCount, MaxDistance, JustSunk, TotalSunk, AttrCount };
    bool link(const NodeParams* params) override { return linkCounters(params, JustSunk, TotalSunk); }
    void updateNode(unsigned mask) override;
};

class PBoxSinkNode : public PSinkNodeBase<PBoxSink> {
public:
    enum Attr { SizeX = PComponentNode::AttrCount, JustSunk = SizeX + 3, TotalSunk, AttrCount };
    bool link(const NodeParams* params) override { return linkCounters(params, JustSunk, TotalSunk); }
    void updateNode(unsigned mask) override;
};

/// A component that is only a placement: a target of bursts.
class PNullNode : public OwnedComponentNode<PComponent> {
public:
    void updateNode(unsigned mask) override { updatePlacement(mask); }
};

/// The drawing style of a system: one age span for colour, alpha and size.
class PRendererNode : public Node {
public:
    enum Attr {
        Enable,
        UseZWrites,
        UseLighting,
        UseDepthSort,
        PerParticleAge1,
        PerParticleAge2,
        Color1R,
        Color2R = Color1R + 3,
        Alpha1 = Color2R + 3,
        Alpha2,
        Size1,
        Size2,
        MaxSizeMode,
        AttrCount
    };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

    virtual PNodeRenderer* getRenderer() { return renderer.get(); }

protected:
    /// Sets the enable switch, both colours and both sizes.
    void updateCommon(int color1, int color2, int alpha1, int alpha2, int size1);
    void updateFlags();

    kesh::AllocatedPtr<PNodeRenderer> renderer;
};

/// The same with a blend mode and an age span of its own for each ramp.
class PRendererBNode : public PRendererNode {
public:
    enum Attr {
        BlendMode = UseDepthSort + 1,
        Color1R,
        Color2R = Color1R + 3,
        ColorAge1 = Color2R + 3,
        ColorAge2,
        Alpha1,
        Alpha2,
        AlphaAge1,
        AlphaAge2,
        Size1,
        Size2,
        SizeAge1,
        SizeAge2,
        MaxSizeMode,
        AttrCount
    };

    void updateNode(unsigned mask) override;
};

}  // namespace vorn
