// The two ends of the link between a graph and an effect that it starts.
#pragma once

#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/graph/LocatorNode.h"

namespace vorn {

inline constexpr int kEffectIOCount = std::tuple_size_v<EffectIOArray>;

/// The node's attributes from `first` on.
EffectIOArray readEffectIO(const Node& node, int first);
/// Sets them as inputs.
void writeEffectIO(Node& node, int first, const EffectIOArray& values);

/// Runs a nested effect at its place while `loadEffect` is on and the node is visible, and drives that effect.
class EffectNode : public LocatorNode, public EffectDriver {
public:
    enum Attr {
        LoadEffect = LocatorNode::AttrCount,
        StopEffect,
        DetachEffect,
        FxTotal,
        FxActive,
        AutoStop,
        AutoDetach,
        FxIn,
        FxOut = FxIn + kEffectIOCount,
        AttrCount = FxOut + kEffectIOCount
    };

    bool init(const NodeParams* params) override;
    bool link(const NodeParams* params) override;
    /// An effect that has run to its end by the time of a save never starts again, in this graph or a restored one.
    void save(kesh::BitPacker& packer) override;
    bool restore(kesh::BitUnpacker& unpacker) override;
    void updateNode(unsigned mask) override;
    EffectNode* isEffectNode() override { return this; }

    void getEffectOrigin(kesh::Mat4f* origin) const override { *origin = getPlacement(); }
    void getEffectCells(plim::CellSet* cells) const override { *cells = getCells(); }
    void getEffectIOArrayInput(EffectIOArray* values) const override { *values = readEffectIO(*this, FxIn); }
    void onEffectOutputChanged(const EffectIOArray& values) override;
    /// An input transform of the node's own graph, or else an input of that graph's driver.
    int findEffectInput(const char* inputName) const override;
    void getEffectInput(int id, GenericTransform* transform) const override;

    const EffectHandle& getEffect() const { return handle; }

private:
    void findResources();
    void startEffect();
    EffectFlags handleFlags() const;
    void reportActivity();

    const char* effectName = nullptr;
    EffectHandle handle;
    const plim::NodeGraphResource* effectResource = nullptr;
    const plim::SoundDataResource* sound = nullptr;
    kesh::WeakPtr<EffectDriver> parentDriver;
    bool fxActiveConnected = false;
    bool loaded = false;  ///< whether the last decision was for the effect; it may have ended since
    bool mayLoad = true;
};

/// An effect's own end of the link to its driver: it takes and gives ten values, and decides when the effect ends.
class EffectControlNode : public Node {
public:
    enum Attr {
        AutoUnload,
        RequestUnload,
        ForceUnload,
        DetachEffect,
        FxIn,
        FxOut = FxIn + kEffectIOCount,
        AttrCount = FxOut + kEffectIOCount
    };

    void updateNode(unsigned mask) override;
    EffectControlNode* isEffectControlNode() override { return this; }
};

}  // namespace vorn
