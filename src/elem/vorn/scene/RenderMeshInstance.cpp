/*
 * Draws a static mesh at a level of detail chosen by distance, with a material shared between
 * instances whose settings are equal. init() and the setters only record state and raise
 * NeedsSetup. setupRender() then picks the level, obtains the shared material, works out the
 * passes and fills renderParams; it must run before the render methods, which draw from those
 * results. Membership of cells goes through setCells(), which keeps both sides in step.
 */
#include "elem/vorn/scene/RenderMeshInstance.h"

#include "elem/gorel/Transforms.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/body/DarkShader.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/scene/ShaderResourceMap.h"
#include "elem/vorn/scene/UniqueShaderManager.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

/// How far beyond its own distance the last level of detail is still drawn, while it fades out.
constexpr float kLastLodMargin = 15;
constexpr int kNothingToDraw = -2;

// The remaining bits, among them the passes for opaque and transparent drawing, are worked out
// anew by each setup.
constexpr RenderFlags kKeptBySetup = RenderFlag::NeedsSetup | RenderFlag::Dark | RenderFlag::Portal |
                                     RenderFlag::Moved | RenderFlag::NeedsClipping | RenderFlag::Persistent;

kesh::DebugOption dbg_renderShaderReuse("renderer/reuse shaders", 1, 0, 2);

}  // namespace

// The cells hold bare pointers to this object, so it has to leave them first. The shared entry may
// still be null if no setup ever got as far as a material.
RenderMeshInstance::~RenderMeshInstance() {
    setCells({});
    UniqueShaderManager::instance().release(unique);
}

void RenderMeshInstance::init(const plim::RenderMeshData& data, Renderer* renderer, bool registerInCells) {
    alpha = lodAlpha = 1;
    localBox = data.bounds;
    worldBoxValid = false;
    passMask = RenderFlag::NeedsSetup;
    meshFlags = data.flags;

    lods.clear();
    // A count of 6 is cut to 4, and a negative one to 0.
    for (const plim::RenderMeshLod& lod : data.lods.span(std::clamp<int>(data.lodCount, 0, kMaxLods))) {
        const plim::RenderMeshResource* const mesh = lod.mesh.get();
        // A level without a mesh keeps its place, so that nothing is drawn over its range of
        // distances instead of a neighbouring level.
        lods.push_back({mesh, mesh ? mesh->material.get() : nullptr, lod.distance});
    }

    if (!registerInCells)
        return;
    decltype(cells) listed;
    for (const plim::CellID id : data.cells.span(std::clamp<int>(data.cellCount, 0, kMaxCells)))
        listed.push_back(renderer->getGraph()->getCell(id));
    setCells(listed);
}

void RenderMeshInstance::setCells(std::span<Cell* const> newCells) {
    // The copy is needed because newCells may be a view of the member list, which the loop below
    // empties.
    const decltype(cells) wanted(newCells.begin(), newCells.end());
    if (wanted == cells)
        return;
    for (; !cells.empty(); cells.pop_back())
        cells.back()->removeRenderable(this);
    for (Cell* cell : wanted) {
        if (cell) {
            cell->addRenderable(this);
            cells.push_back(cell);
        }
    }
}

void RenderMeshInstance::setWorldMatrix(const kesh::Mat4f& matrix) {
    worldMatrix = matrix;
    // The box is only marked stale here; getRenderExtents() recomputes it on demand.
    worldBoxValid = false;
    passMask |= RenderFlag::Moved | RenderFlag::NeedsSetup;
}

void RenderMeshInstance::useShaderResourceMap(const ShaderResourceMap& map, bool fromData) {
    // Without fromData, replacements build on each other: if A has already become B, the map is
    // asked about B. With it, the map is asked about A again.
    for (Lod& lod : lods)
        lod.material = map.find(fromData && lod.mesh ? lod.mesh->material.get() : lod.material);
    passMask |= RenderFlag::NeedsSetup;
}

void RenderMeshInstance::invalidateShaders(const plim::GameShaderResource* material) {
    UniqueShaderManager::instance().invalidateShaders(material);
}

void RenderMeshInstance::setLightAsCritter(bool on) {
    useWendleLights(on);
}

float RenderMeshInstance::getMaxDistance() {
    return lods.empty() ? 0 : lods.back().distance;
}

std::span<Cell* const> RenderMeshInstance::getCells() {
    // An instance in a single cell reports an empty list, just like one in no cell.
    return cells.size() > 1 ? cells : std::span<Cell* const>();
}

void RenderMeshInstance::setAlpha(float value) {
    // Only a real change asks for a new setup, so setting the same value every frame costs nothing
    // more.
    if (std::exchange(alpha, value) != value)
        passMask |= RenderFlag::NeedsSetup;
}

void RenderMeshInstance::setLODAlpha(float value) {
    if (std::exchange(lodAlpha, value) != value)
        passMask |= RenderFlag::NeedsSetup;
}

int RenderMeshInstance::getShaderHandle() {
    // The entry can be read whenever currentLod is set, because setupRender() goes on to
    // shareMaterial() in that case.
    return currentLod ? unique->handle : kNothingToDraw;
}

const kesh::BoundingBox& RenderMeshInstance::getRenderExtents() const {
    if (!worldBoxValid) {
        worldBox = localBox.calculateTransformedBox(worldMatrix);
        worldBoxValid = true;
    }
    return worldBox;
}

void RenderMeshInstance::setupRender(const RenderableInfo& info) {
    // NeedsSetup survives this line, so a request that ends in one of the early returns stays
    // pending.
    passMask &= kKeptBySetup;
    if (alpha * lodAlpha <= 0) {
        currentLod = nullptr;
        return;
    }
    const Lod* const lod = chooseLod(info.sortDistance);
    if (!lod)
        return;
    currentLod = lod->mesh && lod->material && lod->mesh->geometry.vertexCount != 0 ? lod->mesh : nullptr;
    if (!currentLod)
        return;

    shareMaterial(lod->material);
    if (lod->material->kind == plim::MaterialKind::RealWater)
        g_needOpaqueBuffer = true;
    passMask |= passesFor(*lod->material);
    // An animating material asks for setup again; any other waits until a setter raises the flag.
    passMask.set(RenderFlag::NeedsSetup, lod->material->animating != 0);

    // Only a plain mesh has its vertices checked for the immediate road.
    using Kind = gorel::RenderParams::Kind;
    const bool immediate = useImmediateVertices && currentLod->geometry.isPlain();
    renderParams = gorel::RenderParams::stored(immediate ? Kind::Immediate : Kind::DisplayList, currentLod->geometry);
    // This is a pointer to the member, so later moves are seen without a new setup, but the
    // instance must stay at its address.
    renderParams.worldMatrix = &worldMatrix;
}

// The first level that reaches far enough wins, so the levels must run from near to far. With
// distances 20 and 50, 30 picks the second, 60 still picks it thanks to the margin of 15, and 70
// picks none.
const RenderMeshInstance::Lod* RenderMeshInstance::chooseLod(float distance) const {
    for (const Lod& lod : lods) {
        if (lod.distance >= distance)
            return &lod;
    }
    return !lods.empty() && distance <= lods.back().distance + kLastLodMargin ? &lods.back() : nullptr;
}

void RenderMeshInstance::shareMaterial(const plim::GameShaderResource* material) {
    gorel::Light** const chosen = getLightIndices();
    // Whatever makes the built material differ between instances has to be in the key; otherwise
    // one instance would draw with the lights or opacity of another.
    const UniqueRenderMeshInfo::Key key{.material = material,
                                        .lights = {chosen, chosen + getLightCount()},
                                        .shadows = shadows,
                                        .alpha = alpha,
                                        .distanceAlpha = distanceAlpha,
                                        .lodAlpha = lodAlpha};
    if (!unique || unique->key != key) {
        UniqueShaderManager::instance().release(unique);
        unique = UniqueShaderManager::instance().acquire(key);
    }
    // The first sharer to arrive in a frame builds the material and stamps the entry; the others
    // find the stamp and skip the work.
    if (std::exchange(unique->initFrame, g_currentFrame) != g_currentFrame) {
        unique->gameShader.initialize(*material, this);
        unique->gameShader.setGameAlpha(alpha);
        // The two fades multiply: 0.5 and 0.5 give 0.25.
        unique->gameShader.setLodAlpha(lodAlpha * distanceAlpha);
    }
}

RenderFlags RenderMeshInstance::passesFor(const plim::GameShaderResource& material) {
    // hasAlpha() describes the built material, so shareMaterial() has to come first. A level at
    // half opacity turns even an opaque material translucent.
    const bool translucent = lodAlpha < 1 || unique->gameShader.hasAlpha();
    const RenderFlag pass = translucent ? RenderFlag::Transparent : RenderFlag::Opaque;
    const RenderFlag glowPass = translucent ? RenderFlag::TransparentGlow : RenderFlag::OpaqueGlow;
    if (material.kind == plim::MaterialKind::GlowOnly)
        return glowPass;
    if (material.glow != 0)
        return pass | glowPass;
    // An opaque material without glow gets Opaque and PlainOpaque; with glow it gets Opaque and
    // OpaqueGlow instead.
    return pass | (translucent ? RenderFlag::PlainTransparent : RenderFlag::PlainOpaque);
}

void RenderMeshInstance::renderSelf(RenderPass pass, const RenderableInfo&) {
    if (!currentLod)
        return;
    gorel::setWorldMatrix(worldMatrix);
    if (pass == RenderPass::Dark)
        return renderSilhouette();

    // The lighting follows the first cell and must be up to date before the material is drawn.
    if (isACritter() && !cells.empty())
        updateWendleLighting(cells.front());
    // Setup may be skipped only if this entry was set up this frame and the drawable just before
    // had the same handle; otherwise another material's state could still be loaded. The first of
    // a run does the full setup and the rest reuse it.
    if (dbg_renderShaderReuse && unique->lastRenderFrame == g_currentFrame && g_handleIDMatches) {
        unique->gameShader.renderPrimitiveNoSetup(renderParams, true);
    } else {
        unique->gameShader.renderPrimitive(renderParams, true);
        unique->lastRenderFrame = g_currentFrame;
    }
}

// Draws with the caller's shader, so the shared material's lastRenderFrame is left as it is.
void RenderMeshInstance::renderSelfShader(RenderPass pass, GameShader* shader) {
    if (!currentLod)
        return;
    gorel::setWorldMatrix(worldMatrix);
    if (pass == RenderPass::Dark)
        renderSilhouette();
    else
        shader->renderPrimitive(renderParams, passMask.has(RenderFlag::NeedsClipping));
}

void RenderMeshInstance::renderSilhouette() {
    // castsShadow matters only for optional casters; other meshes draw their silhouette whatever
    // it says.
    if (meshFlags.has(plim::RenderMeshFlag::OptionalCaster) && !castsShadow)
        return;
    renderDarkPrimitive(renderParams, false);
}

}  // namespace vorn
