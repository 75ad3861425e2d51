#include "main/objects/WaterMesh.h"

#include "elem/records/CollisionResult.h"
#include "elem/records/RenderMeshData.h"
#include "elem/vorn/scene/RenderList.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/world/Camera.h"
#include "support/Screen.h"
#include "support/game/ObjectsTest.h"

#include <span>

namespace game {
namespace {

// A strip one unit wide from x = 0 to x = 1, its normals up.
constexpr char kPool[] = R"(
    file:mesh{name = "pool", material = "", form = "plain",
              vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, faces = {{1, 2, 3, 4}}}
    file:collision{name = "poolbed", surfaces = {{boxes = {{{0, 0, -1}, {1, 1, 0}}}}}}
)";

/// The surface's task first runs in the second of the two ticks that start a graph.
constexpr int kTicksInStart = 1;

class WaterMeshTest : public ObjectsTest {
protected:
    WaterMeshTest() {
        lua.run(R"(waterMesh = {
            default = {x = 1, y = 0, z = 0, speed = 0, wavelength = 3, height = 0.5},
            still = {x = 0, y = 0, z = 0},
            flat = {x = 0, y = 1, z = 0, wavelength = 0},
            side = {x = 0, y = 2, z = 0},
        })");
        sim.renderer = &renderer;
        camera.warp({0.5f, 0.5f, 5}, {}, nullptr);
        camera.activate();
    }
    ~WaterMeshTest() override {
        unloadLevel();
        camera.deactivate();
        sim.renderer = nullptr;
    }

    void startPool(const std::string& custom = "") {
        start(R"({"platform", "pool", type = "water", meshes = {"pool"}, collision = "poolbed", custom = {)" + custom +
                  "}}",
              kPool);
    }
    WaterMesh& pool() { return platform<WaterMesh>("pool"); }
    /// Has the renderer handle the surface in this frame, as the cell graph does for what it draws.
    void seen() { pool().getMeshes().front().frameStamp = renderer.getFrameNumber(); }

    /// The vertex at (x, 0).
    const plim::VerboseVertex& at(float x) {
        for (const plim::VerboseVertex& vertex : pool().getVertices()) {
            const kesh::Vec3f position = vertex.position;
            if (position.x == x && position.y == 0)
                return vertex;
        }
        throw std::invalid_argument("no vertex there");
    }

    vorn::Renderer renderer;
    vorn::EffectCamera camera{false};
};

TEST_F(WaterMeshTest, AWaveLiftsTheVerticesAndTiltsTheirNormalsFromTheTable) {
    startPool();
    ASSERT_EQ(kesh::Vec3f(at(1).normal), kesh::Vec3f(0, 0, 1));
    seen();
    tick();
    // A standing wave. At x = 1 the phase is 2 pi / 3: entry 5 of the table and a third of the way on, by the backward
    // difference.
    const float f = 1.0f / 3.0f;
    const float s = 0.9238795f + f * (0.9238795f - 1.0f);
    const float c = -0.3826834f + f * (-0.3826834f - 0.0f);
    EXPECT_NEAR(kesh::Vec3f(at(1).position).z, 0.5f * s, 1e-5f);
    const kesh::Vec3f tilted = kesh::Vec3f(c, 0, 1).normalized();
    EXPECT_NEAR(kesh::Vec3f(at(1).normal).x, tilted.x, 0.005f);
    EXPECT_NEAR(kesh::Vec3f(at(1).normal).z, tilted.z, 0.005f);
    EXPECT_EQ(kesh::Vec3f(at(0).position).z, 0.0f) << "phase 0";
    EXPECT_NEAR(pool().getWaves()[0].time, (kTicksInStart + 1) / 30.0f, 1e-6f);
}

TEST_F(WaterMeshTest, TheRecordGetsItsLoadedShapeBackWhenTheSurfaceGoes) {
    startPool();
    seen();
    tick();
    ASSERT_NE(kesh::Vec3f(at(1).position).z, 0.0f);
    const std::span<const plim::VerboseVertex> record = pool().getVertices();
    ASSERT_EQ(record.size(), 4u);
    unloadLevel();
    for (const plim::VerboseVertex& vertex : record) {
        EXPECT_EQ(kesh::Vec3f(vertex.position).z, 0.0f);
        EXPECT_EQ(kesh::Vec3f(vertex.normal), kesh::Vec3f(0, 0, 1));
    }
}

TEST_F(WaterMeshTest, ASurfaceThatIsNotAnimatedKeepsItsShapeWhileItsClocksRun) {
    struct Case {
        const char* what;
        const char* custom;
        bool drawn;
        kesh::Vec3f eye;
        bool withCamera;
    };
    const Case cases[] = {
        {"not drawn in this frame", "", false, {0.5f, 0.5f, 5}, true},
        {"switched off", "wendleWaterActive = 0", true, {0.5f, 0.5f, 5}, true},
        {"farther than 20 from the camera", "", true, {0.5f, 0.5f, 20.5f}, true},
        {"no camera", "", true, {0.5f, 0.5f, 5}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        camera.warp(each.eye, {}, nullptr);
        if (!each.withCamera)
            camera.deactivate();
        startPool(each.custom);
        if (each.drawn)
            seen();
        tick(3);
        EXPECT_EQ(kesh::Vec3f(at(1).position).z, 0.0f);
        EXPECT_NEAR(pool().getWaves()[0].time, (kTicksInStart + 3) / 30.0f, 1e-6f);
        camera.activate();
    }
}

TEST_F(WaterMeshTest, WavesComeFromTheNamesUntilOneIsMissingOrStillAndAtMostFour) {
    startPool(R"(wendleWaveName1 = "side", wendleWaveName2 = "flat", wendleWaveName3 = "default",
                 wendleWaveName4 = "side", wendleWaveName5 = "side")");
    ASSERT_EQ(pool().getWaves().size(), 3u) << "a wave without length is left out, and the fifth is never read";
    EXPECT_EQ(pool().getWaves()[0].direction, kesh::Vec3f(0, 1, 0));
    EXPECT_EQ(pool().getWaves()[1].direction, kesh::Vec3f(1, 0, 0));
    EXPECT_FLOAT_EQ(pool().getWaves()[0].frequency, 1.0f) << "speed 1 over wavelength 1";

    startPool(R"(wendleWaveName1 = "side", wendleWaveName2 = "still", wendleWaveName3 = "default")");
    EXPECT_EQ(pool().getWaves().size(), 1u);
    startPool(R"(wendleWaveName1 = "still")");
    EXPECT_TRUE(pool().getWaves().empty());
    startPool(R"(wendleWaveName2 = "side")");
    EXPECT_EQ(pool().getWaves().size(), 2u) << "the default for the first";
}

TEST_F(WaterMeshTest, WaterIsAFieldWithDepthWhateverItIsGivenAndMayHaveNoMesh) {
    startPool();
    pool().setGroundType({.flags = plim::collision::kSolid});
    EXPECT_EQ(pool().getGroundType().flags, plim::collision::kAny | plim::collision::kHasDepth);

    start(R"({"platform", "pool", type = "water", collision = "poolbed"})", kPool);
    tick(2);
    EXPECT_TRUE(pool().getVertices().empty());
    EXPECT_EQ(pool().getWaves().size(), 1u);
}

// A strip 20 long and 1 wide, in 40 steps, painted blue.
constexpr char kSea[] = R"(
    local vertices, faces = {}, {}
    for i = 0, 40 do
        vertices[#vertices + 1] = {i * 0.5, 0, 0}
        vertices[#vertices + 1] = {i * 0.5, 1, 0}
    end
    for i = 0, 39 do
        local a = 2 * i + 1
        faces[#faces + 1] = {a, a + 2, a + 3, a + 1}
    end
    local blue = file:texture{width = 4, pixel = function() return 0.1, 0.4, 0.9 end}
    file:mesh{name = "sea", material = file:material{name = "sea/material", texture = blue}, form = "plain",
              vertices = vertices, faces = faces}
    file:collision{name = "seabed", surfaces = {{boxes = {{{0, 0, -1}, {20, 1, 0}}}}}}
)";

class WaterPictureTest : public ObjectsTest {
protected:
    WaterPictureTest() {
        lua.run(R"(waterMesh = {default = {x = 1, y = 0, z = 0, speed = 0, wavelength = 10, height = 0.4}})");
        sim.renderer = &renderer;
    }
    ~WaterPictureTest() override {
        unloadLevel();
        camera.deactivate();
        sim.renderer = nullptr;
    }

    /// Draws the surface seen from the side: its x across the screen, its waves' height up it.
    void draw(WaterMesh& sea) {
        screen.beginFrame();
        ++vorn::g_currentFrame;
        vorn::g_handleIDMatches = vorn::g_needOpaqueBuffer = false;
        vorn::RenderMeshInstance& mesh = sea.getMeshes().front();
        mesh.passMask |= vorn::RenderFlag::NeedsSetup;
        mesh.setupRender({&mesh, 0, 0, 0});
        mesh.renderSelf(vorn::RenderPass::Opaque, {});
    }

    /// Whether the pixel (y down from the top) shows the water rather than the black background.
    bool wet(int x, int y) const { return !support::looksLike(screen.pixel(x, y), {0, 0, 0}, 10); }

    vorn::Renderer renderer;
    vorn::EffectCamera camera{false};
    support::Screen screen;
};

TEST_F(WaterPictureTest, TheSurfaceIsDrawnWhereItsWavesLiftIt) {
    start(R"({"platform", "sea", type = "water", meshes = {"sea"}, collision = "seabed"})", kSea);
    auto& sea = platform<WaterMesh>("sea");
    // Its length goes across from x = 120 and its width up from y = 200, 20 pixels a unit; a wave's height goes up
    // too, at 100 pixels a unit, so a crest of 0.4 stands 40 pixels above the band of rest.
    sea.setMatrix(kesh::Mat4f::fromAxes({20, 0, 0}, {0, 20, 0}, {0, 100, 0}, {120, 200, 0}));
    draw(sea);
    EXPECT_TRUE(wet(170, 270));
    EXPECT_FALSE(wet(170, 230));

    camera.warp(sea.getBooBounds().center(), {}, nullptr);
    camera.activate();
    sea.getMeshes().front().frameStamp = renderer.getFrameNumber();
    tick();
    draw(sea);
    // A crest a quarter of the 10-unit wavelength along, at x = 2.5, and a trough at x = 7.5.
    EXPECT_TRUE(wet(170, 230));
    EXPECT_FALSE(wet(170, 270));
    EXPECT_TRUE(wet(270, 310));
    EXPECT_FALSE(wet(270, 270));
}

}  // namespace
}  // namespace game
