#include "main/objects/WendlePlatform.h"

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "main/framework/GameFeatures.h"

#include <cstring>

namespace game {

WendlePlatform::WendlePlatform(const vorn::PlatformInit& init)
    : vorn::Platform(init), ownerNode(dynamic_cast<vorn::PlatformNode*>(init.messageHandler)) {
    if (ownerAttr("wendlePushable") != vorn::Node::kNoAttr)
        addFeatures(feature::kLookAtMe);
    const int shadowAttr = ownerAttr("wendleCastsShadow");
    if (shadowAttr == vorn::Node::kNoAttr)
        return;
    const bool casts = ownerNode->attr(shadowAttr) > 0.0f;
    for (vorn::RenderMeshInstance& mesh : getMeshes())
        mesh.castsShadow = casts;
}

float WendlePlatform::getWalkVolume() const {
    return ownerValue(ownerAttr("wendleLoudness"), 1.0f);
}

void WendlePlatform::playFootfall(int /*rightFoot*/, vorn::Thing* walker, kesh::Vec3f /*position*/) {
    if (!walker || !walker->isCritter())
        return;
    // PENDING(game::Critter::getSpecies)
}

kesh::VAllocator& platformAllocator() {
    static kesh::MallocAllocator allocator;
    return allocator;
}

vorn::Platform* WendlePlatform::factory(const vorn::PlatformInit& init) {
    return newPlatform<WendlePlatform>(init);
}

int WendlePlatform::ownerAttr(const char* name) const {
    return ownerNode ? ownerNode->lookupCustomNumericAttr(name) : vorn::Node::kNoAttr;
}

float WendlePlatform::ownerValue(int index, float fallback) const {
    return index == vorn::Node::kNoAttr ? fallback : ownerNode->attr(index);
}

const char* WendlePlatform::ownerString(const char* name) const {
    return ownerNode ? ownerNode->getCustomStringAttr(name) : nullptr;
}

const char* WendlePlatform::typeArgument(const vorn::PlatformInit& init) {
    const char* blank = init.name ? std::strchr(init.name, ' ') : nullptr;
    return blank ? blank + 1 : nullptr;
}

}  // namespace game
