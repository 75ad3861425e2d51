// Comparing vectors, rotations and matrices to within rounding: `EXPECT_TRUE(near(position, {1, 2, 3}))`.
#pragma once

#include "elem/kesh/math/Quat4f.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>

namespace support {

// For EXPECT_THAT; the field names make a failure say which component is off.
inline auto isNear(const kesh::Vec3f& expected, float tolerance = 1e-3f) {
    using kesh::Vec3f;
    return testing::AllOf(testing::Field("x", &Vec3f::x, testing::FloatNear(expected.x, tolerance)),
                          testing::Field("y", &Vec3f::y, testing::FloatNear(expected.y, tolerance)),
                          testing::Field("z", &Vec3f::z, testing::FloatNear(expected.z, tolerance)));
}

/// T is made of floats only.
template <class T>
testing::AssertionResult near(const T& actual, const T& expected, float tolerance = 1e-4f) {
    using Floats = std::array<float, sizeof(T) / sizeof(float)>;
    // The cast compiles only if T is trivially copyable and its size is a whole number of floats.
    const auto a = std::bit_cast<Floats>(actual);
    const auto b = std::bit_cast<Floats>(expected);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Written as "not within" because comparisons with NaN are false: a NaN on either side
        // fails, where a plain `>` would let it pass.
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return testing::AssertionFailure() << testing::PrintToString(a) << " is not " << testing::PrintToString(b);
    }
    return testing::AssertionSuccess();
}

/// Takes q and -q as equal.
inline testing::AssertionResult sameRotation(const kesh::Quat4f& actual, const kesh::Quat4f& expected,
                                             float tolerance = 1e-4f) {
    // A negative dot product means the two lie on opposite sides, so one is flipped first. For (0,
    // 0, 0, -1) against (0, 0, 0, 1) it is -1, and the flipped value matches.
    return near(dot(actual, expected) < 0 ? -actual : actual, expected, tolerance);
}

}  // namespace support
