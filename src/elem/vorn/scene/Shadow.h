// A texture projected onto drawables: a character's shadow, rendered every frame, or a fixed projector.
#pragma once

#include "elem/gorel/PixelShader.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/ProjectorBlend.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/scene/Renderable.h"

#include <vector>

namespace gorel {
struct RenderParams;
}

namespace vorn {

/// "render/shadows/render shadows"
extern kesh::DebugOption dbg_renderShadows;
/// "render/shadows/single shadow": a shadow falls only around the first thing in its way.
extern kesh::DebugOption cfg_useSingleShadow;

class Shadow : public Renderable {
public:
    static constexpr int TEXTURE_SIZE = 64;
    static constexpr std::uint16_t kQuadIndices[] = {0, 1, 2, 3};

    /// The renderer looks it up for each level. No kind of shadow samples it.
    static inline const plim::SurfaceResource* fadeoutTexture = nullptr;

    /// Makes the buffer in which a silhouette is drawn before it is blurred.
    static void initShadows();
    /// Renders the textures that `updateShadow` asked for since the last call, in two passes for all of them. Only those
    /// of shadows that fall on something, or are drawn as quads, are drawn: the others wait, and are rendered by a later
    /// call in the same frame if something has taken them by then.
    static void renderPendingTextures();

    Shadow();
    /// Takes itself off its receivers.
    ~Shadow() override;

    /// Makes it the shadow of `owner`. Without `image` it renders the owner's silhouette.
    void initializeDynamicData(Renderable* owner, float maxEyeDistance, float projectionSize, float projectionDepth,
                               plim::SurfaceResource* image);
    /// Makes it a projector that fills the cube from -0.5 to 0.5 as `placement` carries it into the world.
    void setCustomAttributes(const kesh::Mat4f& placement, plim::SurfaceResource* image, float alpha,
                             plim::ProjectorBlend mode, int frame);
    /// Gives a dynamic shadow without a texture its own buffer.
    void initialize();

    /// Brings `bounds` up to date, and tells whether and how far from `eye` it is in use.
    bool checkMaxDistance(const kesh::Vec3f& eye, float* distance);
    /// Brings the projection up to date and asks for the texture to be rendered, at most once a frame. False when
    /// there is nothing to render.
    bool updateShadow(int frame);

    const kesh::BoundingBox& getRenderExtents() const override { return bounds; }
    /// Draws the quad of a world-projected shadow.
    void renderSelf(RenderPass pass) override;

    /// Hands itself to `drawable`, unless that is its caster, one of the caster's effects, or refuses it.
    void fallOn(Renderable* drawable);
    void leaveReceivers();
    /// For single-shadow mode: the box around the place where the caster, swept away from the light, meets the world.
    std::optional<kesh::BoundingBox> findSingleLanding() const;

    /// How it is drawn in a pass of its own, and as a stage of a material.
    gorel::ShaderBlendMode getBlendMode() const;
    gorel::TevOp getBlendOp() const;
    /// Makes `shader` draw it in a pass of its own: its one stage, its texture, its colour and its blending.
    void setupOwnPass(gorel::PixelShader& shader) const;
    /// Makes the slot of `stage` sample it.
    void projectInto(gorel::PixelShader::Stage& stage) const;

    /// Notes a batch that is to be drawn again with this shadow, a skinned one with the bone matrices that it has now.
    /// Those beyond 2048 in a frame are dropped.
    void registerFallBack(const gorel::RenderParams& params);
    /// Both follow an opaque pass.
    static void renderFallBacks();
    static void clearFallBacks();
    static void shouldBeNoFallBacks() {}

    int lastUpdateFrame = -1;
    bool dynamic = false;         ///< finds its receivers anew in every frame
    bool fixedBounds = false;     ///< `bounds` does not follow a caster
    bool enabled = true;          ///< in single-shadow mode
    bool worldProjected = false;  ///< drawn as a quad in the transparent pass, not on receivers
    kesh::BoundingBox bounds;     ///< the volume that it falls into
    float quadHeight = 0;
    float size = 0;       ///< the width and height of the projection
    float depth = 0;      ///< of the projection; 0 stands for a third of `size`
    float strength = 1;   ///< the alpha of a projector
    float intensity = 1;  ///< the weight of the blurred silhouette
    float maxDistance = 25;
    plim::ProjectorBlend blend = plim::ProjectorBlend::Multiply;
    plim::SurfaceResource* ownBuffer = nullptr;  ///< owned
    plim::SurfaceResource* texture = nullptr;
    kesh::Mat4f projection;
    kesh::Mat4f view;           ///< from the light
    kesh::Mat4f textureMatrix;  ///< from the world to the texture
    Renderable* caster = nullptr;
    std::vector<Renderable*> receivers;
    kesh::Vec3f direction;  ///< towards the light; the caster's lighting steers it
    int textureSize = TEXTURE_SIZE;

private:
    static constexpr plim::SurfaceEncoding kEncoding = plim::SurfaceEncoding::I4;

    void calculateProjectionData();
    bool renderShadowTexture();
    static void renderTextures(const std::vector<Shadow*>& batch);
    void forgetPendingTexture();
};

}  // namespace vorn
