// A world with a sleep handler and species of our own, in which critters live and are ticked without drawing.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <memory>
#include <string_view>

namespace vorn {
class EffectCamera;
class Platform;
}  // namespace vorn

namespace game {
class Critter;
class SleepHandler;
}  // namespace game

namespace support {

/// Comes before the world, so that the records outlive the critters that use them.
struct CritterDisc {
    TestDisc disc;
};

/// `defineSpecies` gives the Lua table `species` and reads it. "hench" has a small body on the disc, with the bones
/// root, spine0, head and jaw, the markers m_anchor (at the feet, 1 below the origin) and m_head (2 above it), and the
/// animations idle, walk, run (1 s each, looping) and ouch (0.5 s). There is no level: `addFloor` gives ground.
///
///     support::CritterWorld world;
///     world.defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}})");
///     game::Critter& critter = world.spawn("hench", {0, 0, 1});
class CritterWorld : public CritterDisc, public World {
public:
    CritterWorld();
    ~CritterWorld();

    /// Runs the chunk, which sets `species`, and makes the species of it.
    void defineSpecies(std::string_view lua);
    /// A critter of the species, which the world owns. The test fails when none is made.
    game::Critter& spawn(const char* species, const kesh::Vec3f& position = {},
                         const kesh::Quat4f& orientation = {0, 0, 0, 1});
    /// Puts a camera at `eye`, on top of the stack; later calls move it.
    void placeCamera(const kesh::Vec3f& eye);
    /// Lays a solid floor, 100 wide, whose top is at the height `z`.
    void addFloor(float z = 0);

    game::SleepHandler* sleepHandler = nullptr;

private:
    std::unique_ptr<vorn::EffectCamera> camera;
    std::unique_ptr<vorn::Platform> floor;
};

/// A test with a fresh critter world.
class CritterWorldTest : public testing::Test, public CritterWorld {};

}  // namespace support
