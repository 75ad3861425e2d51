// Static meshes in their three forms, with materials and textures, damaged in one field at a time: the loader refuses
// what a draw would read outside the file.
#include "Fixtures.h"

#include "elem/records/RenderMeshData.h"

#include <gmock/gmock.h>

#include <functional>

namespace vorn::test {
namespace {

/// One square in each form, over a material whose texture has a palette.
constexpr const char* kRecords = R"(
    local file = disc.resources("f.res")
    local tile = file:texture{name = "tile", width = 8, encoding = "indexed", mipmaps = true,
                              pixel = function(x, y) return {x / 8, y / 8, 0} end}
    file:material{name = "m", texture = tile}
    local vertices = {{0, 0, 0, normal = {0, 0, 1}}, {1, 0, 0, normal = {0, 0, 1}}, {1, 1, 0, normal = {0, 0, 1}},
                      {0, 1, 0, normal = {0, 0, 1}}}
    for _, form in ipairs{"list", "packed", "plain"} do
        file:mesh{name = form, material = "m", form = form, vertices = vertices, faces = {{1, 2, 3, 4}}}
    end
)";

/// Field offsets within a static mesh record: its material, then the geometry.
constexpr std::size_t kIndexCount = 8, kIndices = 12, kVertexCount = 16, kVertices = 24;

class DamagedMeshFileTest : public DescribedFileTest {
protected:
    DamagedMeshFileTest() : DescribedFileTest(kRecords) {}

    // The returned reference points into `bytes`, which must outlive it. The offset comes from
    // recordAt, which searches the undamaged file, so `bytes` must have that file's layout.
    const plim::MeshPrimitive& geometryOf(const Bytes& bytes, const char* name) const {
        return reinterpret_cast<const plim::RenderMeshResource*>(&bytes[recordAt(name)])->geometry;
    }
};

TEST_F(DamagedMeshFileTest, OnlyAMeshOfPlainVerticesIsPlain) {
    EXPECT_TRUE(geometryOf(pristine, "plain").isPlain());
    EXPECT_FALSE(geometryOf(pristine, "list").isPlain());
    EXPECT_FALSE(geometryOf(pristine, "packed").isPlain());
    // The undamaged file has to load, or the refusals in the next test would prove nothing about
    // the damage.
    EXPECT_EQ(load(pristine), "");
}

// Each case finds its field through `pristine` and writes to the copy, so a damaged reference
// cannot misdirect the write. The stores are big-endian, and the type of the value sets how many
// bytes change.
TEST_F(DamagedMeshFileTest, AFieldThatLeadsOutOfTheFileIsRefused) {
    const auto word = [&](const char* record, std::size_t offset, std::int32_t value) {
        // Copies the arguments, since the factory has returned by the time expectEachRefused runs
        // the damage.
        return [=, this](Bytes& bytes) { storeBe(&bytes[recordAt(record) + offset], value); };
    };
    // Follows the reference at record + 12 to the display list and replaces one 16-bit index
    // there, leaving its neighbours alone.
    const auto inList = [&](const char* record, std::size_t offset, std::uint16_t value) {
        return [=, this](Bytes& bytes) { storeBe(&bytes[follow(recordAt(record) + kIndices) + offset], value); };
    };
    // The value written is itself a self-relative reference: -0x100000 leads 1 MiB back from its
    // own position, before the start of the file.
    const auto inArrays = [&](const char* record, std::size_t offset, std::int32_t value) {
        return [=, this](Bytes& bytes) { storeBe(&bytes[follow(recordAt(record) + kVertices) + offset], value); };
    };
    const auto inTexture = [&](std::size_t offset, std::int32_t value) {
        return [=, this](Bytes& bytes) { storeBe(&bytes[recordAt("tile") + offset], value); };
    };
    // The palette takes two steps: the reference at tile + 16 leads to the palette, whose first
    // word is the reference that gets spoilt. The height is stored as 16 bits at tile + 14, so the
    // reference at 16 stays intact.
    expectEachRefused(pristine, [this](const Bytes& bytes) { return load(bytes); }, {
        {"a display list longer than the file", word("list", kIndexCount, 0x100000)},
        {"a list's position index beyond its array", inList("list", 4, 0xFFFF)},
        {"a list's colour index beyond its array", inList("packed", 8, 0x7FFF)},
        {"a list's second texture index beyond its array", inList("list", 12, 0xFFFF)},
        {"a list's normals out of the file", inArrays("list", 4, -0x100000)},
        {"more plain vertices than the file holds", word("plain", kVertexCount, 0x100000)},
        {"more plain indices than the file holds", word("plain", kIndexCount, 0x100000)},
        {"a material out of the file", word("plain", 0, 0x40000000)},
        {"palette entries out of the file",
         [&](Bytes& bytes) { storeBe(&bytes[follow(recordAt("tile") + 16)], std::int32_t{0x7FFFFF00}); }},
        {"texels beyond the end of the file", inTexture(20, 0x7FFFFF00)},
        {"a texture taller than its texels",
         [&](Bytes& bytes) { storeBe(&bytes[recordAt("tile") + 14], std::uint16_t{0x4000}); }},
    });
}

}  // namespace
}  // namespace vorn::test
