/*
 * Manages a projected shadow: its texture, its links to the drawables that it falls on, and the
 * shader settings that draw it. A dynamic shadow without a given image gets a buffer of its own,
 * and from then on that buffer, not `blend`, decides how it is blended. `fallOn` and
 * `leaveReceivers` keep both ends of each link in step. It is drawn either as a quad of its own or
 * as a stage in a receiver's material.
 */
#include "elem/vorn/scene/Shadow.h"

#include "elem/gorel/ColorBuffer.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/Transforms.h"

#include <algorithm>
#include <utility>

namespace vorn {

using gorel::ShaderBlendMode;
using gorel::TevInput;
using gorel::TevOp;
using plim::ProjectorBlend;

kesh::DebugOption dbg_renderShadows("render/shadows/render shadows", 1, 0, 2);
kesh::DebugOption cfg_useSingleShadow("render/shadows/single shadow", 0, 0, 2);

namespace {

kesh::DebugOption dbg_renderQuadShadows("render/shadows/render quad shadows", 1, 0, 2);

}  // namespace

Shadow::Shadow() {
    // Replaces the base's default passes, so a shadow is neither opaque nor marked as moved at the
    // start.
    passMask = RenderFlag::Transparent;
}

Shadow::~Shadow() {
    // Receivers hold plain pointers to this shadow, so it has to leave them before it dies. The
    // buffer goes last.
    forgetPendingTexture();
    leaveReceivers();
    if (ownBuffer)
        gorel::destroyColorBuffer(ownBuffer);
}

void Shadow::initializeDynamicData(Renderable* owner, float maxEyeDistance, float projectionSize, float projectionDepth,
                                   plim::SurfaceResource* image) {
    caster = owner;
    dynamic = true;
    texture = image;
    maxDistance = maxEyeDistance;
    size = projectionSize;
    depth = projectionDepth;
}

void Shadow::initialize() {
    if (!dynamic || texture)
        return;
    if (!ownBuffer)
        ownBuffer = gorel::createColorBuffer(textureSize, textureSize, kEncoding);
    texture = ownBuffer;
}

bool Shadow::updateShadow(int frame) {
    if (!dbg_renderShadows)
        return false;
    // The exchange comes first, so a fixed projector is stamped with the frame too. A second call
    // in frame 7 finds 7 already stored and returns true without recalculating.
    if (std::exchange(lastUpdateFrame, frame) == frame || !dynamic)
        return true;
    initialize();
    calculateProjectionData();
    return renderShadowTexture();
}

void Shadow::renderSelf(RenderPass) {
    if (!dbg_renderQuadShadows)
        return;
    gorel::PixelShader shader;
    shader.goodDefault();
    shader.flags = {.depthWrite = false, .clipping = true};
    setupOwnPass(shader);

    const gorel::Vertex corners[] = {{.position = {bounds.min.x, bounds.min.y, quadHeight}},
                                     {.position = {bounds.max.x, bounds.min.y, quadHeight}},
                                     {.position = {bounds.max.x, bounds.max.y, quadHeight}},
                                     {.position = {bounds.min.x, bounds.max.y, quadHeight}}};
    // The corners are already in world space. The fan draws them as triangles 0, 1, 2 and 0, 2, 3.
    gorel::setWorldMatrix(kesh::Mat4f::identity);
    if (shader.setShader(false))
        gorel::renderPrimitive(kQuadIndices, corners, plim::PrimType::TriangleFan);
}

void Shadow::fallOn(Renderable* drawable) {
    if (caster && (caster == drawable || caster->isDrawableEffect(drawable)))
        return;
    // `addShadow` also returns true when the drawable's list of 10 is full, so the list itself is
    // checked: an eleventh shadow is not recorded as received. The search keeps a drawable met
    // through two cells from being listed twice.
    if (drawable->addShadow(this) && std::ranges::find(receivers, drawable) == receivers.end() &&
        drawable->shadows.contains(this))
        receivers.push_back(drawable);
}

void Shadow::leaveReceivers() {
    for (Renderable* receiver : receivers)
        receiver->removeShadow(this);
    receivers.clear();
}

ShaderBlendMode Shadow::getBlendMode() const {
    // This choice has to match the one in `getBlendOp`, or a shadow would look different as a
    // stage than in its own pass.
    switch (ownBuffer ? ProjectorBlend::AlphaBlend : blend) {
    case ProjectorBlend::Replace: return ShaderBlendMode::Opaque;
    case ProjectorBlend::AlphaBlend: return ShaderBlendMode::AlphaBlend;
    case ProjectorBlend::Add: return ShaderBlendMode::AdditiveByAlpha;
    default: return ShaderBlendMode::DarkenByAlpha;
    }
}

TevOp Shadow::getBlendOp() const {
    switch (ownBuffer ? ProjectorBlend::AlphaBlend : blend) {
    case ProjectorBlend::Replace: return TevOp::SelectA;
    case ProjectorBlend::AlphaBlend: return TevOp::BlendByTextureAlpha;
    case ProjectorBlend::Add: return TevOp::Add;
    default: return TevOp::Modulate2x;
    }
}

void Shadow::projectInto(gorel::PixelShader::Stage& stage) const {
    stage.surface = texture;
    stage.uvSource = gorel::TextureUVSource::WorldPosition;
    stage.slotFlags = gorel::SlotFlag::ClampUV | gorel::SlotFlag::NoMipMaps;
    stage.frame = 0;
    // The stage keeps a pointer, not a copy, so this shadow has to outlive every use of the stage.
    stage.textureMatrix = &textureMatrix;
}

void Shadow::setupOwnPass(gorel::PixelShader& shader) const {
    shader.blendMode = getBlendMode();
    TevOp colorOp = TevOp::SelectB;
    shader.materialColor = kesh::Color4f::WHITE.withAlpha(strength);
    // A silhouette takes its colour from the constant black and only its alpha from the texture; a
    // projector shows the texture's own colour.
    if (ownBuffer) {
        colorOp = TevOp::SelectA;
        shader.materialColor = kesh::Color4f::BLACK;
    } else if (shader.blendMode == ShaderBlendMode::Multiply) {
        const float grey = (1 - strength) * 0.5f;
        colorOp = TevOp::Add;
        shader.materialColor = {grey, grey, grey, 1};
    }
    shader.useMaterialColor = true;

    gorel::PixelShader::Stage& stage = shader.stages[0];
    stage.setColor(TevInput::Constant, colorOp, TevInput::Texture);
    // Alpha is a product: a projector of strength 0.5 over a texel of alpha 0.8 draws with 0.4.
    stage.setAlpha(TevInput::Constant, TevOp::Modulate, TevInput::Texture);
    projectInto(stage);
    shader.textureCount = shader.stageCount = 1;
}

}  // namespace vorn
