// Surfaces, and what a collision query against them reports.
#pragma once

#include "elem/kesh/geometry/Collision.h"
#include "elem/kesh/util/Flags.h"

#include <cstdint>

namespace plim {

/// The bits of a surface's flags and of a query's mask. A query sees the surfaces that share a bit with its mask.
namespace collision {

inline constexpr std::uint32_t kSlippery = 0x1;
inline constexpr std::uint32_t kReserved2 = 0x2;  ///< on no surface; the stilts' water test asks for it all the same
inline constexpr std::uint32_t kReserved4 = 0x4;  ///< level data may carry it, but no query asks for it
inline constexpr std::uint32_t kPush = 0x8;       ///< carries along what stands on it
inline constexpr std::uint32_t kSolid = 0x10;
inline constexpr std::uint32_t kField = 0x20;  ///< a volume that is entered, not hit
inline constexpr std::uint32_t kBlocksCamera = 0x40;
inline constexpr std::uint32_t kItem = 0x80;             ///< touched or shot to be picked up
inline constexpr std::uint32_t kHasDepth = 0x100;        ///< a field, such as water, in which depth counts
inline constexpr std::uint32_t kCamera = 0x200;          ///< in a mask: the active camera answers too
inline constexpr std::uint32_t kSkipLevel = 0x800;       ///< in a mask: leaves out the static level
inline constexpr std::uint32_t kOnlyUniversal = 0x1000;  ///< in a mask: only platforms that collide with everything
inline constexpr std::uint32_t kSkipCritters = 0x2000;   ///< in a mask: passes through characters
inline constexpr std::uint32_t kPlatformNode = 0x4000;   ///< on the surface of every platform node
inline constexpr std::uint32_t kAny = 0x8000;            ///< on every ground type, even the empty one

// The masks that many kinds of query share.

/// The solid world but its characters: ground to stand on, walls, and what blocks a line of sight or a shot.
inline constexpr std::uint32_t kSolidWorld = kSolid | kSkipCritters;
/// What is solid but the static level: platforms and characters.
inline constexpr std::uint32_t kSolidThings = kSolid | kSkipLevel;
/// The ground type that a character gives, in its touch, the thing it stands on.
inline constexpr std::uint32_t kStandingTouch = kAny | kSkipCritters | kSolid;

}  // namespace collision

/// What a surface is like to stand on or to be in.
struct GroundType {
    std::uint32_t flags = collision::kAny;
    kesh::Vec3f push{};          ///< the velocity of a collision::kPush surface
    const char* name = nullptr;  ///< the kind of surface; null or empty for none
};

/// How a box or sphere query treats the faces of a collision section.
enum class CollisionOption : std::uint32_t {
    GatherAll = 0x2,  ///< reports the mean of all contacts, weighted by area, and not just the first
    SkipFloors = 0x4,
    SkipCeilings = 0x8,
    SkipWalls = 0x10,
};
KESH_FLAGS(CollisionOption);

/// After a point query, `time` is the distance from the point up to the surface above it.
/// Of two contacts at the same time, the one of greater `depth` wins.
struct PlimCollisionResult : kesh::CollisionResult {
    GroundType groundType;
    kesh::Flags<CollisionOption> options;  ///< set by the asker
};

}  // namespace plim
