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

}  // namespace
}  // namespace vorn::test
