/*
 * Redirects drawing into textures and copies the results out. A single target is drawn between
 * setRenderTarget and resetRenderTarget; a group goes through setRenderTargets, selectRenderTarget
 * for each member, and resetRenderTargets, either as layers of one pass or one after another.
 * Requests for a clear colour or for the red channel are kept in statics until the next target
 * takes them, so they must come first. The rest keeps a half-size copy of the opaque scene and
 * takes snapshots.
 */
#include "elem/gorel/RenderTarget.h"

#include "elem/gorel/DeviceInternals.h"
#include "elem/gorel/GXShadow.h"
#include "elem/gorel/Primitives.h"

#include <optional>
#include <utility>
#include <vector>

using namespace gorel_internals;
using kesh::Vec2f;
using plim::SurfaceResource;

void gorel_internals::copyToSurface(const SurfaceResource* surface, int width, int height,
                                    platform::gx::CopyChannels channels, platform::gx::CopyScale scale) {
    copyToTexture(copyTarget(surface), {0, 0, width, height}, channels, scale);
}

namespace gorel {
namespace {

SurfaceResource* s_renderTarget = nullptr;
// Shared by single and layered targets, so the two cannot be nested.
kesh::Vec4f s_oldViewport;
std::optional<kesh::Color4f> s_renderTargetClearColor;
bool s_nextRenderTargetUsesRedForI = false;
SurfaceResource* g_savedOpaqueFrame = nullptr;

/// The targets of `setRenderTargets`, and what was asked of them; without layers they take their turns as one target
/// each.
struct Targets {
    std::vector<SurfaceResource*> surfaces;
    bool layered = false;
    // Kept apart from `surfaces`, which resetRenderTargets empties, so that
    // drawnAreaOfRenderTarget still accepts an index afterwards.
    int count = 0;
    int width = 0, height = 0;  ///< of each
    std::optional<kesh::Color4f> clearColor;
    bool redForIntensity = false;
};
Targets s_targets;

// Intensity formats store one value per texel, taken from the luma or, on request, from red alone.
// The latter suits passes that write data rather than a picture.
gx::CopyChannels channelsOf(const SurfaceResource& surface, bool redForIntensity) {
    using enum gx::CopyChannels;
    switch (getGCTexFormat(surface.encoding)) {
    case gx::TextureFormat::I4:
    case gx::TextureFormat::I8: return redForIntensity ? Red : Luma;
    case gx::TextureFormat::IA4:
    case gx::TextureFormat::IA8: return redForIntensity ? RedAlpha : LumaAlpha;
    case gx::TextureFormat::Rgb565: return Rgb;
    default: return Rgba;
    }
}

void clearTargetArea(const kesh::Color4f& color) {
    gx::clear({0, 0, s_renderTarget->width, s_renderTarget->height}, {.color = toBytes(color)});
}

}  // namespace

bool setRenderTarget(SurfaceResource* surface) {
    s_oldViewport = getViewport();
    s_renderTarget = surface;
    setRenderTargetHeight(surface->height);
    // A pass that starts cleared owes nothing to what the corner held, so it can draw into its texture directly.
    if (s_renderTargetClearColor)
        gx::drawIntoTexture(copyTarget(surface), surface->width, surface->height);
    else
        gx::drawIntoCorner(surface->width, surface->height);
    setViewport(0, 0, surface->width, surface->height);
    if (s_renderTargetClearColor)
        clearTargetArea(*s_renderTargetClearColor);
    return true;
}

void resetRenderTarget() {
    if (!s_renderTarget)
        return;
    // The request is used up here, so it does not reach the following target.
    const bool redForIntensity = std::exchange(s_nextRenderTargetUsesRedForI, false);
    copyToSurface(s_renderTarget, s_renderTarget->width, s_renderTarget->height,
                  channelsOf(*s_renderTarget, redForIntensity));
    // Must come after the copy and before `s_renderTarget` is cleared, since the area is taken
    // from that surface.
    clearTargetArea(kesh::Color4f::BLACK);
    gx::drawIntoFrame();

    s_renderTarget = nullptr;
    s_renderTargetClearColor.reset();
    setRenderTargetHeight(renderArea().height);
    setViewport(s_oldViewport);
}

bool setRenderTargets(std::span<SurfaceResource* const> surfaces) {
    s_targets.surfaces.assign(surfaces.begin(), surfaces.end());
    s_targets.layered = gx::layersInOnePass();
    s_targets.count = static_cast<int>(surfaces.size());
    // Takes both requests out of the single-target statics, so that they apply to every member of
    // this group and to nothing after it.
    s_targets.clearColor = std::exchange(s_renderTargetClearColor, std::nullopt);
    s_targets.redForIntensity = std::exchange(s_nextRenderTargetUsesRedForI, false);
    // Without layers nothing starts yet; selectRenderTarget begins each target in turn.
    if (!s_targets.layered || surfaces.empty())
        return true;

    // The first surface sets the size for all layers, so the others are expected to match it.
    const SurfaceResource& first = *surfaces.front();
    s_targets.width = first.width;
    s_targets.height = first.height;
    s_oldViewport = getViewport();
    setRenderTargetHeight(first.height);
    gx::drawIntoLayers(first.width, first.height, static_cast<int>(surfaces.size()));
    if (s_targets.clearColor)
        gx::clear({0, 0, first.width, first.height}, {.color = toBytes(*s_targets.clearColor)});
    return true;
}

void selectRenderTarget(int index) {
    // The index is not checked and must lie within the span given to setRenderTargets.
    SurfaceResource* const surface = s_targets.surfaces[index];
    if (s_targets.layered) {
        gx::setLayer(index);
        setViewport(0, 0, surface->width, surface->height);
        return;
    }
    // Finishes the previous target, if there is one. This also drops both requests, which is why
    // they are set again afterwards and before setRenderTarget reads them.
    resetRenderTarget();
    s_renderTargetClearColor = s_targets.clearColor;
    s_nextRenderTargetUsesRedForI = s_targets.redForIntensity;
    setRenderTarget(surface);
}

void resetRenderTargets() {
    // Without layers only the last selected target is still open; the earlier ones were copied out
    // as their successors were selected.
    if (!s_targets.layered)
        return resetRenderTarget();
    if (s_targets.surfaces.empty())
        return;
    for (std::size_t layer = 0; layer < s_targets.surfaces.size(); ++layer) {
        const SurfaceResource& surface = *s_targets.surfaces[layer];
        gx::copyLayerToTexture(copyTarget(&surface), static_cast<int>(layer),
                               channelsOf(surface, s_targets.redForIntensity));
    }
    // Empties the list after the copies, so a second call returns early and does not restore the
    // viewport again.
    s_targets.surfaces.clear();
    gx::drawIntoFrame();
    setRenderTargetHeight(renderArea().height);
    setViewport(s_oldViewport);
}

std::optional<kesh::Vec4f> drawnAreaOfRenderTarget(int index) {
    const bool known = s_targets.layered && index >= 0 && index < s_targets.count;
    const std::optional<gx::Rect> area = known ? gx::layerDrawnArea(index) : std::nullopt;
    if (!area)
        return std::nullopt;
    // A copy's top row is at v = 0.
    const float perColumn = 1.0f / s_targets.width, perRow = 1.0f / s_targets.height;
    // Left, top, right and bottom as fractions of the target. In a target 256 wide, an area at x =
    // 64 with width 128 spans 0.25 to 0.75.
    return kesh::Vec4f(area->x * perColumn, area->y * perRow, (area->x + area->width) * perColumn,
                       (area->y + area->height) * perRow);
}

void clearNextRenderTarget(const kesh::Color4f& color) {
    s_renderTargetClearColor = color;
}

void nextRenderTargetUsesRedForI() {
    s_nextRenderTargetUsesRedForI = true;
}

void drawTextureRect(const Vec2f& position, const Vec2f& size, const Vec2f& uvPosition, const Vec2f& uvSize,
                     const Vec2f& textureSize) {
    const auto corner = [&](float across, float up) {
        // Positions grow upwards but texture rows grow downwards, so the bottom corners (up = 0)
        // take the far edge of the texture rectangle.
        const Vec2f texel = uvPosition + componentProduct(uvSize, {across, 1 - up});
        return Vertex{.position = {position + componentProduct(size, {across, up}), 0},
                      .uv0 = {texel.x / textureSize.x, texel.y / textureSize.y}};
    };
    const Vertex vertices[] = {corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    constexpr std::uint16_t kIndices[] = {0, 1, 2, 0, 2, 3};
    renderPrimitive(kIndices, vertices, plim::PrimType::Triangles);
}

void initOpaqueRenderedSurface() {
    const LargestFrame& largest = largestPossibleFrame();
    // Sized for the largest frame, so a change of render area needs no new surface; a repeated
    // call keeps the one that exists.
    if (renderDisplay().wantOpaqueSurface && !g_savedOpaqueFrame)
        g_savedOpaqueFrame = createColorBuffer(largest.width / 2, largest.height / 2, plim::SurfaceEncoding::Rgb565);
}

void destroyOpaqueRenderedSurface() {
    destroyColorBuffer(std::exchange(g_savedOpaqueFrame, nullptr));
}

void saveOpaqueRenderedSurface() {
    // The source is the full render area and the copy halves it: 640 by 480 fills 320 by 240
    // texels.
    if (renderDisplay().wantOpaqueSurface && g_savedOpaqueFrame)
        copyToSurface(g_savedOpaqueFrame, renderArea().width, renderArea().height, gx::CopyChannels::Rgb,
                      gx::CopyScale::Half);
}

SurfaceResource* getOpaqueRenderedSurface() {
    // The surface was made for the largest frame, so its height is brought in line with the
    // present render area on each request.
    if (g_savedOpaqueFrame)
        g_savedOpaqueFrame->height = renderArea().height / 2;
    return g_savedOpaqueFrame;
}

void beginSnapshot() {
    g_snapshot = true;
    beginScene();
}

void endSnapshot(SurfaceResource* surface) {
    // The scene has to end before its picture is copied. With a null surface it ends without a
    // copy, and `g_snapshot` stays set until all of this is done.
    endScene(true);
    if (surface) {
        copyToSurface(surface, surface->width, surface->height, gx::CopyChannels::Rgba);
        finishSnapshotFrame();
    }
    g_snapshot = false;
}

}  // namespace gorel
