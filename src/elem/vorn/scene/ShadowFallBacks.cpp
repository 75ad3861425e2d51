// Shadows that found no stage in a material are drawn after the opaque pass, over the batches that they fall on.
#include "elem/gorel/Primitives.h"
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
};

struct FallBacks {
    int frame = 0;
    std::vector<const Shadow*> shadows;  ///< each once, in the order in which they first came
    std::vector<FallBack> batches;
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

void drawOverBatches(const Shadow& shadow, const std::vector<FallBack>& batches) {
    gorel::PixelShader shader;
    shader.alphaFunc = gorel::AlphaFunc::Off;
    shader.flags.depthTest = gorel::DepthTest::Equal;
    shader.flags.depthWrite = false;
    shader.flags.clipping = true;
    shadow.setupOwnPass(shader);

    for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
        if (batch->shadow != &shadow)
            continue;
        gorel::setWorldMatrix(batch->worldMatrix);
        if (shader.setShader(!batch->params.hasVertexColor()))
            gorel::renderPrimitive(batch->params);
    }
}

}  // namespace

void Shadow::registerFallBack(const gorel::RenderParams& params) {
    FallBacks& fallBacks = thisFrame();
    if (fallBacks.batches.size() == kMaxFallBacks || params.kind == gorel::RenderParams::Kind::FastSkinned)
        return;
    if (std::ranges::find(fallBacks.shadows, this) == fallBacks.shadows.end())
        fallBacks.shadows.push_back(this);
    const kesh::Mat4f& worldMatrix = params.worldMatrix ? *params.worldMatrix : gorel_internals::g_worldMatrix;
    fallBacks.batches.push_back({this, params, worldMatrix});
}

void Shadow::renderFallBacks() {
    const FallBacks& fallBacks = thisFrame();
    for (auto shadow = fallBacks.shadows.rbegin(); shadow != fallBacks.shadows.rend(); ++shadow)
        drawOverBatches(**shadow, fallBacks.batches);
}

void Shadow::clearFallBacks() {
    s_fallBacks.shadows.clear();
    s_fallBacks.batches.clear();
}

}  // namespace vorn
