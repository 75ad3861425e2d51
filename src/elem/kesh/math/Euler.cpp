/*
 * Converts between angle triples, matrices and quaternions for six axis orders with one set of
 * formulas. Each conversion looks up its order as three axis indexes and a sign and works through
 * those, so no order has code of its own. Quaternions come in by way of a matrix but go out as a
 * product of three turns. The comparisons allow for a rotation having two spellings, and a whole
 * family of them in gimbal lock.
 */
#include "elem/kesh/math/Euler.h"

#include <algorithm>
#include <iterator>

namespace kesh {
namespace {

struct Axes {
    int i, j, k;   ///< first, middle and last applied
    float parity;  ///< +1 when they follow each other as X, Y, Z do, else -1
};

// The rows are indexed by the value of RotateOrder and must stay in its order.
constexpr Axes s_axesPerRotateOrder[] = {{0, 1, 2, 1},  {1, 2, 0, 1},  {2, 0, 1, 1},
                                         {2, 1, 0, -1}, {1, 0, 2, -1}, {0, 2, 1, -1}};

// Must hold before axesOf is called, which indexes the table unchecked.
bool isValid(Euler::RotateOrder order) {
    return static_cast<std::size_t>(order) < std::size(s_axesPerRotateOrder);
}

const Axes& axesOf(Euler::RotateOrder order) {
    return s_axesPerRotateOrder[static_cast<std::size_t>(order)];
}

Euler fromOrdered(const Axes& axes, float first, float middle, float last) {
    Vec3f angles;
    angles[axes.i] = first;
    angles[axes.j] = middle;
    angles[axes.k] = last;
    return Euler(angles);
}

Vec3f wrapAngles(const Vec3f& angles) {
    return {wrapAngle(angles.x), wrapAngle(angles.y), wrapAngle(angles.z)};
}

float largestMagnitude(const Vec3f& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

Quat4f turnAbout(int axis, float angle) {
    Vec3f xyz;
    xyz[axis] = std::sin(angle / 2);
    return {xyz, std::cos(angle / 2)};
}

}  // namespace

Euler::Euler(const Mat4f& m, RotateOrder order) {
    if (!isValid(order))
        return;
    const Axes& axes = axesOf(order);
    const auto [i, j, k, s] = axes;
    const float middle = safeAsin(-s * m[i][k]);
    // Both entries carry cos(middle) as a factor, so at the lock they say nothing of the first
    // angle; it is set to 0 and the last angle takes up the whole turn. The test is for exact
    // zeros.
    const bool gimbalLocked = m[j][k] == 0 && m[k][k] == 0;
    *this = gimbalLocked
                ? fromOrdered(axes, 0, middle, std::atan2(-s * m[j][i], m[j][j]))
                : fromOrdered(axes, std::atan2(s * m[j][k], m[k][k]), middle, std::atan2(s * m[i][j], m[i][i]));
}

Euler::Euler(const Quat4f& rotation, RotateOrder order) {
    if (!isValid(order))
        return;
    // About 0.8 degrees from the lock. The entries are then cleared so that the exact test in the
    // matrix constructor succeeds.
    constexpr float kGimbalLockSine = 0.9999f;
    const Axes& axes = axesOf(order);
    Mat4f m = rotation.toMatrix4();
    // This near the lock, rounding is most of what these two entries hold.
    if (std::fabs(m[axes.i][axes.k]) > kGimbalLockSine)
        m[axes.j][axes.k] = m[axes.k][axes.k] = 0;
    *this = Euler(m, order);
}

Mat4f eulerToMatrix4(const Euler& euler, Euler::RotateOrder order) {
    Mat4f m;
    if (euler == Euler() || !isValid(order))
        return m;
    const auto [i, j, k, s] = axesOf(order);
    const Vec3f e = euler.angles();
    // Where parity is -1 each sine changes sign, which turns the formulas for XYZ into those for
    // the reversed orders.
    const float ci = std::cos(e[i]), si = s * std::sin(e[i]);
    const float cj = std::cos(e[j]), sj = s * std::sin(e[j]);
    const float ck = std::cos(e[k]), sk = s * std::sin(e[k]);
    m[i][i] = cj * ck;
    m[i][j] = cj * sk;
    m[i][k] = -sj;
    m[j][i] = si * sj * ck - ci * sk;
    m[j][j] = si * sj * sk + ci * ck;
    m[j][k] = si * cj;
    m[k][i] = ci * sj * ck + si * sk;
    m[k][j] = ci * sj * sk - si * ck;
    m[k][k] = ci * cj;
    return m;
}

void eulerToMatrix4(const Euler& euler, Euler::RotateOrder order, DualMat4f* out) {
    out->forward = eulerToMatrix4(euler, order);
    out->inverse = out->forward.transposed();
}

void eulerToMatrix3(const Euler& euler, Euler::RotateOrder order, Mat4f* out) {
    const Mat4f rotation = eulerToMatrix4(euler, order);
    for (int r = 0; r < 3; ++r)
        out->setRow(r, rotation.row(r));
}

void eulerToMatrix3(const Euler& euler, Euler::RotateOrder order, DualMat4f* out) {
    eulerToMatrix3(euler, order, &out->forward);
    const Mat4f transposed = out->forward.transposed();
    for (int r = 0; r < 3; ++r)
        out->inverse.setRow(r, transposed.row(r));
}

Quat4f eulerToQuat(const Euler& euler, Euler::RotateOrder order) {
    if (!isValid(order))
        return Quat4f::identity;
    const Axes& axes = axesOf(order);
    const Vec3f e = euler.angles();
    // The rightmost factor applies first, so the first axis stands last.
    return turnAbout(axes.k, e[axes.k]) * turnAbout(axes.j, e[axes.j]) * turnAbout(axes.i, e[axes.i]);
}

Euler eulerOther(const Euler& euler, Euler::RotateOrder order) {
    if (!isValid(order))
        return {};
    const Axes& axes = axesOf(order);
    const Vec3f e = euler.angles();
    // The outer sines and cosines and the middle cosine all change sign, which cancels out in the
    // matrix. In degrees, (10, 100, 20) becomes (-170, 80, -160).
    return fromOrdered(axes, wrapAngle(e[axes.i] + kPi), wrapAngle(kPi - e[axes.j]), wrapAngle(e[axes.k] + kPi));
}

Euler eulerClosest(const Euler& reference, const Euler& euler, Euler::RotateOrder order) {
    const Euler other = eulerOther(euler, order);
    Vec3f closest = (eulerDistance(reference, euler) < eulerDistance(reference, other) ? euler : other).angles();
    for (int axis = 0; axis < 3; ++axis) {
        const float lowest = reference.angles()[axis] - kPi;
        // Shifts by whole turns into [reference - pi, reference + pi). In degrees, 10 seen from
        // 350 has lowest 170 and becomes 200 + 170 = 370.
        closest[axis] = positiveMod(closest[axis] - lowest, kTwoPi) + lowest;
    }
    return Euler(closest);
}

float eulerDistance(const Euler& a, const Euler& b) {
    return largestMagnitude(wrapAngles(b.angles() - a.angles()));
}

bool equale(const Euler& a, const Euler& b, Euler::RotateOrder order, float tolerance) {
    // Under an unknown order every triple stands for no rotation, so any two agree.
    if (!isValid(order))
        return true;
    const Axes& axes = axesOf(order);
    const Vec3f p = wrapAngles(a.angles());
    const Vec3f q = wrapAngles(b.angles());
    // In gimbal lock the outer angles turn about one axis, so only their sum or their difference counts.
    for (const float sign : {1.0f, -1.0f}) {
        // With parity +1 the sum counts at -pi/2 and the difference at +pi/2; parity -1 swaps the
        // two.
        const float locked = -sign * axes.parity * kHalfPi;
        if (std::fabs(p[axes.j] - locked) <= tolerance && std::fabs(q[axes.j] - locked) <= tolerance)
            return std::fabs(wrapAngle((p[axes.i] + sign * p[axes.k]) - (q[axes.i] + sign * q[axes.k]))) <= tolerance;
    }
    // Of the two spellings, takes the one whose middle angle lies in [-pi/2, pi/2].
    const auto usualForm = [&](const Vec3f& e) {
        return std::fabs(e[axes.j]) > kHalfPi ? eulerOther(Euler(e), order).angles() : e;
    };
    return largestMagnitude(usualForm(p) - usualForm(q)) <= tolerance;
}

}  // namespace kesh
