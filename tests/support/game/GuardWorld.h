// A critter world for behaviour tests: a fighting body, a child to watch, named paths and a navigation mesh.
#pragma once

#include "elem/vorn/world/AIPath.h"
#include "main/nav/Cell.h"
#include "support/game/CritterWorld.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AIDispatch;
class CritterControl;

/// A marker path that a test lays out; it is found by its name while it lives.
class TestPath : public vorn::AIPath {
public:
    TestPath(const char* name, std::vector<kesh::Vec3f> points);
    ~TestPath() override;

    int numPathPoints() const override { return static_cast<int>(points.size()); }
    Point getPathPoint(int index) const override;

private:
    std::string name;
    std::vector<kesh::Vec3f> points;
};

/// `defineSpecies` may use the body "guard": the bones root, spine0, head and jaw, the markers m_anchor (1 below the
/// origin), m_head and m_gun (0.8 ahead of the origin, on the y axis) and every animation that the henchman kit
/// plays, 1 s long but for "ouch" and "attack" (0.5 s). "kid" is a species without a mind of its own. The engine's
/// node types are registered, so that effect graphs that a test loads run.
class GuardWorld : public support::CritterWorld {
public:
    GuardWorld();
    ~GuardWorld();

    /// A critter with the default controller and that mission string.
    Critter& spawnWith(const char* species, const char* missions, const kesh::Vec3f& position = {},
                       const kesh::Quat4f& orientation = {0, 0, 0, 1});
    /// A "kid" that the player controls, whose controller keeps the damage that it is sent.
    Critter& spawnChild(const kesh::Vec3f& position);
    /// The damage amounts that the child has been sent.
    const std::vector<int>& childDamage() const;

    /// Squares two units wide with their lower left corner at (2x, 2y), the first row at y = 0. A digit is a cell
    /// type, anything else a hole.
    void setupGrid(std::initializer_list<std::string> rows);

    /// Destroys every critter and lets the world delete them.
    void removeCritters();

    static AIDispatch& dispatchOf(Critter& critter);
    /// How many mission threads the critter's controller has.
    static int threadCount(Critter& critter);

private:
    class ChildControl;
    ChildControl* child = nullptr;
};

class GuardWorldTest : public testing::Test, public GuardWorld {};

}  // namespace game
