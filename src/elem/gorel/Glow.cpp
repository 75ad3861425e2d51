#include "elem/gorel/Glow.h"

#include "elem/gorel/DeviceInternals.h"
#include "elem/gorel/PixelShader.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/gorel/Transforms.h"

#include <array>
#include <utility>

bool gorel_internals::g_inGlow = false;

namespace gorel {
namespace {

using namespace gorel_internals;
using kesh::Vec2f;
using platform::gx::CopyChannels;
using platform::gx::CopyScale;
using plim::SurfaceEncoding;
using plim::SurfaceResource;
using enum TevInput;
using enum TevOp;

constexpr int kLevelCount = 5;
/// Sampling stops just short of a texture's far edges.
constexpr float kRegionScale = 0.99960935f;
/// In texels of the larger level.
constexpr Vec2f kBlurTaps[] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};

SurfaceResource* g_glowAlphaBackupSurface = nullptr;
/// The glow mask is drawn apart from the frame, which it can be when it covers the whole frame: the frame's alpha then
/// needs no saving and no putting back.
bool g_glowMaskApart = false;
/// The chain down. Level 0's alpha is the glow mask at half size, since it is copied before the frame's alpha is put
/// back.
std::array<SurfaceResource*, kLevelCount> g_glowSurface{};
/// The chain up: each level with the blurrier ones added. A pass cannot draw into a surface that it reads, and this way
/// each level is drawn straight into the surface that the next pass reads, with no copy between.
std::array<SurfaceResource*, kLevelCount - 1> g_glowBlurredSurface{};

SurfaceResource* blurredLevel(int level) {
    return level == kLevelCount - 1 ? g_glowSurface[level] : g_glowBlurredSurface[level];
}

Vec2f levelSize(int level) {
    return Vec2f(renderArea().width >> (level + 1), renderArea().height >> (level + 1));
}

/// One unit is one pixel. The frustums are left for the scene.
void setPixelTransforms(const Vec2f& size) {
    kesh::Mat4f projection;
    projection.loadRHOrthoGameCube(0, size.x, 0, size.y, 1, -1);
    setProjectionMatrixLowLevel(projection, true);
    setViewMatrixLowLevel(kesh::Mat4f::identity);
    setWorldMatrix(kesh::Mat4f::identity);
}

/// A shader whose first stage gives the texture's colour and the material's alpha, whatever the depth.
PixelShader shaderFor(const SurfaceResource* surface, ShaderBlendMode blendMode) {
    PixelShader shader;
    shader.flags = {.depthWrite = false, .depthTest = DepthTest::Always, .culling = Culling::None};
    shader.alphaFunc = AlphaFunc::Off;
    shader.blendMode = blendMode;
    shader.useMaterialColor = true;
    shader.textureCount = shader.stageCount = 1;
    shader.setTexture(0, surface, TextureUVSource::Uv0, SlotFlag::ClampUV);
    shader.stages[0].setColor(Texture, Modulate, Constant);
    shader.stages[0].setAlpha(Texture, SelectB, Constant);
    return shader;
}

void addStage(PixelShader& shader, const SurfaceResource* surface, TevInput a, TevOp op, TevInput b) {
    const int index = shader.stageCount++;
    shader.textureCount = shader.stageCount;
    shader.setTexture(index, surface, TextureUVSource::Uv0, SlotFlag::ClampUV);
    shader.stages[index].setColor(a, op, b);
    shader.stages[index].setAlpha(Previous, SelectA, Zero);
}

/// Puts a copy back where it came from, pixel for pixel.
void restore(const SurfaceResource* backup, const Vec2f& position, const Vec2f& size) {
    PixelShader shader = shaderFor(backup, ShaderBlendMode::Opaque);
    shader.flags.filter = TextureFilter::Nearest;
    shader.stages[0].setColor(Texture, SelectA, Constant);
    shader.stages[0].setAlpha(Texture, SelectA, Constant);
    shader.setShader(false);
    drawTextureRect(position, size, {}, size * kRegionScale, size);
}

/// Makes a level the average of four taps of the level above, which for the frame itself is masked by the glow.
void downsample(int level) {
    PixelShader shader = shaderFor(g_glowSurface[level - 1], ShaderBlendMode::AlphaBlend);
    if (level == 1)
        addStage(shader, g_glowSurface[0], Previous, ScaleByTextureAlpha, Constant);

    const Vec2f size = levelSize(level), sourceSize = levelSize(level - 1);
    // The first tap covers the level and replaces what is there, so the clear changes nothing, but it lets the pass
    // draw straight into the level.
    clearNextRenderTarget(kesh::Color4f::BLACK);
    setRenderTarget(g_glowSurface[level]);
    setPixelTransforms(size);
    int tapCount = 0;
    for (const Vec2f& tap : kBlurTaps) {
        shader.materialColor.a = 1.0f / ++tapCount;  // a running average
        shader.setShader(false);
        drawTextureRect({}, size, tap, sourceSize * kRegionScale, sourceSize);
    }
    resetRenderTarget();
}

/// Adds the blurrier level below into a level. Level 0 is still the plain frame, so it is masked first.
void upsample(int level) {
    PixelShader shader = shaderFor(blurredLevel(level + 1), ShaderBlendMode::Opaque);
    if (level == 0) {
        shader.stages[0].colorToRegister = true;
        addStage(shader, g_glowSurface[level], Texture, SelectA, Constant);
        addStage(shader, g_glowSurface[level], Previous, ScaleByTextureAlpha, Constant);
        addStage(shader, nullptr, Previous, Add, Lit);
    } else {
        addStage(shader, g_glowSurface[level], Previous, Add, Texture);
    }

    const Vec2f size = levelSize(level), sourceSize = levelSize(level + 1);
    g_glowBlurredSurface[level]->height = size.y;
    // Black, as a copy leaves the corner.
    clearNextRenderTarget(kesh::Color4f::BLACK);
    setRenderTarget(g_glowBlurredSurface[level]);
    setPixelTransforms(size);
    shader.setShader(false);
    // The smaller levels keep a black rim, so that the glow fades out towards the edges of the screen.
    const Vec2f rim = level == 0 ? Vec2f() : Vec2f(1, 1);
    drawTextureRect(rim, size - rim * 2, rim / 2, (sourceSize - rim) * kRegionScale, sourceSize);
    resetRenderTarget();
}

/// From level 0, leaves the halo in the chain up's level 0, and the top-left corner of the frame buffer owed the black
/// that the levels' copies leave there.
void blurLevels() {
    for (int level = 1; level < kLevelCount; ++level)
        downsample(level);
    for (int level = kLevelCount - 2; level >= 0; --level)
        upsample(level);
}

}  // namespace

void initGlowSurfaces() {
    const auto [bytes, width, height] = largestPossibleFrame();
    g_glowAlphaBackupSurface = createColorBuffer(width, height, SurfaceEncoding::I8);
    for (int level = 0; level < kLevelCount; ++level)
        g_glowSurface[level] = createColorBuffer(width >> (level + 1), height >> (level + 1), SurfaceEncoding::Rgba8);
    for (int level = 0; level < kLevelCount - 1; ++level)
        g_glowBlurredSurface[level] =
            createColorBuffer(width >> (level + 1), height >> (level + 1), SurfaceEncoding::Rgba8);
}

void destroyGlowSurfaces() {
    for (SurfaceResource*& surface : g_glowSurface)
        destroyColorBuffer(std::exchange(surface, nullptr));
    for (SurfaceResource*& surface : g_glowBlurredSurface)
        destroyColorBuffer(std::exchange(surface, nullptr));
    destroyColorBuffer(std::exchange(g_glowAlphaBackupSurface, nullptr));
}

bool beginGlow() {
    if (!g_glowSurface[0])
        return false;
    g_inGlow = true;
    const kesh::Vec4f& viewport = getViewport();
    const platform::gx::Rect area = renderArea();
    g_glowMaskApart = viewport == kesh::Vec4f(0, 0, area.width, area.height);
    // The mask apart starts as the viewport's alpha is cleared to.
    if (g_glowMaskApart)
        platform::gx::beginAlphaMask();
    else
        copyToSurface(g_glowAlphaBackupSurface, area.width, area.height, CopyChannels::Alpha);
    setColorWriteMask(ColorWriteMask::Alpha);
    if (!g_glowMaskApart)
        clearViewport({0, 0, 0, 0}, ClearFlags::Color);
    return true;
}

void endGlow() {
    if (!std::exchange(g_inGlow, false))
        return;
    const kesh::Mat4f projection = g_projectionMatrix;
    const bool orthographic = g_projectionMatrixType == ProjectionType::Orthographic;
    const kesh::Vec4f viewport = getViewport();
    const platform::gx::Rect area = renderArea();
    const Vec2f frameSize = getRenderBufferSize(), halfSize = levelSize(0);

    // Every change of target costs the rasteriser a pass of its own, so after the glow passes the frame is read once,
    // for level 0 with the mask as its alpha, and drawn into once, after the blur: with its own alpha over the whole of
    // it, unless the mask was drawn apart. Nothing draws into the frame between that read and the blur's end, so its
    // corner, which the levels would leave black, keeps what it held: the same as saving it first and putting it back,
    // without the two passes.
    setColorWriteMask(ColorWriteMask::All);
    for (int level = 0; level < kLevelCount; ++level)
        g_glowSurface[level]->height = levelSize(level).y;
    copyToSurface(g_glowSurface[0], area.width, area.height, CopyChannels::Rgba, CopyScale::Half);
    if (g_glowMaskApart)
        platform::gx::endAlphaMask();
    blurLevels();
    platform::gx::keepFrameCorner();
    setViewport(0, 0, area.width, area.height);
    setPixelTransforms(frameSize);
    if (!g_glowMaskApart) {
        setColorWriteMask(ColorWriteMask::Alpha);
        restore(g_glowAlphaBackupSurface, {}, frameSize);
    }

    // On the console the frame has no alpha by now for this pass to add to.
    setColorWriteMask(ColorWriteMask::Color);
    shaderFor(g_glowBlurredSurface[0], ShaderBlendMode::Additive).setShader(false);
    drawTextureRect({}, frameSize, {}, halfSize, halfSize);
    setColorWriteMask(ColorWriteMask::All);

    setViewport(viewport);
    setProjectionMatrixLowLevel(projection, orthographic);
    setViewMatrixFromCamera(g_cameraRotation, g_cameraMatrix.translation());
}

}  // namespace gorel
