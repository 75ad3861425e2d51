// How critters are made: the record that describes one, and the factory that takes it.
#pragma once

#include "elem/kesh/math/Quat4f.h"

#include <cstdint>

namespace vorn {
class Cell;
class CritterOwner;
class Thing;
}  // namespace vorn

namespace game {

class Critter;
class CritterControl;
class Species;

struct CritterInit {
    /// A new `AIDispatch`.
    static CritterControl* makeDefaultControl();

    vorn::CritterOwner* owner = nullptr;  ///< the spawner that counts the critter
    int ownerSlot = 0;
    Species* species = nullptr;
    const char* missions = nullptr;  ///< null or empty for the species' `defaultScript`
    vorn::Cell* cell = nullptr;
    kesh::Vec3f position = {};  ///< of the centre of the collision shape, not of the feet
    kesh::Quat4f orientation = {};
    /// Made with `new`, or null for the default. `newCritter` takes it over, unless there is no species.
    CritterControl* control = nullptr;
    vorn::Thing* referenceFrame = nullptr;  ///< what it stands on; a sleeper travels with a movable platform
    bool maySleep = false;                  ///< it may begin its life asleep
    bool useInitialAnim = false;            ///< it starts with "initial", if the species has that
    bool rezIn = false;                     ///< it materialises before its missions run
    bool enableNavigation = false;
    std::uint32_t navAttributes = 0;  ///< the `nav::TypeMask` for `enableNavigation`
};

/// Makes a critter, which the world owns. Null without a species, and when the record goes to the sleep handler
/// instead; `ok` tells the two apart.
Critter* newCritter(const CritterInit& init, bool* ok = nullptr);

/// The species of that name with its resources loaded, or null.
Species* findSpecies(const char* name);

}  // namespace game
