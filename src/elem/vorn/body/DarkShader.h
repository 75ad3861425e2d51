// The one flat material in which shadow casters draw their silhouettes.
#pragma once

namespace gorel {
struct RenderParams;
}

namespace vorn {

/// Sets it up, in opaque black.
void initDarkShader();
/// All four components of its colour become `alpha`.
void setDarkShaderAlpha(float alpha);
/// `noSetup` is for a batch that directly follows another dark one.
void renderDarkPrimitive(const gorel::RenderParams& params, bool noSetup);

}  // namespace vorn
