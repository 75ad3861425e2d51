// Level geometry that moves, and the registry of factories that make it by name.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/world/Thing.h"

#include <span>

namespace kesh {
class VAllocator;
}

namespace plim {
struct CollisionSectionResource;
struct RenderMeshData;
}  // namespace plim

namespace vorn {

class EffectDriver;
class MessageHandler;
class RenderMeshInstance;
class ShaderResourceMap;

struct PlatformInit {
    const char* name = nullptr;  ///< its first word selects the factory
    MessageHandler* messageHandler = nullptr;
    int meshCount = 0;
    const plim::RenderMeshData* meshes = nullptr;
    FeatureMask collidesWith = feature::kAll;                   ///< only things with one of these features meet it
    const plim::CollisionSectionResource* collision = nullptr;  ///< in platform space
    bool inEffectGraph = false;                                 ///< the meshes then get their cells from the effect
    kesh::VAllocator* allocator = nullptr;                      ///< for the platform and its meshes
};

/// Meshes and collision geometry under one world matrix, which the owner sets whenever it changes. It tells how fast
/// each of its points moves, so that characters ride on it, and hands its ground type to whatever touches it.
class Platform : public Thing {
public:
    explicit Platform(const PlatformInit& init);
    ~Platform() override;

    using Thing::isPlatform;
    Platform* isPlatform() override { return this; }
    bool isMovablePlatform() const override { return true; }

    /// Velocities are measured against the matrix from before the present frame, however often it is set in that frame.
    void setMatrix(const kesh::Mat4f& newMatrix);
    const kesh::Mat4f& getMatrix() const { return current.matrix(); }
    const kesh::Mat4f& getLastMatrix() const { return last.matrix(); }
    const kesh::Mat4f& inverseXform() const { return current.inverse(); }
    const kesh::Mat4f& lastInverseXform() const { return last.inverse(); }

    kesh::Vec3f worldToLocal(const kesh::Vec3f& point) const override;
    kesh::Vec3f localToWorld(const kesh::Vec3f& point) const override;
    kesh::Quat4f getOrient() const override;
    kesh::Vec3f getVelocity() const override;
    /// Includes the push of a conveyor.
    kesh::Vec3f getPointVelocity(const kesh::Vec3f& point) const override;

    bool collideMovingSphere(const MovingSphereCollisionData& sweep, SimCollisionResult* result) const override;
    bool containsPoint(Thing* asker, const kesh::Vec3f& point, std::uint32_t mask,
                       plim::PlimCollisionResult* result) const override;
    bool collideBox(const kesh::BoundingBox& box, const kesh::DualMat4f& frames, std::uint32_t mask,
                    plim::PlimCollisionResult* result) const override;
    bool collideBox(const kesh::BoundingBox& box, std::uint32_t mask, SimCollisionResult* result) const override;
    bool collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                       SimCollisionResult* result) const override;
    bool collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                        SimCollisionResult* result) const override;

    /// Both go to the message handler, if there is one.
    void onMessage(const Message& message) override;
    /// The owner that hears what is done to the platform, usually its node; may be null.
    MessageHandler* getMessageHandler() const { return messageHandler; }
    EffectGraph* getContainingEffect() override;

    /// A ground type that nothing could notice takes the platform out of the thing tree. A solid one makes it an
    /// obstacle.
    virtual void setGroundType(const plim::GroundType& type);
    virtual plim::GroundType getGroundType() const { return groundType; }
    /// The node's four game inputs have changed.
    virtual void onPlatformInputChanged(float /*x*/, float /*y*/, float /*z*/, float /*w*/) {}

    /// Announces the meshes to `driver`, which may be null and may die first, and withdraws them from the last one.
    virtual void setEffectDriver(EffectDriver* driver);
    virtual void setAlpha(float alpha);
    virtual bool canRecieveShadows() const;
    /// Puts the meshes into these cells, and the platform itself into the first.
    void setDynamicCells(const plim::CellSet& ids);
    void setLODAlpha(float alpha);
    void setSortOffset(float offset);
    void setLightAsCritter(bool on);
    void useShaderResourceMap(const ShaderResourceMap& map, bool fromData);

    std::span<RenderMeshInstance> getMeshes() const;
    const plim::CollisionSectionResource* getCollision() const { return collision; }
    /// What the platform was made on, for `kesh::deleteObj`.
    kesh::VAllocator& getAllocator() const { return allocator; }

    FeatureMask collidesWith;
    /// When not 0, a conveyor pushes horizontally away from the origin at this speed, and not along its push vector.
    float radialPush = 0.0f;

private:
    /// A matrix that works out its inverse when first asked.
    class Placement {
    public:
        Placement() = default;
        explicit Placement(const kesh::Mat4f& matrix) : forward(matrix), inverseValid(false) {}

        const kesh::Mat4f& matrix() const { return forward; }
        const kesh::Mat4f& inverse() const;

    private:
        kesh::Mat4f forward;
        mutable kesh::Mat4f backward;
        mutable bool inverseValid = true;
    };

    static constexpr std::uint32_t kNeverSet = 0;

    bool movedThisFrame() const;
    kesh::Vec3f motionAt(const kesh::Vec3f& point) const;
    bool pushes() const;
    kesh::Vec3f worldPushAt(const kesh::Vec3f& point) const;
    bool admits(const Thing* asker, std::uint32_t mask) const;
    bool admitsSweep(const MovingSphereCollisionData& sweep) const;
    bool finishHit(bool hit, plim::PlimCollisionResult* result) const;

    Placement current;
    Placement last;  ///< from before the frame in which the matrix was last set
    std::uint32_t setFrame = kNeverSet;
    plim::GroundType groundType;
    MessageHandler* messageHandler;
    const plim::CollisionSectionResource* collision;
    kesh::VAllocator& allocator;
    RenderMeshInstance* meshes = nullptr;
    std::size_t meshCount = 0;
    kesh::WeakPtr<EffectDriver> effectDriver;
};

/// Makes a platform on `init.allocator`; null when that refuses.
using PlatformFactory = Platform* (*)(const PlatformInit& init);

/// Replaces any factory of that name. A null name sets the factory for names that have none. Safe before `main`.
void registerPlatformFactory(const char* name, PlatformFactory factory);

/// Asks the factory of the first word of `init.name`, else the default one; without either, makes a plain platform.
Platform* makePlatform(const PlatformInit& init);

}  // namespace vorn
