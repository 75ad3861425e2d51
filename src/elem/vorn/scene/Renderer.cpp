/*
 * Builds a level's cell graph and meshes, then draws each frame in two steps: `setupFrame` has the
 * graph fill the render lists, and `renderFrame` sorts and draws them. The sky goes first, from
 * its own eye point and through a second set of lists, followed by opaque, portal and transparent
 * drawables, glow and depth of field. The plain sky pass also records whether the sky glows, which
 * later decides whether the glow stage runs and lets it reuse the sky's lists.
 */
#include "elem/vorn/scene/Renderer.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Glow.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/gorel/Transforms.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/GameShader.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "elem/vorn/scene/Shadow.h"

#include <algorithm>

namespace vorn {
namespace {

using kesh::DebugOption;

constexpr float kMetresPerCentimetre = 0.01f;
constexpr float kBlurSteps = 256;

DebugOption dbg_renderSkyCube("render/sky cube", 1, 0, 2);
DebugOption dbg_forceColorClear("render/force color clear", 0, 0, 2);
DebugOption cfg_applyDepthOfField("render/dof/enable", 1, 0, 2);
// Centimetres become metres on use, so 300 focuses at 3 m. The blur amount is divided by 256, so
// 128 gives 0.5.
DebugOption cfg_dofFocalDepth("render/dof/focal depth in cm", 300, 0, 10'000'001);
DebugOption cfg_dofBlurAmount("render/dof/blur amount", 0, 0, 257);
DebugOption cfg_applyGlow("render/bloom/enable", 1, 0, 2);
DebugOption dbg_renderPassOpaque("render/pass/1 opaque", 1, 0, 2);
DebugOption dbg_renderPassPortals("render/pass/2 portals", 1, 0, 2);
DebugOption dbg_renderPassTransparent("render/pass/3 transparent", 1, 0, 2);
DebugOption dbg_renderPassOpaqueGlow("render/pass/4 opaque glow", 1, 0, 2);
DebugOption dbg_renderPassTransparentGlow("render/pass/5 transparent glow", 1, 0, 2);

void doOptionalPass(const DebugOption& option, RenderPass pass, const RenderList& list) {
    if (option)
        doRenderPass(pass, list);
}

// Cleared as soon as they are drawn, so that batches noted by the sky are not drawn again after
// the level's opaque pass.
void drawShadowFallBacks() {
    Shadow::renderFallBacks();
    Shadow::clearFallBacks();
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::initializeRenderer(const plim::LevelResource* level, int cellEntryPoolSize) {
    uninitializeRenderer();
    Shadow::fadeoutTexture = findResource<plim::SurfaceResource>("system/shadows/fadeout.tif");

    graph = std::make_unique<CellPortalGraph>();
    graph->initializeGraph(level, cellEntryPoolSize);
    for (const plim::RenderMeshData& data : level->meshes.span(std::max<int>(level->meshCount, 0)))
        meshes.emplace_back(std::make_unique<RenderMeshInstance>())->init(data, this, true);

    skyCellId = level->skyCell;
    skyEyePosition = level->skyPoint.get() * plim::LevelResource::kSkyPointScale;
    const Cell* const sky = graph->getCell(skyCellId);
    // A sky cell with nothing to draw lends its colour to the first clear. With drawables in it,
    // or with no such cell, only depth is cleared.
    hasClearColor = sky && sky->renderableCount == 0;
    if (hasClearColor)
        clearColor = level->cells[static_cast<int>(skyCellId)].color;
}

void Renderer::initializeGraph(const plim::LevelResource* level) {
    graph->initializeLights(level);
}

void Renderer::uninitializeRenderer() {
    skyCellId = plim::CellID::INVALID;
    lastSpecialCell = nullptr;
    // The lists hold plain pointers to drawables, so they are emptied before the meshes are
    // destroyed. The meshes in turn go before the graph.
    lists.clear();
    specialLists.clear();
    meshes.clear();
    graph.reset();
}

void Renderer::setFogInfo(const plim::FogInfo& fog) {
    // Keeps the start from lying beyond the end: a start of 80 with an end of 50 becomes 50.
    fogStart = std::min(fog.start, fog.end);
    fogEnd = fog.end;
    fogColor = fog.color;
}

void Renderer::setupFrame(Cell* cameraCell) {
    ++frameNumber;
    eyePosition = gorel_internals::g_cameraMatrix.translation();
    // Reset before the traversal and read after the opaque pass, so a request made in between gets
    // its copy in this same frame.
    g_needOpaqueBuffer = false;
    // A copy, because the shadows that are rendered on the way change the device's projection.
    const kesh::ClipFrustum frustum = gorel::getWorldFrustum();
    if (graph)
        graph->traverseGraph(frameNumber, eyePosition, frustum, cameraCell, lists);
}

void Renderer::renderFrame() {
    gorel::firstClearViewport(clearColor, hasClearColor ? gorel::ClearFlags::All : gorel::ClearFlags::Depth);
    if (fogEnd > 0)
        gorel::setFog(fogStart, fogEnd, fogColor);
    else
        gorel::setDefaultFog();
    if (dbg_renderSkyCube)
        renderSkyCell(false);

    sortRenderPassListOptimal(lists.opaque);
    doOptionalPass(dbg_renderPassOpaque, RenderPass::Opaque, lists.opaque);
    drawShadowFallBacks();
    // Taken between the opaque and the transparent passes, so the copy holds no portals or
    // transparent drawables of the level.
    if (g_needOpaqueBuffer)
        gorel::saveOpaqueRenderedSurface();

    // One sorted list serves two passes: the portal pass walks the whole of it before the
    // transparent pass does.
    sortRenderPassList(lists.transparent, eyePosition.z);
    doOptionalPass(dbg_renderPassPortals, RenderPass::Portal, lists.transparent);
    doOptionalPass(dbg_renderPassTransparent, RenderPass::Transparent, lists.transparent);

    if (cfg_applyGlow && (skyHasGlow || lists.hasGlow()))
        renderGlow();
    if (cfg_applyDepthOfField)
        gorel::applyDepthOfField(cfg_dofFocalDepth.get() * kMetresPerCentimetre, cfg_dofBlurAmount.get() / kBlurSteps);
    g_textureAnimDelta = 0;
}

void Renderer::renderGlow() {
    // On failure nothing is drawn and `endGlow` is not called, as it pairs only with a successful
    // begin.
    if (!gorel::beginGlow())
        return;
    if (dbg_renderSkyCube)
        renderSkyCell(true);
    sortRenderPassListOptimal(lists.opaqueGlow);
    doOptionalPass(dbg_renderPassOpaqueGlow, RenderPass::OpaqueGlow, lists.opaqueGlow);
    sortRenderPassList(lists.transparentGlow, eyePosition.z);
    doOptionalPass(dbg_renderPassTransparentGlow, RenderPass::TransparentGlow, lists.transparentGlow);
    gorel::endGlow();
}

void Renderer::renderSkyCell(bool glow) {
    // Cleared before the early return, so a level without a drawable sky does not keep the glow of
    // an earlier one.
    if (!glow)
        skyHasGlow = false;
    Cell* const sky = graph ? graph->getCell(skyCellId) : nullptr;
    if (!sky || sky->renderableCount == 0)
        return;

    // Copies taken before the view moves to the sky's eye point; the last line puts the camera
    // back from them.
    const kesh::Quat4f rotation = gorel_internals::g_cameraRotation;
    const kesh::Vec3f position = gorel_internals::g_cameraMatrix.translation();
    gorel::setViewMatrixFromCamera(rotation, skyEyePosition);
    renderSpecialCell(sky, skyEyePosition, glow);
    if (!glow)
        skyHasGlow = specialLists.hasGlow();
    gorel::setViewMatrixFromCamera(rotation, position);
}

void Renderer::renderSpecialCell(Cell* cell, const kesh::Vec3f& eye, bool glow) {
    if (!graph)
        return;
    // A plain call always gathers the cell anew. A glow call for the same cell reuses those lists,
    // even from an earlier frame, so the plain call of a frame has to come first. A glow call for
    // another cell gathers its own.
    if (!glow || cell != lastSpecialCell) {
        lastSpecialCell = cell;
        graph->traverseGraph(frameNumber, eye, kesh::ClipFrustum(), cell, specialLists);
    }

    RenderList& opaque = glow ? specialLists.opaqueGlow : specialLists.opaque;
    sortRenderPassListOptimal(opaque);
    doRenderPass(glow ? RenderPass::OpaqueGlow : RenderPass::Opaque, opaque);
    if (!glow)
        drawShadowFallBacks();

    RenderList& transparent = glow ? specialLists.transparentGlow : specialLists.transparent;
    sortRenderPassList(transparent, eyePosition.z);
    doRenderPass(glow ? RenderPass::TransparentGlow : RenderPass::Transparent, transparent);
}

}  // namespace vorn
