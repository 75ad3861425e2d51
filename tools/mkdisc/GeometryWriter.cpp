/*
 * Converts a TriangleMesh into the big-endian, fixed-point or float arrays and display lists of a
 * record. Rigid geometry keeps the mesh's vertex order and is written in one of three forms. A
 * skin is reordered instead: SkinLayout first sorts the vertices by how many bones move them, then
 * stores them group by group while noting where each one went, and last translates the triangle
 * indices to the new places. Values that do not fit their stored type stop the build through fail.
 * References into the record are held while more is added to it.
 */
#include "mkdisc/GeometryWriter.h"

#include "elem/kesh/memory/Align.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace mkdisc {
namespace {

using plim::Be;

constexpr std::size_t kBlockSize = 32;
constexpr std::size_t kSkinAlignment = 16;
/// More would leave no room for a normal of length 1.
constexpr int kMaxSkinFractionBits = 14;
constexpr float kDefaultReachFactor = 4;

// Scales by 2^fractionBits and rounds to the nearest integer, halves away from zero. With 14 bits
// in an int16_t, 0.5 becomes 8192, while 2 would be 32768 and fails.
template <typename Int>
Int toFixed(float value, int fractionBits) {
    const float scaled = std::round(std::ldexp(value, fractionBits));
    // The condition is negated so that NaN, for which both comparisons are false, fails too.
    if (!(scaled >= std::numeric_limits<Int>::min() && scaled <= std::numeric_limits<Int>::max()))
        fail(value, " does not fit ", sizeof(Int) * 8, " bits with ", fractionBits, " of them for the fraction");
    return static_cast<Int>(scaled);
}

// Appends one element per vertex, in mesh order, so that one index serves all the arrays built
// this way. `convert` may be a function or a pointer to a member, as std::ranges::transform
// accepts both.
template <typename Stored, typename Convert>
void addVertexArray(RecordBuilder& record, auto& field, const TriangleMesh& mesh, Convert convert) {
    const std::span<Stored> elements = record.addArray<Stored>(mesh.vertices.size());
    std::ranges::transform(mesh.vertices, elements.begin(), convert);
    record.link(field, elements.data());
}

/// One draw of triangles, whose vertices have the same index in every array. Returns its size, padded to whole blocks.
template <typename ListVertex>
int addDisplayList(RecordBuilder& record, auto& field, std::span<const std::uint16_t> indices) {
    // The number of 16-bit indices that a vertex of the list holds, one for each array it refers
    // to. The vertex type must therefore consist of nothing else.
    constexpr std::size_t kColumns = sizeof(ListVertex) / sizeof(std::uint16_t);
    const std::size_t size = kesh::alignUp(sizeof(plim::DisplayList) + indices.size() * sizeof(ListVertex), kBlockSize);
    auto* const head = reinterpret_cast<plim::DisplayList*>(record.allocate(size, kBlockSize));
    head->command = platform::gx::Primitive::Triangles;
    head->vertexCount = static_cast<std::uint16_t>(indices.size());
    auto* column = reinterpret_cast<Be<std::uint16_t>*>(head + 1);
    // The same index is repeated for each column: with three columns, vertex 7 is written as 7, 7,
    // 7.
    for (const std::uint16_t index : indices)
        column = std::fill_n(column, kColumns, index);
    record.link(field, head);
    return static_cast<int>(size);
}

void addFloatArrays(RecordBuilder& record, plim::GameCubeDisplayList& arrays, const TriangleMesh& mesh) {
    addVertexArray<Be<kesh::Vec3f>>(record, arrays.positions, mesh, &MeshVertex::position);
    addVertexArray<Be<kesh::Vec2f>>(record, arrays.uv0, mesh, &MeshVertex::uv0);
    addVertexArray<Be<kesh::Vec2f>>(record, arrays.uv1, mesh, &MeshVertex::uv1);
}

// Positions are stored relative to `origin`, which the caller must also put into the geometry's
// offsetScale; otherwise the mesh would shift. Texture coordinates are stored as they are. A value
// out of range fails rather than being clamped.
void addPackedArrays(RecordBuilder& record, plim::GameCubeDisplayList& arrays, const TriangleMesh& mesh,
                     const kesh::Vec3f& origin) {
    using Position = std::array<Be<std::int16_t>, 3>;
    using Uv = std::array<Be<std::int16_t>, 2>;
    const auto packUv = [](const kesh::Vec2f& uv) {
        return Uv{toFixed<std::int16_t>(uv.x, plim::kUVFractionBits),
                  toFixed<std::int16_t>(uv.y, plim::kUVFractionBits)};
    };

    arrays.positionFormat = plim::PositionFormat::Fixed16;
    arrays.uv0Format = arrays.uv1Format = plim::UVFormat::Fixed16;
    addVertexArray<Position>(record, arrays.positions, mesh, [&](const MeshVertex& vertex) {
        Position packed;
        for (int axis = 0; axis < 3; ++axis)
            packed[axis] = toFixed<std::int16_t>(vertex.position[axis] - origin[axis], plim::kPositionFractionBits);
        return packed;
    });
    addVertexArray<Uv>(record, arrays.uv0, mesh, [&](const MeshVertex& vertex) { return packUv(vertex.uv0); });
    addVertexArray<Uv>(record, arrays.uv1, mesh, [&](const MeshVertex& vertex) { return packUv(vertex.uv1); });
}

plim::PackedNormal packNormal(const MeshVertex& vertex) {
    plim::PackedNormal packed;
    for (int axis = 0; axis < 3; ++axis)
        packed[axis] = toFixed<std::int8_t>(vertex.normal[axis], plim::kNormalFractionBits);
    return packed;
}

kesh::Color4b packColor(const MeshVertex& vertex) {
    return kesh::Color4b(vertex.color);
}

/// A vertex's share of each of its bones, in stored weights that add up to 1.
using Shares = std::map<int, int>;

// Merges repeated bones, then turns the weights into integer shares in ascending order of bone.
// The weights need not add up to 1, since they are divided by their total.
Shares sharesOf(const MeshVertex& vertex) {
    std::map<int, float> weights;
    float total = 0;
    for (const auto& [bone, weight] : vertex.bones) {
        if (bone < 0 || bone >= plim::kMaxSkinMatrices || weight < 0)
            fail("a skin's bones go from 0 to ", plim::kMaxSkinMatrices - 1, ", with weights from 0 up");
        weights[bone] += weight;
        total += weight;
    }
    if (total <= 0)
        fail("every vertex of a skin needs a bone");

    // Rounding the running sum leaves no error to add up.
    Shares shares;
    // Each share is the rounded running sum less what was given before. If the whole were 100,
    // three equal weights would get 33, 34 and 33, where rounding them singly would lose one.
    float sum = 0;
    int given = 0;
    for (const auto& [bone, weight] : weights) {
        sum += weight;
        const int share = static_cast<int>(std::lround(sum / total * plim::kSkinWeightOne)) - given;
        // A share that rounds to nothing is dropped, so a vertex with a negligible second bone
        // counts as having a single one.
        if (share > 0)
            shares[bone] = share;
        given += share;
    }
    return shares;
}

// Finds the most fraction bits with which `reach` still fits 16 bits. A reach of 10 gives 11 bits,
// as 10 * 2^11 = 20480 fits and 10 * 2^12 = 40960 does not. With no reach given, a farthest vertex
// at 2.5 leads to the same result.
int skinFractionBits(const TriangleMesh& mesh, float reach) {
    if (reach <= 0) {
        for (const MeshVertex& vertex : mesh.vertices)
            reach = std::max(reach, vertex.position.length() * kDefaultReachFactor);
    }
    int bits = kMaxSkinFractionBits;
    while (bits > 0 && std::ldexp(reach, bits) > std::numeric_limits<std::int16_t>::max())
        --bits;
    return bits;
}

/// Orders the vertices so that each group is one run: those of one bone, those of two, and then all the others.
class SkinLayout {
public:
    // Only sorts the vertices into groups and chooses the precision; the arrays are appended by
    // write(). The header is added here, ahead of them.
    SkinLayout(RecordBuilder& record, const TriangleMesh& mesh, float reach)
        : record(record), mesh(mesh), header(record.add<plim::SkHeader>(kSkinAlignment)) {
        header.fractionBits = static_cast<std::uint8_t>(skinFractionBits(mesh, reach));
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            // The reference is good only until the next emplace_back, which may move the vector's
            // elements.
            const Shares& bones = shares.emplace_back(sharesOf(mesh.vertices[i]));
            if (bones.size() == 1)
                singles[bones.begin()->first].push_back(i);
            else if (bones.size() == 2)
                pairs[{bones.begin()->first, bones.rbegin()->first}].push_back(i);
            else
                blended.push_back(i);
        }
        if (pairs.size() > plim::kMaxSkinGroups)
            fail("a skin has room for ", plim::kMaxSkinGroups, " pairs of bones");
    }

    // Meant to run once, since `placed` is never reset. The three groups of vertices are stored in
    // a fixed order, as each starts where the one before ended.
    plim::SkHeader& write() {
        const std::size_t count = mesh.vertices.size();
        header.vertexCount = static_cast<std::int32_t>(count);
        vertices = record.addArray(header.vertices, count, kBlockSize);
        texCoords = record.addArray(header.texCoords, count);
        places.resize(count);
        writeSingles();
        writePairs();
        writeBlended();

        // The triangles can be translated only now, when every vertex has its place.
        std::vector<std::uint16_t> indices;
        for (const std::uint16_t index : mesh.indices)
            indices.push_back(places[index]);
        header.displayListSize = addDisplayList<plim::SkinDisplayListVertex>(record, header.displayList, indices);
        return header;
    }

private:
    using Members = std::vector<std::size_t>;

    // Appends the vertices at the next free places and records where they went. Positions and
    // normals share the header's fraction bits.
    void place(const Members& members) {
        for (const std::size_t index : members) {
            const MeshVertex& vertex = mesh.vertices[index];
            for (int axis = 0; axis < 3; ++axis) {
                vertices[placed].position[axis] = toFixed<std::int16_t>(vertex.position[axis], header.fractionBits);
                vertices[placed].normal[axis] = toFixed<std::int16_t>(vertex.normal[axis], header.fractionBits);
            }
            texCoords[placed] = {vertex.uv0, vertex.uv1};
            places[index] = placed++;
        }
    }

    // Describes the run and then stores it. The block must start on a 32-byte boundary, so the
    // link goes to the boundary at or before the run and byteOffset holds the rest: a run at byte
    // 60 gets the block at 32 and an offset of 28.
    void placeRun(auto& group, const Members& members) {
        // Taken before place(), which moves `placed` on.
        const std::size_t start = placed * sizeof(plim::SkinVertex);
        group.vertexCount = static_cast<std::uint16_t>(members.size());
        group.byteOffset = start % kBlockSize;
        record.link(group.block, reinterpret_cast<std::uint8_t*>(vertices.data()) + start - group.byteOffset);
        place(members);
    }

    void writeSingles() {
        header.singleGroupCount = static_cast<std::int32_t>(singles.size());
        auto group = record.addArray(header.singleGroups, singles.size()).begin();
        for (const auto& [bone, members] : singles) {
            group->bone = static_cast<std::uint16_t>(bone);
            placeRun(*group++, members);
        }
    }

    // Each vertex adds two weights, that of boneA first. This holds because the shares and the
    // pair's key are both in ascending order of bone, and the weights follow the order in which
    // placeRun stores the vertices.
    void writePairs() {
        header.pairGroupCount = static_cast<std::int32_t>(pairs.size());
        auto group = record.addArray(header.pairGroups, pairs.size()).begin();
        for (const auto& [bones, members] : pairs) {
            group->boneA = static_cast<std::uint16_t>(bones.first);
            group->boneB = static_cast<std::uint16_t>(bones.second);
            Bytes weights;
            for (const std::size_t index : members) {
                for (const auto& [bone, share] : shares[index])
                    weights.push_back(static_cast<std::uint8_t>(share));
            }
            record.addCopy(group->weights, weights);
            placeRun(*group++, members);
        }
    }

    // Stores the vertices of three or more bones once, then lists them again under each of their
    // bones. One with bones 1, 2 and 4 appears in three groups, each time with a copy of the
    // vertex, its place in the main array and that bone's weight.
    void writeBlended() {
        header.accumulatedOffset = static_cast<std::int32_t>(placed * sizeof(plim::SkinVertex));
        // Must come before the groups, which copy the stored vertices and read their places.
        place(blended);
        std::map<int, Members> byBone;
        for (const std::size_t index : blended) {
            for (const auto& [bone, share] : shares[index])
                byBone[bone].push_back(index);
        }

        header.accumulatedGroupCount = static_cast<std::int32_t>(byBone.size());
        auto group = record.addArray(header.accumulatedGroups, byBone.size()).begin();
        for (const auto& [bone, members] : byBone) {
            group->bone = static_cast<std::uint16_t>(bone);
            group->vertexCount = static_cast<std::uint16_t>(members.size());
            const auto copies = record.addArray(group->vertices, members.size());
            const auto targets = record.addArray(group->indices, members.size());
            const auto weights = record.addArray(group->weights, members.size());
            for (std::size_t i = 0; i < members.size(); ++i) {
                copies[i] = vertices[places[members[i]]];
                targets[i] = places[members[i]];
                // The bone is sure to be in the map, as byBone was built from these same shares,
                // so operator[] inserts nothing.
                weights[i] = static_cast<std::uint8_t>(shares[members[i]][bone]);
            }
            ++group;
        }
    }

    RecordBuilder& record;
    const TriangleMesh& mesh;
    plim::SkHeader& header;
    std::vector<Shares> shares;  ///< by vertex of the mesh, like `places`
    // The stored place of each vertex, by its index in the mesh; complete once the three groups
    // are written.
    std::vector<std::uint16_t> places;
    std::map<int, Members> singles;
    // The lower bone comes first in the key, so a pair makes one group whatever order a vertex
    // names it in.
    std::map<std::pair<int, int>, Members> pairs;
    Members blended;
    std::span<plim::SkinVertex> vertices;
    std::span<plim::SkinTexCoords> texCoords;
    // How many vertices are stored so far, and so the next free place.
    std::uint16_t placed = 0;
};

}  // namespace

void writeRigidGeometry(RecordBuilder& record, plim::MeshPrimitive& geometry, const TriangleMesh& mesh,
                        RigidForm form) {
    mesh.check();
    const kesh::Vec3f center = mesh.bounds().center();
    // Only the packed form moves its positions. With a centre at x = 100, a vertex at 103 is
    // stored as 3, and offsetScale keeps the 100.
    const kesh::Vec3f origin = form == RigidForm::Packed ? center : kesh::Vec3f::zero;
    geometry.primType = plim::PrimType::Triangles;
    geometry.vertexCount = static_cast<std::int32_t>(mesh.vertices.size());
    geometry.vertexType = plim::VertexType::Verbose;
    geometry.offsetScale = kesh::Vec4f(origin, 1);
    geometry.centerOfInterest = center;

    // Here `vertices` links to whole vertices and `indices` to plain indices. In the other forms
    // they link to the set of arrays and to a display list.
    if (form == RigidForm::Plain) {
        geometry.indexCount = static_cast<std::int32_t>(mesh.indices.size());
        record.link(geometry.indices, record.addCopy<Be<std::uint16_t>>(mesh.indices).data());
        addVertexArray<plim::VerboseVertex>(record, geometry.vertices, mesh, [](const MeshVertex& vertex) {
            return plim::VerboseVertex{vertex.position, vertex.normal, packColor(vertex), vertex.uv0, vertex.uv1};
        });
        return;
    }

    auto& arrays = record.add<plim::GameCubeDisplayList>();
    record.link(geometry.vertices, &arrays);
    if (form == RigidForm::Packed)
        addPackedArrays(record, arrays, mesh, origin);
    else
        addFloatArrays(record, arrays, mesh);
    addVertexArray<plim::PackedNormal>(record, arrays.normals, mesh, packNormal);
    addVertexArray<kesh::Color4b>(record, arrays.colors, mesh, packColor);
    // For a display list, indexCount holds its padded size in bytes, not a number of indices.
    geometry.indexCount = addDisplayList<plim::DisplayListVertex>(record, geometry.indices, mesh.indices);
}

// The layout is a temporary, but the header returned lies in `record` and outlives it.
plim::SkHeader& writeSkin(RecordBuilder& record, const TriangleMesh& mesh, float reach) {
    mesh.check();
    return SkinLayout(record, mesh, reach).write();
}

}  // namespace mkdisc
