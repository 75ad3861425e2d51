#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/vorn/graph/DagNode.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Platform.h"

namespace plim {
struct SurfaceResource;
}

namespace vorn {

/// Owns a platform, moves it with its parent, and turns what is done to the platform into attributes.
class PlatformNode : public DagNode, public MessageHandler, public kesh::Task {
public:
    enum Attr {
        Touch = DagNode::AttrCount,
        Whack,
        ActionButton,
        ActionButtonPressure,
        JoystickEnable,
        JoystickOn,
        JoystickX,
        JoystickY,
        GameVisible,
        GameSolid,
        GameInW,
        GameInX,
        GameInY,
        GameInZ,
        GameOutW,
        GameOutX,
        GameOutY,
        GameOutZ,
        Slippery,
        PushEnable,
        PushX,
        PushY,
        PushZ,
        PushRadial,
        MeshOffset,
        AttrCount
    };

    ~PlatformNode() override;

    bool init(const NodeParams* params) override;
    bool link(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void setDynamicCells(const plim::CellSet& cells) override;
    PlatformNode* isPlatformNode() override { return this; }

    void onMessage(const Message& message) override;
    EffectGraph* getContainingEffect() override;
    /// Switches `touch` and `whack` off in the frame after their last message.
    void updateTask() override;

    /// Null once the platform has destroyed itself.
    Platform* getPlatform() const { return platform.get(); }
    /// The features of the things whose touch counts.
    FeatureMask getTouchMask() const { return touchMask; }
    virtual const char* getGroundTypeString() const;

    /// Puts `surface`, which may be null, into that texture slot of all its materials. Unless a shader node has given
    /// the graph a copy of a material, that changes it for every user.
    void overrideTexture(int index, plim::SurfaceResource* surface);
    /// What is in that slot of the first mesh's material, or null.
    plim::SurfaceResource* getFirstSurface(int index) const;

private:
    static constexpr std::uint32_t kNotPending = 0;

    void recalcGroundType();
    void updateJoystickFlag();
    void pulse(Attr attribute, std::uint32_t& resetFrame);
    void endPulseIfDue(Attr attribute, std::uint32_t& resetFrame);

    kesh::WeakPtr<Platform> platform;
    kesh::Flags<ThingFlag> connectionFlags;  ///< the inputs that the graph listens to
    FeatureMask touchMask = feature::kNone;
    std::uint32_t whackResetFrame = kNotPending;
    std::uint32_t touchResetFrame = kNotPending;
};

}  // namespace vorn
