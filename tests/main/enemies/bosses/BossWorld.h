// A world for boss battles: a floor, a controlled child, one body that has every animation and marker the bosses use,
// and a level graph made from a short description.
#pragma once

#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/objects/CritterGeneratorNode.h"
#include "platform/Clock.h"
#include "support/game/GuardWorld.h"

#include <functional>
#include <string>

namespace game {

/// The body "characters/boss": every animation lasts half a second; the markers m_fx and m_attack are ahead of the
/// origin, R_hook and L_hook to its right and left.
class BossWorldTest : public GuardWorldTest {
protected:
    BossWorldTest() {
        disc.describe(R"(
local body = disc.resources("characters/boss.res")
body:body{name = "characters/boss", lods = {},
    bones = {{"root", size = 0.5}, {"spine0", parent = "root", translate = {0, 0, 0.5}},
             {"head", parent = "spine0", translate = {0, 0, 1}, size = 0.3}},
    markers = {{"m_anchor", translate = {0, 0, -1}}, {"m_fx", translate = {0, 0.8, 0.5}},
               {"m_attack", translate = {0, 0.8, 0.5}}, {"R_hook", translate = {0.6, 0.3, 0}},
               {"L_hook", translate = {-0.6, 0.3, 0}}}}
local anims = disc.resources("characters/boss_anims.res")
for _, name in ipairs{"idle", "idle_2", "idle_3", "walk", "run", "detect", "sleep", "walk_to_floor", "walk_2",
                      "attack", "attack_1", "attack_2", "attack_3", "attack_6", "taunt_begin", "taunt", "taunt_end",
                      "ouch", "walk_2_backwards", "floor_to_wall", "walk_backwards", "defeat", "gloat", "gloating",
                      "hit_spin", "hit_slump", "hit_slump_idle", "hit_slump_recover", "jump_side_l", "jump_side_r",
                      "run_side_r", "attack_close_range", "crouch", "trapdoor_up", "trapdoor_down", "teleport_out",
                      "block_1", "block_2", "hit_flight_idle", "hit_wall", "hit_getup"} do
    anims:anim{name = "characters/boss/" .. name, duration = 0.5}
end
)");
        initPigNodesModule();
        addFloor(0);
    }
    ~BossWorldTest() override { unloadLevel(); }

    /// Starts a level graph of these nodes, as `file:graph` takes them.
    void loadLevel(const std::string& nodes) { startLevel(describeLevel(nodes)); }
    /// Puts the graph on the disc, once, and gives its name.
    std::string describeLevel(const std::string& nodes) {
        const std::string name = "level" + std::to_string(++levels);
        disc.load("file:graph{name = '" + name + "', " + nodes + "}");
        return name;
    }
    /// Starts the graph of that name anew as the level's.
    void startLevel(const std::string& name) {
        unloadLevel();
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>(name.c_str()), nullptr, {},
                                         nullptr, sim.highPriAllocator));
        tick(2);
    }

    /// Ticks with the time base moving along, as in play.
    void play(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            platform::Clock::waitFor(platform::kTicksPerSecond / 30);
            tick();
        }
    }
    /// Plays until `done` holds; false when it has not after `seconds`.
    bool playUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * kTicksPerSecond); ++i) {
            if (done())
                return true;
            play();
        }
        return done();
    }
    void seconds(float count) { play(static_cast<int>(count * kTicksPerSecond + 0.5f)); }

    /// The mission of that type on any of the critter's threads, or null.
    template <class T>
    static T* findMission(Critter& critter) {
        for (kesh::DispatchThread& thread : dispatchOf(critter).getDispatcher().getThreads())
            for (kesh::DispatchFrame* frame = thread.getTopFrame(); frame; frame = frame->getFrameBelow())
                if (T* found = dynamic_cast<T*>(frame))
                    return found;
        return nullptr;
    }
    /// Plays until the critter's mission of type `T` is in `state`.
    template <class T, class State>
    bool playUntilState(Critter& critter, State state, float seconds = 30) {
        return playUntil(
            [&] {
                T* mission = findMission<T>(critter);
                return mission && mission->getState() == state;
            },
            seconds);
    }

    /// A blow to the critter. Its handler's work runs on a thread that holds the others for the rest of the tick,
    /// so the critter's missions see the blow in the tick after next.
    static void hit(Critter& critter, int amount = 1) {
        critter.onMessage(WendleDamageMessage(nullptr, critter.getPosition(), amount, DamageType::Shot, {}));
    }
    static float gamestate(const char* name) { return vorn::GameStateVar(name).get(); }
    static bool alive(const kesh::WeakPtr<Critter>& critter) { return critter.get() != nullptr; }

    int levels = 0;
};

}  // namespace game
