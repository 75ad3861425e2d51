#include "support/game/CritterWorld.h"

#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/Platform.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/critter/SleepHandler.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"

namespace support {
namespace {

constexpr char kHenchFiles[] = R"(
local body = disc.resources("characters/hench.res")
body:body{name = "characters/hench", lods = {},
    bones = {{"root", size = 0.5}, {"spine0", parent = "root", translate = {0, 0, 0.5}},
             {"head", parent = "spine0", translate = {0, 0, 1}, size = 0.3},
             {"jaw", parent = "head", translate = {0, 0.1, -0.1}}},
    markers = {{"m_anchor", translate = {0, 0, -1}}, {"m_head", translate = {0, 0, 2}}}}
local anims = disc.resources("characters/hench_anims.res")
for _, name in ipairs{"idle", "walk", "run"} do
    anims:anim{name = "characters/hench/" .. name, duration = 1}
end
anims:anim{name = "characters/hench/ouch", duration = 0.5}
disc.resources("floor.res"):collision{name = "floor", surfaces = {{boxes = {{{-50, -50, -1}, {50, 50, 0}}}}}}
)";

}  // namespace

CritterWorld::CritterWorld() {
    game::customFeaturesInit();
    game::critteranim::setupDefaultInfo();
    disc.describe(kHenchFiles);
    wendle::loadResFile("floor.res", wendle::Cache::Level);
    sleepHandler = game::SleepHandler::make();
    sim.sleepHandler = sleepHandler;
}

CritterWorld::~CritterWorld() {
    unloadLevel();
    camera.reset();
    floor.reset();
    game::SleepHandler::destroy(sleepHandler);
    sim.sleepHandler = nullptr;
    game::Species::uninit();
}

void CritterWorld::defineSpecies(std::string_view chunk) {
    lua.run(std::string(chunk));
    game::Species::init();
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

void CritterWorld::placeCamera(const kesh::Vec3f& eye) {
    if (!camera) {
        camera = std::make_unique<vorn::EffectCamera>(false);
        camera->activate();
    }
    camera->warp(eye, {0, 0, 0, 1}, nullptr);
}

}  // namespace support

namespace support {

void CritterWorld::addFloor(float z) {
    floor = std::make_unique<vorn::Platform>(vorn::PlatformInit{
        .collision = vorn::findResource<plim::CollisionSectionResource>("floor"), .allocator = sim.highPriAllocator});
    floor->setMatrix(kesh::Mat4f::fromTranslation({0, 0, z}));
    floor->setGroundType({plim::collision::kSolid | plim::collision::kAny});
}

}  // namespace support
