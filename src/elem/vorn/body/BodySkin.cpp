// How a body is made, and how it draws its skinned meshes.
#include "elem/vorn/body/Body.h"

#include "elem/gorel/Skinning.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/body/DarkShader.h"
#include "elem/vorn/scene/GameShader.h"

#include <algorithm>
#include <utility>

namespace vorn {

// Slot n serves primitive n of whichever level's mesh is drawn, so an override holds across the
// levels of detail.
struct Body::ShaderSlot {
    GameShader shader;
    std::unique_ptr<plim::GameShaderResource> overrideMaterial;
};

namespace {

/// Materials are shared, so a body's tints are in them only while it draws.
class ScopedTint {
public:
    // The setters hand back the colours they replace, which the destructor puts back. A tint with
    // amount 0 leaves its optional empty, so that colour is left alone at both ends; `ambient`
    // goes with `diffuse` and needs no flag of its own.
    ScopedTint(GameShader& shader, const Body& body) : shader(shader) {
        if (body.emissiveTint.amount != 0)
            emissive = shader.setEmissiveColor(body.emissiveTint.color);
        if (body.diffuseTint.amount != 0) {
            diffuse = shader.setDiffuseColor(body.diffuseTint.color);
            ambient = shader.setAmbientColor(body.diffuseTint.color);
        }
    }
    ScopedTint(const ScopedTint&) = delete;
    ScopedTint& operator=(const ScopedTint&) = delete;

    ~ScopedTint() {
        if (emissive)
            shader.setEmissiveColor(*emissive);
        if (diffuse) {
            shader.setDiffuseColor(*diffuse);
            shader.setAmbientColor(ambient);
        }
    }

private:
    GameShader& shader;
    std::optional<kesh::Color3f> emissive;
    std::optional<kesh::Color3f> diffuse;
    kesh::Color3f ambient;
};

bool needsClipping(const Renderable& owner) {
    return owner.passMask.has(RenderFlag::NeedsClipping);
}

/// Lays the batch's depth down without touching the picture.
void renderDepthOnly(GameShader& shader, const gorel::RenderParams& params, bool clip) {
    // The pixel state is changed after validateReally, so that validation cannot undo it before
    // the draw; invalidate then marks it stale for the caller's visible draw. With alpha at 0 an
    // alpha test could reject the pixels and lay down no depth, hence AlphaFunc::Off.
    shader.setGameAlpha(0);
    shader.validateReally();
    shader.pixelShader.flags.depthWrite = true;
    shader.pixelShader.alphaFunc = plim::AlphaFunc::Off;
    shader.renderPrimitive(params, clip);
    shader.invalidate();
}

}  // namespace

Body::Body(const plim::BodyResource* resource, kesh::Scheduler* scheduler)
    : resource(resource), scheduler(scheduler), bones(resource->boneCount) {
    for (int index = 0; plim::BoneData & data : resource->bones()) {
        // A parent counts just when it comes earlier in the array: a bone 3 that names 5, 3 or -1
        // becomes a root. The pointers lead into `bones`, which already has its full size and must
        // not be reallocated later.
        const bool hasParent = data.parent >= 0 && data.parent < index;
        bones[index++] = {.data = &data, .parent = hasParent ? &bones[data.parent] : nullptr};
    }
    for (const plim::BoneMarkerData& data : resource->markers())
        markers.push_back({&data});
    // The levels share the slots, so the largest mesh decides: primitive counts of 4, 6 and 3 give
    // 6 slots. prepareShader indexes without a range check and relies on this.
    for (int lod = 0; lod < getLODCount(); ++lod) {
        if (const plim::BodyMeshResource* mesh = resource->getMesh(lod))
            shaderCount = std::max<int>(shaderCount, mesh->primitiveCount);
    }
    shaderSlots = std::make_unique<ShaderSlot[]>(shaderCount);
}

// Defined here because destroying the slot array needs the complete ShaderSlot.
Body::~Body() = default;

Body::ShaderSlot* Body::findSlot(int slot) const {
    return slot >= 0 && slot < shaderCount ? &shaderSlots[slot] : nullptr;
}

void Body::setShaderOverride(int slot, const plim::GameShaderResource* material) {
    ShaderSlot* found = findSlot(slot);
    if (!found)
        return;
    // Copied before the old override is released, so `material` may be the slot's own current one,
    // which getShaderResource can return.
    auto copy = material ? std::make_unique<plim::GameShaderResource>(*material) : nullptr;
    // The shader must not outlive the material that it is bound to.
    if (found->overrideMaterial) {
        std::destroy_at(&found->shader);
        std::construct_at(&found->shader);
    }
    found->overrideMaterial = std::move(copy);
}

void Body::resetShaderOverride() {
    for (int slot = 0; slot < shaderCount; ++slot)
        setShaderOverride(slot, nullptr);
}

GameShader* Body::getShader(int slot) const {
    return findSlot(slot) ? &findSlot(slot)->shader : nullptr;
}

const plim::GameShaderResource* Body::getShaderResource(int slot) const {
    return findSlot(slot) ? findSlot(slot)->shader.getResource() : nullptr;
}

void Body::renderSelf(Renderable* owner, bool alphaPass, bool darkPass, float alpha, float lod) {
    if (alpha < 1 && !alphaPass)
        return;
    lod = std::max(0.0f, std::min(lod, static_cast<float>(getLODCount() - 1)));
    int level = kesh::truncateTo<int>(lod);
    float fraction = lod - static_cast<float>(level);
    // A dark pass leaves currentLod and the bones as they are. A switch to a finer level still
    // draws the old mesh this once: going from level 2 to a lod of 0.3 draws mesh 2 whole.
    if (level != currentLod && !darkPass) {
        const int previous = std::exchange(currentLod, level);
        UpdateBonesLod();
        // The bones that a finer level adds have no matrices until the next sync.
        if (level < previous) {
            level = previous;
            fraction = 0;
        }
    }

    // The nearer mesh gets the full `alpha` and the other a share of it: a lod of 1.25 gives mesh
    // 1 in full and mesh 2 at half, 1.75 the reverse. At 1.5 both are in full, so the roles swap
    // without a jump. The clamp leaves no fraction at the last level, so level + 1 stays in range.
    const bool nearerToNext = fraction >= 0.5f;
    renderSelfInternal(owner, resource->getMesh(nearerToNext ? level + 1 : level), alphaPass, darkPass, alpha);
    if (fraction > 0) {
        const float fade = 2 * (nearerToNext ? 1 - fraction : fraction);
        renderSelfInternal(owner, resource->getMesh(nearerToNext ? level : level + 1), alphaPass, darkPass,
                           alpha * fade);
    }
}

void Body::renderSelfInternal(Renderable* owner, const plim::BodyMeshResource* mesh, bool alphaPass, bool darkPass,
                              float alpha) {
    if (!mesh || (alpha < 1 && !alphaPass))
        return;
    if (darkPass)
        renderSilhouette(*mesh);
    else if (alpha < 1 && highQualityAlpha)
        renderSelfInternalHiQualAlpha(owner, *mesh, alpha);
    else
        renderMesh(owner, *mesh, alphaPass, alpha);
}

// Null tells the caller to skip the batch: it has no material or skin, or it belongs to the other
// pass. The pass is decided last, from the shader as bound to this material and alpha.
GameShader* Body::prepareShader(int slot, const plim::BodyPrimitive& primitive, Renderable* owner, bool alphaPass,
                                float alpha) {
    auto& [shader, overrideMaterial] = shaderSlots[slot];
    const plim::GameShaderResource* material = overrideMaterial ? overrideMaterial.get() : primitive.material.get();
    if (!material || !primitive.skin)
        return nullptr;
    shader.initialize(*material, owner);
    shader.setGameAlpha(alpha);
    return shader.hasAlpha() == alphaPass ? &shader : nullptr;
}

void Body::loadSkinMatrices(const plim::BodyPrimitive& primitive) const {
    gorel::beginSkinMatrices(primitive.skinMatrixCount);
    for (int slot = 0; const int index : primitive.bones()) {
        if (index >= 0 && index < getBoneCount())
            gorel::setSkinMatrix(slot, bones[index].data->skinMatrix, bones[index].world);
        // The slot moves on past a bad index too, so later bones keep their matrix numbers: {4,
        // -1, 7} in a body of ten bones fills slots 0 and 2.
        ++slot;
    }
    gorel::endSkinMatrices();
}

void Body::renderMesh(Renderable* owner, const plim::BodyMeshResource& mesh, bool alphaPass, float alpha) {
    constexpr float kChestShareOfHeight = 0.4f;
    const kesh::Vec3f centerOfInterest(0, 0, kChestShareOfHeight * owner->worldBox.size().z);
    GameShader* previous = nullptr;
    for (int slot = 0; const plim::BodyPrimitive& primitive : mesh.primitives()) {
        GameShader* shader = prepareShader(slot++, primitive, owner, alphaPass, alpha);
        if (!shader)
            continue;
        const ScopedTint tint(*shader, *this);
        loadSkinMatrices(primitive);
        const auto params = gorel::RenderParams::skinned(primitive.skin.get(), centerOfInterest);
        // Neighbouring slots have separate shaders but may share a material. Such a batch is drawn
        // through `previous`, the last shader that did a full setup; the tints are the same for
        // the whole body, so that setup still fits.
        if (previous && previous->getResource() == shader->getResource()) {
            previous->renderPrimitiveNoSetup(params, needsClipping(*owner));
        } else {
            shader->renderPrimitive(params, needsClipping(*owner));
            previous = shader;
        }
    }
}

void Body::renderSelfInternalHiQualAlpha(Renderable* owner, const plim::BodyMeshResource& mesh, float alpha) {
    const kesh::Vec3f centerOfInterest = owner->worldBox.center() * 1.5f;
    for (int slot = 0; const plim::BodyPrimitive& primitive : mesh.primitives()) {
        GameShader* shader = prepareShader(slot++, primitive, owner, true, alpha);
        if (!shader)
            continue;
        const ScopedTint tint(*shader, *this);
        loadSkinMatrices(primitive);
        const auto params = gorel::RenderParams::skinned(primitive.skin.get(), centerOfInterest);
        // Depth first, then colour, so that the batch's own hidden surfaces do not show through
        // its faded front. The depth draw leaves the game alpha at 0, so it has to be set again
        // before the visible one.
        renderDepthOnly(*shader, params, needsClipping(*owner));
        shader->setGameAlpha(alpha);
        shader->renderPrimitive(params, needsClipping(*owner));
    }
}

void Body::renderSilhouette(const plim::BodyMeshResource& mesh) const {
    bool isSetUp = false;
    for (const plim::BodyPrimitive& primitive : mesh.primitives()) {
        if (!primitive.skin)
            continue;
        loadSkinMatrices(primitive);
        // The first skinned primitive passes false and does the setup; later ones pass true and
        // reuse it.
        renderDarkPrimitive(gorel::RenderParams::skinned(primitive.skin.get(), kesh::Vec3f::zero),
                            std::exchange(isSetUp, true));
    }
}

}  // namespace vorn
