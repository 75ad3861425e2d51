/*
 * Builds a Species for each string key of the Lua table `species` and finds its body, animations,
 * sounds and effects in resource files. mapResources loads what is missing and fills the animation
 * cache, which getAnimation extends on demand; unmap forgets the pointers again. A registry owns
 * the species and lists the files loaded for them, so that uninit and unmapUnusedSpecies can
 * unload them. Cached pointers lead into those files, so species are unmapped before files are
 * unloaded.
 */
#include "main/critter/Species.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/records/BodyResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/body/BodyThing.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/script/Lua.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game {
namespace {

/// Variants of a sound or effect go from "_a" to "_s".
constexpr int kMaxVariants = 20;

// Species sit behind unique_ptr so that pointers from byName hold while the vector grows. They end
// with uninit, and so with init too, which calls it.
struct Registry {
    std::vector<std::unique_ptr<Species>> species;  ///< in the order of the table's walk
    std::vector<std::string> loadedFiles;           ///< loaded for species since the last unmapping
};

Registry& registry() {
    static kesh::NeverDestroyed<Registry> s_registry;
    return *s_registry;
}

void loadResourceFile(const char* name) {
    const kesh::ScopedHeap heap(kesh::kGameHeap);
    wendle::loadResFile(name, wendle::Cache::Startup, vorn::LoadFlag::GameHeap);
    registry().loadedFiles.emplace_back(name);
}

void loadAnimResourceFile(const char* name) {
    // A file that is already active is not listed, so it is neither unloaded twice nor taken from
    // other code that loaded it.
    if (wendle::isResFileActive(name))
        return;
    wendle::loadResFile(name, wendle::Cache::VirtualMemory);
    registry().loadedFiles.emplace_back(name);
}

/// A body that a body thing loads by name brings its animations.
void onBodyThingLoaded(const char* name) {
    loadAnimResourceFile(kesh::PathString::formatted("%s_anims.res", name));
}

// Tries the bare stem first and then the letters. Without `_a` the search stops after two lookups,
// but a later gap does not end it: `step`, `step_a` and `step_c` give three variants.
template <class T>
void findVariants(vorn::ResourceFile** file, const char* stem, std::vector<const T*>& found) {
    for (int i = 0; i < kMaxVariants; ++i) {
        const auto name = i == 0 ? kesh::PathString(stem) : kesh::PathString::formatted("%s_%c", stem, 'a' + i - 1);
        if (const T* resource = wendle::findResource<T>(file, name))
            found.push_back(resource);
        else if (i == 1)
            return;
    }
}

template <class T>
const T* pickOne(const std::vector<const T*>& variants) {
    return variants.empty() ? nullptr : variants[kesh::irand(static_cast<int>(variants.size()))];
}

}  // namespace

void Species::init() {
    uninit();
    lua_State* lua = vorn::g_LuaState;
    const vorn::LuaStackGuard guard(lua);
    const vorn::ConfigTable table("species");
    lua_getglobal(lua, "species");
    if (!lua_istable(lua, -1))
        return;
    lua_pushnil(lua);
    while (lua_next(lua, -2) != 0) {
        // lua_tostring would turn a number key into a string and upset the walk.
        if (lua_type(lua, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(lua, -2);
            vorn::ConfigTable entry(table);
            entry.findSubTable(name.c_str());
            registry().species.push_back(std::make_unique<Species>(name.c_str(), entry));
        }
        lua_pop(lua, 1);
    }
    vorn::BodyThing::registerLoadNotification(onBodyThingLoaded);
}

void Species::uninit() {
    for (auto& species : registry().species)
        species->unmap();
    for (const std::string& file : registry().loadedFiles)
        wendle::unloadResFile(file.c_str());
    registry().loadedFiles.clear();
    registry().species.clear();
}

Species* Species::byName(const char* name) {
    if (!name)
        return nullptr;
    for (auto& species : registry().species)
        if (species->name == name)
            return species.get();
    return nullptr;
}

// Species without live critters are unmapped first, so their file pointers are null and no longer
// hold a file. A file shared with a species still in use stays: of two species with one
// resourceName, a single live critter of either keeps it loaded.
void Species::unmapUnusedSpecies() {
    for (auto& species : registry().species)
        if (species->liveCritterCount == 0)
            species->unmap();
    // A species that keeps its critters keeps the files that its body and animations lie in too.
    const auto stillUsed = [](const std::string& name) {
        const vorn::ResourceFile* file = wendle::findResourceFile(name.c_str());
        return file && std::ranges::any_of(registry().species, [file](const auto& species) {
                   return species->bodyFile == file || species->animFile == file;
               });
    };
    std::erase_if(registry().loadedFiles, [&](const std::string& file) {
        if (stillUsed(file))
            return false;
        wendle::unloadResFile(file.c_str());
        return true;
    });
}

bool Species::animCyclesMatch(int first, int second) {
    if (first == critteranim::None || second == critteranim::None)
        return false;
    const int group = critteranim::info(first).cycleGroup;
    // None is not a group, so two animations without one do not match, and such an animation does
    // not even match itself.
    return group != critteranim::None && group == critteranim::info(second).cycleGroup;
}

Species::Species(const char* speciesName, const vorn::ConfigTable& entry)
    : SpeciesSettings(speciesName, entry), name(speciesName), configTable(entry) {}

void Species::mapResources() {
    const auto bodyPath = kesh::PathString::formatted("characters/%s", resourceName.c_str());
    bodyResource = wendle::findResource<plim::BodyResource>(&bodyFile, bodyPath);
    // The file is loaded only when the body is not found among what is loaded already. The second
    // search may still leave bodyResource null.
    if (!bodyResource) {
        loadResourceFile(kesh::PathString::formatted("%s.res", bodyPath.c_str()));
        bodyResource = wendle::findResource<plim::BodyResource>(&bodyFile, bodyPath);
    }
    shadowTexture =
        shadowTextureName.empty() ? nullptr : vorn::findResource<plim::SurfaceResource>(shadowTextureName.c_str());
    // Has to come before the lookups below, which remember a miss as well as a find.
    if (!animFile)
        loadAnimResourceFile(kesh::PathString::formatted("%s_anims.res", bodyPath.c_str()));

    // Every id looked up so far is looked up again, those that data added at run time too, so that none loses its
    // sounds and effects.
    const int count = std::max<int>(critteranim::BuiltInCount, static_cast<int>(animations.size()));
    animations.resize(count);
    const kesh::ScopedHeap heap(kesh::kSystemHeap);
    // Ids that `animations` merely grew past are left alone and looked up when first asked for.
    for (int anim = 0; anim < count; ++anim)
        if (anim < critteranim::BuiltInCount || animations[anim].lookedUp)
            animations[anim] = lookupAnimAndSound(critteranim::info(anim).name);
}

// Clearing `animations` forgets run-time ids as well; getAnimation looks them up again when they
// are next used.
void Species::unmap() {
    bodyResource = nullptr;
    shadowTexture = nullptr;
    animations.clear();
    bodyFile = nullptr;
    animFile = nullptr;
}

const plim::BodyAnimResource* Species::getAnimID(int anim) const {
    return critteranim::isValid(anim) ? getAnimation(anim).resource : nullptr;
}

int Species::findAnim(const char* animName) const {
    if (!animName || !*animName)
        return critteranim::None;
    // The name gets an id even if this species lacks the animation. The miss is cached under that
    // id and None comes back.
    const int anim = critteranim::findOrAdd(animName);
    return getAnimation(anim, animName).resource ? anim : critteranim::None;
}

const plim::SoundDataResource* Species::getAnimSoundResource(int anim) const {
    return critteranim::isValid(anim) ? pickOne(getAnimation(anim).sounds) : nullptr;
}

const plim::NodeGraphResource* Species::getAnimEffectResource(int anim) const {
    return critteranim::isValid(anim) ? pickOne(getAnimation(anim).effects) : nullptr;
}

// `anim` must be a valid id, as it is used as an index unchecked. The result refers into
// `animations`, so a later call with a higher id may move the elements and leave the reference
// dangling. A null `animName` takes the name that belongs to the id.
const Species::Animation& Species::getAnimation(int anim, const char* animName) const {
    if (anim >= static_cast<int>(animations.size()))
        animations.resize(anim + 1);
    Animation& animation = animations[anim];
    if (!animation.lookedUp) {
        const kesh::ScopedHeap heap(kesh::kSystemHeap);
        animation = lookupAnimAndSound(animName ? animName : critteranim::info(anim).name.c_str());
    }
    return animation;
}

// For sub-type `elite` and animation `walk` it tries `elite_walk`, then `walk`. If the first is
// found, sounds are sought as `elite_walk` and effects as `fx_elite_walk` under soundDir, with no
// return to the plain name. Without an animation neither is sought.
Species::Animation Species::lookupAnimAndSound(const char* animName) const {
    Animation animation;
    // Set before the search, so that a failed one is cached and not repeated on each request.
    animation.lookedUp = true;
    // A species of a sub-type prefers its own animations, and then their sounds and effects.
    kesh::PathString lookedUpAs = kesh::PathString::formatted("%s_%s", subType.c_str(), animName ? animName : "");
    animation.resource = findAnimResource(lookedUpAs);
    if (!animation.resource) {
        if (!animName || !*animName)
            return animation;
        lookedUpAs = animName;
        animation.resource = findAnimResource(animName);
    }
    if (!animation.resource)
        return animation;
    findVariants(&bodyFile, kesh::PathString::formatted("%s/%s", soundDir.c_str(), lookedUpAs.c_str()),
                 animation.sounds);
    findVariants(&bodyFile, kesh::PathString::formatted("%s/fx_%s", soundDir.c_str(), lookedUpAs.c_str()),
                 animation.effects);
    return animation;
}

const plim::BodyAnimResource* Species::findAnimResource(const char* animName) const {
    if (const auto* anim = wendle::findResource<plim::BodyAnimResource>(&animFile, animName))
        return anim;
    const auto path = kesh::PathString::formatted("characters/%s/%s", resourceName.c_str(), animName);
    return wendle::findResource<plim::BodyAnimResource>(&animFile, path);
}

void Species::addCritter(Critter* critter) {
    ++liveCritterCount;
    critters.push_back(critter);
}

// The count falls even if the list no longer has the critter, as after genocide, which takes it
// out itself.
void Species::removeCritter(const Critter* critter) {
    --liveCritterCount;
    std::erase(critters, critter);
}

void Species::genocide() {
    while (!critters.empty()) {
        Critter* critter = critters.front();
        // Taken out before it is destroyed, so the loop ends even if destroyThing does not lead to
        // removeCritter at once. The front is read anew each time, so the list may change
        // meanwhile.
        critters.erase(critters.begin());
        critter->destroyThing();
    }
}

}  // namespace game
