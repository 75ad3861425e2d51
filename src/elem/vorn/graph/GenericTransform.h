#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"

namespace vorn {

/// A transform as drivers, bodies and transform nodes hand it to each other: as a matrix, in components, in both forms
/// or, with neither flag set, not at all.
struct GenericTransform {
    kesh::Mat4f matrix;
    kesh::Quat4f rotation;
    kesh::Vec3f translation;
    kesh::Vec3f scale;
    float size = 0;                ///< the radius of a bone or marker; 0 for anything else
    bool componentsValid = false;  ///< rotation, translation and scale
    bool matrixValid = false;

    void clear() { componentsValid = matrixValid = false; }
};

}  // namespace vorn
