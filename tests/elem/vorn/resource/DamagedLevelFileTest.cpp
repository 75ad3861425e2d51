// A node graph over a collision section, damaged in one field at a time: the loader refuses what the graph's
// instancing, its platforms or a lookup would follow out of the file, or round in a circle.
#include "Fixtures.h"

#include "elem/records/AABBTree.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/records/IndexResource.h"
#include "elem/records/NodeGraphResource.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn::test {
namespace {

/// The nodes a, p and t; p stands on the three boxes of "c", under a two-node box tree.
constexpr const char* kRecords = R"(
    local file = disc.resources("f.res")
    file:collision{name = "c", surfaces = {{boxes = {{{-1, -1, -1}, {1, 1, 0}}}}, {boxes = {{{2, 2, 0}, {3, 3, 1}}}},
                                           {boxes = {{{5, 5, 0}, {6, 6, 1}}}}}}
    file:graph{name = "g", {"transform", "a", {"platform", "p", collision = "c"}}, {"timer", "t"},
               connections = {{"t.currentTime", "a.translateX"}}}
)";

/// Field offsets: a graph's node table, a node's type name, a platform's collision section, a section's box tree and
/// a tree node's left child and flags (after its two boxes).
constexpr std::size_t kNodeTable = 4, kNodeType = 0, kPlatformCollision = 40, kSectionTree = 8;
constexpr std::size_t kTreeNodes = 4, kLeftChild = 48, kTreeFlags = 52;

class DamagedLevelFileTest : public DescribedFileTest {
protected:
    DamagedLevelFileTest() : DescribedFileTest(kRecords) {}

    std::size_t resourcesStart() const { return loadBe<std::uint32_t>(&pristine[8]); }
    std::size_t resourcesEnd() const { return resourcesStart() + loadBe<std::uint32_t>(&pristine[12]); }

    const plim::IndexResource::Entry& entryOf(const char* name) const {
        const std::size_t index = resourcesStart() + loadBe<std::uint32_t>(&pristine[24]);
        return *reinterpret_cast<const plim::IndexResource*>(&pristine[index])->findResource(name);
    }

    /// The file offset of node `index` of the graph.
    std::size_t nodeAt(int index) const { return follow(follow(recordAt("g") + kNodeTable) + 4 * index); }
};

TEST_F(DamagedLevelFileTest, TheDescribedFileLoads) {
    const auto& graph = *reinterpret_cast<const plim::NodeGraphResource*>(&pristine[recordAt("g")]);
    ASSERT_EQ(graph.nodeCount, 3);
    EXPECT_STREQ(graph.nodes[1]->type.get(), "platform");
    const auto& tree = *reinterpret_cast<const plim::CollisionSectionResource*>(&pristine[recordAt("c")])->tree;
    EXPECT_EQ(tree.nodeCount, 2u);
    EXPECT_EQ(load(pristine), "");
}

TEST_F(DamagedLevelFileTest, AFieldThatLeadsOutOfTheFileOrRoundInACircleIsRefused) {
    const auto reference = [](std::function<std::size_t()> at, std::function<std::size_t()> target) {
        return [=](Bytes& bytes) { storeBe(&bytes[at()], static_cast<std::int32_t>(target() - at())); };
    };
    const auto rootOfTree = [this] { return follow(recordAt("c") + kSectionTree) + kTreeNodes; };
    expectEachRefused(pristine, [this](const Bytes& bytes) { return load(bytes); }, {
        {"a node beyond the end of the file",
         [&](Bytes& bytes) { storeBe(&bytes[follow(recordAt("g") + kNodeTable) + 4], std::int32_t{0x40000000}); }},
        {"a type name that runs to the end of the file",
         [&](Bytes& bytes) {
             bytes[resourcesEnd() - 1] = 'x';
             reference([&] { return nodeAt(2) + kNodeType; }, [&] { return resourcesEnd() - 1; })(bytes);
         }},
        {"a platform's collision that is the graph",
         reference([&] { return nodeAt(1) + kPlatformCollision; }, [&] { return recordAt("g"); })},
        {"a collision section a byte into another",
         reference([&] { return nodeAt(1) + kPlatformCollision; }, [&] { return recordAt("c") + 1; })},
        {"a box tree whose root is its own child",
         [&](Bytes& bytes) {
             storeBe(&bytes[rootOfTree() + kLeftChild], std::uint16_t{0});
             storeBe(&bytes[rootOfTree() + kTreeFlags], std::uint32_t{0});
         }},
        {"an index entry a word into its record",
         [&](Bytes& bytes) {
             const std::size_t entry = reinterpret_cast<const std::uint8_t*>(&entryOf("g")) - pristine.data() + 8;
             storeBe(&bytes[entry], loadBe<std::int32_t>(&bytes[entry]) + 4);
         }},
    });
}

/// Four boxes in a row along x, each a mesh and each a unit taller than the one before, under the writer's tree of
/// three nodes: the root over node 1 (the first two boxes) and node 2 (the other two).
constexpr const char* kFourBoxes = R"(
    disc.resources("f.res"):collision{name = "c", surfaces = {
        {boxes = {{{0, 0, 0}, {1, 1, 1}}}}, {boxes = {{{10, 0, 0}, {11, 1, 2}}}},
        {boxes = {{{20, 0, 0}, {21, 1, 3}}}}, {boxes = {{{30, 0, 0}, {31, 1, 4}}}}}}
)";

class BoxTreeFileTest : public DescribedFileTest {
protected:
    using Node = plim::AABBTreeNode;

    BoxTreeFileTest() : DescribedFileTest(kFourBoxes) {}

    std::size_t nodeAt(int index) const {
        return follow(recordAt("c") + kSectionTree) + kTreeNodes + index * sizeof(Node);
    }
    Node& node(Bytes& bytes, int index) const { return reinterpret_cast<Node&>(bytes[nodeAt(index)]); }
    const Node& node(int index) const { return reinterpret_cast<const Node&>(pristine[nodeAt(index)]); }

    /// The same meshes under a chain: the root over node 2 and the last box, node 2 over node 1 and the third box. Node
    /// 2 lies before its child.
    Bytes chained() const {
        const kesh::DualBoundingBox root = node(0).boxes, second = node(2).boxes;
        const std::uint16_t third = node(2).left, last = node(2).right;
        Bytes bytes = pristine;
        kesh::BoundingBox firstThree;
        firstThree.setUnion(root.first, second.first);
        node(bytes, 0) = {kesh::DualBoundingBox{firstThree, second.second}, 2, last, Node::kRightIsItem};
        node(bytes, 2) = {kesh::DualBoundingBox{root.first, second.first}, 1, third, Node::kRightIsItem};
        return bytes;
    }

    /// Loads the bytes and, when they load, hands the section in place to `use`. Returns the fatal message, or "".
    std::string loadAndQuery(const Bytes& bytes,
                             const std::function<void(const plim::CollisionSectionResource&)>& use) {
        disc.write("f.res", bytes);
        ResourceFile* file = ResourceFile::open("f.res", {}, false);
        const std::string message = support::fatalMessage(tick).value_or("");
        if (message.empty())
            use(*static_cast<const plim::CollisionSectionResource*>(file->getIndex()->findResource("c")->record.get()));
        file->close();
        return message;
    }
};

TEST_F(BoxTreeFileTest, ATreeInAnyOrderFindsEveryBoxAndALoopIsRefused) {
    ASSERT_EQ(reinterpret_cast<const plim::CollisionSectionResource&>(pristine[recordAt("c")]).tree->nodeCount, 3u);
    ASSERT_EQ(node(0).flags, 0u);
    ASSERT_EQ(node(0).left, 1);
    ASSERT_EQ(node(0).right, 2);

    const auto findsEachBoxTop = [](const plim::CollisionSectionResource& section) {
        plim::PlimCollisionResult result;
        for (int box = 0; box < 4; ++box) {
            ASSERT_TRUE(section.collideSegment({10.f * box + 0.5f, 0.5f, 10}, {10.f * box + 0.5f, 0.5f, -1}, &result,
                                               plim::collision::kSolid))
                << box;
            EXPECT_FLOAT_EQ(result.point.z, box + 1.f) << box;
        }
        EXPECT_FALSE(section.collideSegment({5, 0.5f, 10}, {5, 0.5f, -1}, &result, plim::collision::kSolid));
        kesh::StackArray<const plim::CollisionMesh*> meshes;
        EXPECT_EQ(section.getMeshes(kesh::BoundingBox({-1, -1, -1}, {32, 2, 5}), meshes), 4);
    };
    EXPECT_EQ(loadAndQuery(pristine, findsEachBoxTop), "");
    EXPECT_EQ(loadAndQuery(chained(), findsEachBoxTop), "");

    expectEachRefused(chained(), [this](const Bytes& bytes) { return load(bytes); }, {
        {"node 1 over its own parent",
         [&](Bytes& damaged) {
             node(damaged, 1).left = 2;
             node(damaged, 1).flags = Node::kRightIsItem;
         }},
        {"node 1 under two parents",
         [&](Bytes& damaged) {
             node(damaged, 0).right = 1;
             node(damaged, 0).flags = 0;
         }},
        {"an item beyond the meshes", [&](Bytes& damaged) { node(damaged, 2).right = 4; }},
    });
}

}  // namespace
}  // namespace vorn::test
