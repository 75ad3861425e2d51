/*
 * Turns surfaces made of triangles into one collision section: a tree of boxes over small meshes.
 * Surfaces come from a description or straight from other code, and both ways meet in
 * buildCollisionSection. There the triangles are checked and cut into meshes, the tree is built,
 * and the meshes are written last. That order matters, because building the tree sorts the meshes
 * in place and its leaves refer to them by position.
 */
#include "mkdisc/CollisionWriter.h"

#include "elem/records/CollisionSectionResource.h"
#include "mkdisc/Binding.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace mkdisc {
namespace {

using kesh::BoundingBox;
using kesh::Triangle;
using kesh::Vec3f;
using plim::AABBTreeNode;
using plim::CollisionFace;
using plim::CollisionMesh;

/// Within a mesh only x narrows a search, so small meshes under the tree make for quick queries.
constexpr std::size_t kFacesPerMesh = 32;
// In the worst case no two faces share a corner, and each brings three vertices of its own.
static_assert(3 * kFacesPerMesh <= CollisionMesh::kMaxVertices);

/// Position codes in the world's box tree wrap round a little farther out.
constexpr float kLargestCoordinate = 8000;
/// Faces that slope less than about 45 degrees are floors or ceilings.
constexpr float kLevelCosine = 0.7f;

struct Mesh {
    std::vector<Triangle> triangles;
    std::uint32_t flags;
    BoundingBox bounds;
};

template <class Item>
BoundingBox boundsOfAll(std::span<Item> items, auto boundsOf) {
    BoundingBox bounds;
    for (const Item& item : items)
        bounds.addBox(std::invoke(boundsOf, item));
    return bounds;
}

/// Sorts the items along the axis on which their centres spread most, and returns the two halves.
template <class Item>
std::pair<std::span<Item>, std::span<Item>> halve(std::span<Item> items, auto boundsOf) {
    const auto centerOf = [&](const Item& item) { return std::invoke(boundsOf, item).center(); };
    // Boxes of size zero around the centres measure how far the centres spread, so one large item
    // does not decide the axis by its own size.
    const Vec3f spread =
        boundsOfAll(items, [&](const Item& item) { return BoundingBox::around(centerOf(item), 0); }).size();
    const int axis = std::ranges::max({0, 1, 2}, {}, [&](int candidate) { return spread[candidate]; });
    std::ranges::stable_sort(items, {}, [&](const Item& item) { return centerOf(item)[axis]; });
    // Both halves are views of the caller's storage, which has just been reordered. Five items
    // split into 2 and 3.
    return {items.first(items.size() / 2), items.subspan(items.size() / 2)};
}

// Halves the triangles until no piece holds more than `kFacesPerMesh`: 100 become 50 and 50, then
// four meshes of 25. The flags are stored per mesh, so triangles of different surfaces are never
// put together.
void cutIntoMeshes(std::span<Triangle> triangles, std::uint32_t flags, std::vector<Mesh>& meshes) {
    if (triangles.size() > kFacesPerMesh) {
        const auto [first, second] = halve(triangles, kesh::boundsOf);
        cutIntoMeshes(first, flags, meshes);
        cutIntoMeshes(second, flags, meshes);
    } else if (!triangles.empty()) {
        // writeMesh relies on this order by lowest x when it works out `firstReaching`.
        std::ranges::stable_sort(triangles, {},
                                 [](const Triangle& triangle) { return kesh::boundsOf(triangle).min.x; });
        meshes.push_back({{triangles.begin(), triangles.end()}, flags, boundsOfAll(triangles, kesh::boundsOf)});
    }
}

std::vector<Mesh> cutIntoMeshes(std::span<const CollisionSurface> surfaces) {
    std::vector<Mesh> meshes;
    // Taken by value, because triangles are dropped and sorted below while the caller's surfaces
    // are const.
    for (CollisionSurface surface : surfaces) {
        for (const Triangle& triangle : surface.triangles) {
            if (!std::ranges::all_of(
                    triangle, [](const Vec3f& p) { return BoundingBox::around({}, kLargestCoordinate).contains(p); }))
                fail("collision geometry must lie within ", kLargestCoordinate, " of the origin");
        }
        // A triangle without area has no direction, which kindOf needs. These are dropped only
        // after the range check, so they too must lie within it.
        std::erase_if(surface.triangles,
                      [](const Triangle& triangle) { return kesh::areaNormal(triangle) == Vec3f::zero; });
        cutIntoMeshes(surface.triangles, surface.flags, meshes);
    }
    // The tree stores positions in 16 bits. Node numbers then fit as well, since two or more
    // meshes need one node fewer than there are meshes.
    if (meshes.size() > std::numeric_limits<std::uint16_t>::max())
        fail("too much collision geometry for one section");
    return meshes;
}

/// Puts the meshes in the order of the tree's leaves.
class TreeBuilder {
public:
    // Reorders the caller's meshes, which must be written in the order that this leaves behind.
    // `allMeshes` has to be set before addNode runs, because leaf positions are counted from its
    // start.
    explicit TreeBuilder(std::span<Mesh> meshes) : allMeshes(meshes) { addNode(meshes); }

    std::vector<AABBTreeNode> nodes;

private:
    // Adds the node for these meshes, then the nodes below it, and returns its position. Three
    // meshes make two nodes: the root holds mesh 0 on the left and node 1 on the right, which
    // holds meshes 1 and 2.
    std::uint16_t addNode(std::span<Mesh> meshes) {
        const auto index = static_cast<std::uint16_t>(nodes.size());
        // Takes its place before the children take theirs, so the root is node 0 and a parent
        // precedes its children.
        nodes.emplace_back();
        // Only the root can get fewer than two meshes. A lone mesh goes to the left and the right
        // side is an empty item; without meshes both sides are.
        const auto [left, right] =
            meshes.size() > 1 ? halve(meshes, &Mesh::bounds) : std::pair(meshes, meshes.first(0));
        const kesh::DualBoundingBox boxes{boundsOfAll(left, &Mesh::bounds), boundsOfAll(right, &Mesh::bounds)};
        const std::uint32_t flags =
            (left.size() > 1 ? 0 : AABBTreeNode::kLeftIsItem) | (right.size() > 1 ? 0 : AABBTreeNode::kRightIsItem);
        // The braces evaluate from left to right, so the left subtree is numbered before the right
        // one.
        const AABBTreeNode node{boxes, addChild(left), addChild(right), flags};
        // Stored by index, since adding the children may have moved the vector's contents.
        nodes[index] = node;
        return index;
    }

    // A single mesh becomes a leaf. Its position is final by now, because sorting goes on only
    // within smaller spans that do not contain it.
    std::uint16_t addChild(std::span<Mesh> meshes) {
        return meshes.size() > 1 ? addNode(meshes) : static_cast<std::uint16_t>(meshes.data() - allMeshes.data());
    }

    std::span<Mesh> allMeshes;
};

// The height of the unit normal tells the kind: near 1 is a floor, near -1 a ceiling, and anything
// between -0.7 and 0.7 a wall. The triangle must have an area.
std::uint8_t kindOf(const Triangle& triangle) {
    const float upness = kesh::areaNormal(triangle).normalized().z;
    if (std::fabs(upness) < kLevelCosine)
        return CollisionFace::kWall;
    return upness > 0 ? CollisionFace::kFloor : CollisionFace::kCeiling;
}

// Stores for each axis which corner, 0 to 2, is lowest and which is highest, in two bits apiece.
// With x values of 5, 1 and 3 the lowest is corner 1 and the highest corner 0. On a tie the
// earlier corner is taken.
void setSelectorsAndKind(CollisionFace& face, const Triangle& triangle) {
    const auto lowest = [&](int axis) {
        return std::ranges::min({0, 1, 2}, {}, [&](int i) { return triangle[i][axis]; });
    };
    const auto highest = [&](int axis) {
        return std::ranges::min({0, 1, 2}, {}, [&](int i) { return -triangle[i][axis]; });
    };
    face.selectors = static_cast<std::uint8_t>(lowest(0) | lowest(1) << 2 | lowest(2) << 4 | highest(0) << 6);
    // The highest corners in y and z fill the low four bits, so the kind constants must keep clear
    // of those.
    face.selectorsAndKind = static_cast<std::uint8_t>(highest(1) | highest(2) << 2 | kindOf(triangle));
}

void writeMesh(RecordBuilder& record, CollisionMesh& stored, const Mesh& mesh) {
    std::vector<Vec3f> vertices;
    std::vector<CollisionFace> faces;
    for (const Triangle& triangle : mesh.triangles) {
        CollisionFace& face = faces.emplace_back();
        for (int corner = 0; corner < 3; ++corner) {
            // A corner that is not found gets the position just past the end, which is where it is
            // then added. Equal corners are shared: two triangles that make up a square store four
            // vertices, not six.
            face.vertex[corner] =
                static_cast<std::uint8_t>(std::ranges::find(vertices, triangle[corner]) - vertices.begin());
            if (face.vertex[corner] == vertices.size())
                vertices.push_back(triangle[corner]);
        }
        // Finds the first face whose highest x reaches this face's lowest, so the faces before it
        // end at a smaller x. With x ranges 0 to 1, 0 to 5 and 2 to 3, the third face gets 1. The
        // search cannot fail, as a face reaches its own lowest x.
        const auto reaches = [x = kesh::boundsOf(triangle).min.x](const Triangle& other) {
            return kesh::boundsOf(other).max.x >= x;
        };
        face.firstReaching =
            static_cast<std::uint8_t>(std::ranges::find_if(mesh.triangles, reaches) - mesh.triangles.begin());
        setSelectorsAndKind(face, triangle);
    }
    stored.bounds = mesh.bounds;
    stored.flags = mesh.flags;
    stored.vertexCount = static_cast<std::uint32_t>(vertices.size());
    stored.faceCount = static_cast<std::int32_t>(faces.size());
    record.link(stored.vertices, record.addCopy<plim::Be<Vec3f>>(vertices).data());
    record.link(stored.faces, record.addCopy<CollisionFace>(faces).data());
}

std::uint32_t readFlags(const Value& value) {
    using namespace plim::collision;
    // Flags may be given as a raw 32-bit number or by the names below.
    if (value.isNumber())
        return static_cast<std::uint32_t>(value.integer(0, std::numeric_limits<std::uint32_t>::max()));
    return value.flags<std::uint32_t>({{"slippery", kSlippery},
                                       {"push", kPush},
                                       {"solid", kSolid},
                                       {"field", kField},
                                       {"camera", kBlocksCamera},
                                       {"item", kItem},
                                       {"depth", kHasDepth},
                                       {"any", kAny}});
}

std::string bindCollision(const Value& spec, ResourceWriter& file) {
    spec.expectKeys({"name", "surfaces"});
    return addCollisionSection(file, spec["name"].orElse(""), spec["surfaces"].as<std::vector<CollisionSurface>>());
}

const Binding s_collision("collision", bindCollision);

}  // namespace

// Makes a fan around the first corner: 0, 1, 2, 3 become (0, 1, 2) and (0, 2, 3), with the winding
// kept. The corners should form a flat, convex outline; fewer than three add nothing.
void CollisionSurface::addPolygon(const std::vector<Vec3f>& corners) {
    for (std::size_t i = 2; i < corners.size(); ++i)
        triangles.push_back({corners[0], corners[i - 1], corners[i]});
}

void CollisionSurface::addBox(const BoundingBox& box) {
    // The order of the corners within a row sets the way that the side faces.
    constexpr int kSides[][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& [a, b, c, d] : kSides)
        addPolygon({box.getCorner(a), box.getCorner(b), box.getCorner(c), box.getCorner(d)});
}

// Exchanging two corners reverses the winding, and with it the side to which the normal points.
void CollisionSurface::flip() {
    for (Triangle& triangle : triangles)
        std::swap(triangle[1], triangle[2]);
}

CollisionSurface Reader<CollisionSurface>::read(const Value& spec) {
    spec.expectKeys({"vertices", "faces", "boxes", "flags", "inward"});
    CollisionSurface surface;
    const auto vertices = spec["vertices"].orElse(std::vector<Vec3f>());
    for (const Value& face : spec["faces"].items()) {
        std::vector<Vec3f> corners;
        // Descriptions count vertices from 1. The range check refuses 0 and numbers past the end
        // before the list is indexed.
        for (const Value& index : face.items())
            corners.push_back(vertices[index.inRange<std::size_t>(1, vertices.size()) - 1]);
        if (corners.size() < 3)
            face.fail("needs three or more vertices");
        surface.addPolygon(corners);
    }
    for (const Value& box : spec["boxes"].items())
        surface.addBox(BoundingBox::spanning(box.at(1).as<Vec3f>(), box.at(2).as<Vec3f>()));
    if (spec["flags"].exists())
        surface.flags = readFlags(spec["flags"]);
    // Comes after the faces and boxes have been added, so that it turns them all.
    if (spec["inward"].orElse(false))
        surface.flip();
    return surface;
}

RecordBuilder buildCollisionSection(std::span<const CollisionSurface> surfaces) {
    std::vector<Mesh> meshes = cutIntoMeshes(surfaces);
    // Has to precede the writing of the meshes, which it puts into leaf order.
    const TreeBuilder treeBuilder(meshes);

    RecordBuilder record;
    auto& section = record.add<plim::CollisionSectionResource>();
    auto& tree = record.add<plim::AABBTree>();
    tree.setNodeCount(static_cast<std::uint32_t>(treeBuilder.nodes.size()));
    // The nodes go directly behind the tree and no link to them is made, so nothing may be added
    // in between.
    record.addCopy<AABBTreeNode>(treeBuilder.nodes);
    record.link(section.tree, &tree);
    // Asks the tree for its bounds, so the nodes must be in place first.
    section.extents = tree.getTreeBounds();

    const auto stored = record.addArray<CollisionMesh>(meshes.size());
    section.meshCount = static_cast<std::uint32_t>(meshes.size());
    record.link(section.meshes, stored.data());
    for (std::size_t i = 0; i < meshes.size(); ++i)
        writeMesh(record, stored[i], meshes[i]);
    return record;
}

std::string addCollisionSection(ResourceWriter& file, std::string_view name,
                                std::span<const CollisionSurface> surfaces) {
    return file.add(plim::CollisionSectionResource::kTypeCode, name, buildCollisionSection(surfaces));
}

}  // namespace mkdisc
