#include "elem/vorn/scene/CellPortalGraph.h"

#include "elem/gorel/Light.h"
#include "elem/gorel/Transforms.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/Portal.h"
#include "elem/vorn/scene/Renderer.h"
#include "support/Fatal.h"
#include "support/Screen.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vorn {
namespace {

using plim::CellID;

// The eye stands at the origin of cell "here" (x < 5) and looks along +x. "ahead" (5 < x < 10) lies through the
// portal at x = 5, "behind" (x < -5) through one at x = -5. Each cell holds one wall that faces the eye; the one
// ahead is off to the side, visible past the portal's edge but not through its opening. `$AHEAD` and `$OCCLUDER`
// are the corners of the portal ahead and of an occluder in front of the wall "here".
constexpr char kLevel[] = R"(
    local function wall(name, x, y)
        return file:mesh{name = name, material = file:material{name = name .. "/material"},
                         vertices = {{x, y - 0.5, -0.5}, {x, y + 0.5, -0.5}, {x, y + 0.5, 0.5}, {x, y - 0.5, 0.5}},
                         faces = {{4, 3, 2, 1}}}
    end
    file:level{name = "$NAME",
        cells = {{name = "here", lights = {0, 9}}, {name = "ahead"}, {name = "behind"}},
        portals = {{0, 1, vertices = {$AHEAD}},
                   {0, 2, vertices = {{-5, 1, -1}, {-5, 1, 1}, {-5, -1, 1}, {-5, -1, -1}}},
                   {0, occluder = true, vertices = {$OCCLUDER}}},
        meshes = {{mesh = wall("here/wall", 3, 0), cells = {0}}, {mesh = wall("ahead/wall", 8, 3.5), cells = {1}},
                  {mesh = wall("behind/wall", -8, 0), cells = {2}}}}
)";

/// A regular polygon of `sides` corners round the x axis at `x`, counter-clockwise seen from -x.
std::string polygon(float x, float radius, int sides) {
    std::string corners;
    for (int i = 0; i < sides; ++i) {
        const double angle = 2 * M_PI * i / sides;
        corners += "{" + std::to_string(x) + ", " + std::to_string(-radius * std::cos(angle)) + ", " +
                   std::to_string(radius * std::sin(angle)) + "},";
    }
    return corners;
}

std::string describe(const std::string& name, int aheadSides, int occluderSides) {
    std::string text = kLevel;
    text.replace(text.find("$NAME"), 5, name);
    text.replace(text.find("$AHEAD"), 6, polygon(5, 1, aheadSides));
    text.replace(text.find("$OCCLUDER"), 9, polygon(2, 1, occluderSides));
    return text;
}

/// Looking along +x with a right angle of view, as a device's camera gives it: near, far and four sides.
kesh::ClipFrustum viewAlongX() {
    kesh::ClipFrustum frustum;
    const float side = std::sqrt(0.5f);
    for (const kesh::Plane4f& plane :
         {kesh::Plane4f(1, 0, 0, -0.1f), kesh::Plane4f(-1, 0, 0, 100), kesh::Plane4f(side, side, 0, 0),
          kesh::Plane4f(side, -side, 0, 0), kesh::Plane4f(side, 0, side, 0), kesh::Plane4f(side, 0, -side, 0)})
        frustum.addPlane(plane);
    return frustum;
}

class CellPortalGraphTest : public support::ScreenTest {
protected:
    const plim::LevelResource& load(int aheadSides = 4, int occluderSides = 4) {
        // Files are loaded beside those before, so each level has a name of its own.
        const std::string name = "level" + std::to_string(++levels);
        disc.load(describe(name, aheadSides, occluderSides));
        return *findResource<plim::LevelResource>(name.c_str());
    }

    CellPortalGraph& graph() { return *renderer.getGraph(); }
    Cell& cell(int id) { return *graph().getCell(static_cast<CellID>(id)); }

    /// Walks the graph from the first cell and tells which cells' walls were collected.
    std::string seen(const kesh::ClipFrustum& frustum) {
        RenderLists lists;
        graph().traverseGraph(++frame, {0, 0, 0}, frustum, &cell(0), lists);
        std::string names;
        for (const int id : {0, 1, 2}) {
            for (const CellEntry& entry : cell(id).entries) {
                if (entry.renderable->frameStamp == frame)
                    names += (names.empty() ? "" : " ") + std::string(cell(id).name.c_str());
            }
        }
        return names;
    }

    support::TestDisc disc;
    Renderer renderer;
    int frame = 0;
    int levels = 0;
};

TEST_F(CellPortalGraphTest, APortalOrAnOccluderWithTooManySidesForAFrustumShowsTooMuchRatherThanTooLittle) {
    struct Case {
        int aheadSides, occluderSides;
        const char* seen;
    };
    // Through 4 sides the frustum narrows to the opening, and the wall off to the side is not drawn. Through 16 the
    // two depth planes and the edges do not fit, and the frustum that came in goes on. An occluder of 16 sides needs
    // 17 planes and hides nothing; one of 4 hides the wall here.
    for (const Case& c : {Case{4, 4, ""}, Case{16, 4, "ahead"}, Case{4, 16, "here"}, Case{16, 16, "here ahead"}}) {
        SCOPED_TRACE(testing::Message() << c.aheadSides << " sides ahead, " << c.occluderSides << " in the way");
        renderer.initializeRenderer(&load(c.aheadSides, c.occluderSides), 16);
        EXPECT_EQ(seen(viewAlongX()), c.seen);
    }
}

TEST_F(CellPortalGraphTest, AFrustumWithoutPlanesSeesThroughEveryPortal) {
    renderer.initializeRenderer(&load(4, 16), 16);
    // Beyond a portal the view is narrowed to its opening, which the wall ahead lies beside.
    EXPECT_EQ(seen({}), "here behind");
    EXPECT_EQ(cell(1).lastUpdateFrame, frame);
}

TEST_F(CellPortalGraphTest, AFadedPortalShowsItsCellUntilItsFadeEndsWhileItsSheetThickens) {
    struct Case {
        float fadeStart, fadeEnd;
        bool entered;
        std::uint8_t red;
    };
    // The eye is 5 from the portal ahead; between the fade's start and end the red sheet is half opaque. It takes
    // part in the portal pass and again in the transparent pass, so that half covers three quarters.
    const Case cases[] = {{6, 8, true, 0}, {3, 7, true, 192}, {1, 2, false, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fading from " << c.fadeStart << " to " << c.fadeEnd);
        auto& level = const_cast<plim::LevelResource&>(load());
        auto& ahead = const_cast<plim::PortalData&>(level.portals[0]);
        ahead.flags = kesh::Flags{plim::PortalFlag::FadedIntoA} | plim::PortalFlag::FadedIntoB;
        ahead.color = kesh::Color4f::RED;
        ahead.fadeStart = c.fadeStart;
        ahead.fadeEnd = c.fadeEnd;
        renderer.initializeRenderer(&level, 16);

        // Looking along +x from the origin; the device looks down its -z.
        beginFrame();
        gorel::setPerspProjectionAndFrustum(70, 55, 4.0f / 3, 0.1f, 200);
        gorel::setViewMatrixFromCamera(
            kesh::Quat4f::fromMatrix(kesh::Mat4f::fromAxes({0, -1, 0}, {0, 0, 1}, {-1, 0, 0})), {});
        renderer.setupFrame(&cell(0));
        EXPECT_EQ(cell(1).lastUpdateFrame == renderer.getFrameNumber(), c.entered);
        renderer.renderFrame();
        // Just inside the portal's upper corner, above the wall here, which the occluder hides anyway.
        EXPECT_TRUE(support::looksLike(pixel(kWidth / 2, kHeight / 2 - 85), {c.red, 0, 0}));
        endFrame();
        renderer.uninitializeRenderer();
    }
}

TEST_F(CellPortalGraphTest, AClosedPortalIsNeverLookedThrough) {
    auto& level = const_cast<plim::LevelResource&>(load(4, 16));
    auto& behind = const_cast<plim::PortalData&>(level.portals[1]);
    behind.flags = kesh::Flags{plim::PortalFlag::Closed};
    renderer.initializeRenderer(&level, 16);
    EXPECT_EQ(seen({}), "here");
    EXPECT_EQ(cell(1).lastUpdateFrame, frame) << "the open one still is";
    EXPECT_NE(cell(2).lastUpdateFrame, frame);
}

TEST_F(CellPortalGraphTest, APortalIsBoxedByItsCorners) {
    renderer.initializeRenderer(&load(), 16);
    const Portal& ahead = *cell(1).portals.at(0);
    EXPECT_EQ(ahead.getRenderExtents().min, kesh::Vec3f(5, -1, -1));
    EXPECT_EQ(ahead.getRenderExtents().max, kesh::Vec3f(5, 1, 1));
    EXPECT_GT(ahead.plane.signedDistance({0, 0, 0}), 0) << "it faces the cell it was listed first for";
}

TEST_F(CellPortalGraphTest, IdsWithoutACellGiveNoneAndWhatLeadsToThemIsLeftOut) {
    auto& level = const_cast<plim::LevelResource&>(load(4, 16));
    auto* portals = const_cast<plim::PortalData*>(level.portals.get());
    portals[0].cellB = CellID::INVALID;
    portals[1].cellB = CellID{3};
    gorel::Light* const light = gorel::newLight(0, false, false);
    renderer.initializeRenderer(&level, 16);
    renderer.initializeGraph(&level);

    for (const int id : {3, 0xFFFE, 0xFFFF})
        EXPECT_EQ(graph().getCell(static_cast<CellID>(id)), nullptr) << id;
    for (const int id : {0, 1, 2})
        EXPECT_TRUE(cell(id).portals.empty()) << id;
    EXPECT_EQ(cell(0).lights, std::vector<gorel::Light*>{light}) << "light 9 does not exist";
    EXPECT_EQ(seen(viewAlongX()), "here");
    renderer.uninitializeRenderer();
    gorel::deleteLight(light);
}

TEST_F(CellPortalGraphTest, APolygonOfFewerThanThreeOrMoreThanSixteenCornersIsFatal) {
    auto& level = const_cast<plim::LevelResource&>(load(16));
    auto& ahead = const_cast<plim::PortalData&>(level.portals[0]);
    for (const int count : {2, 17}) {
        ahead.vertexCount = count;
        Renderer doomed;
        EXPECT_DIES(doomed.initializeRenderer(&level, 16), "portal has " + std::to_string(count) + " vertices");
    }
}

}  // namespace
}  // namespace vorn
