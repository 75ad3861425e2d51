/*
 * Gives critters a place to live: the constructor writes bodies, animations and a small level to
 * the disc, and the species come later from Lua chunks. A critter can be spawned once its species
 * is defined. Ground comes from either `addFloor` or `loadSmallLevel`, which share the one `floor`
 * pointer, so a later call replaces the earlier platform. The destructor takes all of this down
 * while the sim and the disc, which are base classes, still exist.
 */
#include "support/game/CritterWorld.h"

#include "elem/records/CollisionSectionResource.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/Platform.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/critter/SleepHandler.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/nav/Mesh.h"

namespace support {
namespace {

// The loops visit 10 by 10 squares and leave out the six at x = 0 with y from -6 to 4, so the mesh
// has 94. The wall stands 0.25 inside that gap on every side, and at each of its ends a strip 4
// wide, from 6 to 10 or from -10 to -6, remains for walking round it.
constexpr char kHenchFiles[] = R"(
local body = disc.resources("characters/hench.res")
body:body{name = "characters/hench", lods = {},
    bones = {{"root", size = 0.5}, {"spine0", parent = "root", translate = {0, 0, 0.5}},
             {"head", parent = "spine0", translate = {0, 0, 1}, size = 0.3},
             {"jaw", parent = "head", translate = {0, 0.1, -0.1}}},
    markers = {{"m_anchor", translate = {0, 0, -1}}, {"m_head", translate = {0, 0, 2}},
               {"m_gun", translate = {0.3, 0.5, 1}}}}
local anims = disc.resources("characters/hench_anims.res")
for _, name in ipairs{"idle", "walk", "run"} do
    anims:anim{name = "characters/hench/" .. name, duration = 1}
end
for _, name in ipairs{"ouch", "detect", "attack_windup", "attack", "defeat", "fall", "push_start", "push",
                      "push_finish", "push_idle", "push_anim_reset", "stilt_ouch", "deactivate"} do
    anims:anim{name = "characters/hench/" .. name, duration = 0.5}
end
disc.resources("floor.res"):collision{name = "floor", surfaces = {{boxes = {{{-50, -50, -1}, {50, 50, 0}}}}}}

-- The small level: a floor 20 square round the origin, a wall on it, and a mesh of 2-unit squares that leaves the
-- wall's column out.
local cells = {}
for x = -10, 8, 2 do
    for y = -10, 8, 2 do
        if not (x == 0 and y >= -6 and y < 6) then
            cells[#cells + 1] = {{x, y, 0}, {x + 2, y, 0}, {x + 2, y + 2, 0}, {x, y + 2, 0}}
        end
    end
end
local level = disc.resources("levels/small.res")
level:collision{name = "levels/small/room", surfaces = {{boxes = {{{-10, -10, -1}, {10, 10, 0}},
                                                                  {{0.25, -5.75, 0}, {1.75, 5.75, 3}}}}}}
level:level{name = "levels/small", cells = {{name = "room"}}, collision = "levels/small/room", navigation = cells}
)";

}  // namespace

CritterWorld::CritterWorld() {
    game::customFeaturesInit();
    game::critteranim::setupDefaultInfo();
    disc.describe(kHenchFiles);
    // Describing only writes files. The floor is loaded now, so that `addFloor` finds its record;
    // the small level stays on the disc until `loadSmallLevel`.
    wendle::loadResFile("floor.res", wendle::Cache::Level);
    sleepHandler = game::SleepHandler::make();
    sim.sleepHandler = sleepHandler;
}

// The order matters: the player pointers go first, then the level's things, then the camera and
// the platform, and only then the sleep handler that the sim points to. The destructor of `World`
// unloads the level once more, when little is left.
CritterWorld::~CritterWorld() {
    sim.activePlayer = sim.playerFocus = nullptr;
    unloadLevel();
    camera.reset();
    floor.reset();
    // `loadSmallLevel` set up the navigation mesh from the level's record, which goes with the
    // disc. A mesh without cells takes its place first; without a small level there is nothing to
    // replace.
    if (level) {
        const plim::nav::MeshData noCells{};
        game::nav::Mesh::setup(&noCells);
    }
    game::SleepHandler::destroy(sleepHandler);
    sim.sleepHandler = nullptr;
    game::Species::uninit();
}

void CritterWorld::defineSpecies(std::string_view chunk) {
    lua.run(std::string(chunk));
    game::Species::init();
}

// `playerspecies` names three children, but only tobrek and maren have an entry in `species`. A
// test that spawns pim needs `defineWholeParty`.
void CritterWorld::defineOlderChildren() {
    defineSpecies(R"(
        playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
        species = {
            tobrek = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, runSpeed = 5},
            maren = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, runSpeed = 5},
        })");
}

// Unlike `defineOlderChildren`, this sets no walking or running speeds.
void CritterWorld::defineWholeParty() {
    defineSpecies(R"(
        playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim", pimpack = "pimpack"}
        species = {
            tobrek = {resourceName = "hench", baseCollisionRadius = 0.5},
            maren = {resourceName = "hench", baseCollisionRadius = 0.5},
            pim = {resourceName = "hench", baseCollisionRadius = 0.4},
            pimpack = {resourceName = "hench", baseCollisionRadius = 0.3, solid = false},
        })");
}

// Joins the names into a Lua list: "idle" and "aim" become "idle", "aim" inside the braces of
// `ipairs`, and an empty list leaves the braces empty, so no animation is made. Names go in
// unescaped, so they must not contain quotes or backslashes.
void CritterWorld::describeHolder(std::initializer_list<const char*> animations) {
    std::string names;
    for (const char* name : animations)
        names += std::string(names.empty() ? "" : ", ") + '"' + name + '"';
    disc.describe(R"(
        local body = disc.resources("characters/holder.res")
        body:body{name = "characters/holder", lods = {}, bones = {{"root", size = 0.5}},
                  markers = {{"m_anchor", translate = {0, 0, -1}}, {"m_gun", translate = {0.3, 0.5, 1}}}}
        local anims = disc.resources("characters/holder_anims.res")
        for _, name in ipairs{)" +
                  names + R"(} do
            anims:anim{name = "characters/holder/" .. name, duration = 1}
        end)");
}

game::Critter& CritterWorld::spawn(const char* species, const kesh::Vec3f& position, const kesh::Quat4f& orientation) {
    game::CritterInit init;
    init.species = game::findSpecies(species);
    init.position = position;
    init.orientation = orientation;
    game::Critter* critter = game::newCritter(init);
    if (!critter)
        ADD_FAILURE() << "no critter of the species " << species;
    return *critter;
}

void CritterWorld::placeCamera(const kesh::Vec3f& eye, bool followPlayer) {
    // Made and activated once; later calls move the same camera and do not activate another.
    if (!camera) {
        camera = std::make_unique<vorn::EffectCamera>(false);
        camera->activate();
    }
    // Set at each call, so a call without `followPlayer` stops an earlier following.
    camera->lookAtFocus = followPlayer;
    camera->warp(eye, {0, 0, 0, 1}, nullptr);
}

}  // namespace support

namespace support {

void CritterWorld::loadSmallLevel() {
    wendle::loadResFile("levels/small.res", wendle::Cache::Level);
    level = vorn::findResource<plim::LevelResource>("levels/small");
    // The assertion returns from this function alone, and the test runs on. `level` is then null,
    // no mesh or floor is made, and the destructor leaves the mesh alone.
    ASSERT_NE(level, nullptr);
    game::nav::Mesh::setup(&level->navigation);
    floor = std::make_unique<vorn::Platform>(
        vorn::PlatformInit{.collision = level->collision.get(), .allocator = sim.highPriAllocator});
    floor->setMatrix(kesh::Mat4f::identity);
    floor->setGroundType({plim::collision::kSolid | plim::collision::kAny});
}

game::Critter& CritterWorld::spawnPlayer(const char* species, const kesh::Vec3f& position) {
    game::Critter& child = spawn(species, position);
    // Neither pointer owns the critter. A second call makes the newer critter the player, and the
    // first stays in the world.
    sim.activePlayer = sim.playerFocus = &child;
    return child;
}

void CritterWorld::addFloor(float z) {
    floor = std::make_unique<vorn::Platform>(vorn::PlatformInit{
        .collision = vorn::findResource<plim::CollisionSectionResource>("floor"), .allocator = sim.highPriAllocator});
    // The box in the record reaches from -1 to 0 in height, so with `z` = 3 the ground lies
    // between 2 and 3.
    floor->setMatrix(kesh::Mat4f::fromTranslation({0, 0, z}));
    floor->setGroundType({plim::collision::kSolid | plim::collision::kAny});
}

}  // namespace support
