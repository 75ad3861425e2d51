#include "elem/vorn/scene/RenderList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vorn {
namespace {

struct Box : Renderable {
    Box(char name, const kesh::BoundingBox& box) : name(name) { worldBox = box; }
    const kesh::BoundingBox& getRenderExtents() const override { return worldBox; }
    char name;
};

std::string order(const RenderList& list) {
    std::string names;
    for (const RenderableInfo& entry : list)
        names += static_cast<const Box*>(entry.renderable)->name;
    return names;
}

/// A small box whose centre stands at height `z`.
kesh::BoundingBox at(float z) {
    return {{-1, -1, z - 0.1f}, {1, 1, z + 0.1f}};
}

TEST(RenderList, AWideFlatSheetIsDrawnAfterWhatLiesBeyondItAndBeforeWhatLiesOnTheEyesSide) {
    // The sheet's top is at 0.5; E's centre lies exactly there, which does not count as below it.
    Box sheet('S', {{-10, -10, -0.5f}, {10, 10, 0.5f}});
    Box a('A', at(-3)), b('B', at(-2)), c('C', at(2)), d('D', at(3)), e('E', at(0.5f));
    const std::array<RenderableInfo, 6> entries{
        {{&c, 0, 5, 0}, {&a, 0, 10, 0}, {&sheet, 0, 8, 0}, {&d, 0, 15, 0}, {&e, 0, 1, 0}, {&b, 0, 20, 0}}};
    const struct {
        float eyeHeight;
        const char* expected;
    } cases[] = {
        {5, "BASDCE"},     // from above: the things under the water first
        {-5, "DCESBA"},    // from below: the things over it first
        {0.5f, "BASDCE"},  // an eye at the top counts as above
    };
    for (const auto& c : cases) {
        RenderList list(entries.begin(), entries.end());
        sortRenderPassList(list, c.eyeHeight);
        EXPECT_EQ(order(list), c.expected) << "eye at " << c.eyeHeight;
    }

    // Without a sheet, everything goes far to near.
    RenderList plain{{&c, 0, 5, 0}, {&a, 0, 10, 0}, {&d, 0, 15, 0}, {&b, 0, 20, 0}};
    sortRenderPassList(plain, 5);
    EXPECT_EQ(order(plain), "BDAC");
}

TEST(RenderList, EachSideOfASheetIsSplitAgainByTheNextSheetOnIt) {
    // Two pools at different heights seen from above: the lower pool's far side comes first.
    Box upper('U', {{-10, -10, 1.5f}, {10, 10, 2}}), lower('L', {{-10, -10, -1}, {10, 10, -0.5f}});
    Box deep('D', at(-3)), between('B', at(0)), over('O', at(4));
    RenderList list{{&over, 0, 2, 0}, {&upper, 0, 4, 0}, {&between, 0, 6, 0}, {&lower, 0, 8, 0}, {&deep, 0, 9, 0}};
    sortRenderPassList(list, 10);
    EXPECT_EQ(order(list), "DLBUO");
}

}  // namespace
}  // namespace vorn
