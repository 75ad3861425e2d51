/*
 * Answers spatial queries in two stages: the tree picks the things whose bounds overlap the shape,
 * then each candidate tests the shape against itself. The `find` overloads stop after the first
 * stage. The collision queries and `checkFields` list their candidates first and then walk that
 * list, with the caller's `result` as working space that each asked thing may overwrite. They
 * differ in how they combine the answers: first hit, nearest hit, summed normals or merged ground
 * types.
 */
#include "elem/vorn/world/ThingTree.h"

#include "elem/kesh/geometry/OrientedBoundingBox.h"
#include "elem/kesh/geometry/Segment.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Thing.h"

#include <algorithm>
#include <cfloat>

namespace vorn {
namespace {

// The downcast is unchecked, so every leaf put into this tree has to be a `Thing`.
template <class Shape>
int collect(const ThingTree& tree, const Shape& shape, kesh::StackArray<Thing*>& things) {
    things.clear();
    tree.forEachOverlap(shape, [&](kesh::BooLeaf* leaf) { things.add(static_cast<Thing*>(leaf)); });
    return static_cast<int>(things.size());
}

/// The things that a query has to ask, in the tree's order. They are listed first, as asking them may move things.
class Candidates : public kesh::StackArray<Thing*> {
public:
    // Filters while the tree is walked, so that the loops over the list need no further test. A
    // null `asker` or `ignored` excludes nothing. The ignore list is searched linearly for each
    // overlapping leaf, which suits short lists.
    template <class Shape>
    Candidates(const ThingTree& tree, const Shape& shape, const Thing* asker, const ThingTree::IgnoreList* ignored) {
        tree.forEachOverlap(shape, [&](kesh::BooLeaf* leaf) {
            auto* thing = static_cast<Thing*>(leaf);
            if (thing != asker && (!ignored || std::ranges::find(*ignored, thing) == ignored->end()))
                add(thing);
        });
    }
};

// `hits` writes its contact into the same `result` through its capture, and `hitThing` is filled
// in only after a hit. The asker is set again before each test, since an earlier thing that missed
// may have written to `result`.
template <class Test>
bool findFirstHit(const Candidates& candidates, const Thing* asker, SimCollisionResult* result, Test hits) {
    for (Thing* thing : candidates) {
        result->asker = asker;
        if (hits(*thing)) {
            result->hitThing = thing;
            return true;
        }
    }
    return false;
}

// Flags 1 and 4 give 5, and pushes of (1, 0, 0) and (0, 2, 0) give (1, 2, 0). A field without a
// name leaves the earlier name standing.
void mergeInto(plim::GroundType* sum, const plim::GroundType& field) {
    sum->flags |= field.flags;
    sum->push += field.push;
    if (field.name)
        sum->name = field.name;
}

}  // namespace

int ThingTree::find(const kesh::BoundingBox& box, kesh::StackArray<Thing*>& things) const {
    return collect(*this, box, things);
}

int ThingTree::find(const kesh::OrientedBoundingBox& box, kesh::StackArray<Thing*>& things) const {
    return collect(*this, box, things);
}

// With radius 2 the cube's corners lie about 3.46 from the centre, so a caller that needs a true
// sphere must check the distance itself.
int ThingTree::find(const kesh::Vec3f& centre, float radius, kesh::StackArray<Thing*>& things) const {
    return find(kesh::BoundingBox::around(centre, radius), things);
}

bool ThingTree::collideSegment(const Thing* asker, const IgnoreList* ignored, const kesh::Vec3f& from,
                               const kesh::Vec3f& to, std::uint32_t mask, SimCollisionResult* result) const {
    // `result` is overwritten by each thing asked, so the best contact so far is kept apart in
    // `nearest`, whose null `hitThing` also stands for "no hit yet".
    SimCollisionResult nearest;
    float nearestDistance = FLT_MAX;
    for (Thing* thing : Candidates(*this, kesh::Segment(from, to), asker, ignored)) {
        result->asker = asker;
        if (!thing->collideSegment(from, to, mask, result))
            continue;
        // Squared distances order contacts just as distances do and save the root. Hits at 5 and
        // then 3 compare as 25 and 9, so the second wins; on a tie the earlier thing stays.
        if (const float distance = distanceSquared(from, result->point); distance < nearestDistance) {
            nearestDistance = distance;
            nearest = *result;
            nearest.hitThing = thing;
        }
    }
    // Copied back because the last thing asked need not be the nearest one.
    if (nearest.hitThing)
        *result = nearest;
    return nearest.hitThing != nullptr;
}

bool ThingTree::collideBox(const Thing* asker, const IgnoreList* ignored, const kesh::BoundingBox& box,
                           std::uint32_t mask, SimCollisionResult* result) const {
    return findFirstHit(Candidates(*this, box, asker, ignored), asker, result,
                        [&](const Thing& thing) { return thing.collideBox(box, mask, result); });
}

// The cube around the sphere only chooses whom to ask; the exact sphere test is left to each
// thing's `collideSphere`.
bool ThingTree::collideSphere(const Thing* asker, const IgnoreList* ignored, const kesh::Vec3f& centre, float radius,
                              std::uint32_t mask, SimCollisionResult* result) const {
    return findFirstHit(Candidates(*this, kesh::BoundingBox::around(centre, radius), asker, ignored), asker, result,
                        [&](const Thing& thing) { return thing.collideSphere(centre, radius, mask, result); });
}

bool ThingTree::collideBoxMultiple(const Thing* asker, const IgnoreList* ignored, const kesh::BoundingBox& box,
                                   std::uint32_t mask, SimCollisionResult* result) const {
    kesh::Vec3f normalSum;
    Thing* lastHit = nullptr;
    for (Thing* thing : Candidates(*this, box, asker, ignored)) {
        result->asker = asker;
        if (thing->collideBox(box, mask, result)) {
            normalSum += result->normal;
            lastHit = thing;
        }
    }
    if (!lastHit)
        return false;
    // Normals (1, 0, 0) and (0, 1, 0) give about (0.71, 0.71, 0). Only the normal and `hitThing`
    // are set for the whole query; the other members hold whatever the last thing asked left
    // there.
    result->normal = normalSum.normalized();
    result->hitThing = lastHit;
    return true;
}

void ThingTree::checkFields(const kesh::Vec3f& point, Thing* asker, plim::GroundType* ground, float* height,
                            bool notify) const {
    *ground = {};
    // Starting at the "no height" value means that a depth below -50 is not reported either.
    float greatestDepth = kNoFieldHeight;
    // A box of no size, so the candidates are the things whose bounds contain the point.
    for (Thing* thing : Candidates(*this, kesh::BoundingBox(point, point), asker, nullptr)) {
        plim::PlimCollisionResult field;
        if (!thing->containsPoint(asker, point, plim::collision::kField, &field))
            continue;
        // Sent before the merge, so a change made to the ground type through that pointer would
        // count in the sum.
        if (notify)
            thing->onMessage(TouchMessage(asker, point, &field.groundType));
        mergeInto(ground, field.groundType);
        // For a field, `time` carries the depth of the point. Fields without the depth flag still
        // add their flags, push and name.
        if (field.groundType.flags & plim::collision::kHasDepth)
            greatestDepth = std::max(greatestDepth, field.time);
    }
    if (height)
        *height = greatestDepth;
}

// The length is kept squared: 100 gives 10000, which is the default.
void ThingTree::setOBBCollisionTestParams(float length, float value) {
    obbLengthSquared = length * length;
    obbValue = value;
}

}  // namespace vorn
