#pragma once

#include "elem/records/GameShaderResource.h"
#include "elem/vorn/graph/Node.h"

#include <memory>

namespace vorn {

/// Animates a material: in a level the shared record, in an effect a copy that only the effect's own meshes use.
class ShaderNode : public Node {
public:
    /// The attributes begin with these for each texture. The two rates are not used.
    enum TextureAttr {
        CurrentFrame,
        FrameRate,
        Scale,
        Rotation,
        TranslateU,
        TranslateV,
        URate,
        VRate,
        AttrsPerTexture
    };
    enum Attr {
        EnableLighting = plim::GameShaderResource::kMaxTextures * AttrsPerTexture,
        Diffuse,
        Ambient = Diffuse + 3,
        Specular = Ambient + 3,
        Emissive = Specular + 3,
        Power = Emissive + 3,
        ShaderAlpha,
        AlphaRef,
        GlowAmount,
        AttrCount
    };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    void updateTexture(int slot);
    kesh::Color3f attrColor(int first) const { return {attr(first), attr(first + 1), attr(first + 2)}; }

    plim::GameShaderResource* shader = nullptr;
    std::unique_ptr<plim::GameShaderResource> ownCopy;
};

}  // namespace vorn
