/*
 * Keeps one shared shader that draws whatever it is given in a single flat colour. initDarkShader
 * has to run before the first draw; setDarkShaderAlpha then changes just the colour.
 */
#include "elem/vorn/body/DarkShader.h"

#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/scene/GameShader.h"

namespace vorn {
namespace {

GameShader& darkShader() {
    static kesh::NeverDestroyed<GameShader> s_darkShader;
    return *s_darkShader;
}

}  // namespace

void initDarkShader() {
    // Static because the shader stays bound to its material after this call returns.
    static plim::GameShaderResource s_emptyMaterial{};
    darkShader().initialize(s_emptyMaterial, nullptr);
    darkShader().validateReally();

    // One untextured stage that gives the constant colour, whichever way a triangle faces.
    gorel::PixelShader& shader = darkShader().pixelShader;
    // The stages are replaced after validateReally, so that validation does not overwrite them.
    // With the depth test at Always and no depth written, the order of the batches does not
    // matter.
    shader = {};
    shader.stageCount = 1;
    shader.stages[0].setColor(gorel::TevInput::Constant, gorel::TevOp::SelectA, gorel::TevInput::Constant);
    shader.stages[0].setAlpha(gorel::TevInput::Constant, gorel::TevOp::SelectA, gorel::TevInput::Constant);
    shader.materialColor = kesh::Color4f::BLACK;
    shader.useMaterialColor = true;
    shader.alphaFunc = plim::AlphaFunc::Off;
    shader.flags = {.depthWrite = false, .depthTest = gorel::DepthTest::Always, .culling = gorel::Culling::None};
}

void setDarkShaderAlpha(float alpha) {
    darkShader().pixelShader.materialColor = {alpha, alpha, alpha, alpha};
}

void renderDarkPrimitive(const gorel::RenderParams& params, bool noSetup) {
    if (noSetup)
        darkShader().renderPrimitiveNoSetup(params, false);
    else
        darkShader().renderPrimitive(params, false);
}

}  // namespace vorn
