// The level's fixed collision geometry, as one thing of the world.
#pragma once

namespace plim {
struct CollisionSectionResource;
}

namespace vorn {

class Thing;

/// Makes the thing that answers queries for `section` (which may be null) and that stops sweeps 8000 units from the
/// origin. It becomes the current map, and the world's cleaner deletes it with the level.
Thing* mapCreate(const plim::CollisionSectionResource* section);

/// The current map, or null.
Thing* getCollisionMap();

}  // namespace vorn
