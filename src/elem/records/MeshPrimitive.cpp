/*
 * Works out what drawing a rigid mesh would read and whether that stays inside its file. `liesIn`
 * bounds the record, then the display list, then walks the list for the highest index in each
 * column and bounds the vertex arrays by those. `isPlain` decides whether the plain indices and
 * vertices must be bounded as well.
 */
#include "elem/records/MeshPrimitive.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

constexpr int kListColumns = sizeof(DisplayListVertex) / sizeof(std::uint16_t);

/// Bytes of one element of an array in that format; 0 for a format that is not known.
int elementSize(PositionFormat format) {
    switch (format) {
    case PositionFormat::Float: return sizeof(Be<kesh::Vec3f>);
    case PositionFormat::Fixed16: return 3 * sizeof(std::int16_t);
    case PositionFormat::Fixed8: return 3 * sizeof(std::int8_t);
    }
    // A stored byte can hold a value outside the enum; `hasKnownFormats` relies on this 0 to
    // notice it.
    return 0;
}

int elementSize(UVFormat format) {
    switch (format) {
    case UVFormat::Float: return sizeof(Be<kesh::Vec2f>);
    case UVFormat::Fixed16: return 2 * sizeof(std::int16_t);
    }
    return 0;
}

/// The arrays that the display-list road reads, when it reads them at all.
const GameCubeDisplayList* listArrays(const MeshPrimitive& mesh) {
    // The same `vertices` reference leads to the array table only when there is a list; otherwise
    // it leads to plain vertices.
    return mesh.indices && mesh.indexCount > 0 ? static_cast<const GameCubeDisplayList*>(mesh.vertices.get()) : nullptr;
}

/// An array that is absent is not read.
template <typename T>
bool holdsElements(const FileExtent& file, const RelPtr<T>& array, int highestIndex, int size) {
    // The highest element must fit whole: index 9 of 6-byte positions needs 60 bytes.
    return !array || file.holds(array.get(), (std::size_t(highestIndex) + 1) * size);
}

bool holdsListedElements(const FileExtent& file, const GameCubeDisplayList& arrays,
                         const std::array<int, kListColumns>& highest) {
    // Turns a byte offset into a column number: `uv0` lies at byte 6, so it is column 3.
    constexpr auto column = [](std::size_t offset) { return offset / sizeof(std::uint16_t); };
    constexpr std::size_t kPosition = column(offsetof(DisplayListVertex, position)),
                          kNormal = column(offsetof(DisplayListVertex, normal)),
                          kColor = column(offsetof(DisplayListVertex, color)),
                          kUv0 = column(offsetof(DisplayListVertex, uv0)),
                          kUv1 = column(offsetof(DisplayListVertex, uv1));
    return holdsElements(file, arrays.positions, highest[kPosition], elementSize(arrays.positionFormat)) &&
           holdsElements(file, arrays.normals, highest[kNormal], sizeof(PackedNormal)) &&
           holdsElements(file, arrays.colors, highest[kColor], sizeof(kesh::Color4b)) &&
           holdsElements(file, arrays.uv0, highest[kUv0], elementSize(arrays.uv0Format)) &&
           holdsElements(file, arrays.uv1, highest[kUv1], elementSize(arrays.uv1Format));
}

bool holdsPlainVertices(const FileExtent& file, const MeshPrimitive& mesh) {
    // Counts of zero or less pass unread; cast to `size_t`, a negative one would become huge.
    return (mesh.indexCount <= 0 || !mesh.indices ||
            file.holds(mesh.indices.get(), std::size_t(mesh.indexCount) * sizeof(std::uint16_t))) &&
           (mesh.vertexCount <= 0 || !mesh.vertices ||
            file.holds(mesh.vertices.get(), std::size_t(mesh.vertexCount) * sizeof(VerboseVertex)));
}

}  // namespace

bool GameCubeDisplayList::hasKnownFormats() const {
    return elementSize(positionFormat) != 0 && elementSize(uv0Format) != 0 && elementSize(uv1Format) != 0;
}

bool MeshPrimitive::isPlain() const {
    if (vertexType != VertexType::Verbose)
        return false;
    const GameCubeDisplayList* arrays = listArrays(*this);
    // A list that is absent or has unknown formats cannot be walked, so the mesh counts as plain.
    if (!arrays || !arrays->hasKnownFormats())
        return true;
    bool drawsVertices = false;
    platform::gx::forEachListCommand(indices.get(), indexCount, kListColumns,
                                     [&](const platform::gx::ListCommand& draw) {
                                         drawsVertices = draw.count > 0;
                                         // False ends the walk at the first draw that has
                                         // vertices.
                                         return !drawsVertices;
                                     });
    return !drawsVertices;
}

bool MeshPrimitive::liesIn(const FileExtent& file) const {
    if (!file.holds(this))
        return false;
    if (const GameCubeDisplayList* arrays = listArrays(*this)) {
        // The format bytes are read next, so the table itself must be inside first.
        if (!file.holds(arrays))
            return false;
        if (arrays->hasKnownFormats()) {
            // The walk below reads the list, so its bytes are bounded beforehand.
            if (!file.holds(indices.get(), std::size_t(indexCount)))
                return false;
            const auto highest = highestListIndices<kListColumns>(indices.get(), indexCount);
            // Without a drawn vertex there is no highest index, and the arrays go unchecked.
            if (highest && !holdsListedElements(file, *arrays, *highest))
                return false;
        }
    }
    // This comes last because `isPlain` may walk the list again, which needs the bounds
    // established above.
    return !isPlain() || holdsPlainVertices(file, *this);
}

}  // namespace plim
