// A critter world with the game's node types and script functions, for tests that run level scripts.
#pragma once

#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/LuaPrint.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/script/ScriptBindings.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace support {

/// What the scripts print goes to `printed` while the test runs.
class ScriptWorldTest : public CritterWorldTest {
protected:
    static constexpr int kGraphPriority = 9;

    void SetUp() override {
        vorn::initNodesModule();
        game::initPigNodesModule();
        game::initLuaScriptBindings();
        previousSink = vorn::setScriptTextSink(capture);
        printed.clear();
    }
    void TearDown() override {
        vorn::setScriptTextSink(previousSink);
        unloadLevel();
    }

    /// Loads the graph of that description as the level's graph, named "level", and lets it start.
    void startLevelGraph(const std::string& graph) {
        disc.load(graph);
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, kGraphPriority);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        tick(2);
    }

    static inline std::string printed;

private:
    static void capture(const char* text) { printed += text; }

    vorn::ScriptTextSink previousSink = nullptr;
};

}  // namespace support
