/*
 * Answers segment, sphere, box and point queries against triangle meshes that stay in the form in
 * which the file holds them. A query box picks meshes through the tree, the mask drops some of
 * them, and the order of the faces along x narrows each remaining mesh to a run of faces. Each
 * query then passes a visitor that makes its own finer tests and keeps the nearest contact, the
 * first one or a mean. The queries check no index or selector themselves, but rely on the `liesIn`
 * checks having passed beforehand.
 */
#include "elem/records/CollisionSectionResource.h"

#include "elem/kesh/geometry/OrientedBoundingBox.h"
#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {
namespace {

using kesh::BoundingBox;
using kesh::Triangle;
using kesh::Vec3f;

// A visitor's answer. Stop ends the walk through all the meshes, not just the current one.
enum class Search { GoOn, Stop };

/// Far above what rounding moves a ray test's hit, within the coordinates that sections hold.
constexpr float kEdgeMargin = 0.01f;

/// A face that a query has to look at.
struct Candidate {
    const CollisionMesh& mesh;
    const CollisionFace& face;

    Triangle triangle() const { return face.triangle(&*mesh.vertices); }
    Triangle triangle(const kesh::Mat4f& frame) const {
        const Triangle t = triangle();
        return {frame.transformPoint(t[0]), frame.transformPoint(t[1]), frame.transformPoint(t[2])};
    }
    BoundingBox bounds() const { return face.boundingBox(&*mesh.vertices); }
    // The added bit is in the answer only. The mask is compared with the mesh's own flags, so a
    // mask of `kAny` alone finds no mesh that lacks the bit in its data.
    GroundType groundType() const { return {mesh.flags | collision::kAny}; }
};

/// The coordinate of the vertex that the lowest two bits of `selector` choose.
float selectedCoordinate(const CollisionFace& face, const Be<Vec3f>* vertices, unsigned selector, int axis) {
    // Callers may leave higher bits in `selector`, as they are masked off here. A selector of 3
    // would read past `vertex`, which is why `namesOwnVertices` rejects it.
    constexpr unsigned kSelectorMask = 3;
    return reinterpret_cast<const Be<float>*>(vertices + face.vertex[selector & kSelectorMask])[axis];
}

int collectMeshes(const CollisionSectionResource& section, const auto& shape,
                  kesh::StackArray<const CollisionMesh*>& found) {
    found.clear();
    section.tree->forEachOverlap(shape, [&](unsigned index) { found.add(&section.meshes[index]); });
    return static_cast<int>(found.size());
}

/// Calls `visit(Candidate)` for the faces that may reach into the box, which is in the section's space.
void forEachCandidate(const CollisionSectionResource& section, const BoundingBox& box, std::uint32_t mask, auto visit) {
    kesh::StackArray<const CollisionMesh*> meshes;
    section.getMeshes(box, meshes);
    for (const CollisionMesh* mesh : meshes) {
        if ((mesh->flags & mask) == 0)
            continue;
        // The run is narrowed along x alone, so visitors still have to test y and z.
        const auto [first, last] = mesh->findFaceRange(box.min, box.max);
        for (int i = first; i < last; ++i) {
            if (visit(Candidate{*mesh, mesh->faces[i]}) == Search::Stop)
                return;
        }
    }
}

Vec3f unitNormal(const Triangle& triangle) {
    return kesh::areaNormal(triangle).normalized();
}

void setContact(PlimCollisionResult* result, const kesh::CollisionResult& contact, const Candidate& candidate) {
    // Assigns the base part only, so that the options which the asker set in `result` survive.
    static_cast<kesh::CollisionResult&>(*result) = contact;
    result->groundType = candidate.groundType();
}

/// Builds the answer of a box or sphere query from the faces that it touches, as the asker's options say.
class OverlapReport {
public:
    explicit OverlapReport(PlimCollisionResult* result) : result(result) {
        skippedKinds |= result->options.has(CollisionOption::SkipFloors) ? CollisionFace::kFloor : 0;
        skippedKinds |= result->options.has(CollisionOption::SkipWalls) ? CollisionFace::kWall : 0;
        skippedKinds |= result->options.has(CollisionOption::SkipCeilings) ? CollisionFace::kCeiling : 0;
    }

    bool skips(const Candidate& candidate) const { return (candidate.face.selectorsAndKind & skippedKinds) != 0; }

    Search add(const Candidate& candidate, const Triangle& triangle, const Vec3f& point) {
        touched = true;
        // When gathering, each face overwrites the one before. The ground type reported in the end
        // is therefore that of the last face added, while `finish` replaces the point and normal.
        setContact(result, {point, unitNormal(triangle)}, candidate);
        if (!result->options.has(CollisionOption::GatherAll))
            return Search::Stop;
        const Vec3f normal = kesh::areaNormal(triangle);
        const float weight = normal.length();
        // Not normalized, so the sum is already weighted by area.
        normalSum += normal;
        centroidSum += kesh::centroid(triangle) * weight;
        weightSum += weight;
        return Search::GoOn;
    }

    bool finish() const {
        // The sum stays 0 when only the first contact was wanted, and that contact is then left as
        // it is. Otherwise, centroids at x = 0 and x = 4 with weights 3 and 1 give (0 * 3 + 4 * 1)
        // / 4 = 1.
        if (weightSum > 0) {
            result->point = centroidSum / weightSum;
            result->normal = normalSum.normalized();
        }
        return touched;
    }

private:
    PlimCollisionResult* result;
    unsigned skippedKinds = 0;
    bool touched = false;
    Vec3f normalSum;
    Vec3f centroidSum;
    float weightSum = 0;
};

/// The three vertex indices and the six two-bit selectors that choose among them.
bool namesOwnVertices(const CollisionFace& face, std::uint32_t vertexCount) {
    // The upper four bits of `selectorsAndKind` are the kind and must not be taken for selectors.
    // For 0x1C the low half is 0xC, whose upper pair, the highest z, is 3, so the face is
    // rejected.
    const unsigned selectors = face.selectors | (face.selectorsAndKind & 0xF) << 8;
    for (int shift = 0; shift < 12; shift += 2) {
        if ((selectors >> shift & 3) > 2)
            return false;
    }
    return std::ranges::all_of(face.vertex, [vertexCount](std::uint8_t vertex) { return vertex < vertexCount; });
}

const LayoutCheckRegistration<CollisionSectionResource> kCheck;

}  // namespace

bool CollisionMesh::liesIn(const FileExtent& file) const {
    // The counts are tested before the lists, and the lists before any face is read. A face names
    // its vertices in one byte each, hence the limit of 256.
    if (faceCount < 0 || faceCount > kMaxFaces || vertexCount > kMaxVertices ||
        !file.holdsList(vertices, vertexCount) || !file.holdsList(faces, faceCount))
        return false;
    const auto all = faces.span(faceCount);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // `firstReaching` may not point past its own face. This keeps the start that
        // `findFaceRange` takes from it below the end of the run.
        if (all[i].firstReaching > i || !namesOwnVertices(all[i], vertexCount))
            return false;
    }
    return true;
}

bool CollisionSectionResource::liesIn(const FileExtent& file) const {
    return file.holdsList(meshes, meshCount) && file.holdsTarget(tree) && tree->liesIn(file, meshCount) &&
           std::ranges::all_of(meshes.span(meshCount), [&file](const CollisionMesh& mesh) { return mesh.liesIn(file); });
}

BoundingBox CollisionFace::boundingBox(const Be<Vec3f>* vertices) const {
    const auto select = [&](unsigned selector, int axis) {
        return selectedCoordinate(*this, vertices, selector, axis);
    };
    // Six coordinates are picked by the stored selectors, without comparing the vertices. The
    // selectors must therefore agree with the vertices, or the box is wrong.
    return {{select(selectors, 0), select(selectors >> 2, 1), select(selectors >> 4, 2)},
            {select(selectors >> 6, 0), select(selectorsAndKind, 1), select(selectorsAndKind >> 2, 2)}};
}

float CollisionFace::lowestX(const Be<Vec3f>* vertices) const {
    // Unshifted, the lowest two bits choose the vertex of lowest x. Another sort axis would need
    // another shift here.
    return selectedCoordinate(*this, vertices, selectors, CollisionMesh::getFaceSortAxis());
}

int CollisionMesh::findFace(float x, int low, int high) const {
    const CollisionFace* const all = &*faces;
    const auto lowestX = [this](const CollisionFace& face) { return face.lowestX(&*vertices); };
    // Faces that begin exactly at x come before the result: with lowest x of 0, 2, 2 and 5, an x
    // of 2 gives 3. A box that just touches the start of a face thus keeps it.
    return static_cast<int>(std::ranges::upper_bound(all + low, all + high, x, {}, lowestX) - all);
}

CollisionMesh::FaceRange CollisionMesh::findFaceRange(const Vec3f& min, const Vec3f& max) const {
    // A box that reaches these limits skips the search and takes the list to its end on that side,
    // which can only add faces.
    constexpr float kLowestSearched = -32768, kHighestSearched = 32767;
    const int last = max.x >= kHighestSearched ? faceCount.get() : findFace(max.x, 0, faceCount);
    const int first = min.x <= kLowestSearched ? 0 : findFace(min.x, 0, last);
    // Steps back from the last face that begins at or before `min.x` to the first that reaches
    // that face's start; whatever lies earlier ends too soon. For faces over x 0 to 10, 1 to 2, 4
    // to 5 and 8 to 9 and a box from 6 to 7, both searches give 3, face 2 leads back to 0, and the
    // run is [0, 3). Faces 1 and 2 are in it although they miss the box.
    return {first > 0 ? faces[first - 1].firstReaching : 0, last};
}

int CollisionSectionResource::getMeshes(const BoundingBox& box, kesh::StackArray<const CollisionMesh*>& found) const {
    return collectMeshes(*this, box, found);
}

int CollisionSectionResource::getMeshes(const kesh::OrientedBoundingBox& box,
                                        kesh::StackArray<const CollisionMesh*>& found) const {
    return collectMeshes(*this, box, found);
}

bool CollisionSectionResource::collideSegment(const Vec3f& from, const Vec3f& to, PlimCollisionResult* result,
                                              std::uint32_t mask) const {
    if (from == to)
        return false;
    const BoundingBox span = BoundingBox::spanning(from, to);
    // Only a face whose box the segment reaches can be hit, and its box costs less than the ray test. The margin keeps
    // what rounding lets the ray test find on a face's very edge.
    const BoundingBox reach = span.grown(kEdgeMargin);
    float nearest = FLT_MAX;
    forEachCandidate(*this, span, mask, [&](const Candidate& candidate) {
        if (!reach.overlaps(candidate.bounds()))
            return Search::GoOn;
        const Triangle triangle = candidate.triangle();
        float t = 0;
        // The direction is the whole segment, so t is the fraction of it covered, from 0 to 1. Of
        // equal hits the first found stays.
        if (kesh::collideRayTriangle(from, to - from, triangle, &t) && t >= 0 && t <= 1 && t < nearest) {
            nearest = t;
            setContact(result, {kesh::lerp(t, from, to), unitNormal(triangle), t}, candidate);
        }
        return Search::GoOn;
    });
    return nearest <= 1;
}

bool CollisionSectionResource::collideMovingSphere(const Vec3f& from, const Vec3f& to, float radius,
                                                   const kesh::DualMat4f& frames, PlimCollisionResult* result,
                                                   std::uint32_t mask) const {
    if (from == to)
        return false;
    const BoundingBox swept = BoundingBox::spanning(from, to).grown(radius);
    // Time 1 is the end of the movement. The depth of -1 lets a contact at exactly that time win
    // the tie, and still being there at the end means that nothing was hit.
    kesh::CollisionResult best{{}, {}, 1, -1};
    forEachCandidate(*this, swept.calculateTransformedBox(frames.inverse), mask, [&](const Candidate& candidate) {
        const Triangle triangle = candidate.triangle(frames.forward);
        kesh::CollisionResult contact;
        // The box turned into the section's space can be larger than the swept one, so each face
        // is tested again in the asker's space.
        if (!swept.overlaps(kesh::boundsOf(triangle)) ||
            !kesh::collideMovingSphereTriangle(triangle, from, radius, to - from, best.time, &contact))
            return Search::GoOn;
        if (contact.time < best.time || (contact.time == best.time && contact.depth > best.depth)) {
            best = contact;
            setContact(result, contact, candidate);
        }
        return Search::GoOn;
    });
    return best.depth >= 0;
}

bool CollisionSectionResource::collideBox(const BoundingBox& box, PlimCollisionResult* result,
                                          std::uint32_t mask) const {
    OverlapReport report(result);
    forEachCandidate(*this, box, mask, [&](const Candidate& candidate) {
        if (report.skips(candidate) || !box.overlaps(candidate.bounds()))
            return Search::GoOn;
        const Triangle triangle = candidate.triangle();
        if (!kesh::collideAABBTriangle(triangle, box, true))
            return Search::GoOn;
        // Clamping keeps the point of a single contact within the box, even for a large face. The
        // mean of gathered contacts uses the unclamped centroids and may lie outside.
        return report.add(candidate, triangle, box.clampPoint(kesh::centroid(triangle)));
    });
    return report.finish();
}

bool CollisionSectionResource::collideSphere(const Vec3f& center, float radius, PlimCollisionResult* result,
                                             std::uint32_t mask) const {
    OverlapReport report(result);
    forEachCandidate(*this, BoundingBox::around(center, radius), mask, [&](const Candidate& candidate) {
        if (report.skips(candidate) || !candidate.bounds().overlapsSphere(center, radius))
            return Search::GoOn;
        const Triangle triangle = candidate.triangle();
        kesh::Vec2f uv;
        // Both sides are squared distances, and a face at exactly the radius counts as touched.
        if (kesh::min2PointTriangle(center, triangle[0], triangle[1], triangle[2], &uv) > radius * radius)
            return Search::GoOn;
        return report.add(candidate, triangle, kesh::pointOnTriangle(triangle, uv));
    });
    return report.finish();
}

bool CollisionSectionResource::collideBox(const BoundingBox& box, const kesh::DualMat4f& frames,
                                          PlimCollisionResult* result, std::uint32_t mask) const {
    bool touched = false;
    forEachCandidate(*this, box.calculateTransformedBox(frames.inverse), mask, [&](const Candidate& candidate) {
        const Triangle triangle = candidate.triangle(frames.forward);
        if (!box.overlaps(kesh::boundsOf(triangle)))
            return Search::GoOn;
        touched = true;
        setContact(result, {box.clampPoint(kesh::centroid(triangle)), unitNormal(triangle)}, candidate);
        return Search::Stop;
    });
    return touched;
}

int CollisionSectionResource::containsPoint(const Vec3f& point, PlimCollisionResult* result, std::uint32_t mask) const {
    constexpr float kColumnHeight = 10000;
    float nearest = kColumnHeight;
    // A box without width that rises from the point, so only faces over it or at its edge are
    // visited.
    forEachCandidate(*this, {point, point + Vec3f::unitZ * kColumnHeight}, mask, [&](const Candidate& candidate) {
        const Triangle triangle = candidate.triangle();
        float height = 0;
        // Both sides of a face count, since its facing decides the answer. A face at the point's
        // own height is ignored.
        if (kesh::intersectRayTriangle_2sided(point, Vec3f::unitZ, triangle, &height) && height > 0 &&
            height < nearest) {
            nearest = height;
            setContact(result, {point + Vec3f::unitZ * height, unitNormal(triangle), height}, candidate);
        }
        return Search::GoOn;
    });
    // Must come before the normal is read, as on a miss `result` still holds what the asker left
    // there. With a face 3 above whose normal points down, `time` is 3 and the answer is 1.
    if (nearest == kColumnHeight)
        return 0;
    return result->normal.z < 0 ? 1 : -1;
}

}  // namespace plim
