// A world with a sleep handler and species of our own, in which critters live and are ticked without drawing.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <initializer_list>
#include <memory>
#include <string_view>

namespace plim {
struct LevelResource;
}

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
/// root, spine0, head and jaw, the markers m_anchor (at the feet, 1 below the origin), m_head (2 above it) and m_gun,
/// and the animations idle, walk, run (1 s each, looping), ouch, detect, attack_windup, attack, defeat, fall, the
/// five push animations, stilt_ouch and deactivate (0.5 s).
/// There is no level until `loadSmallLevel`; `addFloor` gives ground alone.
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
    /// Defines the three children, Tobrek and Maren as "hench" bodies of radius 0.5 that walk at 2 and run at 5.
    void defineOlderChildren();
    /// Defines the whole party as "hench" bodies: Tobrek and Maren of radius 0.5, Pim 0.4 and her pack 0.3, not solid.
    void defineWholeParty();
    /// Puts the body "holder" on the disc: a single bone "root", the markers m_anchor (1 below the origin) and m_gun,
    /// and the named animations, 1 s each.
    void describeHolder(std::initializer_list<const char*> animations);
    /// A critter of the species, which the world owns. The test fails when none is made.
    game::Critter& spawn(const char* species, const kesh::Vec3f& position = {},
                         const kesh::Quat4f& orientation = {0, 0, 0, 1});
    /// Puts a camera at `eye`, on top of the stack; later calls move it. With `followPlayer` its focus is the player.
    void placeCamera(const kesh::Vec3f& eye, bool followPlayer = false);
    /// Lays a solid floor, 100 wide, whose top is at the height `z`.
    void addFloor(float z = 0);
    /// Loads "levels/small": a floor from -10 to 10 in x and y with its top at 0, and on it a wall 3 high from
    /// (0.25, -5.75) to (1.75, 5.75). Its navigation mesh is of floor cells 2 square, without those of the column from
    /// x = 0 to 2 between y = -6 and 6, so that a way round the wall passes one of its ends. Use it in place of
    /// `addFloor`. The level has no cells for things to be in.
    void loadSmallLevel();
    /// A critter that stands for the child whom the player controls: enemies look for it and cameras follow it.
    /// It stays the player until it is deleted, so keep it alive while the world ticks.
    game::Critter& spawnPlayer(const char* species, const kesh::Vec3f& position = {});

    game::SleepHandler* sleepHandler = nullptr;
    const plim::LevelResource* level = nullptr;  ///< once `loadSmallLevel` has loaded it

private:
    std::unique_ptr<vorn::EffectCamera> camera;
    std::unique_ptr<vorn::Platform> floor;
};

/// A test with a fresh critter world.
class CritterWorldTest : public testing::Test, public CritterWorld {};

}  // namespace support
