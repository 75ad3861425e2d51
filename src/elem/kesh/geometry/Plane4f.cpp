/*
 * Finds the line shared by two planes by solving for the point on it that is a weighted sum of
 * both normals.
 */
#include "elem/kesh/geometry/Plane4f.h"

#include <cfloat>

namespace kesh {

bool intersect(const Plane4f& a, const Plane4f& b, Vec3f* point, Vec3f* direction) {
    const float aa = a.normal.lengthSquared();
    const float bb = b.normal.lengthSquared();
    const float ab = dot(a.normal, b.normal);
    // This equals the squared length of the normals' cross product, so nearly parallel planes are
    // refused along with parallel ones.
    const float determinant = aa * bb - ab * ab;
    if (determinant <= FLT_EPSILON)
        return false;
    *point = a.normal * ((ab * b.d - bb * a.d) / determinant) + b.normal * ((ab * a.d - aa * b.d) / determinant);
    *direction = cross(a.normal, b.normal);
    return true;
}

}  // namespace kesh
