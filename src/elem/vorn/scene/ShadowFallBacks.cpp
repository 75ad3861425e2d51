// Shadows that found no stage in a material are drawn after the opaque pass, over the batches that they fall on.
#include "elem/gorel/Device.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/Skinning.h"
#include "elem/gorel/Transforms.h"
#include "elem/vorn/scene/RenderList.h"
#include "elem/vorn/scene/Shadow.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr std::size_t kMaxFallBacks = 2048;

struct FallBack {
    const Shadow* shadow;
    gorel::RenderParams params;
    kesh::Mat4f worldMatrix;
    /// A skinned batch is drawn with the matrices that it had, which a later body has overwritten by then.
    std::size_t firstSkinMatrix = 0, skinMatrixCount = 0;
};

struct FallBacks {
    int frame = 0;
    std::vector<const Shadow*> shadows;  ///< each once, in the order in which they first came
    std::vector<FallBack> batches;
    std::vector<kesh::Mat4f> skinMatrices;  ///< of the skinned batches
};

FallBacks s_fallBacks;

/// A fading mesh notes its batches in the transparent pass, too late for its frame. By the next they may be gone.
FallBacks& thisFrame() {
    if (s_fallBacks.frame != g_currentFrame) {
        Shadow::clearFallBacks();
        s_fallBacks.frame = g_currentFrame;
    }
    return s_fallBacks;
}

void loadSkinMatrices(const FallBack& batch, const std::vector<kesh::Mat4f>& skinMatrices) {
    for (std::size_t slot = 0; slot < batch.skinMatrixCount; ++slot)
        gorel::setSkinMatrix(static_cast<int>(slot), skinMatrices[batch.firstSkinMatrix + slot]);
}

void drawOverBatches(const Shadow& shadow, const FallBacks& fallBacks) {
    gorel::PixelShader shader;
    shader.alphaFunc = gorel::AlphaFunc::Off;
    shader.flags.depthTest = gorel::DepthTest::Equal;
    shader.flags.depthWrite = false;
    shader.flags.clipping = true;
    shadow.setupOwnPass(shader);

    // Beyond the clear edge of its own texture a shadow leaves the batch as it was, and most batches reach far beyond.
    if (shadow.ownBuffer)
        gorel::cutDrawsToTexture(0);
    for (auto batch = fallBacks.batches.rbegin(); batch != fallBacks.batches.rend(); ++batch) {
        if (batch->shadow != &shadow)
            continue;
        gorel::setWorldMatrix(batch->worldMatrix);
        loadSkinMatrices(*batch, fallBacks.skinMatrices);
        if (shader.setShader(!batch->params.hasVertexColor()))
            gorel::renderPrimitive(batch->params);
    }
    gorel::uncutDraws();
}

}  // namespace

void Shadow::registerFallBack(const gorel::RenderParams& params) {
    FallBacks& fallBacks = thisFrame();
    if (fallBacks.batches.size() == kMaxFallBacks)
        return;
    if (std::ranges::find(fallBacks.shadows, this) == fallBacks.shadows.end())
        fallBacks.shadows.push_back(this);
    const kesh::Mat4f& worldMatrix = params.worldMatrix ? *params.worldMatrix : gorel_internals::g_worldMatrix;
    FallBack& batch = fallBacks.batches.emplace_back(FallBack{this, params, worldMatrix});
    if (params.kind == gorel::RenderParams::Kind::FastSkinned) {
        batch.firstSkinMatrix = fallBacks.skinMatrices.size();
        gorel::appendSkinMatrices(*static_cast<const plim::SkHeader*>(params.geometry.vertices),
                                  fallBacks.skinMatrices);
        batch.skinMatrixCount = fallBacks.skinMatrices.size() - batch.firstSkinMatrix;
    }
}

void Shadow::renderFallBacks() {
    const FallBacks& fallBacks = thisFrame();
    for (auto shadow = fallBacks.shadows.rbegin(); shadow != fallBacks.shadows.rend(); ++shadow)
        drawOverBatches(**shadow, fallBacks);
}

void Shadow::clearFallBacks() {
    s_fallBacks.shadows.clear();
    s_fallBacks.batches.clear();
    s_fallBacks.skinMatrices.clear();
}

}  // namespace vorn
