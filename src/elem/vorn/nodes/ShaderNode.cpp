/*
 * Copies the node's attributes into a material on every update, texture slots first and then the
 * lighting values. `init` picks the material: the record's own, or in an effect graph a private
 * copy entered in the shader map under the original. Meshes that look the original up in that map
 * then draw with the copy.
 */
#include "elem/vorn/nodes/ShaderNode.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/records/SceneNodeData.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/nodes/TransformNode.h"

namespace vorn {
namespace {

const BuiltInNodeType<ShaderNode> s_type("shader");

/// Takes an even number of repeats off, which keeps the offset small and does not show.
float wrappedScroll(float offset) {
    // An offset of 3.25 truncates to 3, loses its lowest bit to give 2, and comes out as 1.25. For
    // -3.25 the even number is -4, which gives 0.75.
    return offset - static_cast<float>(kesh::truncateTo<int>(offset) & ~1);
}

/// Texture coordinates have two components, so their translation goes into the third row.
kesh::Mat4f textureMatrixFrom(kesh::Mat4f world) {
    world[2][0] = wrappedScroll(world[3][0]);
    world[2][1] = wrappedScroll(world[3][1]);
    return world;
}

}  // namespace

bool ShaderNode::init(const NodeParams* params) {
    const auto& data = getRecord<plim::ShaderNodeData>();
    shader = data.shader.get();
    if (!shader)
        return false;
    for (std::size_t slot = 0; slot < shader->textures().size(); ++slot) {
        // A slot may have no transform, but one that names a missing node makes `init` fail.
        const int transform = data.textureTransforms[slot];
        if (transform != plim::kNoNode && !getGraph()->findNode(transform))
            return false;
    }

    if (getGraph()->isEffectGraph()) {
        ownCopy = std::make_unique<plim::GameShaderResource>(*shader);
        // The original pointer is the key, so it must be inserted before `shader` is switched to
        // the copy.
        params->shaderMap->insert(shader, ownCopy.get());
        shader = ownCopy.get();
    }
    shader->animating = 1;
    return true;
}

void ShaderNode::updateNode(unsigned) {
    for (int slot = 0; slot < std::ssize(shader->textures()); ++slot)
        updateTexture(slot);

    // Only the lit flag is changed; the material's other flags are kept.
    kesh::Flags<plim::MaterialFlag> flags = shader->flags;
    flags.set(plim::MaterialFlag::Lit, isOn(EnableLighting));
    shader->flags = flags;
    shader->diffuse = attrColor(Diffuse);
    shader->ambient = attrColor(Ambient);
    shader->specular = attrColor(Specular);
    shader->emissive = attrColor(Emissive);
    shader->power = attr(Power);
    shader->opacity = attr(ShaderAlpha);
    shader->alphaReference = attr(AlphaRef);
    shader->glow = attr(GlowAmount);
}

void ShaderNode::updateTexture(int slot) {
    // Each texture has a block of 8 attributes, so slot 2 starts at 16 and its rotation is
    // attribute 19.
    const int first = slot * AttrsPerTexture;
    plim::GameShaderTexture& texture = shader->textureSlots[slot];
    texture.frame = attr(first + CurrentFrame);
    texture.frameRate = attr(first + FrameRate);
    texture.scale = attr(first + Scale);
    texture.rotation = attr(first + Rotation);
    texture.offset = kesh::Vec2f(attr(first + TranslateU), attr(first + TranslateV));

    Node* const source = getGraph()->findNode(getRecord<plim::ShaderNodeData>().textureTransforms[slot]);
    // If the source is absent or is not a transform node, the matrix keeps its present value.
    if (const TransformNode* transform = source ? source->isTransformNode() : nullptr)
        texture.matrix = textureMatrixFrom(transform->getWorldTransform());
}

}  // namespace vorn
