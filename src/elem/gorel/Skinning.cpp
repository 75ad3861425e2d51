/*
 * Moves mesh vertices by bone matrices on the processor. Callers fill one table of matrices, and a
 * mesh is then skinned group by group: vertices that follow one bone, vertices blended from two,
 * and last the weighted contributions that are added up. The frame-level entry remembers which
 * mesh was skinned with which matrices, and hands out the earlier vertices while the geometry
 * buffer's generation stays the same. The matrices must be in the table first, since both the
 * kernels and that comparison read it directly.
 */
#include "elem/gorel/Skinning.h"

#include "elem/gorel/GeometryBuffer.h"
#include "elem/kesh/memory/Align.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace gorel {
namespace {

// The kernels keep x, y and z side by side in a vector register, and work in the mesh's own fixed-point units.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));

/// The rows of a matrix; the fourth column is not used.
struct Bone {
    Floats x, y, z, translation;
};

struct Skinned {
    Floats position, normal;

    Skinned operator+(const Skinned& other) const { return {position + other.position, normal + other.normal}; }
    Skinned operator*(float weight) const { return {position * weight, normal * weight}; }
};

Bone s_skinMatrix[plim::kMaxSkinMatrices];

// The weights of a vertex add up to 1 only if the stored ones add up to `kSkinWeightOne`; nothing
// here normalizes them.
float weightOf(std::uint8_t stored) {
    return stored * (1.0f / plim::kSkinWeightOne);
}

[[gnu::always_inline]] inline Skinned transform(const plim::SkinVertex& vertex, const Bone& bone) {
    const auto rotate = [&](const plim::Be<std::int16_t>(&v)[3]) {
        return bone.x * static_cast<float>(v[0]) + bone.y * static_cast<float>(v[1]) +
               bone.z * static_cast<float>(v[2]);
    };
    return {rotate(vertex.position) + bone.translation, rotate(vertex.normal)};
}

// Clamps before converting, because narrowing a larger integer to 16 bits would wrap: 40000 is
// stored as 32767. A NaN fails the first comparison and becomes -32768. The conversion drops the
// fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
void quantize(Floats value, std::int16_t (&out)[3]) {
    constexpr Floats kLowest = Floats{} + float{std::numeric_limits<std::int16_t>::min()};
    constexpr Floats kHighest = Floats{} + float{std::numeric_limits<std::int16_t>::max()};
    value = value > kLowest ? value : kLowest;
    value = value < kHighest ? value : kHighest;
    const Ints whole = __builtin_convertvector(value, Ints);
    out[0] = static_cast<std::int16_t>(whole[0]);
    out[1] = static_cast<std::int16_t>(whole[1]);
    out[2] = static_cast<std::int16_t>(whole[2]);
}

void store(const Skinned& value, SkinnedVertex& out) {
    quantize(value.position, out.position);
    quantize(value.normal, out.normal);
}

Skinned load(const SkinnedVertex& vertex) {
    const auto widen = [](const std::int16_t(&v)[3]) {
        return __builtin_convertvector(Ints{v[0], v[1], v[2]}, Floats);
    };
    return {widen(vertex.position), widen(vertex.normal)};
}

// A negative count gives no groups, and one above `kMaxSkinGroups` is cut. `SKNIt` and `slotsRead`
// both come through here, so they see the same groups.
template <typename Group>
std::span<Group> groupsOf(const plim::RelPtr<Group>& groups, int count) {
    return groups.span(std::clamp(count, 0, plim::kMaxSkinGroups));
}

/// Each kernel does one group, or returns false without touching anything beyond the mesh.
class MeshSkinner {
public:
    // `output.size()` is the vertex count that the kernels check against, for reading `source` as
    // well as for writing. With 8 fraction bits a length of 1 is 256 units.
    MeshSkinner(const plim::SkHeader& mesh, std::span<SkinnedVertex> output)
        : source(mesh.vertices.get()), output(output), unitsPerLength(std::ldexp(1.0f, mesh.fractionBits)) {}

    bool SKN1Vecs16Norms16(const plim::SkSingleGroup& group) const {
        const Run run = runOf(group);
        if (!run.valid || !exists(group.bone))
            return false;
        const Bone bone = boneAt(group.bone);
        for (std::size_t i = run.first; i < run.end; ++i)
            store(transform(source[i], bone), output[i]);
        return true;
    }

    bool SKN2Vecs16Norms16NoTouch(const plim::SkPairGroup& group) const {
        const Run run = runOf(group);
        if (!run.valid || !exists(group.boneA) || !exists(group.boneB))
            return false;
        const Bone a = boneAt(group.boneA);
        const Bone b = boneAt(group.boneB);
        const std::uint8_t* weights = group.weights.get();
        for (std::size_t i = run.first; i < run.end; ++i, weights += 2) {
            const plim::SkinVertex& vertex = source[i];
            store(transform(vertex, a) * weightOf(weights[0]) + transform(vertex, b) * weightOf(weights[1]), output[i]);
        }
        return true;
    }

    // Adds to what the output already holds, so it must run after the other kernels and after the
    // clearing in `SKNIt`. The sum goes back to 16-bit integers at each step and loses its
    // fraction each time: two contributions of 10.5 to an empty place give 10, then 20.
    bool SKNAccVecs16Norms16Iu16(const plim::SkAccumulatedGroup& group) const {
        if (!exists(group.bone))
            return false;
        const Bone bone = boneAt(group.bone);
        for (int i = 0, count = group.vertexCount; i < count; ++i) {
            const std::size_t index = group.indices[i];
            if (index >= output.size())
                return false;
            store(load(output[index]) + transform(group.vertices[i], bone) * weightOf(group.weights[i]), output[index]);
        }
        return true;
    }

    // Stops at the first group that is refused, with the earlier groups already written. No groups
    // at all count as success.
    template <typename Group>
    bool skinAll(std::span<Group> groups, bool (MeshSkinner::*kernel)(const Group&) const) const {
        return std::ranges::all_of(groups, [&](const Group& group) { return (this->*kernel)(group); });
    }

private:
    /// A range of vertex indices.
    struct Run {
        std::size_t first, end;
        bool valid;
    };

    // Turns a group's address into vertex numbers: with 12-byte vertices, 36 bytes past `source`
    // and a count of 4 give the run from 3 to 7. An address below `source` wraps to a huge
    // unsigned number and fails the check against the output size, and one between two vertices
    // fails the remainder check.
    template <typename Group>
    Run runOf(const Group& group) const {
        const std::uintptr_t bytes = reinterpret_cast<std::uintptr_t>(group.block.get()) + group.byteOffset -
                                     reinterpret_cast<std::uintptr_t>(source);
        const std::size_t first = bytes / sizeof(plim::SkinVertex);
        const std::size_t end = first + group.vertexCount;
        return {first, end, bytes % sizeof(plim::SkinVertex) == 0 && end <= output.size()};
    }

    static bool exists(int bone) { return bone < plim::kMaxSkinMatrices; }

    // Works on a copy, so the table stays in units of length whichever mesh reads it. Only the
    // translation needs scaling: the rotation takes fixed-point units to the same units.
    Bone boneAt(int index) const {
        Bone bone = s_skinMatrix[index];
        bone.translation *= unitsPerLength;
        return bone;
    }

    const plim::SkinVertex* source;
    std::span<SkinnedVertex> output;
    float unitsPerLength;
};

/// One past the highest matrix slot that the mesh's groups read.
int slotsRead(const plim::SkHeader& mesh) {
    // Groups on bones 3 and 7 give 8, so the slots between count as read too. The cap keeps the
    // result within the table even for a bone that the kernels will refuse.
    int end = 0;
    const auto reads = [&](int bone) { end = std::max(end, std::min(bone + 1, plim::kMaxSkinMatrices)); };
    for (const plim::SkSingleGroup& group : groupsOf(mesh.singleGroups, mesh.singleGroupCount))
        reads(group.bone);
    for (const plim::SkPairGroup& group : groupsOf(mesh.pairGroups, mesh.pairGroupCount)) {
        reads(group.boneA);
        reads(group.boneB);
    }
    for (const plim::SkAccumulatedGroup& group : groupsOf(mesh.accumulatedGroups, mesh.accumulatedGroupCount))
        reads(group.bone);
    return end;
}

/// A mesh skinned in this frame, and the matrices it was skinned with (`matrixCount` of them from `firstMatrix` in
/// `s_skinnedMatrices`).
struct SkinnedMesh {
    const plim::SkHeader* mesh;
    const SkinnedVertex* vertices;
    // An index and not a pointer, because `s_skinnedMatrices` may move when it grows.
    std::size_t firstMatrix, matrixCount;
};

std::vector<SkinnedMesh> s_skinnedMeshes;
std::vector<Bone> s_skinnedMatrices;
unsigned s_skinnedGeneration = 0;

bool sameMatrices(const SkinnedMesh& skinned) {
    return std::memcmp(&s_skinnedMatrices[skinned.firstMatrix], s_skinMatrix, skinned.matrixCount * sizeof(Bone)) == 0;
}

}  // namespace

void setSkinMatrix(int index, const kesh::Mat4f& matrix) {
    static_assert(sizeof(Bone) == sizeof matrix);
    if (index >= 0 && index < plim::kMaxSkinMatrices)
        std::memcpy(&s_skinMatrix[index], &matrix, sizeof matrix);
}

void setSkinMatrix(int index, const kesh::Mat4f& offset, const kesh::Mat4f& placement) {
    setSkinMatrix(index, offset * placement);
}

// Flips x both before and after the bone's transform. Two reflections cancel in the determinant,
// so a rotation stays a rotation, and a bone placed at x = 2 ends up at x = -2.
void setSkinMatrixMirrored(int index, const kesh::Mat4f& offset, const kesh::Mat4f& placement) {
    constexpr kesh::Vec3f kMirror{-1, 1, 1};
    kesh::Mat4f matrix = offset * placement;
    matrix.localScale(kMirror);
    matrix.worldScale(kMirror);
    setSkinMatrix(index, matrix);
}

void appendSkinMatrices(const plim::SkHeader& mesh, std::vector<kesh::Mat4f>& matrices) {
    const int count = slotsRead(mesh);
    for (int slot = 0; slot < count; ++slot)
        std::memcpy(matrices.emplace_back().data(), &s_skinMatrix[slot], sizeof(Bone));
}

bool SKNIt(const plim::SkHeader& mesh, std::span<SkinnedVertex> output) {
    const MeshSkinner skinner(mesh, output);
    if (!skinner.skinAll(groupsOf(mesh.singleGroups, mesh.singleGroupCount), &MeshSkinner::SKN1Vecs16Norms16) ||
        !skinner.skinAll(groupsOf(mesh.pairGroups, mesh.pairGroupCount), &MeshSkinner::SKN2Vecs16Norms16NoTouch))
        return false;

    const auto accumulated = groupsOf(mesh.accumulatedGroups, mesh.accumulatedGroupCount);
    if (accumulated.empty())
        return true;
    const std::span<std::byte> bytes = std::as_writable_bytes(output);
    // The offset counts bytes in the output: 120 clears from vertex 10 on. Vertices before it keep
    // what the first two kernels wrote, and accumulation adds to that. A negative offset turns
    // into a huge one here and is refused.
    const auto offset = static_cast<std::size_t>(mesh.accumulatedOffset);
    if (offset > bytes.size())
        return false;
    std::ranges::fill(bytes.subspan(offset), std::byte{0});
    return skinner.skinAll(accumulated, &MeshSkinner::SKNAccVecs16Norms16Iu16);
}

const SkinnedVertex* skinIntoFrame(const plim::SkHeader& mesh) {
    if (s_skinnedGeneration != geometryBufferGeneration()) {
        s_skinnedGeneration = geometryBufferGeneration();
        s_skinnedMeshes.clear();
        s_skinnedMatrices.clear();
    }
    const std::size_t matrixCount = slotsRead(mesh);
    for (const SkinnedMesh& skinned : s_skinnedMeshes) {
        if (skinned.mesh == &mesh && skinned.matrixCount == matrixCount && sameMatrices(skinned))
            return skinned.vertices;
    }

    const std::size_t count = std::max(0, static_cast<int>(mesh.vertexCount));
    // Reserves an even number of places, 6 for 5 vertices, while the skinner is given only the 5
    // that exist.
    auto* const vertices = static_cast<SkinnedVertex*>(getOutBuffer(kesh::alignUp(count, 2) * sizeof(SkinnedVertex)));
    if (!vertices || !SKNIt(mesh, {vertices, count}))
        return nullptr;
    // `firstMatrix` is the size before the insertion below, so these two statements must keep
    // their order. A mesh that failed is not recorded, and the next call tries it again.
    s_skinnedMeshes.push_back({&mesh, vertices, s_skinnedMatrices.size(), matrixCount});
    s_skinnedMatrices.insert(s_skinnedMatrices.end(), s_skinMatrix, s_skinMatrix + matrixCount);
    return vertices;
}

}  // namespace gorel
