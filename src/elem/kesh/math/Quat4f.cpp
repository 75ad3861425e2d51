/*
 * Builds rotation quaternions from matrices, interpolates between them and packs them into 32
 * bits. Both matrix conversions share fromScaledMatrix, and both xlerp forms share swingAndTwist,
 * which relies on shortestArc and powf. As q and -q are the same rotation, several functions first
 * choose a sign, either to take the short way round or to return w >= 0.
 */
#include "elem/kesh/math/Quat4f.h"

#include "elem/kesh/math/Truncate.h"

#include <algorithm>
#include <cfloat>

namespace kesh {
namespace {

// Three fields of 10 bits and the 2-bit index fill the 32 bits exactly.
constexpr int kPackedFieldBits = 10;
constexpr std::uint32_t kPackedFieldMask = (1u << kPackedFieldBits) - 1;
/// The stored value of a zero component, and the number of steps from there to either end.
constexpr int kPackedZero = 511;

/// The arc cosine through a polynomial for the arc tangent (Abramowitz and Stegun 4.4.49).
float approx_acosf(float x) {
    // The ends are handled apart because 1 - x * x is 0 there, which would make the tangent
    // infinite and v NaN.
    if (x >= 1)
        return 0;
    if (x <= -1)
        return kPi;
    constexpr float kCoefficients[] = {-0.0040540580f, 0.0218612288f, -0.0559098861f, 0.0964200441f,
                                       -0.1390853351f, 0.1994653599f, -0.3332985605f, 0.9999993329f};
    const float tangent = std::fabs(x) * invSqrt(1 - x * x);
    // Maps the tangent from [0, infinity) into [-1, 1), where the polynomial holds, at the cost of
    // adding pi / 4 back. For x = 0.5 the tangent is 0.577, v is -0.268, the arc tangent 0.524 and
    // the result 1.047.
    const float v = (tangent - 1) / (tangent + 1);
    float polynomial = 0;
    for (const float coefficient : kCoefficients)
        polynomial = polynomial * (v * v) + coefficient;
    const float arcTangent = kPi / 4 + v * polynomial;
    return x < 0 ? kHalfPi + arcTangent : kHalfPi - arcTangent;
}

/// Starts from w or from the largest diagonal entry, so that the divisor is never small.
Quat4f fromScaledMatrix(const Mat4f& m, float inverseScale) {
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const float root = safeSqrt(trace * inverseScale + 1);
        const Vec3f skew(m[1][2] - m[2][1], m[2][0] - m[0][2], m[0][1] - m[1][0]);
        return {skew * (0.5f * inverseScale / root), root / 2};
    }
    // With no positive trace, w may be near 0, so the largest of x, y and z is found first. A half
    // turn about X has the diagonal (1, -1, -1): i is 0, root is 2 and the result is (1, 0, 0, 0).
    int i = m[0][0] < m[1][1] ? 1 : 0;
    if (m[i][i] < m[2][2])
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    const float root = safeSqrt((m[i][i] - m[j][j] - m[k][k]) * inverseScale + 1);
    const float factor = 0.5f * inverseScale / root;
    Vec3f xyz;
    xyz[i] = root / 2;
    xyz[j] = (m[i][j] + m[j][i]) * factor;
    xyz[k] = (m[i][k] + m[k][i]) * factor;
    return {xyz, (m[j][k] - m[k][j]) * factor};
}

Quat4f withPositiveW(const Quat4f& q) {
    return q.w < 0 ? -q : q;
}

Quat4f swingAndTwist(float t, const Quat4f& a, const Quat4f& b, const Vec3f& axisOfA, const Vec3f& axisOfB) {
    const Quat4f swing = shortestArc(axisOfA.normalized(), axisOfB.normalized());
    const Quat4f twist = b * (a * swing).inverse();
    // At t = 0 both powers are the identity, which leaves a. At t = 1 the product a * swing
    // cancels its inverse inside twist, which leaves the rotation b.
    return twist.powf(t) * a * swing.powf(t);
}

}  // namespace

Quat4f Quat4f::fromMatrix(const Mat4f& matrix) {
    return fromScaledMatrix(matrix, 1);
}

Quat4f Quat4f::fromMatrixUScale(const Mat4f& matrix) {
    return fromScaledMatrix(matrix, 1 / matrix.row(0).length());
}

Quat4f Quat4f::powf(float t) const {
    // Wrapping picks the short way: w = -0.5 gives 4.19 radians, which becomes -2.09 before t
    // scales it.
    const float angle = t * wrapAngle(2 * approx_acosf(w));
    // Without a vector part there is no axis to normalise.
    if (std::fabs(xyz().lengthSquared() * angle) < FLT_MIN)
        return identity;
    return fromAxisAngle(xyz().normalized(), angle);
}

void Quat4f::setMaxRotation(float maxAngle) {
    *this = withPositiveW(*this);
    // A larger w means a smaller angle, so w below the limit has turned too far. With a maximum of
    // pi / 2, a half turn about Z becomes (0, 0, 0.707, 0.707).
    const float limit = std::cos(maxAngle / 2);
    if (w < limit)
        *this = {xyz().normalized() * std::sqrt(1 - limit * limit), limit};
}

Quat4f shortestArc(const Vec3f& from, const Vec3f& to) {
    Vec3f bisector = (from + to).normalized();
    // The bisector lies at half the angle, and a quaternion holds the sine and cosine of just that
    // half. Opposite vectors have no bisector, so a perpendicular one stands in.
    const float cosine = dot(from, bisector);
    if (cosine == 0)
        bisector = orthogonalVector(from).normalized();
    return {cross(from, bisector), cosine};
}

Quat4f lerp(float t, const Quat4f& a, const Quat4f& b) {
    const Quat4f nearer = dot(a, b) < 0 ? -b : b;
    return withPositiveW(Quat4f(lerp(t, a.xyzw(), nearer.xyzw())).normalized());
}

Quat4f slerp(float t, const Quat4f& a, const Quat4f& b) {
    constexpr float kSmallestSine = 0.001f;
    const Quat4f nearer = dot(a, b) < 0 ? -a : a;
    // Rounding can carry the dot product past 1, which would make the root below NaN.
    const float cosine = std::min(dot(nearer, b), 1.0f);
    const float sine = std::sqrt(1 - cosine * cosine);
    if (sine < kSmallestSine)
        return b;
    const float angle = std::acos(cosine);
    return Quat4f(nearer.xyzw() * (std::sin((1 - t) * angle) / sine) + b.xyzw() * (std::sin(t * angle) / sine));
}

Quat4f xlerp(float t, const Quat4f& a, const Quat4f& b, int axis) {
    return swingAndTwist(t, a, b, a.transformAxis(axis), b.transformAxis(axis));
}

Quat4f xlerp(float t, const Quat4f& a, const Quat4f& b, const Vec3f& axis) {
    return swingAndTwist(t, a, b, a.transform(axis), b.transform(axis));
}

float angleDistance(const Quat4f& a, const Quat4f& b) {
    return 2 * safeAcos((a * b.inverse()).w);
}

std::uint32_t packQuaternion(const Quat4f& q) {
    const Vec4f components = q.xyzw();
    int largest = 3;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(components[i]) > std::fabs(components[largest]))
            largest = i;
    }
    auto packed = static_cast<std::uint32_t>(largest);
    for (int i = 0; i < 4; ++i) {
        if (i == largest)
            continue;
        // Dividing by the largest component also cancels its sign, so q and -q pack alike. A ratio
        // of 0.5 gives 256 steps and is stored as 767; the fields span 0 to 1022.
        const float steps = std::floor(components[i] / components[largest] * kPackedZero + 0.5f);
        packed = packed << kPackedFieldBits | truncateTo<std::uint32_t>(steps + kPackedZero);
    }
    return packed;
}

Quat4f unpackQuaternion(std::uint32_t packed) {
    const auto largest = static_cast<int>(packed >> 3 * kPackedFieldBits);
    Vec4f components;
    components[largest] = kPackedZero;
    // Runs backwards because the component packed last sits in the lowest bits. The largest one
    // counts as 511 steps, and normalising removes that common factor.
    for (int i = 3; i >= 0; --i) {
        if (i == largest)
            continue;
        components[i] = static_cast<float>(packed & kPackedFieldMask) - kPackedZero;
        packed >>= kPackedFieldBits;
    }
    return withPositiveW(Quat4f(components).normalized());
}

}  // namespace kesh
