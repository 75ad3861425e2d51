/*
 * Turns short graph descriptions into resources on the test disc, runs them as the level graph and
 * gives access to node attributes by name. `load` remembers the latest graph and `restart`
 * instances it, so a load has to come before the first restart. The bytes from `saveState` can be
 * handed to `restart` to go on from that state.
 */
#include "support/GraphTest.h"

#include "elem/kesh/util/BitPacker.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeRegistry.h"

namespace support {

GraphTest::GraphTest() {
    vorn::initNodesModule();
}

plim::NodeGraphResource& GraphTest::addGraph(const std::string& name, const std::string& body,
                                             const std::string& records) {
    disc.load(records + "\nfile:graph{name = '" + name + "', " + body + "}");
    return *vorn::findResource<plim::NodeGraphResource>(name.c_str());
}

plim::NodeGraphResource& GraphTest::load(const std::string& body, const std::string& records) {
    // The counter gives a second load in the same test a name of its own: first level1, then
    // level2.
    plim::NodeGraphResource& resource = addGraph("level" + std::to_string(++levelCount), body, records);
    level = &resource;
    return resource;
}

vorn::NodeGraph& GraphTest::restart(const mkdisc::Bytes& state) {
    constexpr int kLevelGraphPriority = 9;
    // The old level goes first, because the pointer to its graph is overwritten next.
    unloadLevel();
    sim.levelGraph = new vorn::NodeGraph(&gameScheduler, kLevelGraphPriority);
    kesh::BitUnpacker unpacker(state.data(), state.size());
    if (!sim.levelGraph->init(level, state.empty() ? nullptr : &unpacker, {}, nullptr, sim.highPriAllocator))
        throw std::runtime_error("the graph does not start");
    // What is queued between runs sits out one frame.
    tick(2);
    return *sim.levelGraph;
}

vorn::NodeGraph& GraphTest::start(const std::string& body, const std::string& records) {
    load(body, records);
    return restart();
}

mkdisc::Bytes GraphTest::saveState() {
    kesh::AllocatingBitPacker packer(*sim.highPriAllocator);
    sim.levelGraph->save(packer);
    return {packer.data(), packer.data() + packer.size()};
}

std::pair<vorn::Node*, int> GraphTest::locate(const std::string& attribute) {
    // The last dot divides the text, so "fx.clock.rate" means attribute "rate" of node "fx.clock".
    // Without a dot the whole text is taken as the node's name.
    const std::size_t dot = attribute.rfind('.');
    vorn::Node& owner = node(attribute.substr(0, dot));
    const int index = owner.lookupAttr(attribute.c_str() + dot + 1);
    if (index == vorn::Node::kNoAttr)
        throw std::invalid_argument("no such attribute: " + attribute);
    return {&owner, index};
}

float GraphTest::get(const std::string& attribute) {
    const auto [owner, index] = locate(attribute);
    return owner->attr(index);
}

void GraphTest::set(const std::string& attribute, float value) {
    const auto [owner, index] = locate(attribute);
    owner->setInputAttr(index, value);
}

}  // namespace support
