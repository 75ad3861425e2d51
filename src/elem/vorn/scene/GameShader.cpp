/*
 * Turns a material record into pixel shader state on demand and draws batches with it. A new
 * record or a changed fade only clears `valid`; the next `hasAlpha` or `renderPrimitive` runs
 * `validateReally`, which leaves the stages to `MaterialKinds` and notes how many there are.
 * `renderPrimitive` then appends the shadow stages, sets the shader and draws, and shadows that
 * found no stage get the batch afterwards. Textures scroll and step by one clock that all
 * materials share.
 */
#include "elem/vorn/scene/GameShader.h"

#include "elem/gorel/Glow.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/Transforms.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/MaterialKinds.h"
#include "elem/vorn/scene/RenderList.h"
#include "elem/vorn/scene/Shadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vorn {
namespace {

using gorel::AlphaFunc;

constexpr float kSecondsPerDay = 86400;
/// One of the eight hardware stages stays free for the emissive light.
constexpr int kMaxSlotsWithShadows = 7;

float s_textureAnimClock = 0;

kesh::DebugOption dbg_renderFallbackShadows("render/shadows/render fallbacks", 1, 0, 2);
kesh::DebugOption dbg_forceFallbackShadows("render/shadows/force fallback mode", 0, 0, 2);

// A scrolling axis ignores its resting offset and takes the fraction of the distance travelled. At
// 10 seconds a speed of 0.25 gives 2.5 - 2 = 0.5, and a speed of -0.12 gives -1.2 + 2 = 0.8.
float scrolled(float offset, float speed) {
    if (speed == 0)
        return offset;
    const float travelled = s_textureAnimClock * speed;
    return travelled - std::floor(travelled);
}

void chooseDepthTest(plim::DepthTestMode mode, gorel::DepthTest& test) {
    if (mode == plim::DepthTestMode::Default || mode == plim::DepthTestMode::LessOrEqual)
        test = gorel::DepthTest::LessEqual;
    else if (mode == plim::DepthTestMode::AlwaysPass)
        test = gorel::DepthTest::Always;
}

}  // namespace

void advanceTextureAnimClock(float seconds) {
    g_textureAnimDelta = seconds;
    // Wrapping bounds the float, whose steps would otherwise grow coarser as the clock runs on.
    s_textureAnimClock = kesh::positiveMod(s_textureAnimClock + seconds, kSecondsPerDay);
}

float getTextureAnimClock() {
    return s_textureAnimClock;
}

void GameShader::initialize(const plim::GameShaderResource& material, Renderable* owner) {
    if (owner) {
        shadows = owner->shadows;
        pixelShader.lightCount = owner->getLightCount();
        std::copy_n(owner->getLightIndices(), pixelShader.lightCount, pixelShader.lights.begin());
    } else {
        shadows.clear();
    }
    // Records are compared by address. The same one again needs a rebuild only if it animates,
    // since frames and scroll offsets are worked out from the clock during the rebuild.
    if (&material != resource)
        useNewResource(material);
    else if (isAnimating())
        invalidate();
}

void GameShader::useNewResource(const plim::GameShaderResource& material) {
    // Records are loaded into writable memory, and materials keep their tints and the animating flag there.
    resource = const_cast<plim::GameShaderResource*>(&material);
    checkAnimating();
    invalidate();
}

// Sets the flag but never clears it, so a record that is already marked stays animated even if
// none of its textures move.
void GameShader::checkAnimating() {
    const auto moves = [](const plim::GameShaderTexture& texture) {
        return texture.frameRate != 0 || texture.scrollSpeed.get() != kesh::Vec2f::zero;
    };
    if (!isAnimating() && std::ranges::any_of(resource->textures(), moves))
        resource->animating = 1;
}

bool GameShader::isEqual(const plim::GameShaderResource& other) const {
    // The sizes are compared first, so that `memcmp` stays within both records. Tints are written
    // into the record, so a tinted one no longer equals its untinted twin.
    return resource && resource->usedSize() == other.usedSize() && std::memcmp(resource, &other, other.usedSize()) == 0;
}

// The alpha test, culling and depth test are set before the build because a kind may override
// them. The stage counts are taken after it, so that `validateShadowsReally` can cut back to them.
void GameShader::validateReally() {
    if (!resource)
        return;
    setupMaterial();
    pixelShader.glow = resource->glow;

    const AlphaFunc alphaFunc = resource->alphaFunction;
    pixelShader.alphaFunc = alphaFunc == AlphaFunc::Default ? AlphaFunc::Greater : alphaFunc;
    // The reference shrinks along with the fade, so alpha that is faded too keeps its relation to
    // it: 0.6 against 0.5 becomes 0.3 against 0.25 at half fade.
    pixelShader.alphaRef = resource->alphaReference * gameAlpha;
    // Checked before the build, which may replace the function with `Off` and so hide an unknown
    // value.
    const bool knownAlphaFunc = pixelShader.alphaFunc >= AlphaFunc::Off && pixelShader.alphaFunc <= AlphaFunc::Always;

    const bool doubleSided = resource->flags.get().has(plim::MaterialFlag::DoubleSided);
    pixelShader.flags.lighting = true;
    pixelShader.flags.culling = doubleSided ? gorel::Culling::None : gorel::Culling::Front;
    chooseDepthTest(resource->depthTest, pixelShader.flags.depthTest);

    valid = MaterialKinds(*this).build() && knownAlphaFunc;
    baseTextureCount = pixelShader.textureCount;
    baseStageCount = pixelShader.stageCount;
}

bool GameShader::hasAlpha() {
    if (!valid)
        validateReally();
    return transparent;
}

void GameShader::setGameAlpha(float alpha) {
    // A changed fade needs a full rebuild, not just a new colour, because the blend mode and depth
    // writes can depend on it.
    if (std::exchange(gameAlpha, alpha) != alpha)
        invalidate();
}

void GameShader::setLodAlpha(float alpha) {
    if (std::exchange(lodAlpha, alpha) != alpha)
        invalidate();
}

kesh::Color3f GameShader::setAmbientColor(const kesh::Color3f& color) {
    return exchangeColor(resource->ambient, color);
}

kesh::Color3f GameShader::setEmissiveColor(const kesh::Color3f& color) {
    return exchangeColor(resource->emissive, color);
}

kesh::Color3f GameShader::setDiffuseColor(const kesh::Color3f& color) {
    return exchangeColor(resource->diffuse, color);
}

// Needs a bound record. The new tint reaches `pixelShader` at once, and `valid` is left as it is.
kesh::Color3f GameShader::exchangeColor(plim::Be<kesh::Color3f>& field, const kesh::Color3f& color) {
    const kesh::Color3f previous = std::exchange(field, color);
    setupMaterial();
    return previous;
}

void GameShader::setupMaterial() {
    const bool separate = resource->flags.get().has(plim::MaterialFlag::SeparateAmbient);
    // Without the flag the diffuse tint also answers ambient light, and the record's ambient
    // colour has no effect here.
    pixelShader.ambientReflectance = {separate ? resource->ambient : resource->diffuse, 1};
    pixelShader.diffuse = {resource->diffuse, 1};
    pixelShader.emissive = {resource->emissive, 1};
}

void GameShader::setTexture(int slot, int textureIndex) {
    if (textureIndex >= std::ssize(resource->textures()))
        return invalidateTexture(slot);
    const plim::GameShaderTexture& texture = resource->textureSlots[textureIndex];
    setupTexture(slot, texture, texture.rotation);
}

void GameShader::invalidateTexture(int slot) {
    pixelShader.setTexture(slot, nullptr, gorel::TextureUVSource::Default, {});
}

void GameShader::setupTexture(int slot, const plim::GameShaderTexture& texture, float rotation) {
    const char* const name = texture.name();
    // A texture with a name is looked up as a resource; one without brings its own surface.
    pixelShader.setTexture(slot, name ? findResource<plim::SurfaceResource>(name) : texture.surface(), texture.uvSource,
                           texture.slotFlags);
    gorel::PixelShader::Stage& stage = pixelShader.stages[slot];
    // With a frame rate the clock picks the frame: at 12.5 seconds and a rate of 4 it is 50. It is
    // not wrapped to the number of frames here.
    stage.frame = texture.frameRate != 0 ? s_textureAnimClock * texture.frameRate : texture.frame.get();

    kesh::Mat4f& matrix = textureMatrices[slot];
    // The stage keeps a pointer into `textureMatrices`, so each slot needs an entry of its own
    // there.
    stage.textureMatrix = &matrix;
    if (texture.matrixMode == plim::GameShaderTexture::MatrixMode::Explicit) {
        matrix = texture.matrix;
        return;
    }
    const kesh::Vec2f fixed = texture.offset;
    const kesh::Vec2f speed = texture.scrollSpeed;
    const kesh::Vec2f offset{scrolled(fixed.x, speed.x), scrolled(fixed.y, speed.y)};
    // A transform that changes nothing is left out altogether.
    if (offset == kesh::Vec2f::zero && rotation == 0 && texture.scale == 1)
        stage.textureMatrix = nullptr;
    else
        matrix.loadTextureMatrix(texture.scale, rotation, offset);
}

void GameShader::renderPrimitive(const gorel::RenderParams& params, bool clip) {
    if (!valid)
        validateReally();
    if (!valid)
        return;
    pixelShader.flags.clipping = clip;
    // The shadow stages and the clipping flag must be in place before `setShader`. If that fails,
    // `valid` drops, the batch is not drawn, and the next call tries a rebuild.
    validateShadowsReally();
    valid = pixelShader.setShader(!params.hasVertexColor());
    renderPrimitiveNoSetup(params, clip);
}

// Relies on the shader and the fallback mask that the last `renderPrimitive` left behind.
void GameShader::renderPrimitiveNoSetup(const gorel::RenderParams& params, bool) {
    if (!valid)
        return;
    gorel::setCenterOfInterest(params.geometry.centerOfInterest);
    gorel::renderPrimitive(params);
    processFallbackShadows(params);
}

void GameShader::validateShadowsReally() {
    fallbackMask = 0;
    // Cutting back to the base counts removes the stages that the previous batch appended for its
    // shadows, without a rebuild.
    pixelShader.textureCount = baseTextureCount;
    pixelShader.stageCount = baseStageCount;
    if (!dbg_renderShadows || transparent || gorel_internals::g_inGlow)
        return;

    for (std::size_t i = 0; i < shadows.size(); ++i) {
        const Shadow& shadow = *shadows[i];
        // A shadow that was not updated in this frame is left out entirely, without a fallback
        // either.
        if (shadow.lastUpdateFrame != g_currentFrame)
            continue;
        // With five base stages, two shadows at full strength take stages 5 and 6, and a third
        // goes to the fallback pass. So does a shadow that is still fading in or out, even when
        // stages are free.
        if (dbg_forceFallbackShadows || pixelShader.stageCount >= kMaxSlotsWithShadows || shadow.strength < 1) {
            fallbackMask |= 1u << i;
            continue;
        }
        // A stage samples the slot of its own number, so the kind's untextured stages leave empty slots before it.
        gorel::PixelShader::Stage& stage = pixelShader.stages[pixelShader.stageCount++] = {};
        pixelShader.textureCount = pixelShader.stageCount;
        shadow.projectInto(stage);
        // A silhouette only darkens what lies under it; a projector's own picture is the blend's first input, since
        // with zero there "multiply" and "replace" would black the receiver out and "add" would show nothing.
        const gorel::TevInput source = shadow.ownBuffer ? gorel::TevInput::Zero : gorel::TevInput::Texture;
        stage.setColor(source, shadow.getBlendOp(), gorel::TevInput::Previous);
        // Alpha passes through unchanged, so a shadow affects neither the alpha test nor the
        // blending.
        stage.setAlpha(gorel::TevInput::Previous, gorel::TevOp::SelectB, gorel::TevInput::Previous);
    }
}

void GameShader::processFallbackShadows(const gorel::RenderParams& params) const {
    if (fallbackMask == 0 || !dbg_renderFallbackShadows || !pixelShader.flags.depthWrite)
        return;
    for (std::size_t i = 0; i < shadows.size(); ++i) {
        // The bits are indices into `shadows`, so the list must still be the one that the mask was
        // made from.
        if (fallbackMask >> i & 1)
            shadows[i]->registerFallBack(params);
    }
}

}  // namespace vorn
