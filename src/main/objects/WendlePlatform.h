// The base of the game's platforms: the link to the node that made one, and the footfalls of those who walk on it.
#pragma once

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Platform.h"

#include <utility>

namespace vorn {
class PlatformNode;
}

namespace game {

class Critter;
struct FootFallData;

/// A platform that a level graph's platform node made, or that was made without a node. It reads the designer's
/// "wendlePushable" and "wendleCastsShadow" from its node.
class WendlePlatform : public vorn::Platform {
public:
    explicit WendlePlatform(const vorn::PlatformInit& init);
    ~WendlePlatform() override = default;

    using vorn::Platform::isPlatform;
    vorn::Platform* isPlatform() override { return this; }

    /// The node that made the platform, or null.
    vorn::PlatformNode* owner() const { return ownerNode; }
    /// The owner's "wendleLoudness", 1 without one.
    float getWalkVolume() const;
    /// Plays the step of `walker` at `position` (world space) on this platform's surface.
    void playFootfall(int rightFoot, vorn::Thing* walker, kesh::Vec3f position);

    /// The factory of every type name that has none of its own.
    static vorn::Platform* factory(const vorn::PlatformInit& init);

protected:
    /// The index of the owner's custom numeric attribute, or `vorn::Node::kNoAttr`.
    int ownerAttr(const char* name) const;
    /// The value of such an attribute, or `fallback` when there is none.
    float ownerValue(int index, float fallback) const;
    /// The owner's custom string attribute, or null.
    const char* ownerString(const char* name) const;
    /// The text after the first blank of the platform's type name, or null when it has no blank.
    static const char* typeArgument(const vorn::PlatformInit& init);
    void addFeatures(vorn::FeatureMask bits) { setFeatures(getFeatures() | bits); }

private:
    /// The entry of the "footfalls" table for this surface and walker, or null.
    const FootFallData* surfaceFootfall(const Critter& walker) const;

    vorn::PlatformNode* ownerNode;
};

/// What the game's platforms and their meshes are made on. A platform is freed by its node through its allocator,
/// or by the world with plain `delete` once it has destroyed itself, so the two must meet on the current heap.
kesh::VAllocator& platformAllocator();

/// Makes a `T` from the creation record and `args` on `platformAllocator`; null when that refuses.
template <class T, class... Args>
vorn::Platform* newPlatform(const vorn::PlatformInit& init, Args&&... args) {
    vorn::PlatformInit ours = init;
    ours.allocator = &platformAllocator();
    return kesh::newObj<T>(*ours.allocator, ours, std::forward<Args>(args)...);
}

}  // namespace game
