// A material: turns a material record into the state of a pixel shader, and draws batches with it.
#pragma once

#include "elem/gorel/PixelShader.h"
#include "elem/gorel/RenderParams.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/records/GameShaderResource.h"
#include "elem/vorn/scene/Renderable.h"

#include <array>
#include <cstdint>

namespace vorn {

/// Moves the clock by which textures scroll and step through their frames. It wraps after a day.
void advanceTextureAnimClock(float seconds);
float getTextureAnimClock();
/// The last advance; the scene renderer sets it back to 0 after each frame.
inline float g_textureAnimDelta = 0;

/// Changes only mark it invalid, and the next use rebuilds it. One that cannot be built draws nothing: it has no
/// record, an unknown kind, too few textures for its kind, or values out of range.
class GameShader : public kesh::HeapObject {
public:
    GameShader() = default;
    GameShader(const GameShader&) = delete;
    GameShader& operator=(const GameShader&) = delete;

    /// Binds the record, and takes the present lights and shadows of `owner`, which may be null.
    /// An animated material advances only when this is called, or `invalidate`.
    void initialize(const plim::GameShaderResource& material, Renderable* owner);
    void useNewResource(const plim::GameShaderResource& material);
    const plim::GameShaderResource* getResource() const { return resource; }
    /// Whether the bound record has the same bytes as `other`.
    bool isEqual(const plim::GameShaderResource& other) const;
    bool isAnimating() const { return resource && resource->animating != 0; }

    void invalidate() { valid = false; }
    void uninitialize() { invalidate(); }
    bool isValid() const { return valid; }
    /// Rebuilds `pixelShader` now.
    void validateReally();

    /// Whether it belongs in the transparent pass.
    bool hasAlpha();
    bool fogEnabled() const { return false; }

    /// The game's fade. Below 1 it makes the material transparent.
    void setGameAlpha(float alpha);
    /// The fade with distance. It blends, but still counts as opaque.
    void setLodAlpha(float alpha);

    /// These write into the record, so every material made from it changes. They return the previous colour.
    kesh::Color3f setAmbientColor(const kesh::Color3f& color);
    kesh::Color3f setEmissiveColor(const kesh::Color3f& color);
    kesh::Color3f setDiffuseColor(const kesh::Color3f& color);

    /// Loads a slot from one of the record's textures; one that the record lacks empties it.
    void setTexture(int slot, int textureIndex);
    void invalidateTexture(int slot);

    void renderPrimitive(const gorel::RenderParams& params, bool clip);
    /// For a batch that directly follows one drawn with this material.
    void renderPrimitiveNoSetup(const gorel::RenderParams& params, bool clip);

    /// An owner may adjust it after `validateReally`; that lasts until the next rebuild.
    gorel::PixelShader pixelShader;

private:
    friend class MaterialKinds;

    void checkAnimating();
    kesh::Color3f exchangeColor(plim::Be<kesh::Color3f>& field, const kesh::Color3f& color);
    void setupMaterial();
    void setupTexture(int slot, const plim::GameShaderTexture& texture, float rotation);
    void validateShadowsReally();
    void processFallbackShadows(const gorel::RenderParams& params) const;

    std::array<kesh::Mat4f, plim::GameShaderResource::kMaxTextures> textureMatrices;
    plim::GameShaderResource* resource = nullptr;
    float gameAlpha = 1;
    float lodAlpha = 1;
    ShadowList shadows;
    std::uint32_t fallbackMask = 0;  ///< bit i: shadow i found no stage, and is drawn in a pass of its own
    int baseTextureCount = 0;        ///< before the shadows are appended, like `baseStageCount`
    int baseStageCount = 0;
    bool valid = false;
    bool transparent = false;
    bool lodFading = false;
};

}  // namespace vorn
