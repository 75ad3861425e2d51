#include "elem/records/AABBTree.h"

#include <gmock/gmock.h>
#include <pthread.h>

#include <functional>
#include <memory>
#include <vector>

namespace plim {
namespace {

using kesh::BoundingBox;
using Node = AABBTreeNode;

/// A tree of `nodeCount` nodes in one chain under a unit box: node i leads left to node i + 1 and has item i on its
/// right; the last node has item `nodeCount` on its left.
class ChainTree {
public:
    explicit ChainTree(std::uint32_t nodeCount)
        : bytes(std::make_unique<std::uint32_t[]>((sizeof(AABBTree) + nodeCount * sizeof(Node)) / 4)) {
        tree().setNodeCount(nodeCount);
        const BoundingBox unit({0, 0, 0}, {1, 1, 1});
        auto* nodes = const_cast<Node*>(tree().getNodeBase());
        for (std::uint32_t i = 0; i < nodeCount; ++i) {
            const bool last = i + 1 == nodeCount;
            nodes[i] = {kesh::DualBoundingBox{unit, unit}, static_cast<std::uint16_t>(i + 1),
                        static_cast<std::uint16_t>(i), Node::kRightIsItem | (last ? Node::kLeftIsItem : 0)};
        }
    }

    AABBTree& tree() const { return *reinterpret_cast<AABBTree*>(bytes.get()); }
    FileExtent extent() const { return {bytes.get(), sizeof(AABBTree) + std::size_t{tree().nodeCount} * sizeof(Node)}; }

private:
    std::unique_ptr<std::uint32_t[]> bytes;
};

/// Runs `work` on a thread with only `stackSize` bytes of stack.
void runWithStack(std::size_t stackSize, std::function<void()> work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    pthread_t thread;
    const auto run = [](void* work) -> void* {
        (*static_cast<std::function<void()>*>(work))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(AABBTreeTest, TheLongestChainTheCountAllowsIsAcceptedAndWalkedInLittleStackFromLeftToRight) {
    for (const std::uint32_t nodeCount : {1u, 2u, 65'535u}) {
        const ChainTree chain(nodeCount);
        ASSERT_TRUE(chain.tree().liesIn(chain.extent(), nodeCount + 1)) << nodeCount;
        EXPECT_FALSE(chain.tree().liesIn(chain.extent(), nodeCount)) << nodeCount;

        // Left to right is the deepest node's left item, then each node's right item on the way back up.
        std::vector<unsigned> expected;
        for (std::uint32_t item = nodeCount + 1; item-- > 0;)
            expected.push_back(item);
        std::vector<unsigned> inside, outside;
        runWithStack(256 * 1024, [&] {
            chain.tree().forEachOverlap(BoundingBox({0.5f, 0.5f, 0.5f}, {2, 2, 2}),
                                        [&](unsigned item) { inside.push_back(item); });
            chain.tree().forEachOverlap(BoundingBox({2, 2, 2}, {3, 3, 3}),
                                        [&](unsigned item) { outside.push_back(item); });
        });
        EXPECT_EQ(inside, expected) << nodeCount;
        EXPECT_THAT(outside, testing::IsEmpty()) << nodeCount;
    }
}

}  // namespace
}  // namespace plim
