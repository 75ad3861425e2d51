// The shared description of one kind of character: its tuning, its resources and its live critters.
#pragma once

#include "elem/vorn/script/ConfigTable.h"
#include "main/critter/SpeciesSettings.h"

#include <vector>

namespace plim {
struct BodyAnimResource;
struct BodyResource;
struct NodeGraphResource;
struct SoundDataResource;
struct SurfaceResource;
}  // namespace plim

namespace vorn {
class ResourceFile;
}

namespace game {

class Critter;

/// A species has no resources until it is mapped, which `findSpecies` does. Animation ids are `critteranim`'s.
class Species : public SpeciesSettings {
public:
    /// Makes a species of every entry of the Lua table `species`, in place of any made before.
    static void init();
    /// Unloads their files and deletes them all. No critter may be left.
    static void uninit();
    /// Compares exactly and loads nothing. Null for a null or unknown name.
    static Species* byName(const char* name);
    /// For a level switch: unmaps the species without critters, and unloads the files that were loaded for them.
    static void unmapUnusedSpecies();
    /// Whether the two belong to one cycle group.
    static bool animCyclesMatch(int first, int second);

    Species(const char* name, const vorn::ConfigTable& entry);

    /// Looks up the body, shadow texture, animations, sounds and effects, loading their files if need be.
    void mapResources();
    const plim::BodyResource* getBodyResource() const { return bodyResource; }
    plim::SurfaceResource* getShadowTextureID() const { return shadowTexture; }

    /// Null when the species lacks the animation, or the id is none.
    const plim::BodyAnimResource* getAnimID(int anim) const;
    bool hasAnim(int anim) const { return getAnimID(anim) != nullptr; }
    /// `critteranim::None` when the species lacks the animation. A new name gets an id even so.
    int findAnim(const char* animName) const;
    /// Each picks one of the animation's variants at random; null when it has none.
    const plim::SoundDataResource* getAnimSoundResource(int anim) const;
    const plim::NodeGraphResource* getAnimEffectResource(int anim) const;

    /// Critters do these two themselves.
    void addCritter(Critter* critter);
    void removeCritter(const Critter* critter);
    /// Counts a destroyed critter until the world has deleted it.
    int getLiveCritterCount() const { return liveCritterCount; }
    /// Destroys every critter of the species.
    void genocide();

    const kesh::FString<80> name;
    /// The species' entry, from which missions read keys of their own.
    const vorn::ConfigTable configTable;

private:
    struct Animation {
        bool lookedUp = false;
        const plim::BodyAnimResource* resource = nullptr;
        std::vector<const plim::SoundDataResource*> sounds;
        std::vector<const plim::NodeGraphResource*> effects;
    };

    void unmap();
    const Animation& getAnimation(int anim, const char* animName = nullptr) const;
    Animation lookupAnimAndSound(const char* animName) const;
    const plim::BodyAnimResource* findAnimResource(const char* animName) const;

    const plim::BodyResource* bodyResource = nullptr;
    plim::SurfaceResource* shadowTexture = nullptr;
    mutable std::vector<Animation> animations;  ///< by id
    /// Where the body was found, and so the only place for sounds and effects.
    mutable vorn::ResourceFile* bodyFile = nullptr;
    /// Where the first animation was found, and so the only place for the others.
    mutable vorn::ResourceFile* animFile = nullptr;
    int liveCritterCount = 0;
    std::vector<Critter*> critters;  ///< oldest first
};

}  // namespace game
