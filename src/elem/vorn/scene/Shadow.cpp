#include "elem/vorn/scene/Shadow.h"

#include "elem/gorel/RenderTarget.h"

#include <algorithm>

namespace vorn {

using gorel::ShaderBlendMode;
using gorel::TevInput;
using gorel::TevOp;
using plim::ProjectorBlend;

kesh::DebugOption dbg_renderShadows("render/shadows/render shadows", 1, 0, 2);
kesh::DebugOption cfg_useSingleShadow("render/shadows/single shadow", 0, 0, 2);

Shadow::Shadow() {
    passMask = RenderFlag::Transparent;
}

Shadow::~Shadow() {
    leaveReceivers();
    if (ownBuffer)
        gorel::destroyColorBuffer(ownBuffer);
}

void Shadow::renderSelf(RenderPass) {
    // PENDING(vorn::Shadow::renderSelf)
}

void Shadow::fallOn(Renderable* drawable) {
    if (caster && (caster == drawable || caster->isDrawableEffect(drawable)))
        return;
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
    stage.textureMatrix = &textureMatrix;
}

void Shadow::setupOwnPass(gorel::PixelShader& shader) const {
    shader.blendMode = getBlendMode();
    TevOp colorOp = TevOp::SelectB;
    shader.materialColor = kesh::Color4f::WHITE.withAlpha(strength);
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
    stage.setAlpha(TevInput::Constant, TevOp::Modulate, TevInput::Texture);
    projectInto(stage);
    shader.textureCount = shader.stageCount = 1;
}

}  // namespace vorn
