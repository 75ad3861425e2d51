// The textures of the characters' shadows: each silhouette drawn large into a buffer of its own and blurred into the
// shadow's texture, for all shadows of a frame in two passes.
#include "elem/gorel/ColorBuffer.h"
#include "elem/gorel/Device.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/gorel/Transforms.h"
#include "elem/vorn/body/DarkShader.h"
#include "elem/vorn/scene/RenderList.h"
#include "elem/vorn/scene/Shadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vorn {
namespace {

using gorel::TevInput;
using gorel::TevOp;
using kesh::Mat4f;

constexpr int kBigBufferSize = 128;
constexpr int kBorder = 1;
constexpr int kBlurTaps = 4;
constexpr kesh::Vec3f kBlurPivot{0.5f, 0.6f, 0};
constexpr kesh::Color4f kBlackZeroAlpha{0, 0, 0, 0};
constexpr float kPercent = 0.01f;

kesh::DebugOption cfg_shadowAlpha("render/shadows/alpha", 38, 0, 101);
kesh::DebugOption cfg_shadowBlurRotation("render/shadows/blur rotation", 20, 0, 901);
kesh::DebugOption cfg_shadowBlurScale("render/shadows/blur scale", 95, 60, 101);

/// The buffers that silhouettes are drawn into before they are blurred, one for each shadow of a pass. The first lives
/// for the program; those beyond it go once no pass has needed them for a while.
std::vector<plim::SurfaceResource*> s_bigShadowColorBuffers;
/// Some ten seconds.
constexpr int kFramesBeforeShrinking = 300;
/// The most buffers that a pass has needed since the frame `s_peakSince`.
std::size_t s_recentPeak = 0;
int s_peakSince = 0;
/// The shadows whose textures are to be rendered, in the order in which they asked.
std::vector<Shadow*> s_pending;
/// Those that asked in this frame and fell on nothing: no draw samples their textures, so far.
std::vector<Shadow*> s_waiting;
int s_waitingFrame = 0;

/// Puts the camera's view and its perspective projection back.
class ScopedCamera {
public:
    ScopedCamera() = default;
    ScopedCamera(const ScopedCamera&) = delete;
    ScopedCamera& operator=(const ScopedCamera&) = delete;
    ~ScopedCamera() {
        gorel::setViewMatrixLowLevel(view);
        gorel::setProjectionMatrixLowLevel(projection, false);
    }

private:
    Mat4f view = gorel_internals::g_viewMatrix;
    Mat4f projection = gorel_internals::g_projectionMatrix;
};

void beginTargets(std::span<plim::SurfaceResource* const> targets) {
    gorel::nextRenderTargetUsesRedForI();
    gorel::clearNextRenderTarget(kBlackZeroAlpha);
    gorel::setRenderTargets(targets);
}

/// A one-texel border stays clear, so that a clamped shadow ends with its texture.
void setBorderedViewport(int side) {
    gorel::setViewport(kBorder, kBorder, side - 2 * kBorder, side - 2 * kBorder);
}

Mat4f tapMatrix(float scale, float degrees) {
    Mat4f turn;
    turn.loadTextureMatrix(scale, degrees, kesh::Vec2f::zero);
    return Mat4f::fromTranslation(-kBlurPivot) * turn * Mat4f::fromTranslation(kBlurPivot);
}

std::array<Mat4f, kBlurTaps> tapMatrices() {
    const float scale = cfg_shadowBlurScale.get() * kPercent;
    const float spread = 1 - scale;
    const float degrees = cfg_shadowBlurRotation.get() * 0.1f;
    return {tapMatrix(1 + spread, 0.8f * degrees), tapMatrix(1, -degrees), tapMatrix(scale, degrees),
            tapMatrix(scale - spread, -1.2f * degrees)};
}

/// Sums the taps of the big buffer; where all are full, to `darkness`.
gorel::PixelShader blurShader(plim::SurfaceResource* silhouette, const std::array<Mat4f, kBlurTaps>& taps,
                              float darkness) {
    gorel::PixelShader shader;
    shader.goodDefault();
    shader.textureCount = shader.stageCount = kBlurTaps;
    for (int i = 0; i < kBlurTaps; ++i) {
        shader.setTexture(i, silhouette, gorel::TextureUVSource::Uv0, gorel::SlotFlag::ClampUV);
        gorel::PixelShader::Stage& stage = shader.stages[i];
        stage.textureMatrix = &taps[i];
        const TevOp op = i == 0 ? TevOp::ScaleByConstantAlpha : TevOp::AddByConstantAlpha;
        const TevInput sum = i == 0 ? TevInput::Constant : TevInput::Previous;
        stage.setColor(TevInput::Texture, op, sum);
        stage.setAlpha(TevInput::Texture, op, sum);
    }
    const float weight = darkness / kBlurTaps;
    shader.materialColor = {weight, weight, weight, weight};
    shader.useMaterialColor = true;
    shader.blendMode = gorel::ShaderBlendMode::AlphaBlend;
    shader.flags = {.depthWrite = false,
                    .depthTest = gorel::DepthTest::Always,
                    .culling = gorel::Culling::None,
                    .filter = gorel::TextureFilter::Bilinear};
    return shader;
}

/// The corners of the quad that the blur draws take these texture coordinates of the silhouette, before the taps.
struct BlurCoordinates {
    float low, high;
};

BlurCoordinates blurCoordinates(float side) {
    return {3 / side, (side - 1) / side};
}

/// Where in a bordered viewport `width` texels square the blur of a silhouette `side` texels square can differ from
/// the clear: where a tap's bilinear sample can reach a texel inside `drawn` (texture coordinates). Outside it every
/// tap reads only clear texels, so the blur adds nothing there.
kesh::Vec4f blurReach(const kesh::Vec4f& drawn, const std::array<Mat4f, kBlurTaps>& taps, float width, float side) {
    // A bilinear sample reads the two texels on either side of it.
    const float reach = 2 / side;
    const kesh::Vec2f corners[] = {{drawn.x - reach, drawn.y - reach},
                                   {drawn.z + reach, drawn.y - reach},
                                   {drawn.x - reach, drawn.w + reach},
                                   {drawn.z + reach, drawn.w + reach}};
    float uLow = 1e30f, uHigh = -1e30f, vLow = 1e30f, vHigh = -1e30f;
    for (const Mat4f& tap : taps) {
        // The tap takes (u, v) to (u, v, 0, 1) times its matrix; which (u, v) does it take to each corner?
        const float a = tap[0][0], b = tap[1][0], c = tap[0][1], d = tap[1][1];
        const float determinant = a * d - b * c;
        if (std::abs(determinant) < 1e-6f)
            return {0, 0, width + 2 * kBorder, width + 2 * kBorder};
        for (const kesh::Vec2f& corner : corners) {
            const float du = corner.x - tap[3][0], dv = corner.y - tap[3][1];
            const float u = (d * du - b * dv) / determinant, v = (a * dv - c * du) / determinant;
            uLow = std::min(uLow, u);
            uHigh = std::max(uHigh, u);
            vLow = std::min(vLow, v);
            vHigh = std::max(vHigh, v);
        }
    }
    // The quad's u rises with x and its v falls with y, over the viewport from its border on.
    const auto [low, high] = blurCoordinates(side);
    const float perUnit = width / (high - low);
    const float left = kBorder + (uLow - low) * perUnit, right = kBorder + (uHigh - low) * perUnit;
    const float bottom = kBorder + (high - vHigh) * perUnit, top = kBorder + (high - vLow) * perUnit;
    // Whole pixels, with one to spare for rounding.
    const float x = std::floor(left) - 1, y = std::floor(bottom) - 1;
    return {x, y, std::ceil(right) + 1 - x, std::ceil(top) + 1 - y};
}

/// Fills a viewport `width` texels square with the blur of a silhouette that is `side` texels square.
void drawBlur(plim::SurfaceResource* silhouette, float width, float side, float darkness) {
    Mat4f flat;
    flat.loadRHOrthoGameCube(0, width, 0, width, 1, -1);
    gorel::setProjectionMatrixLowLevel(flat, true);
    gorel::setViewMatrixLowLevel(Mat4f::identity);
    gorel::setWorldMatrix(Mat4f::identity);

    const auto [low, high] = blurCoordinates(side);
    const gorel::Vertex corners[] = {{.position = {0, 0, 0}, .uv0 = {low, high}},
                                     {.position = {width, 0, 0}, .uv0 = {high, high}},
                                     {.position = {width, width, 0}, .uv0 = {high, low}},
                                     {.position = {0, width, 0}, .uv0 = {low, low}}};
    const std::array taps = tapMatrices();
    if (blurShader(silhouette, taps, darkness).setShader(false))
        gorel::renderPrimitive(Shadow::kQuadIndices, corners, plim::PrimType::TriangleFan);
}

/// The side of the buffer that the silhouette of a shadow with this texture size fills.
int silhouetteSide(int textureSize) {
    return textureSize <= Shadow::TEXTURE_SIZE ? 2 * textureSize : textureSize;
}

}  // namespace

void Shadow::initShadows() {
    if (s_bigShadowColorBuffers.empty())
        s_bigShadowColorBuffers.push_back(gorel::createColorBuffer(kBigBufferSize, kBigBufferSize, kEncoding));
}

bool Shadow::renderShadowTexture() {
    if (!ownBuffer || !caster || s_bigShadowColorBuffers.empty())
        return false;
    s_pending.push_back(this);
    return true;
}

namespace {

/// Lets go of the buffers beyond the most that the passes of the last while needed.
void shrinkBigBuffers() {
    if (g_currentFrame >= s_peakSince && g_currentFrame - s_peakSince < kFramesBeforeShrinking)
        return;
    const std::size_t kept = std::max<std::size_t>(std::exchange(s_recentPeak, 0), 1);
    s_peakSince = g_currentFrame;
    while (s_bigShadowColorBuffers.size() > kept) {
        gorel::destroyColorBuffer(s_bigShadowColorBuffers.back());
        s_bigShadowColorBuffers.pop_back();
    }
}

}  // namespace

void Shadow::renderPendingTextures() {
    if (std::exchange(s_waitingFrame, g_currentFrame) != g_currentFrame)
        s_waiting.clear();
    shrinkBigBuffers();
    const auto unseen = [](const Shadow* shadow) { return shadow->receivers.empty() && !shadow->worldProjected; };
    const auto taken = std::stable_partition(s_waiting.begin(), s_waiting.end(), unseen);
    s_pending.insert(s_pending.end(), taken, s_waiting.end());
    s_waiting.erase(taken, s_waiting.end());
    const auto seen = std::stable_partition(s_pending.begin(), s_pending.end(), unseen);
    s_waiting.insert(s_waiting.end(), s_pending.begin(), seen);
    s_pending.erase(s_pending.begin(), seen);

    while (!s_pending.empty()) {
        // One pass for the silhouettes and one for the blurs of all shadows whose textures have one size.
        const int size = s_pending.front()->textureSize;
        const auto others = std::stable_partition(s_pending.begin(), s_pending.end(),
                                                  [&](const Shadow* shadow) { return shadow->textureSize == size; });
        const std::vector<Shadow*> batch(s_pending.begin(), others);
        s_pending.erase(s_pending.begin(), others);
        renderTextures(batch);
    }
}

void Shadow::renderTextures(const std::vector<Shadow*>& batch) {
    while (s_bigShadowColorBuffers.size() < batch.size())
        s_bigShadowColorBuffers.push_back(gorel::createColorBuffer(kBigBufferSize, kBigBufferSize, kEncoding));
    s_recentPeak = std::max(s_recentPeak, batch.size());
    const int textureSize = batch.front()->textureSize;
    const int side = silhouetteSide(textureSize);
    const ScopedCamera camera;

    beginTargets({s_bigShadowColorBuffers.data(), batch.size()});
    for (std::size_t i = 0; i < batch.size(); ++i) {
        gorel::selectRenderTarget(static_cast<int>(i));
        setBorderedViewport(side);
        gorel::setViewMatrixLowLevel(batch[i]->view);
        gorel::setProjectionMatrixLowLevel(batch[i]->projection, true);
        setDarkShaderAlpha(1);
        batch[i]->caster->renderSelfShader(RenderPass::Dark, nullptr);
    }
    gorel::resetRenderTargets();
    std::vector<std::optional<kesh::Vec4f>> drawn;
    for (std::size_t i = 0; i < batch.size(); ++i)
        drawn.push_back(gorel::drawnAreaOfRenderTarget(static_cast<int>(i)));

    // Each blur only where its silhouette can reach: rasterising it is the larger part of the pass.
    std::vector<plim::SurfaceResource*> blurred;
    for (const Shadow* shadow : batch)
        blurred.push_back(shadow->ownBuffer);
    const float width = textureSize - 2 * kBorder;
    const std::array taps = tapMatrices();
    beginTargets(blurred);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        gorel::selectRenderTarget(static_cast<int>(i));
        setBorderedViewport(textureSize);
        if (drawn[i])
            gorel::setScissor(blurReach(*drawn[i], taps, width, side));
        drawBlur(s_bigShadowColorBuffers[i], width, side, batch[i]->intensity * cfg_shadowAlpha.get() * kPercent);
        gorel::clearScissor();
    }
    gorel::resetRenderTargets();
}

void Shadow::forgetPendingTexture() {
    std::erase(s_pending, this);
    std::erase(s_waiting, this);
}

}  // namespace vorn
