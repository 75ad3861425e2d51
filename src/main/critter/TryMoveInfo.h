// The collision-aware move of everything that walks, falls, jumps or is knocked about.
#pragma once

#include "elem/vorn/world/SimCollision.h"
#include "main/critter/Popsicle.h"

#include <cstdint>

namespace game {

class Critter;

/// Fill the inputs, call `probe` and read the results; nothing is moved. All is in world space but `groundLocal`.
/// For platforms to carry the mover, keep `ground` and `groundLocal` and hand them back in the next tick.
struct TryMoveInfo {
    /// The ground normal when there is no ground.
    static constexpr kesh::Vec3f kNoGroundNormal{0, 0, -1};

    /// What one step takes and gives.
    struct StepParams {
        float dt = 0;
        kesh::Vec3f velocity = {};
        kesh::Vec3f position = {};
        kesh::Vec3f groundLocal = {};  ///< in and out
        vorn::Thing* groundIn = nullptr;
        vorn::Thing* groundOut = nullptr;
        kesh::Vec3f velocityOut = {};
        kesh::Vec3f positionOut = {};
        kesh::Vec3f groundNormal = kNoGroundNormal;
        kesh::Vec3f groundPoint = {};
        plim::GroundType groundType = {};
    };

    TryMoveInfo() = default;
    /// Takes `thing`, `zRadius`, `position` and `popsicle` from the critter.
    TryMoveInfo(Critter& critter, const kesh::Vec3f& velocity, float seconds);

    /// Uses up `timeLeft` in steps of at most 1/60 s; a remainder of 1/600 s or less is not simulated.
    void probe();
    void probeStep(StepParams* step) const;
    /// `achieved` gets what can be made of the level `move` from `from`: all of it, a slide along a wall, or nothing.
    void attemptMove(const kesh::Vec3f& from, const kesh::Vec3f& move, kesh::Vec3f& achieved) const;
    /// `offset` gets a level push that takes the box at `at` some way out of what it overlaps.
    void resolvePenetrations(const kesh::Vec3f& at, kesh::Vec3f& offset) const;

    vorn::Thing* thing = nullptr;  ///< the mover, which every query ignores
    float zRadius = 0;             ///< half the height of the body
    float timeLeft = 0;            ///< seconds
    kesh::Vec3f position;
    kesh::Vec3f velocity;
    bool ignoreCritters = false;
    bool snapToGround = false;  ///< puts the feet on any ground that is found
    bool onNavMesh = false;     ///< the mesh stands in for the static level, floors included
    Popsicle popsicle;
    std::uint32_t mask = plim::collision::kSolid;  ///< `probe` adds the bits that the flags above ask for

    // In and out.
    vorn::Thing* ground = nullptr;  ///< the thing stood on
    kesh::Vec3f groundLocal;        ///< the contact point in that thing's frame

    kesh::Vec3f resultPosition;
    kesh::Vec3f resultVelocity;  ///< as achieved, relative to the ground's own motion
    kesh::Vec3f groundPoint;
    kesh::Vec3f groundNormal = kNoGroundNormal;
    plim::GroundType groundType;

private:
    float verticalMove(const kesh::Vec3f& from, float rise) const;
    kesh::Vec3f findGround(const kesh::Vec3f& at, StepParams* step) const;
};

/// Whether the box at `position` + `move` overlaps nothing, or the move leads out of what it overlaps.
bool isPositionClear(const kesh::Vec3f& position, const kesh::Vec3f& move, const Popsicle& popsicle,
                     const vorn::Thing* ignored, std::uint32_t mask, vorn::SimCollisionResult& result);

/// A vertical segment test on behalf of `thing`: its `zProbe` if it is a critter.
bool zTest(const vorn::Thing* thing, const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
           vorn::SimCollisionResult* result);

}  // namespace game
