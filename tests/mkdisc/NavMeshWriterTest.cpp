/*
 * Checks which navigation polygons are refused, first by calling the mesh writer directly and then
 * through a level description in Lua. The direct cases concern geometry, the Lua ones corner
 * count, type range and field names.
 */
#include "mkdisc/NavMeshWriter.h"

#include "mkdisc/DiscBuilder.h"
#include "mkdisc/Error.h"

#include <gmock/gmock.h>

namespace mkdisc {
namespace {

using kesh::Vec3f;

// The record is thrown away; callers care just whether writing throws.
void write(std::vector<NavPolygon> polygons) {
    RecordBuilder record;
    writeNavMesh(record, record.add<plim::nav::MeshData>(), polygons);
}

TEST(NavMeshWriter, RefusesPolygonsThatFoldOrOverlap) {
    const NavPolygon square{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}};
    EXPECT_NO_THROW(write({square}));

    // The first shape turns left at (2, 0) but right at (2, 2). In the second, three triangles
    // share an edge and two of them lie on its same side. In the third, all corners are on one
    // line, two of them 0.0001 apart.
    const std::pair<std::vector<NavPolygon>, std::string> cases[] = {
        {{{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {3, 1, 0}}}}, "not convex"},
        {{{{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}},
          {{{0, 0, 0}, {2, 0, 0}, {0, -2, 0}}},
          {{{0, 0, 0}, {2, 0, 0}, {1, 3, 0}}}},
         "overlap"},
        {{{{{0, 0, 0}, {2, 0, 0}, {2.0001f, 0, 0}}}}, "collapse"},
    };
    for (const auto& [polygons, reason] : cases)
        EXPECT_THAT([&] { write(polygons); }, testing::ThrowsMessage<Error>(testing::HasSubstr(reason))) << reason;
}

TEST(NavMeshWriter, ReadsALevelsPolygons) {
    // Returns an empty string on success. The polygon is the sole list entry, so errors name
    // navigation[1].
    const auto errorOf = [](const std::string& polygon) {
        try {
            buildDescription("disc.resources('l.res'):level{name = 'l', cells = {{name = 'c'}}, navigation = {" +
                             polygon + "}}");
        } catch (const Error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // 31 is the highest type accepted; 32 below is the first one refused.
    EXPECT_EQ(errorOf("{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, type = 31}"), "");
    EXPECT_THAT(errorOf("{{0, 0, 0}, {2, 0, 0}}"), testing::HasSubstr("navigation[1]: a polygon needs three corners"));
    EXPECT_THAT(errorOf("{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, type = 32}"), testing::HasSubstr("navigation[1].type"));
    EXPECT_THAT(errorOf("{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, kind = 1}"), testing::HasSubstr("unknown field"));
}

}  // namespace
}  // namespace mkdisc
