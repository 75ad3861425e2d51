// Three rooms drawn for real, with everything that moves in them.
#include "elem/gorel/TextureCache.h"
#include "elem/gorel/Transforms.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/body/BodyThing.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/nodes/BodyNode.h"
#include "elem/vorn/nodes/CameraNode.h"
#include "elem/vorn/nodes/LightningNodes.h"
#include "elem/vorn/nodes/ParticleNodes.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/particles/LightningThing.h"
#include "elem/vorn/particles/PSystem.h"
#include "elem/vorn/particles/ParticleThing.h"
#include "elem/vorn/particles/PolyTrailThing.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/Map.h"
#include "elem/vorn/world/ThingTree.h"
#include "elem/vorn/world/VornInit.h"
#include "support/GraphTest.h"
#include "support/Near.h"
#include "support/Screen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace vorn {
namespace {

// Room 1 holds the camera, room 2 lies ahead through a wide doorway, room 3 behind the camera. A biped walks in room
// 2, and a crawler walks on the spot beside it.
constexpr char kLevel[] = R"(
    local room = require "room"
    local figures = require "figures"
    local walker = figures.biped{height = 1.7, top = {0.8, 0.25, 0.2}, hair = {0.3, 0.2, 0.1}}
    walker:writeBody(file, "walker")
    figures.writeAnims(file, "walker", walker, "walk")
    local beetle = figures.crawler{length = 0.7, legs = 6, color = {0.25, 0.5, 0.3}, tail = 0.3}
    beetle:writeBody(file, "beetle")
    figures.writeAnims(file, "beetle", beetle, "walk")
    file:material{name = "lamp", glow = 1, texture = file:texture{width = 8, paint = {{"fill", color = {1, 0.9, 0.5}}}}}
    file:mesh{name = "lamp/mesh", material = "lamp",
              vertices = {{19.9, 6.2, 2}, {19.9, 7.6, 2}, {19.9, 7.6, 2.6}, {19.9, 6.2, 2.6}}, faces = {{4, 3, 2, 1}}}
    room.level(file, {name = "scene",
        rooms = {{name = "near", min = {0, 0}, size = {10, 8, 3}, lights = {0, 1}},
                 {name = "far", min = {10, 0}, size = {10, 8, 3}, floor = {0.35, 0.45, 0.6}, lights = {0, 1}},
                 {name = "behind", min = {-10, 0}, size = {10, 8, 3}, walls = {0.3, 0.6, 0.3}, lights = {0, 1}}},
        doors = {{1, 2, width = 6, height = 2.8}, {1, 3}},
        meshes = {{mesh = "lamp/mesh", cells = {1}, distance = 1000}}})
)";

// Cell numbers count from zero, so cells = {1} is the far room, while the doors in the level text
// number the rooms from one. Nodes refer to each other by name and may do so before the other is
// declared, as the bolt does with "ground". The transforms "stroll", "lift" and "wand" are
// starting points that animate() overwrites; "creep" and "coil" stay where they are.
constexpr char kGraph[] = R"(
    {"light", "sun", type = "directional", index = 0, colorR = 0.7, colorG = 0.7, colorB = 0.65, intensity = 1},
    {"light", "sky", type = "ambient", index = 1, colorR = 0.45, colorG = 0.45, colorB = 0.5, intensity = 1},
    {"transform", "stroll", translateX = 14, translateY = 4,
        {"body", "walker", body = "walker/body", anims = {"walk"}, activeAnim = 0, playAnim = true, loopAnim = true,
         cells = {1}}},
    {"transform", "creep", translateX = 14, translateY = 2.8, rotateZ = 30,
        {"body", "beetle", body = "beetle/body", anims = {"walk"}, activeAnim = 0, playAnim = true, loopAnim = true,
         cells = {1}}},
    {"transform", "lift", translateX = 16, translateY = 1.1,
        {"platform", "crate", type = "lift", meshes = {{mesh = file:mesh{name = "crate",
            material = file:material{name = "crate/material", texture = file:texture{width = 16, paint = {
                {"fill", color = {0.6, 0.4, 0.2}}, {"rect", box = {1, 1, 14, 14}, outline = 2, color = {0.3, 0.2, 0.1}}}}},
            vertices = {{-0.6, -0.6, 0}, {0.6, -0.6, 0}, {0.6, 0.6, 0}, {-0.6, 0.6, 0},
                        {-0.6, -0.6, 1.2}, {0.6, -0.6, 1.2}, {0.6, 0.6, 1.2}, {-0.6, 0.6, 1.2}},
            faces = {{4, 3, 2, 1}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}}},
            cells = {1}, distance = 1000}}}},
    {"pSystem", "fountain", limit = 400, components = {"spout"}, renderer = "sparks", enable = true,
     emitRate = 60, updateRate = 30, cells = {1}},
    {"pEmitter", "spout", emitRate = 60, velocityBaseZ = 2.5, velocityVarianceX = 0.6, velocityVarianceY = 0.6,
     velocityVarianceZ = 0.5, localPositionX = 14.5, localPositionY = 6.4, localPositionZ = 0.2, enable = true},
    {"pRendererB", "sparks", enable = true, blendMode = 5, color1R = 1, color1G = 0.8, color1B = 0.3,
     color2R = 1, color2G = 0.2, color2B = 0.1, colorAge2 = 1.2, alpha1 = 1, alpha2 = 0, alphaAge2 = 1.5,
     size1 = 0.08, size2 = 0.04, sizeAge2 = 1.5,
     texture = file:texture{width = 16, paint = {{"circle", at = {8, 8}, radius = 7, soft = 6, color = {1, 1, 1, 1}}}}},
    {"transform", "wand",
        {"polyTrail", "ribbon", enable = true, lineLength = 0.3, maxAge = 0.8, startColorR = 0.3, startColorG = 0.8,
         startColorB = 1, endColorR = 0.1, endColorG = 0.1, endColorB = 0.6, cells = {1},
         material = file:material{name = "ribbon", opacity = 0.85, doubleSided = true, depthWrite = "never",
             texture = file:texture{width = 16, paint = {{"gradient", from = {0.2, 0.9, 1}, to = {0.1, 0.1, 0.5}}}}}}},
    {"transform", "coil", translateX = 18.5, translateY = 1.8, translateZ = 2.6,
        {"lightning", "bolt", targets = {"ground"}, segLength = 0.15, branchProb = 0.3, jaginess = 0.6, startWidth = 0.12,
         endWidth = 0.06, maxBolts = 2, startAlpha = 1, endAlpha = 1, cells = {1},
         material = file:material{name = "bolt", opacity = 0.95, doubleSided = true, depthWrite = "never", glow = 1,
             texture = file:texture{width = 8, paint = {{"fill", color = {0.75, 0.85, 1}}}}}}},
    {"lightningLocator", "ground", localPositionX = 18.5, localPositionY = 3.2, localPositionZ = 0.3, radius = 0}
)";

// Loads the level and the effect graph into a real renderer, so that tests can advance time with
// animate(), draw with draw(), and then inspect the cells and the nodes' objects. The fixture's
// own camera and shadow are registered by address with the camera stack and a cell, so they have
// to be taken out again before the fixture goes.
class SceneTest : public support::GraphTest {
protected:
    // The order matters: the level is looked up once its records are loaded, and the renderer is
    // known to the simulation before the graph starts and creates things to draw. castShadow()
    // comes last, because it needs both the walker's node from the started graph and a cell of the
    // renderer's graph.
    SceneTest() {
        disc.load(kLevel);
        level = findResource<plim::LevelResource>("scene");
        renderer.initializeRenderer(level, 512);
        sim.renderer = &renderer;
        PolyTrailThing::allocateBuffers();
        vornInit();
        start(kGraph);
        renderer.initializeGraph(level);
        cameraStack.activateCamera(&camera);
        castShadow();
    }
    // The cell holds a plain pointer to the shadow, so the shadow is removed while the graph can
    // still be reached, before the level is unloaded. The simulation's pointer to the renderer is
    // cleared last, as the renderer is a member and is destroyed right after this body.
    ~SceneTest() override {
        graph().getCell(plim::CellID{1})->removeShadow(&shadow);
        cameraStack.deactivateCamera(&camera);
        unloadLevel();
        sim.renderer = nullptr;
    }

    CellPortalGraph& graph() { return *renderer.getGraph(); }

    // Links the shadow at both ends: the figure knows it as its own, and the far room's list is
    // where receivers in that room look for shadows. The direction is brought to unit length here.
    void castShadow() {
        BodyThing& figure = *node<BodyNode>("walker").getBodyThing();
        shadow.initializeDynamicData(&figure, 40, 2.5f, 0, nullptr);
        shadow.direction = kesh::Vec3f(0.3f, -0.2f, 1).normalized();
        figure.shadow = &shadow;
        graph().getCell(plim::CellID{1})->shadows.push_back(&shadow);
    }

    /// Walks the figure, lifts the crate and swings the wand.
    void animate(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // The clock runs on across calls, so a later animate() continues the movement instead
            // of jumping back. The values are set before the tick that is to use them. The figure
            // stays between x = 12 and 16, the crate between 0 and 1.2 in height, and the wand
            // circles (17, 5.3) at a radius of 0.7, all inside the far room.
            ++clock;
            set("stroll.translateX", 14 + 2 * std::sin(clock * 0.05f));
            set("lift.translateZ", 0.6f + 0.6f * std::sin(clock * 0.2f));
            set("wand.translateX", 17 + 0.7f * std::cos(clock * 0.3f));
            set("wand.translateY", 5.3f + 0.7f * std::sin(clock * 0.3f));
            set("wand.translateZ", 1.3f);
            tick();
        }
    }

    /// Looks along `forward` (level, so that up stays +z) from `eye` in `cell`, and draws a frame; returns its batches.
    /// With a name, the picture is saved as a screenshot.
    int draw(const kesh::Vec3f& eye, const kesh::Vec3f& forward, plim::CellID cell, const std::string& name = "") {
        // A camera is a thing, which looks along its y axis; the device looks down -z.
        const kesh::Vec3f ahead = forward.normalized();
        // Fails only for a vertical `forward`, where the cross product is zero. Looking along (1,
        // 0, 0), right is (0, -1, 0) and up comes out as (0, 0, 1). A tilted view works too,
        // because up is then worked out anew at right angles to it.
        const kesh::Vec3f right = cross(ahead, {0, 0, 1}).normalized();
        const kesh::Vec3f up = cross(right, ahead);
        // The camera gets right, ahead and up as its axes, and the device below gets right, up and
        // the reverse of ahead. Both sets are right-handed, which a quaternion requires, since it
        // cannot hold a mirrored matrix.
        camera.move(eye, kesh::Quat4f::fromMatrix(kesh::Mat4f::fromAxes(right, ahead, up)));
        screen.beginFrame();
        gorel::setPerspProjectionAndFrustum(70, 55, 4.0f / 3, 0.1f, 200);
        gorel::setViewMatrixFromCamera(kesh::Quat4f::fromMatrix(kesh::Mat4f::fromAxes(right, up, -ahead)), eye);
        // The counter is not reset here, so the frame's share is the difference between two
        // readings.
        const std::uint32_t before = gorel::getProfileData().primitives;
        // Drawing starts from this cell and goes on through its portals, so it has to be the room
        // that contains the eye.
        renderer.setupFrame(graph().getCell(cell));
        renderer.renderFrame();
        const int batches = static_cast<int>(gorel::getProfileData().primitives - before);
        // The picture is taken before the frame is ended.
        if (!name.empty())
            save(name);
        screen.endFrame();
        return batches;
    }

    // Writes to a fixed name in the temporary directory, so each run replaces the picture of the
    // last, and prints where it went.
    void save(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / ("ostravel-" + name + ".png");
        screen.save(path.string());
        std::printf("screenshot: %s\n", path.c_str());
    }

    // Members are destroyed in reverse order, so the screen outlives the renderer that draws on
    // it.
    support::Screen screen;
    Renderer renderer;
    const plim::LevelResource* level = nullptr;
    EffectCamera camera{true};
    Shadow shadow;
    int clock = 0;
};

// Nothing is animated between the two pictures, so the difference in batches comes from the view
// alone.
TEST_F(SceneTest, ARoomBehindAPortalOutOfViewCostsNothing) {
    animate(30);
    const kesh::Vec3f eye{3, 4, 1.6f};
    const int ahead = draw(eye, {1, 0, 0}, plim::CellID{0}, "scene-ahead");
    // An entry that is visited takes on the number of the frame, so a different stamp means that
    // the room behind was never entered.
    for (const CellEntry& entry : graph().getCell(plim::CellID{2})->entries)
        EXPECT_NE(entry.renderable->frameStamp, renderer.getFrameNumber()) << "the room behind was not visited";

    // Turned round, the camera sees the room behind and not the one ahead: both rooms have three meshes.
    const int behind = draw(eye, {-1, 0, 0}, plim::CellID{0}, "scene-behind");
    EXPECT_GT(ahead, behind) << "the far room holds the figure and the effects";
    EXPECT_GT(behind, 3);
}

// Where two rooms share a wall, each room's side of it stands 0.1 out from the drawn plane, and the doorways' sides
// close the gap between the two.
TEST_F(SceneTest, TheRoomsAreSolidWhereTheyAreDrawnAndOpenAtTheirDoors) {
    using plim::collision::kSolid;
    // Puts the level's collision into the thing tree, where the segments below are tested against
    // it.
    Thing* const map = mapCreate(level->collision.get());
    SimCollisionResult hit;
    // Returns the point where the segment is stopped, or nothing if it passes. Each hit must also
    // be on the map, so a segment stopped by the figure or the crate would be reported. `hit` is
    // reused and only read after a collision.
    const auto blockedAt = [&](const kesh::Vec3f& from, const kesh::Vec3f& to) -> std::optional<kesh::Vec3f> {
        if (!thingTree.collideSegment(nullptr, from, to, kSolid, &hit))
            return std::nullopt;
        EXPECT_EQ(hit.hitThing, map);
        return hit.point;
    };
    EXPECT_EQ(blockedAt({5, 4, 1}, {11, 4, 1}), std::nullopt) << "through the wide doorway ahead";
    EXPECT_EQ(blockedAt({5, 4, 1}, {-1, 4, 1}), std::nullopt) << "through the doorway behind";
    // The doorway is 6 wide in a wall of 8, so it spans y from 1 to 7 and y = 0.5 meets the wall.
    // That wall is drawn at x = 10, and its near side stands at 9.9.
    EXPECT_THAT(blockedAt({5, 0.5f, 1}, {11, 0.5f, 1}), testing::Optional(support::isNear({9.9f, 0.5f, 1})))
        << "beside the doorway";
    EXPECT_THAT(blockedAt({15, 0.5f, 1}, {9, 0.5f, 1}), testing::Optional(support::isNear({10.1f, 0.5f, 1})))
        << "beside the doorway, from the far room";
    // Runs inside the wall, between its sides at 9.9 and 10.1, and is stopped where the opening
    // ends, at y = 1.
    EXPECT_THAT(blockedAt({10, 4, 1}, {10, -1, 1}), testing::Optional(support::isNear({10, 1, 1})))
        << "the doorway's side";
    // This doorway is given no height and uses the default, which ends below 2.5. The shared wall
    // is drawn at x = 0, so the near room's side is at 0.1.
    EXPECT_THAT(blockedAt({5, 4, 2.5f}, {-1, 4, 2.5f}), testing::Optional(support::isNear({0.1f, 4, 2.5f})))
        << "above the doorway";
    // With no room beyond it the wall stands exactly on its drawn plane, without the 0.1.
    EXPECT_THAT(blockedAt({5, 0.5f, 1}, {5, -1, 1}), testing::Optional(support::isNear({5, 0, 1})))
        << "a wall that no room shares";
    EXPECT_THAT(blockedAt({5, 4, 2}, {5, 4, -1}), testing::Optional(support::isNear({5, 4, 0}))) << "the floor";
    EXPECT_THAT(blockedAt({5, 4, 2}, {5, 4, 4}), testing::Optional(support::isNear({5, 4, 3}))) << "the ceiling";
}

// Lets the effects run long enough to have something to show, checks their state, then draws them
// and checks what only drawing brings about.
TEST_F(SceneTest, EverythingThatMovesIsDrawnInTheRoomAhead) {
    animate(40);
    Body& beetle = *node<BodyNode>("beetle").getBody();
    // A copy, not a reference, so that it keeps the old pose. animate() does not drive the
    // beetle's transform, so a difference can only come from its walk.
    const kesh::Mat4f stride = beetle.getBone("L_leg1")->world;
    animate(5);
    EXPECT_NE(beetle.getBone("L_leg1")->world, stride) << "the crawler walks on the spot";
    const PSystem& fountain = *node<PSystemNode>("fountain").getSystem();
    // The const is cast away only to reach getBlock(); the particles are just counted.
    EXPECT_GT(const_cast<PSystem&>(fountain).getBlock().liveCount(), 20);
    EXPECT_GT(node<PolyTrailNode>("ribbon").getTrail()->getSegmentCount(), 5);

    const kesh::Vec3f eye{10.5f, 4, 1.8f}, forward{1, 0, -0.15f};
    // A first frame, followed by one tick and a second frame, so that the effects are also drawn
    // after having been drawn before.
    draw(eye, forward, plim::CellID{1});
    animate(1);
    draw(eye, forward, plim::CellID{1}, "scene-far-room");
    // Looks at the vertices after drawing, when the bolt has been built for the view.
    EXPECT_GT(node<LightningNode>("bolt").getBolt()->shownVertices().size(), 10u);
    // The last tick came after the first frame, so whatever it added has been cleared by the
    // second.
    EXPECT_EQ(fountain.getUpdatesSinceRender(), 0);
    EXPECT_NE(node<PRendererBNode>("sparks").getRenderer()->getShader().texture, nullptr);
    // Nothing is checked here: the picture shows the floor around the figure from above, for a
    // person to look at.
    draw({13, 1, 3}, {0.3f, 1, -1.2f}, plim::CellID{1}, "scene-shadow");
}

// What an effect's nodes own is drawn in the effect's cells, which its driver may change at any tick.
TEST_F(SceneTest, AnEffectCarriedIntoAnotherRoomTakesWhatItOwnsAlong) {
    // Unlike those in kGraph, these nodes name no cells, so the room they end up in comes from the
    // driver. "spout" and "sparks" are names in kGraph too, and here they mean this graph's own
    // nodes.
    addGraph("carried", R"({"platform", "tray", meshes = {{mesh = "slab", distance = 1000}}},
        {"camera", "eye"},
        {"pSystem", "puff", limit = 50, components = {"spout"}, renderer = "sparks", enable = true, updateRate = 30},
        {"pEmitter", "spout", emitRate = 30, enable = true},
        {"pRendererB", "sparks", enable = true},
        {"transform", "tip", {"polyTrail", "tail", enable = true, material = "plain"}},
        {"transform", "rod", {"lightning", "zap", targets = {"earth"}, material = "plain"}},
        {"lightningLocator", "earth", localPositionZ = -1})",
             R"(file:material{name = "plain"}
                file:mesh{name = "slab", material = "plain", vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, faces = {{1, 2, 3}}})");
    // Stands in for whatever carries an effect. The effect asks it for its cells, so changing
    // `cells` is all a test has to do to move the effect. It is declared before the handle, which
    // is given its address, and so outlives it.
    struct Carrier : EffectDriver {
        void getEffectCells(plim::CellSet* out) const override { *out = cells; }
        plim::CellSet cells{plim::CellID{0}};
    } carrier;
    EffectHandle handle;
    handle.init("carried", carrier.cells, {}, &carrier, nullptr);
    // Compares addresses, so it finds this very object and not another of the same kind.
    const auto registeredIn = [&](const Renderable* drawn, plim::CellID id) {
        const auto& entries = graph().getCell(id)->entries;
        return std::ranges::any_of(entries, [&](const CellEntry& entry) { return entry.renderable == drawn; });
    };
    // Fetched once, before the moves: the same objects must change rooms, not be replaced by new
    // ones.
    const Renderable* const owned[] = {node<PSystemNode>("puff").getThing(), node<PolyTrailNode>("tail").getTrail(),
                                       node<LightningNode>("zap").getBolt()};
    const Platform& tray = *node<PlatformNode>("tray").getPlatform();
    const Camera& eye = *node<CameraNode>("eye").getCamera();
    // The carrier already starts in room 0, so the first round checks the starting state and the
    // second is the actual move.
    for (const std::uint16_t number : {0, 1}) {
        SCOPED_TRACE(number);
        // The subtraction yields an int, which the braces would not narrow to the cell's 16-bit
        // number without the cast.
        const plim::CellID room{number}, other{static_cast<std::uint16_t>(1 - number)};
        carrier.cells = plim::CellSet{room};
        // The new cells take effect only with the tick.
        tick();
        for (const Renderable* drawn : owned)
            EXPECT_TRUE(registeredIn(drawn, room) && !registeredIn(drawn, other));
        // The platform and the camera keep a single cell number, which has to follow as well; the
        // platform's mesh is entered in the room like the other drawn things.
        EXPECT_EQ(tray.getCellId(), room);
        EXPECT_TRUE(registeredIn(&tray.getMeshes().front(), room));
        EXPECT_EQ(eye.getCellId(), room);
    }
    // Ends the effect while the carrier it refers to still exists.
    handle.stop(true);
}

}  // namespace
}  // namespace vorn
