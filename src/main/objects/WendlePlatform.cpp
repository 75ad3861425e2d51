/*
 * Links a platform to the graph node that made it and plays the steps of critters that walk on it.
 * The constructor finds the node through the message handler, and later reads of designer
 * attributes go through the `owner...` helpers, which also answer for a platform without a node. A
 * footfall first looks for an entry for this surface and walker, and falls back to the walk sound
 * of the walker's species.
 */
#include "main/objects/WendlePlatform.h"

#include "elem/kesh/memory/VAllocator.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/FootFallData.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/PlaySound.h"
#include "main/player/SquadController.h"

#include <cstring>
#include <string>

namespace game {
namespace {

/// The loaded resource of that name; null for a null name or one that nothing holds.
template <class T>
const T* findOptional(const char* name) {
    return name ? vorn::findResource<T>(name) : nullptr;
}

}  // namespace

// A handler that is null or no platform node leaves `ownerNode` null. "wendlePushable" counts by
// its presence, so even a value of 0 adds the feature, while "wendleCastsShadow" counts by its
// value. Without the shadow attribute the meshes keep their setting.
WendlePlatform::WendlePlatform(const vorn::PlatformInit& init)
    : vorn::Platform(init), ownerNode(dynamic_cast<vorn::PlatformNode*>(init.messageHandler)) {
    if (ownerAttr("wendlePushable") != vorn::Node::kNoAttr)
        addFeatures(feature::kLookAtMe);
    const int shadowAttr = ownerAttr("wendleCastsShadow");
    if (shadowAttr == vorn::Node::kNoAttr)
        return;
    // An index other than `kNoAttr` means that there is an owner, so no null check is needed.
    const bool casts = ownerNode->attr(shadowAttr) > 0.0f;
    for (vorn::RenderMeshInstance& mesh : getMeshes())
        mesh.castsShadow = casts;
}

float WendlePlatform::getWalkVolume() const {
    return ownerValue(ownerAttr("wendleLoudness"), 1.0f);
}

void WendlePlatform::playFootfall(int rightFoot, vorn::Thing* walker, kesh::Vec3f position) {
    Critter* critter = walker ? walker->isCritter() : nullptr;
    if (!critter)
        return;
    const std::string species = critter->getSpecies().name.c_str();
    // A found entry replaces the species' sound altogether, even if its effect and sound both turn
    // out null.
    if (const FootFallData* footfall = surfaceFootfall(*critter)) {
        const plim::NodeGraphResource* effect = findOptional<plim::NodeGraphResource>(footfall->pickEffect());
        const plim::SoundDataResource* sound = findOptional<plim::SoundDataResource>(footfall->pickSound());
        const kesh::Mat4f at = kesh::Mat4f::fromTranslation(position);
        vorn::EffectHandle step;
        step.init(effect, sound, plim::CellSet::of(critter->getCellId()), {}, nullptr, &at, vorn::g_sim->gameScheduler,
                  vorn::EffectHandle::kEffectPriority);
        return;
    }
    // For a species named "fox" and a right foot this plays "characters/fox/sounds/walkr".
    playSound(("characters/" + species + (rightFoot ? "/sounds/walkr" : "/sounds/walkl")).c_str(),
              critter->getPosition());
}

const FootFallData* WendlePlatform::surfaceFootfall(const Critter& walker) const {
    const char* surface = ownerString("wendleFootfall");
    if (!surface)
        return nullptr;
    const char* walkerName = walker.getSpecies().name.c_str();
    // For a walker that the party claims, the active player's name takes the place of the species
    // name. Surface "wood" and name "fox" look up "wood_fox".
    if (const SquadController* party = SquadController::getController(); party && party->isQuarrell(&walker))
        walkerName = party->getActivePlayerAsString();
    return walkerName ? FootFallData::find((std::string(surface) + "_" + walkerName).c_str()) : nullptr;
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

// `index` must come from `ownerAttr` of this platform: `kNoAttr` is what keeps a missing owner
// from being read.
float WendlePlatform::ownerValue(int index, float fallback) const {
    return index == vorn::Node::kNoAttr ? fallback : ownerNode->attr(index);
}

const char* WendlePlatform::ownerString(const char* name) const {
    return ownerNode ? ownerNode->getCustomStringAttr(name) : nullptr;
}

// The result points into `init.name` and lasts no longer than that. "water lake one" gives "lake
// one"; a name that ends in its first blank gives an empty string, not null.
const char* WendlePlatform::typeArgument(const vorn::PlatformInit& init) {
    const char* blank = init.name ? std::strchr(init.name, ' ') : nullptr;
    return blank ? blank + 1 : nullptr;
}

}  // namespace game
