// Node graphs from short descriptions, running in a real world.
#pragma once

#include "elem/vorn/graph/NodeGraph.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <stdexcept>
#include <string>

namespace support {

/// Puts the disc before the world among the bases, so that records outlive the graphs made from them.
struct WithDisc {
    TestDisc disc;
};

/// A `body` is what stands between the braces of `file:graph{...}`, without the name. An `attribute` is
/// "node.attribute", as in a connection.
///
///     start(R"({"timer", "clock", stopTime = 9, rate = 30, enable = true})");
///     tick(2);
///     EXPECT_EQ(get("clock.currentTime"), 3);
class GraphTest : public WithDisc, public WorldTest {
protected:
    /// Registers the built-in node types.
    GraphTest();

    /// Loads a graph under that name, for effects to find. `records` go into its file first, for it to refer to.
    plim::NodeGraphResource& addGraph(const std::string& name, const std::string& body,
                                      const std::string& records = "");
    /// Loads the graph that `restart` instances.
    plim::NodeGraphResource& load(const std::string& body, const std::string& records = "");
    /// Unloads the level, makes a new level graph, restoring `state` unless it is empty, and runs its first pass.
    vorn::NodeGraph& restart(const mkdisc::Bytes& state = {});
    /// `load`, then `restart`.
    vorn::NodeGraph& start(const std::string& body, const std::string& records = "");
    /// The level graph's state.
    mkdisc::Bytes saveState();

    /// A node of the level or of any effect. Throws unless there is one, and it is a `T`.
    template <class T = vorn::Node>
    T& node(const std::string& name) {
        T* found = dynamic_cast<T*>(sim.getNodeByName(name.c_str()));
        return found ? *found : throw std::invalid_argument("no such node: " + name);
    }
    float get(const std::string& attribute);
    /// Sets it as an input.
    void set(const std::string& attribute, float value);

private:
    std::pair<vorn::Node*, int> locate(const std::string& attribute);

    const plim::NodeGraphResource* level = nullptr;
    int levelCount = 0;
};

}  // namespace support
