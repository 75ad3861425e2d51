#pragma once

#include "elem/vorn/graph/LocatorNode.h"

#include <cstdint>
#include <memory>

namespace vorn {

class Body;
class BodyThing;

/// A skeletal body at the node's transform parent, which plays one of eight animations by number.
/// The body is loaded only while it is switched on and its level of detail shows.
class BodyNode : public LocatorNode {
public:
    enum Attr {
        LoadBody = LocatorNode::AttrCount,
        GameVisible,
        ActiveAnim,
        PlayAnim,
        LoopAnim,
        AnimPlaying,
        UpdateSpeed,
        AttrCount
    };

    BodyNode();
    ~BodyNode() override;

    bool init(const NodeParams* params) override;
    void save(kesh::BitPacker& packer) override;
    bool restore(kesh::BitUnpacker& unpacker) override;
    void updateNode(unsigned mask) override;
    BodyNode* isBodyNode() override { return this; }

    /// Null while none is loaded.
    Body* getBody() const;
    /// Null before `init`.
    BodyThing* getBodyThing() const { return thing.get(); }

private:
    void onLoadChange();
    void onAnimChange();

    std::unique_ptr<BodyThing> thing;
    bool loaded = false;
    std::uint32_t enabled = 1;  ///< saved with the graph; while 0 the node ignores its inputs
};

}  // namespace vorn
