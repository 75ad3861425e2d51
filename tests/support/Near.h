// Compares vectors up to rounding: EXPECT_THAT(position, support::isNear(Vec3f(1, 2, 3))).
#pragma once

#include "elem/kesh/math/Vec.h"

#include <gmock/gmock.h>

namespace support {

inline auto isNear(const kesh::Vec3f& expected, float tolerance = 1e-3f) {
    using kesh::Vec3f;
    return testing::AllOf(testing::Field("x", &Vec3f::x, testing::FloatNear(expected.x, tolerance)),
                          testing::Field("y", &Vec3f::y, testing::FloatNear(expected.y, tolerance)),
                          testing::Field("z", &Vec3f::z, testing::FloatNear(expected.z, tolerance)));
}

}  // namespace support
