// What a melee attacker's weapon touches during a swing.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"

#include <array>
#include <string>
#include <vector>

namespace vorn {
struct SimCollisionResult;
class Thing;
}  // namespace vorn

namespace game {

class Critter;

/// Spheres at bones or markers of a critter. Each tests the way that it has come since it was last probed, and reports
/// a thing once in a swing. Wherever a zone is asked for, `kAllZones` will do.
class HitzoneInterface {
public:
    static constexpr int kZoneCount = 21;
    static constexpr int kAllZones = -1;

    using HitCallback = void (*)(Critter* attacker, int zone, vorn::SimCollisionResult& contact);

    struct ZoneInfo {
        kesh::Vec3f position;  ///< world space
        float radius = 0;      ///< 0 when the zone is off
    };

    /// `onHit` may be null.
    HitzoneInterface(Critter* critter, HitCallback onHit);

    /// Of one zone. Its radius is the size of its bone or marker.
    ZoneInfo calcZoneInfo(int zone) const;
    /// True when a hit was reported. With `repeat`, things that this swing has hit already count again.
    bool probeHitzone(int zone, bool repeat);
    /// Whether this swing has hit the thing.
    bool queryHistory(int zone, const vorn::Thing* thing) const;
    /// Starts a new swing, whose first probe only notes where the zone is.
    void clearHistory(int zone);
    void debugRenderHitzone(int zone) const;

    /// The bone or marker of each zone; an empty name leaves the zone off.
    std::array<std::string, kZoneCount> zoneName;

private:
    struct Swing {
        std::vector<kesh::WeakPtr<vorn::Thing>> history;
        kesh::Vec3f lastPosition;
        bool restart = true;
    };

    bool probeOneZone(int zone, bool repeat);

    kesh::WeakPtr<Critter> critter;
    HitCallback onHit;
    std::array<Swing, kZoneCount> swings;
};

/// Gives the critter hit zones, which it owns, in place of any that it had.
HitzoneInterface& makeHitZones(Critter& critter, HitzoneInterface::HitCallback onHit);

}  // namespace game
