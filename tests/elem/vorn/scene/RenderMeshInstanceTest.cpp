/*
 * Takes placed meshes through setup and drawing and judges them by their pass bits, shader handles
 * and pixels read back from the screen. The fixture loads a set of records, place() writes a
 * placement into one of them and hands it to a new instance, and setUp() and draw() carry that
 * instance through a frame. Setup has to come before drawing, because the pass bits it leaves
 * decide whether anything is drawn. The last two tests use no screen and check the bytes of a
 * stored placement and the input that loading rejects.
 */
#include "elem/vorn/scene/RenderMeshInstance.h"

#include "elem/gorel/Light.h"
#include "elem/gorel/Transforms.h"
#include "elem/records/GameShaderResource.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/RenderList.h"
#include "elem/vorn/scene/ShaderResourceMap.h"
#include "elem/vorn/scene/Shadow.h"
#include "mkdisc/Error.h"
#include "mkdisc/MeshWriter.h"
#include "support/Screen.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using support::looksLike;
using support::Rgba8;
using vorn::RenderFlag;
using vorn::RenderFlags;
using vorn::RenderMeshInstance;

// Each tile is a 20 by 20 square at z = 0, so one pixel inside it is enough to tell materials
// apart. The raw record "blank" is the storage that place() overwrites, and its 128 bytes limit
// how many levels fit behind the header. "empty" has a material but no geometry, "bare" has a
// vertex but no material.
constexpr char kRecords[] = R"(
    local function tile(name, material)
        material.name = name .. "/material"
        file:mesh{name = name, material = file:material(material),
                  vertices = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}}, faces = {{1, 2, 3, 4}}}
    end
    local function paint(r, g, b) return file:texture{width = 4, pixel = function() return r, g, b end} end
    tile("red", {texture = paint(1, 0, 0)})
    tile("green", {texture = paint(0, 1, 0)})
    tile("lit", {lit = true, texture = paint(1, 0.5, 0.5), diffuse = {1, 1, 0.5}})
    tile("glass", {opacity = 0.5})
    tile("lamp", {glow = 1})
    tile("halo", {kind = "glow_only"})
    tile("stream", {texture = {"", scroll = {1, 0}}})
    tile("water", {kind = "water", texture = ""})
    file:raw{name = "blank", data = string.rep(" ", 128)}
    file:mesh{name = "empty", material = "red/material"}
    file:mesh{name = "bare", material = "", vertices = {{0, 0, 0}}}
)";

class Meshes : public support::ScreenTest {
protected:
    Meshes() {
        disc.load(kRecords);
        beginFrame();
        ++vorn::g_currentFrame;
        // Tests below leave these globals set, so they are cleared before each one.
        vorn::g_handleIDMatches = vorn::g_needOpaqueBuffer = false;
    }

    static plim::RenderMeshResource* find(const char* name) {
        return vorn::findResource<plim::RenderMeshResource>(name);
    }

    /// A placement's references must lie near its meshes, so it is written into a blank record of their file.
    RenderMeshInstance& place(std::initializer_list<std::pair<const char*, float>> lods) {
        // Every call overwrites this same record, so it describes only the newest placement.
        auto& data = *static_cast<plim::RenderMeshData*>(vorn::findResource("blank", plim::typeCode("raw ")));
        auto* stored = reinterpret_cast<plim::RenderMeshLod*>(&data + 1);
        data = {.bounds = kesh::BoundingBox({}, {20, 20, 0}), .lodCount = static_cast<int>(lods.size())};
        // The list is linked after the assignment above, which resets the fields it does not name.
        data.lods.set(stored);
        for (const auto& [name, distance] : lods) {
            stored->mesh.set(find(name));
            stored++->distance = distance;
        }
        instances.emplace_back().init(data, nullptr, false);
        return instances.back();
    }
    RenderMeshInstance& place(const char* name) { return place({{name, 100}}); }

    // Raises NeedsSetup by hand, so that one instance can be set up repeatedly with another
    // distance, fade or material.
    static RenderFlags setUp(RenderMeshInstance& mesh, float distance = 0) {
        mesh.passMask |= RenderFlag::NeedsSetup;
        mesh.setupRender({&mesh, 0, distance, distance});
        return mesh.passMask;
    }

    // The screen is cleared to black first, so a mesh that setup keeps out of the opaque pass
    // reads back as black. For an unmoved tile the pixel lies 10 units in from both edges.
    Rgba8 draw(RenderMeshInstance& mesh, float distance = 0) {
        gorel::clearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
        if (setUp(mesh, distance).has(RenderFlag::Opaque))
            mesh.renderSelf(vorn::RenderPass::Opaque, {});
        return pixel(10, kHeight - 10);
    }

    support::TestDisc disc;
    // A deque, because adding or removing at its ends leaves the references that place() has
    // returned to other instances valid.
    std::deque<RenderMeshInstance> instances;
};

TEST_F(Meshes, TheLevelOfDetailFollowsTheDistance) {
    RenderMeshInstance& mesh = place({{"red", 10}, {"empty", 20}, {"green", 30}});
    EXPECT_EQ(mesh.getMaxDistance(), 30);
    // A level still holds at exactly its own distance: 10 is red, while 11 already falls to the
    // empty mesh and stays black. The last level reaches half as far again as its distance, 30 ×
    // 1.5 = 45, and beyond that nothing is drawn.
    const std::pair<float, Rgba8> cases[] = {
        {10, {255, 0, 0}}, {11, {}}, {21, {0, 255, 0}}, {45, {0, 255, 0}}, {45.1f, {}}};
    for (const auto& [distance, expected] : cases)
        EXPECT_TRUE(looksLike(draw(mesh, distance), expected)) << distance;
}

TEST_F(Meshes, OneWithoutALevelOrAMaterialDrawsNothing) {
    for (RenderMeshInstance* mesh : {&place({}), &place("bare")}) {
        EXPECT_EQ(setUp(*mesh).bits(), 0x2u);
        EXPECT_EQ(mesh->getShaderHandle(), -2);
    }
    // The front instance is the one without levels. It still reports 0 although the shared record
    // by now holds the other's distance of 100.
    EXPECT_EQ(instances.front().getMaxDistance(), 0);
}

TEST_F(Meshes, TheMaterialAndTheFadesChooseThePasses) {
    // Either fade below 1 gives the red tile the same mask as glass, 0x104, and an alpha of 0
    // leaves only 0x2. The lamp's masks contain those of the halo: 0x11 includes 0x10 when
    // unfaded, and 0x24 includes 0x20 when faded. The scrolling texture adds 0x2 to red's 0x9.
    const std::tuple<const char*, float, float, unsigned> cases[] = {
        {"red", 1, 1, 0x9},      {"red", 0.5f, 1, 0x104}, {"red", 1, 0.5f, 0x104}, {"red", 0, 1, 0x2},
        {"glass", 1, 1, 0x104},  {"lamp", 1, 1, 0x11},    {"lamp", 0.5f, 1, 0x24}, {"halo", 1, 1, 0x10},
        {"halo", 1, 0.5f, 0x20}, {"stream", 1, 1, 0xB}};
    for (const auto& [name, alpha, lodAlpha, mask] : cases) {
        RenderMeshInstance& mesh = place(name);
        mesh.setAlpha(alpha);
        mesh.setLODAlpha(lodAlpha);
        EXPECT_EQ(setUp(mesh).bits(), mask) << name << ' ' << alpha << ' ' << lodAlpha;
    }
    // Checked before the water is set up, since the flag is global and would not show which
    // material had raised it.
    EXPECT_FALSE(vorn::g_needOpaqueBuffer);
    EXPECT_EQ(setUp(place("water")).bits(), 0x104u);
    EXPECT_TRUE(vorn::g_needOpaqueBuffer);
}

TEST_F(Meshes, ThoseThatLookAlikeShareAMaterial) {
    RenderMeshInstance &first = place("red"), &twin = place("red"), &shaded = place("red");
    vorn::Shadow shadow;
    shadow.fallOn(&shaded);
    // The twin is moved but must still get the same handle, so the world matrix is no part of what
    // is shared. A received shadow is, as the third mesh shows.
    twin.setWorldMatrix(kesh::Mat4f::fromTranslation({100, 0, 0}));
    for (RenderMeshInstance& mesh : instances)
        setUp(mesh);
    EXPECT_GT(first.getShaderHandle(), 0);
    EXPECT_EQ(first.getShaderHandle(), twin.getShaderHandle());
    EXPECT_NE(first.getShaderHandle(), shaded.getShaderHandle());
    EXPECT_EQ(twin.getRenderExtents(), kesh::BoundingBox({100, 0, 0}, {120, 20, 0}));

    draw(first);
    vorn::g_handleIDMatches = true;
    // Destroys the first instance while its twin still uses the shared material, which has to
    // survive. The screen is not cleared again, but the twin covers x from 100 to 120, so red at
    // 110 can only be its own.
    instances.pop_front();
    twin.renderSelf(vorn::RenderPass::Opaque, {});
    EXPECT_TRUE(looksLike(pixel(110, kHeight - 10), {255, 0, 0}));
}

TEST_F(Meshes, AnOwnerSwapsMaterialsAndHasThemRebuilt) {
    plim::GameShaderResource copy = *find("green")->material;
    vorn::ShaderResourceMap map;
    map.insert(find("red")->material.get(), &copy);
    RenderMeshInstance& mesh = place("red");
    mesh.useShaderResourceMap(map, false);
    EXPECT_TRUE(looksLike(draw(mesh), {0, 255, 0}));

    // The copy is changed in place, so the instances using it are told through its address.
    // Without a texture the tile turns white.
    copy.textureCount = 0;
    RenderMeshInstance::invalidateShaders(&copy);
    EXPECT_TRUE(looksLike(draw(mesh), {255, 255, 255}));
    // Takes the mesh back to its own material before the copy, a local, goes out of scope.
    mesh.useShaderResourceMap({}, true);
    EXPECT_TRUE(looksLike(draw(mesh), {255, 0, 0}));
}

TEST_F(Meshes, ALitMeshTakesTheLightsOfItsCell) {
    gorel::Light sun;
    sun.type = gorel::Light::Type::Directional;
    sun.setIntensity(0.5f);
    sun.setDirection({0.6f, 0, 0.8f});
    vorn::Cell cell;
    cell.lights = {&sun};
    RenderMeshInstance& mesh = place("lit");
    mesh.getRenderExtents();
    mesh.getLights(&cell);
    // Texture times diffuse is (1, 0.5, 0.25), and the light meets the tile at a cosine of 0.8,
    // which gives (0.8, 0.4, 0.2) or 204, 102, 51. An intensity of 0.5 therefore already counts as
    // full light.
    EXPECT_TRUE(looksLike(draw(mesh), {204, 102, 51}));

    // Lit as a character it has lights of its own, which stay dark while it is in no cell.
    mesh.setLightAsCritter(true);
    EXPECT_TRUE(looksLike(draw(mesh), {}));
    // The cell keeps two sets: getLights() took the sun from cell.lights, while
    // updateWendleLighting() draws on cell.lighting.
    cell.lighting.addLight(&sun);
    sun.color = {0.25f, 0.25f, 0.25f};
    mesh.updateWendleLighting(&cell);
    EXPECT_TRUE(mesh.passMask.has(RenderFlag::NeedsSetup));
    // A colour of 0.25 counts as half light, so each channel is half of what it was above.
    EXPECT_TRUE(looksLike(draw(mesh), {102, 51, 26}));
}

TEST(MeshPlacement, IsStoredWithItsCellsLevelsAndBounds) {
    mkdisc::ResourceWriter file;
    addRenderMesh(file, "near", "", {.vertices = {{.position = {1, 0, 0}}}});
    addRenderMesh(file, "far", "", {.vertices = {{.position = {0, 2, 0}}}});
    mkdisc::RecordBuilder record;
    // The bounds enclose both meshes, from (0, 0, 0) to (1, 2, 0). Offsets count from their own
    // position: the 12 at byte 32 leads to the cell number at byte 44, and the 8 at byte 40 to the
    // levels at byte 48. Two bytes of padding keep the levels aligned, and numbers are stored
    // big-endian.
    writeRenderMeshData(record, record.add<plim::RenderMeshData>(), {{{"near", 8}, {"far", 32}}, {plim::CellID{7}}},
                        file);
    // clang-format off
    const mkdisc::Bytes expected = {
        0,0,0,1,  0,0,0,0, 0,0,0,0, 0,0,0,0,  0x3F,0x80,0,0, 0x40,0,0,0, 0,0,0,0,
        0,0,0,1,  0,0,0,12,  0,0,0,2,  0,0,0,8,  0,7, 0,0,
        0,0,0,1, 0x41,0,0,0,  0,0,0,1, 0x42,0,0,0};
    // clang-format on
    EXPECT_EQ(mkdisc::Bytes(record.bytes().begin(), record.bytes().end()), expected);
    // One link for each level's mesh.
    EXPECT_EQ(record.recordLinks().size(), 2u);
}

TEST(MeshWriter, RefusesWhatItCannotStore) {
    support::TestDisc disc;
    // In turn: a corner that names a second vertex where there is one, a face with two corners, a
    // packed coordinate of 70, and a material with five textures.
    for (const char* description : {R"(file:mesh{material = "", vertices = {{0, 0, 0}}, faces = {{1, 1, 2}}})",
                                    R"(file:mesh{material = "", vertices = {{0, 0, 0}}, faces = {{1, 1}}})",
                                    R"(file:mesh{material = "", form = "packed", vertices = {{0, 0, 0}, {70, 0, 0}}})",
                                    R"(file:material{textures = {"", "", "", "", ""}})"})
        EXPECT_THROW(disc.load(description), mkdisc::Error) << description;
}

}  // namespace
