/*
 * Checks the registry of node kinds, which findNodeInfo() searches by exact, case-sensitive name.
 * A kind builds on a parent kind, and its attribute indices start with the inherited ones. Kinds
 * can also be created at run time; they join the registry on construction and leave it on
 * destruction.
 */
#include "elem/records/NodeInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace plim {
namespace {

TEST(NodeInfo, BuiltInKindsHaveTheirAttributeCounts) {
    const std::pair<const char*, int> counts[] = {
        {"node", 0},
        {"combiner", 18},
        {"mathNode", 10},
        {"toggle", 11},
        {"dag", 1},
        {"transform", 10},
        {"joint", 10},
        {"lod", 21},
        {"locator", 4},
        {"light", 10},
        {"platform", 26},
        {"sndfx", 15},
        {"audioBusManipulator", 10},
        {"playerLocation", 7},
        {"levelSwitch", 1},
        {"camera", 8},
        {"timer", 7},
        {"sequencer", 8},
        {"damper", 6},
        {"pSystem", 8},
        {"pRenderer", 17},
        {"pRendererB", 22},
        {"pComponent", 5},
        {"pEmitter", 18},
        {"pBodyEmitter", 18},
        {"pBurstEmitter", 26},
        {"pAccelerator", 8},
        {"pGravity", 7},
        {"pVortex", 6},
        {"pPlaneDeflector", 7},
        {"pSphereDeflector", 8},
        {"pSink", 9},
        {"pBoxSink", 10},
        {"pNull", 5},
        {"critterGenerator", 14},
        {"randomNumber", 6},
        {"blendWeighted", 21},
        {"effectControl", 24},
        {"effect", 31},
        {"expression", 0},
        {"shader", 49},
        {"gameSaveControl", 8},
        {"gameState", 10},
        {"polyTrail", 14},
        {"worldLocator", 7},
        {"rumble", 12},
        {"latch", 3},
        {"helpnode", 1},
        {"puppetMaster", 5},
        {"projector", 3},
        {"luaScript", 1},
        {"body", 11},
        {"lightning", 17},
        {"lightningLocator", 8},
    };
    for (const auto& [name, count] : counts) {
        const NodeInfo* kind = findNodeInfo(name);
        // This has to be an assertion, since the next check dereferences the pointer.
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_EQ(kind->attributeCount(), count) << name;
    }
    EXPECT_EQ(findNodeInfo("Transform"), nullptr);
}

TEST(NodeInfo, AttributesAreInheritedAndMayRepeat) {
    // Index 0 is inherited from "dag", whose single attribute is counted among the ten of
    // "transform". Indices outside 0 to 9 give null here because none of these attributes repeat.
    const NodeInfo& transform = *findNodeInfo("transform");
    EXPECT_STREQ(transform.getAttribute(0)->name, "lodVisibility");
    EXPECT_STREQ(transform.getAttribute(7)->name, "scaleX");
    EXPECT_EQ(transform.getAttribute(7)->defaultValue, 1);
    EXPECT_EQ(transform.getAttribute(10), nullptr);
    EXPECT_EQ(transform.getAttribute(-1), nullptr);

    // The count of 8 is no upper limit for a kind with repeating attributes: indices 8, 11 and 13
    // still find one.
    const NodeInfo& sequencer = *findNodeInfo("sequencer");
    EXPECT_STREQ(sequencer.getAttribute(8)->name, "Active");
    EXPECT_STREQ(sequencer.getAttribute(11)->name, "End");
    EXPECT_STREQ(sequencer.getAttribute(13)->name, "Enable");

    EXPECT_EQ(findNodeInfo("light")->findAttribute("lodVisibility")->index, 0);
    EXPECT_EQ(findNodeInfo("shader")->findAttribute("texture1URate")->index, 6);
    EXPECT_EQ(findNodeInfo("effect")->findAttribute("fxOut[3]")->index, 24);
    EXPECT_EQ(transform.findAttribute("colorR"), nullptr);
}

TEST(NodeInfo, AKindIsListedWhileItLivesAndMayOwnItsNames) {
    std::string name = "kite";
    std::string attributeName = "lift";
    // "locator" has attributes 0 to 3, so the new one takes index 4 and brings the total to 5.
    NodeAttributeInfo table[] = {{4, attributeName.c_str(), NodeAttributeInfo::Number, 2}};
    auto kind = std::make_unique<NodeInfo>(findNodeInfo("locator"), name.c_str(), 5, 0, table, true);
    // Overwriting the strings and clearing the table shows that the kind made its own copies. Had
    // it kept the pointers, the look-ups of "kite" and "lift" below would fail.
    name = attributeName = "gone";
    table[0] = {};

    ASSERT_EQ(findNodeInfo("kite"), kind.get());
    EXPECT_EQ(kind->findAttribute("lift")->defaultValue, 2);
    EXPECT_TRUE(kind->isKindOf("dag"));
    // Destroying the kind takes it off the list and leaves the built-in ones findable.
    kind.reset();
    EXPECT_EQ(findNodeInfo("kite"), nullptr);
    EXPECT_NE(findNodeInfo("latch"), nullptr);
}

}  // namespace
}  // namespace plim
