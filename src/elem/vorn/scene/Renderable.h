// The base of everything that the scene renderer draws.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/FixedVector.h"
#include "elem/kesh/util/Flags.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace gorel {
class Light;
}

namespace vorn {

class Cell;
class GameShader;
class Renderable;
class Shadow;

/// The passes that a drawable takes part in, and the state that the cell graph keeps beside them.
enum class RenderFlag : std::uint32_t {
    Opaque = 0x1,
    NeedsSetup = 0x2,  ///< `setupRender` runs before the next draw
    Transparent = 0x4,
    PlainOpaque = 0x8,  ///< a mesh whose opaque material does not glow
    OpaqueGlow = 0x10,
    TransparentGlow = 0x20,
    Dark = 0x40,  ///< the pass in which a shadow's caster draws its silhouette; it has no list
    Portal = 0x80,
    PlainTransparent = 0x100,  ///< a mesh whose transparent material does not glow
    Moved = 0x200,             ///< its cell refreshes its bounds and its shadows in the next frame
    NeedsClipping = 0x1000,    ///< its box is not wholly inside the frustum
    Persistent = 0x2000,       ///< left to its owner, and kept from frame to frame
};
KESH_FLAGS(RenderFlag);
using RenderFlags = kesh::Flags<RenderFlag>;

/// A pass goes by the flag that enrols a drawable in it.
using RenderPass = RenderFlag;

/// One entry of a render list.
struct RenderableInfo {
    Renderable* renderable = nullptr;
    int shaderHandle = 0;  ///< equal for drawables that share their material
    /// From the eye to the nearest point of the world box (to its centre from inside), plus the sort offset.
    float sortDistance = 0;
    float extentDistance = 0;  ///< from the eye to the world box; 0 inside
};

/// The projected shadows that fall on one drawable.
using ShadowList = kesh::FixedVector<Shadow*, 10>;

class Renderable {
public:
    static constexpr int kMaxLights = 5;
    static constexpr int kWendleLights = 4;
    using LightList = kesh::FixedVector<gorel::Light*, kMaxLights>;

    enum class ObjectType { Mesh = 0, Other = 1, Particles = 2 };

    Renderable() = default;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;
    /// Takes itself off every shadow that it receives.
    virtual ~Renderable();

    /// The distance from the eye beyond which it fades out.
    virtual float getMaxDistance();
    /// Its cells, when it lies in several. Callers take the cell at hand for an empty result.
    virtual std::span<Cell* const> getCells() { return {}; }
    virtual void setAlpha(float) {}
    virtual void setLODAlpha(float) {}
    /// Whether `other` is an effect that this drawable draws itself, and so must not shadow.
    virtual bool isDrawableEffect(Renderable* /*other*/) { return false; }
    /// The `getLightCount()` lights to draw it with: its own when it has them, else those that `getLights` chose.
    virtual gorel::Light** getLightIndices();
    virtual int getLightCount();
    /// Draws it with no more than the first `count` of those lights until they are chosen or fitted again.
    void setLightCount(int count);
    virtual kesh::Quat4f getOrient() const;
    virtual ObjectType getObjectType() { return ObjectType::Other; }
    virtual float getSortOffset() const { return 0; }
    virtual int getShaderHandle() { return -1; }
    /// Runs before it enters the render lists, while `RenderFlag::NeedsSetup` is set. It may change the passes.
    virtual void setupRender(const RenderableInfo&) {}
    virtual void renderSelf(RenderPass pass, const RenderableInfo&) { renderSelf(pass); }
    virtual void renderSelf(RenderPass) {}
    /// Draws with `shader` in place of its own material. The dark pass gives none.
    virtual void renderSelfShader(RenderPass, GameShader* /*shader*/) {}
    /// In world space.
    virtual const kesh::BoundingBox& getRenderExtents() const = 0;
    /// Chooses the strongest lights that reach `worldBox`, from its cells (or `cell`) and from the static lights.
    virtual void getLights(Cell* cell);
    virtual bool isACritter() { return false; }
    virtual bool receivesShadows() { return false; }
    /// How far below its feet a character's ground probe (solid surfaces, no characters) hits, within `reach`.
    /// Its shadow then ends just under that ground.
    virtual std::optional<float> findGroundBelow(float /*reach*/) const { return std::nullopt; }

    /// After a move: drops the shadows that it had and takes those of its cells (or `cell`) that reach it now.
    void updateLightsAndShadows(Cell* cell);
    /// False when it refuses, as a character does the shadow of another. The caller lists it among the receivers.
    bool addShadow(Shadow* received);
    void removeShadow(Shadow* received);

    /// Gives it four lights of its own, as characters have, or takes them away.
    void useWendleLights(bool on);
    bool hasWendleLights() const { return wendleLights[0] != nullptr; }
    /// Fits its own lights to those of `cell`, blending for five seconds after a change of cell, and steers `shadow`.
    /// Does nothing without own lights or without a cell.
    void updateWendleLighting(Cell* cell);

    int frameStamp = -1;  ///< the frame in which the cell graph last handled it
    ShadowList shadows;
    LightList lights;
    Shadow* shadow = nullptr;  ///< the one that it casts; not owned
    float distanceAlpha = 1;   ///< stepped by the cell graph around the maximum distance
    RenderFlags passMask = RenderFlag::Opaque | RenderFlag::Moved;
    /// The render extents as the cell graph last saw them.
    mutable kesh::BoundingBox worldBox;

private:
    struct PreviousLight {
        kesh::Color3f color;
        kesh::Vec3f direction;
    };

    bool reportsWendleLights() const;
    void leaveShadows();
    void beginLightBlend();
    void stepLightBlend();

    std::array<gorel::Light*, kWendleLights> wendleLights{};
    int wendleLightCount = 0;
    kesh::FixedVector<PreviousLight, kWendleLights> previousLights;  ///< its own lights as it left the last cell
    Cell* lightingCell = nullptr;
    float blendTime = 0;  ///< seconds of that blend left
};

}  // namespace vorn
