/*
 * Adds to a critter world what tests of guards need: a guard body, paths made of plain points, a
 * child that records the damage sent to it, and navigation meshes drawn as rows of text. A guard
 * gets its missions when it is spawned, and its dispatch can then be examined. The mesh can be
 * replaced during a test, and the destructor leaves one without polygons.
 */
#include "support/game/GuardWorld.h"

#include "elem/records/NavMeshData.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterControl.h"
#include "main/critter/CritterInit.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/nav/Mesh.h"
#include "mkdisc/NavMeshWriter.h"

namespace game {
namespace {

// At the world's 30 ticks a second, the first group of animations lasts 30 ticks each, and "ouch"
// and "attack" last 15.
constexpr char kGuardFiles[] = R"(
local body = disc.resources("characters/guard.res")
body:body{name = "characters/guard", lods = {},
    bones = {{"root", size = 0.5}, {"spine0", parent = "root", translate = {0, 0, 0.5}},
             {"head", parent = "spine0", translate = {0, 0, 1}, size = 0.3},
             {"jaw", parent = "head", translate = {0, 0.1, -0.1}}},
    markers = {{"m_anchor", translate = {0, 0, -1}}, {"m_head", translate = {0, 0, 2}},
               {"m_gun", translate = {0, 0.8, 0}}}}
local anims = disc.resources("characters/guard_anims.res")
for _, name in ipairs{"idle", "idle_1", "idle_2", "idle_6", "walk", "run", "detect", "attack_windup", "attack_1",
                      "defeat", "defeat_squash", "hit_flight_idle", "hit_wall", "hit_slump", "hit_slump_idle",
                      "hit_getup", "wakeup", "gloating", "jump", "jumpland", "jump_down"} do
    anims:anim{name = "characters/guard/" .. name, duration = 1}
end
for _, name in ipairs{"ouch", "attack"} do
    anims:anim{name = "characters/guard/" .. name, duration = 0.5}
end
)";

}  // namespace

TestPath::TestPath(const char* name, std::vector<kesh::Vec3f> points) : name(name), points(std::move(points)) {
    // The name is passed from the member, whose characters last as long as the path; the parameter
    // of the same name hides it, hence `this`.
    registerAIPath(this->name.c_str());
}

TestPath::~TestPath() = default;

vorn::AIPath::Point TestPath::getPathPoint(int index) const {
    const int count = numPathPoints();
    if (count == 0)
        return {{}, plim::CellID::INVALID};
    // Wraps round in both directions, since % keeps the sign of a negative index. With 4 points,
    // -1 gives -1, then 3, the last point; 5 gives 1. An empty path returned above, because % by
    // zero is undefined.
    return {points[((index % count) + count) % count], plim::CellID::INVALID};
}

// Keeps the amount of each damage message in order of arrival. Other messages are dropped, and
// nothing is passed on to the base class.
class GuardWorld::ChildControl : public CritterControl {
public:
    void onMessage(const vorn::Message& message) override {
        if (const auto* damage = message.as<WendleDamageMessage>())
            amounts.push_back(damage->amount);
    }
    std::vector<int> amounts;
};

GuardWorld::GuardWorld() {
    // Effects that the kit starts, and held things, run as graphs.
    vorn::initNodesModule();
    disc.describe(kGuardFiles);
}

GuardWorld::~GuardWorld() {
    sim.activePlayer = nullptr;
    setupGrid({});
}

Critter& GuardWorld::spawnWith(const char* species, const char* missions, const kesh::Vec3f& position,
                               const kesh::Quat4f& orientation) {
    CritterInit init;
    init.species = findSpecies(species);
    init.missions = missions;
    init.position = position;
    init.orientation = orientation;
    Critter* critter = newCritter(init);
    if (!critter)
        ADD_FAILURE() << "no critter of the species " << species;
    return *critter;
}

Critter& GuardWorld::spawnChild(const kesh::Vec3f& position) {
    CritterInit init;
    init.species = findSpecies("kid");
    init.position = position;
    // `childDamage` reads through this pointer, so it needs a child spawned first. After a second
    // call it reports on the newer child, whose list starts empty.
    child = new ChildControl;
    init.control = child;
    Critter* critter = newCritter(init);
    if (!critter)
        ADD_FAILURE() << "no child";
    sim.activePlayer = critter;
    return *critter;
}

const std::vector<int>& GuardWorld::childDamage() const {
    return child->amounts;
}

// Each digit becomes a square of side 2 that carries the digit's value, and any other character
// leaves a hole. The first row has the lowest y: in {"01", "0."} the 1 covers x from 2 to 4 and y
// from 0 to 2, and the second row holds one square, with y from 2 to 4.
void GuardWorld::setupGrid(std::initializer_list<std::string> rows) {
    std::vector<mkdisc::NavPolygon> polygons;
    for (int y = 0; const std::string& row : rows) {
        for (int x = 0; x < std::ssize(row); ++x) {
            if (std::isdigit(static_cast<unsigned char>(row[x]))) {
                const float left = 2.0f * x, bottom = 2.0f * y;
                polygons.push_back(
                    {{{left, bottom, 0}, {left + 2, bottom, 0}, {left + 2, bottom + 2, 0}, {left, bottom + 2, 0}},
                     static_cast<std::uint32_t>(row[x] - '0')});
            }
        }
        ++y;
    }
    mkdisc::RecordBuilder record;
    auto& mesh = record.add<plim::nav::MeshData>();
    mkdisc::writeNavMesh(record, mesh, polygons);
    nav::Mesh::setup(&mesh);
}

void GuardWorld::removeCritters() {
    sim.activePlayer = nullptr;
    // A copy, so that the loop does not depend on a list that may change as critters are
    // destroyed.
    const std::vector<Critter*> critters = Critter::getCritterList();
    for (Critter* critter : critters)
        critter->destroyThing();
    // The tick ends with `sim.purge`, which deletes queued things. It also runs one frame of each
    // scheduler, so time moves on by a tick.
    tick();
}

AIDispatch& GuardWorld::dispatchOf(Critter& critter) {
    // The cast is unchecked: pass only critters that an `AIDispatch` controls, and never the one
    // from `spawnChild`, which has a `ChildControl`. The same holds for `threadCount`.
    return *static_cast<AIDispatch*>(critter.getControl());
}

int GuardWorld::threadCount(Critter& critter) {
    return static_cast<int>(dispatchOf(critter).getDispatcher().getThreads().size());
}

}  // namespace game
