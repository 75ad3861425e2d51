// The drawable of one static mesh of a level or a platform.
#pragma once

#include "elem/gorel/RenderParams.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/records/RenderMeshData.h"
#include "elem/vorn/scene/Renderable.h"

namespace vorn {

class Renderer;
class ShaderResourceMap;
struct UniqueRenderMeshInfo;

class RenderMeshInstance : public Renderable, public kesh::HeapObject {
public:
    /// Further ones are ignored.
    static constexpr int kMaxCells = 5;
    static constexpr int kMaxLods = 4;

    RenderMeshInstance() = default;
    ~RenderMeshInstance() override;

    /// `data` must outlive it. `renderer` is needed only to register it in the cells that `data` lists.
    void init(const plim::RenderMeshData& data, Renderer* renderer, bool registerInCells);

    /// Leaves its cells and enters these; null ones are skipped.
    void setCells(std::span<Cell* const> newCells);
    /// Moves it, and has its cells catch up in the next frame.
    void setWorldMatrix(const kesh::Mat4f& matrix);
    const kesh::Mat4f& getWorldMatrix() const { return worldMatrix; }

    /// Replaces the present materials, or with `fromData` those that the record names.
    void useShaderResourceMap(const ShaderResourceMap& map, bool fromData);
    /// Has every instance that uses the material rebuild it.
    static void invalidateShaders(const plim::GameShaderResource* material);
    void setLightAsCritter(bool on);

    float getMaxDistance() override;
    std::span<Cell* const> getCells() override;
    void setAlpha(float value) override;
    void setLODAlpha(float value) override;
    ObjectType getObjectType() override { return ObjectType::Mesh; }
    float getSortOffset() const override { return sortOffset; }
    int getShaderHandle() override;
    void setupRender(const RenderableInfo& info) override;
    void renderSelf(RenderPass pass, const RenderableInfo& info) override;
    void renderSelfShader(RenderPass pass, GameShader* shader) override;
    const kesh::BoundingBox& getRenderExtents() const override;
    bool isACritter() override { return hasWendleLights(); }
    bool receivesShadows() override { return meshFlags.has(plim::RenderMeshFlag::ReceivesShadows); }

    float sortOffset = 0;
    /// Its records hold plain vertices, which the owner animates, in place of display lists. A level whose mesh is
    /// not plain is still drawn from its display list.
    bool useImmediateVertices = false;
    bool castsShadow = true;  ///< for a mesh flagged as an optional caster

private:
    struct Lod {
        const plim::RenderMeshResource* mesh = nullptr;
        const plim::GameShaderResource* material = nullptr;
        float distance = 0;
    };

    const Lod* chooseLod(float distance) const;
    void shareMaterial(const plim::GameShaderResource* material);
    RenderFlags passesFor(const plim::GameShaderResource& material);
    void renderSilhouette();

    kesh::Mat4f worldMatrix;
    kesh::BoundingBox localBox;
    float alpha = 0;
    float lodAlpha = 0;
    kesh::Flags<plim::RenderMeshFlag> meshFlags;
    mutable bool worldBoxValid = false;
    UniqueRenderMeshInfo* unique = nullptr;
    kesh::FixedVector<Cell*, kMaxCells> cells;
    kesh::FixedVector<Lod, kMaxLods> lods;
    const plim::RenderMeshResource* currentLod = nullptr;  ///< null while there is nothing to draw
    gorel::RenderParams renderParams;
};

}  // namespace vorn
