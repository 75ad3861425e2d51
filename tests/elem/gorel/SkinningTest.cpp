/*
 * Checks vertex skinning against results worked out by hand, on a mesh laid out byte by byte and
 * on one that the disc writer builds. The fixture fills the matrix slots, reads its bytes as a
 * header and skins them into an array or into the frame's geometry buffer. Slots and buffer are
 * global, so a test sets the slots it depends on and gives the buffer back when done. The buffer
 * must have its size before skinning is initialized, and a new frame makes its space available
 * again.
 */
#include "elem/gorel/Skinning.h"

#include "elem/gorel/GeometryBuffer.h"
#include "mkdisc/GeometryWriter.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using gorel::SkinnedVertex;
using kesh::Mat4f;
using kesh::Vec3f;
using testing::ElementsAre;

/// Four vertices with 10 fraction bits: one of bone 1, one of bones 1 and 2, one of three bones, and one of none.
class StoredSkin : public testing::Test {
protected:
    // The slots outlive a test, so they are filled anew for each one. The two translations of bone
    // 2 combine: (1, 0, 0) goes to 1 + 3 + 1 = 5 along x.
    StoredSkin() {
        gorel::setSkinMatrix(0, Mat4f::identity);
        gorel::setSkinMatrix(1, Mat4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 2}));
        gorel::setSkinMatrix(2, Mat4f::fromTranslation({3, 0, 0}), Mat4f::fromTranslation({1, 0, 0}));
    }

    // The cast reads the bytes in place, so a byte changed between two calls counts at the next
    // one. Offsets are relative to the field that holds them: the 48 at byte 4 leads to byte 52.
    plim::SkHeader& header() { return *reinterpret_cast<plim::SkHeader*>(bytes.data()); }
    bool skin() { return gorel::SKNIt(header(), out); }

    // clang-format off
    std::vector<std::uint8_t> bytes = {
        0,0,0,1,  0,0,0,48,  0,0,0,1,  0,0,0,56,  0,0,0,3,  0,0,0,72,      // 0: the three kinds of group
        0,0,0,24,  0,0,0,124,  0,0,0,1,  0,0,0,4,  0,0,0,0,  0,0,0,1,  0,0,0,10,
        0,0,0,1,  0,0,0,1,  0,0,0,92,  0,0,0,0,                            // 52: bone 1
        0,0,0,1,  0,0,0,2,  0,0,0,1,  0,0,0,110,  0,0,0,68,  0,0,0,12,     // 68: bones 1 and 2
        0,0,0,0,  0,0,0,1,  0,0,0,76,  0,0,0,84,  0,0,0,82,                // 92: half of bone 0
        0,0,0,1,  0,0,0,1,  0,0,0,56,  0,0,0,64,  0,0,0,64,                // 112: a quarter of bone 1
        0,0,0,2,  0,0,0,1,  0,0,0,36,  0,0,0,44,  0,0,0,44,                // 132: a quarter of bone 2
        4,0, 0,0, 0,0,  4,0, 0,0, 0,0,                                     // 152: thrice (1, 0, 0), facing x
        4,0, 0,0, 0,0,  4,0, 0,0, 0,0,
        4,0, 0,0, 0,0,  4,0, 0,0, 0,0,
        0,2,  128,128,  64};                                               // 188: an index; weights
    // clang-format on
    SkinnedVertex out[4] = {{}, {}, {{9, 9, 9}, {9, 9, 9}}, {{9, 9, 9}, {9, 9, 9}}};
};

TEST_F(StoredSkin, BlendsOneTwoAndThreeBones) {
    // Bone 1 takes the vertex to (0, 1, 2), and bone 2 to (5, 0, 0).
    ASSERT_TRUE(skin());
    // With 10 fraction bits 1.0 is 1024, so (0, 1, 2) becomes (0, 1024, 2048).
    EXPECT_THAT(out[0].position, ElementsAre(0, 1024, 2048));
    // A normal is turned but not moved, so the bone's shift of 2 along z is absent.
    EXPECT_THAT(out[0].normal, ElementsAre(0, 1024, 0));
    // Half of (0, 1, 2) and half of (5, 0, 0) give (2.5, 0.5, 1).
    EXPECT_THAT(out[1].position, ElementsAre(2560, 512, 1024));
    // A blended normal is not stretched back to unit length: the halves of (0, 1, 0) and (1, 0, 0)
    // stay as 512 each.
    EXPECT_THAT(out[1].normal, ElementsAre(512, 512, 0));
    // Three bones add up as 0.5 * (1, 0, 0) + 0.25 * (0, 1, 2) + 0.25 * (5, 0, 0) = (1.75, 0.25,
    // 0.5).
    EXPECT_THAT(out[2].position, ElementsAre(1792, 256, 512));
    EXPECT_THAT(out[2].normal, ElementsAre(768, 256, 0));
    // No bone adds to the last vertex. Its output began as nines, so the zeros show that vertices
    // built up by adding are cleared first.
    EXPECT_THAT(out[3].position, ElementsAre(0, 0, 0));
}

TEST_F(StoredSkin, SaturatesAndMirrors) {
    // The vertex goes to (101, -100, 0), or (103424, -102400, 0) in fixed point. Both overflow 16
    // bits and must stop at the limits instead of wrapping.
    gorel::setSkinMatrix(1, Mat4f::fromTranslation({100, -100, 0}));
    ASSERT_TRUE(skin());
    EXPECT_THAT(out[0].position, ElementsAre(32767, -32768, 0));

    // Rotation takes (1, 0, 0) to (0, 1, 0) and the translation takes that to (3, 1, 1); the
    // mirrored result has x and y negated.
    gorel::setSkinMatrixMirrored(1, Mat4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}),
                                 Mat4f::fromTranslation({3, 0, 1}));
    ASSERT_TRUE(skin());
    EXPECT_THAT(out[0].position, ElementsAre(-3072, -1024, 1024));
}

TEST_F(StoredSkin, RefusesGroupsThatReachBeyondTheTableOrTheMesh) {
    // Each pair is a byte offset and the value put there. Some make a bone slot 128, and the one
    // at 189 makes a vertex index 4 where the mesh has vertices 0 to 3.
    const std::pair<int, std::uint8_t> damages[] = {{55, 128}, {75, 128}, {95, 128}, {59, 5},
                                                    {91, 13},  {189, 4},  {27, 49}};
    for (const auto& [offset, value] : damages) {
        // The old byte is put back after the check, so each refusal comes from a single damage.
        const std::uint8_t sound = std::exchange(bytes[offset], value);
        EXPECT_FALSE(skin()) << "byte " << offset;
        bytes[offset] = sound;
    }
}

TEST_F(StoredSkin, SkinsIntoTheFrameOnceForTheSameMatricesInTheSlotsItReads) {
    gorel::setGamecubeGeometryBufferSize(1024);
    gorel::initializeSkinning();
    const SkinnedVertex* const first = gorel::skinIntoFrame(header());
    ASSERT_NE(first, nullptr);
    EXPECT_THAT(first[0].position, ElementsAre(0, 1024, 2048));
    // Slot 1 is written again with equal values. The same pointer must come back, so what counts
    // is the content of a matrix, not the act of setting it.
    gorel::setSkinMatrix(1, Mat4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 2}));
    gorel::setSkinMatrix(3, Mat4f::fromTranslation({7, 7, 7}));  // a slot that the mesh does not read
    EXPECT_EQ(gorel::skinIntoFrame(header()), first);

    gorel::setSkinMatrix(1, Mat4f::fromTranslation({100, -100, 0}));
    const SkinnedVertex* const moved = gorel::skinIntoFrame(header());
    ASSERT_NE(moved, nullptr);
    // The earlier result may still be in use within the frame, so changed matrices get a block of
    // their own and the first block keeps its values.
    EXPECT_NE(moved, first);
    EXPECT_THAT(moved[0].position, ElementsAre(32767, -32768, 0));
    EXPECT_THAT(first[0].position, ElementsAre(0, 1024, 2048));

    // A new frame takes the buffer back, and the mesh is skinned afresh at its start.
    gorel::skinningStartFrame();
    EXPECT_EQ(gorel::skinIntoFrame(header()), first);
    EXPECT_THAT(first[0].position, ElementsAre(32767, -32768, 0));
    gorel::uninitializeSkinning();
    gorel::setGamecubeGeometryBufferSize(0);
}

TEST(SkinWriter, ListsEachCornerWithItsOwnBones) {
    mkdisc::TriangleMesh mesh;
    // Weights need not add up to one: 2, 1 and 1 count as 0.5, 0.25 and 0.25. With the bones at
    // heights 0, 4 and 8 that raises the first corner by 1 + 2 = 3.
    mesh.vertices = {{.position = {1, 0, 0}, .uv0 = {1, 0}, .bones = {{0, 2}, {1, 1}, {2, 1}}},
                     {.position = {0, 1, 0}, .uv0 = {2, 0}, .bones = {{2, 0.75f}, {1, 0.25f}}},
                     {.position = {0, 0, 1}, .uv0 = {3, 0}, .bones = {{1, 0.999f}, {0, 0.001f}}}};
    mesh.indices = {0, 1, 2};
    mkdisc::RecordBuilder record;
    const plim::SkHeader& skin = mkdisc::writeSkin(record, mesh, 20);
    ASSERT_EQ(skin.fractionBits, 10);

    for (int bone = 0; bone < 3; ++bone)
        gorel::setSkinMatrix(bone, Mat4f::fromTranslation({0, 0, 4.0f * bone}));
    SkinnedVertex out[3];
    ASSERT_TRUE(gorel::SKNIt(skin, out));
    // The corners follow directly after the display list's header. Each is looked up through its
    // position index, so the check does not depend on the order in which the writer stores
    // vertices.
    const auto* corners = reinterpret_cast<const plim::SkinDisplayListVertex*>(skin.displayList.get() + 1);
    EXPECT_THAT(out[corners[0].position].position, ElementsAre(1024, 0, 3 * 1024));
    // 0.75 * 8 + 0.25 * 4 = 7.
    EXPECT_THAT(out[corners[1].position].position, ElementsAre(0, 1024, 7 * 1024));
    // The height is exactly 1 + 4, so the share of 0.001 has vanished; kept, it would pull the
    // result below 5.
    EXPECT_THAT(out[corners[2].position].position, ElementsAre(0, 0, 5 * 1024));
    EXPECT_EQ(skin.texCoords[corners[0].uv0].uv0.get().x, 1);

    // The writer demands a bone for every vertex, although the skinning itself accepts a vertex of
    // none and leaves it at zero.
    mesh.vertices[0].bones.clear();
    EXPECT_THROW(mkdisc::writeSkin(record, mesh), mkdisc::Error);
}

TEST(GeometryBuffer, HandsOutWholeBlocksUpToItsEndOnceAFrame) {
    gorel::setGamecubeGeometryBufferSize(128);
    gorel::initializeSkinning();
    // Blocks are multiples of 32 bytes, so 33 bytes take up 64 of the 128.
    auto* const first = static_cast<char*>(gorel::getOutBuffer(33));
    // A refused request must use up nothing: the 64 bytes still left are handed out by the next
    // call.
    EXPECT_EQ(gorel::getOutBuffer(65), nullptr);
    EXPECT_EQ(gorel::getOutBuffer(64), first + 64);
    EXPECT_EQ(gorel::getOutBuffer(1), nullptr);
    gorel::skinningStartFrame();
    EXPECT_EQ(gorel::getOutBuffer(128), first);
    gorel::uninitializeSkinning();
    gorel::setGamecubeGeometryBufferSize(0);
}

}  // namespace
