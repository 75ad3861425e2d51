// The tests of Collision.h in which a sphere moves.
#include "elem/kesh/geometry/Collision.h"

#include <algorithm>
#include <optional>

namespace kesh {
namespace {

using Contact = std::optional<CollisionResult>;

// Turns a contact into the bool and out-pointer of the public functions; with a null result the
// answer is still returned.
bool report(const Contact& contact, CollisionResult* result) {
    if (contact && result)
        *result = *contact;
    return contact.has_value();
}

/// A point that moves past a sphere about the origin. The terms are those of |offset + motion * t| = radius.
struct Approach {
    // The squared distance from the surface terms is speedSquared * t² + 2 * parting * t +
    // clearance. As `parting` is half the linear coefficient, the usual factors 4 and 2 drop out
    // of the discriminant and the roots.
    float speedSquared;
    float parting;    ///< negative while the point comes nearer
    float clearance;  ///< negative while it is inside

    Approach(const Vec3f& offset, const Vec3f& motion, float radius)
        : speedSquared(motion.lengthSquared()), parting(dot(offset, motion)),
          clearance(offset.lengthSquared() - radius * radius) {}

    // With offset (3, 0, 0), motion (-4, 0, 0) and radius 1 the terms are 16, -12 and 8, the
    // discriminant is 144 - 128 = 16, and the roots are 0.5 and 1.
    float discriminant() const { return parting * parting - speedSquared * clearance; }
    // Both roots need a discriminant that is not negative and a speed that is not zero; the
    // callers check this first.
    float firstRoot() const { return (-parting - std::sqrt(discriminant())) / speedSquared; }
    float secondRoot() const { return (-parting + std::sqrt(discriminant())) / speedSquared; }

    /// When a point that is coming nearer arrives: 0 if rounding has already put it inside, FLT_MAX if it never does.
    float arrival() const {
        // A point at rest has a parting of 0 and leaves here too.
        if (parting >= 0 || discriminant() < 0)
            return FLT_MAX;
        // The first root in another form: its divisor adds two amounts that are not negative, so
        // nothing cancels when the clearance is tiny. The example above gives 8 / (4 + 12) = 0.5.
        return std::max(clearance / (std::sqrt(discriminant()) - parting), 0.0f);
    }
};

/// A sphere on its way towards the front of a triangle.
struct TriangleSweep {
    // Held by reference, so a sweep must not outlive its triangle.
    const Triangle& triangle;
    Vec3f normal;
    Vec3f center;
    float radius;
    Vec3f motion;
    // Computed from the members above, so it must stay declared after them; it is a true distance
    // because the normal has unit length.
    float height = dot(normal, center - triangle[0]);  ///< of the centre above the plane, at the start

    /// The contact of a sphere that starts out touching the triangle, even if it is moving away.
    Contact startingOverlap() const {
        // Widens the reach a little, so that a sphere resting exactly at contact distance counts
        // as touching.
        constexpr float kSkin = 1e-6f;
        const float reach = radius + kSkin;
        // The triangle is at least as far away as its plane, so this spares the costlier distance
        // test.
        if (height >= reach)
            return std::nullopt;
        Vec2f uv;
        const float gapSquared = min2PointTriangle(center, triangle[0], triangle[1], triangle[2], &uv);
        // Over the face the gap is the very height that faceContact goes by, so that nothing slips between the two.
        const bool overFace = uv.x > 0 && uv.y > 0 && uv.x + uv.y < 1;
        const float gap = overFace ? std::fabs(height) : std::sqrt(gapSquared);
        if (gap >= reach)
            return std::nullopt;
        const Vec3f point = pointOnTriangle(triangle, uv);
        // Over the face a centre behind the plane has a negative height, which turns the normal
        // towards the back. A centre lying on the triangle has no direction of its own and takes
        // the front's normal.
        const Vec3f away = overFace ? normal * height : center - point;
        return CollisionResult{point, away == Vec3f::zero ? normal : away.normalized(), 0, reach - gap};
    }

    Contact faceContact(float timeLimit) const {
        // The sphere's first point to reach the plane. If it lands inside the triangle, no edge or
        // vertex can have been touched earlier.
        const Vec3f lowestPoint = center - normal * radius;
        float t = 0;
        if (height < radius || !collideRayTriangle(lowestPoint, motion, triangle, &t))
            return std::nullopt;
        // Rounding can put a sphere that just touches the plane slightly past it.
        t = std::max(t, 0.0f);
        return t < timeLimit ? Contact({lowestPoint + motion * t, normal, t}) : std::nullopt;
    }

    Contact vertexOrEdgeContact(float timeLimit) const {
        // Starting from the limit makes the comparisons below demand an earlier contact, and an
        // unchanged value means that none was found.
        float earliest = timeLimit;
        Vec3f point;
        for (const Vec3f& vertex : triangle) {
            const float t = Approach(center - vertex, motion, radius).arrival();
            if (t < earliest) {
                earliest = t;
                point = vertex;
            }
        }
        for (int i = 0; i < 3; ++i) {
            const Vec3f edge = triangle[(i + 2) % 3] - triangle[i];
            const Vec3f offset = center - triangle[i];
            // Taking out the parts of offset and motion along the edge reduces the endless
            // cylinder round it to a sphere test. For edge (4, 0, 0), offset (1, 3, 0), motion (2,
            // -4, 0) and radius 1, the fraction starts at 0.25 and grows by 0.5 per unit of time;
            // contact at t = 0.5 is at fraction 0.5.
            const float startFraction = dot(offset, edge) / edge.lengthSquared();
            const float fractionRate = dot(motion, edge) / edge.lengthSquared();
            const float t = Approach(offset - edge * startFraction, motion - edge * fractionRate, radius).arrival();
            const float fraction = startFraction + fractionRate * t;
            // The ends are excluded, as the vertex loop has covered them.
            if (t < earliest && fraction > 0 && fraction < 1) {
                earliest = t;
                point = triangle[i] + edge * fraction;
            }
        }
        if (earliest == timeLimit)
            return std::nullopt;
        const Vec3f away = (center + motion * earliest - point).normalized();
        return dot(away, motion) < 0 ? Contact({point, away, earliest}) : std::nullopt;
    }

    Contact firstContact(float timeLimit) const {
        // A bare point has no width to catch on an edge or vertex.
        if (radius == 0)
            return faceContact(timeLimit);
        // An overlap decides the matter even when it reports nothing. A centre already behind the
        // face gets the reversed normal, so a sphere moving against the front counts as leaving
        // and passes out at the back.
        if (const Contact overlap = startingOverlap())
            return dot(motion, overlap->normal) > 0 ? std::nullopt : overlap;
        if (const Contact face = faceContact(timeLimit))
            return face;
        return vertexOrEdgeContact(timeLimit);
    }
};

}  // namespace

bool collideMovingSpheres(const Vec3f& fromA, const Vec3f& toA, float radiusA, const Vec3f& fromB, const Vec3f& toB,
                          float radiusB, CollisionResult* result) {
    constexpr float kCoincidentSquared = 1e-5f;
    const float reach = radiusA + radiusB;
    const Vec3f offset = fromA - fromB;
    // Subtracting B's motion lets B stand still at the origin.
    const Approach approach(offset, (toA - fromA) - (toB - fromB), reach);
    // Spheres at rest relative to each other have a parting of 0, so their overlap is reported.
    if (approach.clearance < 0 && approach.parting <= 0) {
        const Vec3f normal = offset.lengthSquared() <= kCoincidentSquared ? Vec3f::unitZ : offset.normalized();
        return report(CollisionResult{lerp(radiusA / reach, fromA, fromB), normal, 0, reach - offset.length()}, result);
    }
    // Equal motions give a discriminant of 0 and stop here, before the roots would divide by a
    // zero speed.
    if (approach.discriminant() <= 0)
        return false;
    const float t = approach.firstRoot();
    // If the spheres overlap but are parting, the first root is negative and is refused here; the
    // negated form also refuses NaN.
    if (!(t >= 0 && t < 1))
        return false;
    const Vec3f a = lerp(t, fromA, toA);
    const Vec3f b = lerp(t, fromB, toB);
    // The contact divides the line between the centres by the radii: with radii 1 and 3 it lies a
    // quarter of the way from A to B.
    return report(CollisionResult{lerp(radiusA / reach, a, b), (a - b).normalized(), t}, result);
}

bool intersectMovingSpheres(const Vec3f& fromA, const Vec3f& toA, float radiusA, const Vec3f& fromB, const Vec3f& toB,
                            float radiusB) {
    const Approach approach(fromA - fromB, (toA - fromA) - (toB - fromB), radiusA + radiusB);
    // Without relative motion there are no roots, and the start alone decides.
    if (approach.speedSquared == 0)
        return approach.clearance < 0;
    // The spheres overlap between the two roots, so that interval has to meet the motion's 0 to 1.
    // Roots of -0.5 and 0.25 count, as the spheres start out overlapping.
    return approach.discriminant() > 0 && approach.firstRoot() <= 1 && approach.secondRoot() >= 0;
}

bool collideMovingZCylinders(const Vec3f& fromA, const Vec3f& toA, float radiusA, float halfHeightA, const Vec3f& fromB,
                             const Vec3f& toB, float radiusB, float halfHeightB, CollisionResult* result) {
    // A is taken as a sphere, and its straight part is added to B's.
    const Vec3f toEnd(0, 0, (halfHeightA - radiusA) + (halfHeightB - radiusB));
    // With half-heights 2 and 1.5 and radii of 0.5, toEnd.z is 1.5 + 1 = 2.5. At 0 or less no
    // straight part remains, and plain spheres do.
    if (toEnd.z <= 0)
        return collideMovingSpheres(fromA, toA, radiusA, fromB, toB, radiusB, result);
    const Vec3f motion = (toA - fromA) - (toB - fromB);
    float t = 0;
    if (collideRayCylinderSeg(fromA, motion, fromB - toEnd, toEnd * 2, radiusA + radiusB, &t, nullptr) && t < 1) {
        const Vec3f center = lerp(t, fromA, toA);
        // The side of an upright capsule pushes sideways, so any difference in height is dropped.
        const Vec3f normal = (center - lerp(t, fromB, toB)).horizontal().normalized();
        return report(CollisionResult{center - normal * radiusA, normal, t}, result);
    }
    const auto hitsEnd = [&](const Vec3f& end) {
        return collideMovingSpheres(fromA, toA, radiusA, end, end, radiusB, result);
    };
    return hitsEnd(fromB - toEnd) || hitsEnd(fromB + toEnd);
}

bool collideMovingSphereTriangle(const Triangle& triangle, const Vec3f& center, float radius, const Vec3f& motion,
                                 float timeLimit, CollisionResult* result) {
    const Vec3f scaledNormal = areaNormal(triangle);
    // A triangle with two equal vertices has a zero normal and ends here, before anything is
    // divided by an edge's length.
    if (dot(scaledNormal, motion) >= 0)
        return false;
    const TriangleSweep sweep{triangle, scaledNormal.normalized(), center, radius, motion};
    // A sphere whose lowest point is still above the plane after the whole motion cannot have
    // touched the triangle.
    return sweep.height + dot(sweep.normal, motion) < radius && report(sweep.firstContact(timeLimit), result);
}

}  // namespace kesh
