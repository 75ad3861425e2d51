/*
 * Builds, turns and inverts 4x4 matrices for row vectors: rows 0 to 2 are the images of the axes,
 * row 3 holds the translation, and the left factor of a product applies first. The load methods
 * set up rotations, reflections, views and projections, while the local and world rotations
 * multiply onto what is there. Of the three inverses, the rigid one demands the most of its matrix
 * and needs no division, and the general one takes any matrix that is not singular.
 */
#include "elem/kesh/math/Mat4f.h"

#include <algorithm>
#include <utility>

namespace kesh {
namespace {

constexpr int kEntryCount = 16;

/// Half the width and height, at unit distance, of the view that loadRHPerspectiveAngleD describes.
Vec2f fitSlopes(float fovX, float fovY, float aspect) {
    constexpr float kHalfAnglePerDegree = 0.0087266462f;
    const float x = std::tan(fovX * kHalfAnglePerDegree);
    const float y = std::tan(fovY * kHalfAnglePerDegree);
    // Narrows one side so that neither angle is exceeded and x / y equals aspect: 90 and 90
    // degrees at aspect 2 give slopes 1 and 0.5.
    return x <= y * aspect ? Vec2f(x, x / aspect) : Vec2f(y * aspect, y);
}

Mat4f fromFloats(const float* entries) {
    Mat4f matrix;
    std::copy_n(entries, kEntryCount, matrix.data());
    return matrix;
}

}  // namespace

Mat4f Mat4f::fromRotation(const Vec3f& axis, float angle) {
    Mat4f rotation;
    rotation.loadRotate(axis, angle);
    return rotation;
}

void Mat4f::loadRotate(const Vec3f& axis, float angle) {
    loadRotateSinCos(axis, std::sin(angle), std::cos(angle));
}

// The axis may have any length but 0; sine and cosine must belong to one angle, since nothing
// normalises them. A quarter turn about Z gives row 0 = (0, 1, 0), so X turns to Y.
void Mat4f::loadRotateSinCos(const Vec3f& axis, float sine, float cosine) {
    const Vec3f u = axis / axis.length();
    const Vec3f t = u * (1 - cosine);
    const Vec3f s = u * sine;
    *this = fromAxes(u * t.x + Vec3f(cosine, s.z, -s.y), u * t.y + Vec3f(-s.z, cosine, s.x),
                     u * t.z + Vec3f(s.y, -s.x, cosine));
}

// Takes p to p - 2 * (dot(n, p) + w) * n, for which n must have unit length. The plane (0, 0, 1,
// -3) sends z = 5 to -5 + 6 = 1.
void Mat4f::loadReflection(const Vec4f& plane) {
    const Vec3f n = plane.xyz();
    *this = fromAxes(Vec3f::unitX - n * (2 * n.x), Vec3f::unitY - n * (2 * n.y), Vec3f::unitZ - n * (2 * n.z),
                     n * (-2 * plane.w * n.lengthSquared()));
}

void Mat4f::loadTextureMatrix(float scale, float degrees, const Vec2f& offset) {
    const float c = degrees == 0 ? scale : scale * std::cos(degToRad(degrees));
    const float s = degrees == 0 ? 0 : scale * std::sin(degToRad(degrees));
    *this = fromAxes({c, s, 0}, {-s, c, 0}, Vec3f::unitZ, {offset, 0});
}

// Places the camera in the world, looking along its own -Z, and inverts that to get the view. The
// eye must differ from the target, and up must not be parallel to the line between them, or no x
// axis can be found.
void Mat4f::loadLookAt(const Vec3f& eye, const Vec3f& target, const Vec3f& up) {
    const Vec3f z = (eye - target).normalized();
    const Vec3f x = cross(up, z).normalized();
    *this = fromAxes(x, cross(z, x), z, eye).inverseRigid();
}

void Mat4f::loadRHOrtho(float width, float height, float nearZ, float farZ) {
    diagonal(2 / width, 2 / height, 1 / (farZ - nearZ), 1);
    m[3][2] = nearZ / (nearZ - farZ);
}

// Depth runs from -1 at z = -nearZ to 0 at z = -farZ.
void Mat4f::loadRHOrthoGameCube(float width, float height, float nearZ, float farZ) {
    diagonal(2 / width, 2 / height, -1 / (farZ - nearZ), 1);
    m[3][2] = -farZ / (farZ - nearZ);
}

void Mat4f::loadRHOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    loadRHOrtho(right - left, top - bottom, nearZ, farZ);
    m[3][0] = (left + right) / (left - right);
    m[3][1] = (bottom + top) / (bottom - top);
}

void Mat4f::loadRHOrthoGameCube(float left, float right, float bottom, float top, float nearZ, float farZ) {
    loadRHOrthoGameCube(right - left, top - bottom, nearZ, farZ);
    m[3][0] = (left + right) / (left - right);
    m[3][1] = (bottom + top) / (bottom - top);
}

// The bounds are those at unit distance, not at the near plane, so nearZ does not enter the
// scales. After division by w = -z, depth is 0 at z = -nearZ and 1 at z = -farZ.
void Mat4f::loadRHPerspective(float left, float right, float bottom, float top, float nearZ, float farZ) {
    diagonal(2 / (right - left), 2 / (top - bottom), farZ / (nearZ - farZ), 0);
    m[2][0] = (left + right) / (right - left);
    m[2][1] = (bottom + top) / (top - bottom);
    m[2][3] = -1;
    m[3][2] = nearZ * farZ / (nearZ - farZ);
}

void Mat4f::loadRHPerspectiveGameCube(float left, float right, float bottom, float top, float nearZ, float farZ) {
    loadRHPerspective(left, right, bottom, top, nearZ, farZ);
    // Since w is -z, adding z subtracts w, which moves the depth range from [0, 1] to [-1, 0].
    m[2][2] += 1;
}

void Mat4f::loadRHPerspectiveAngleD(float fovX, float fovY, float aspect, float nearZ, float farZ) {
    const Vec2f slope = fitSlopes(fovX, fovY, aspect);
    loadRHPerspective(-slope.x, slope.x, -slope.y, slope.y, nearZ, farZ);
}

void Mat4f::loadRHPerspectiveAngleDGameCube(float fovX, float fovY, float aspect, float nearZ, float farZ) {
    const Vec2f slope = fitSlopes(fovX, fovY, aspect);
    loadRHPerspectiveGameCube(-slope.x, slope.x, -slope.y, slope.y, nearZ, farZ);
}

void Mat4f::localRotate(const Vec3f& axis, float angle) {
    localRotateSinCos(axis, std::sin(angle), std::cos(angle));
}

// On the left, the rotation applies first and leaves the translation alone.
void Mat4f::localRotateSinCos(const Vec3f& axis, float sine, float cosine) {
    Mat4f rotation;
    rotation.loadRotateSinCos(axis, sine, cosine);
    *this = rotation * *this;
}

void Mat4f::worldRotate(const Vec3f& axis, float angle) {
    worldRotateSinCos(axis, std::sin(angle), std::cos(angle));
}

// On the right, the rotation applies last and so turns the translation too.
void Mat4f::worldRotateSinCos(const Vec3f& axis, float sine, float cosine) {
    Mat4f rotation;
    rotation.loadRotateSinCos(axis, sine, cosine);
    *this *= rotation;
}

void Mat4f::loadInverseRigid() {
    std::swap(m[0][1], m[1][0]);
    std::swap(m[0][2], m[2][0]);
    std::swap(m[1][2], m[2][1]);
    // Needs the axes already transposed by the swaps, since the old translation is turned back
    // through them. This holds only for a matrix without scale or shear.
    setTranslation(transformVector(-translation()));
}

Mat4f Mat4f::inverseRigid() const {
    Mat4f result = *this;
    result.loadInverseRigid();
    return result;
}

Mat4f Mat4f::inverseAffine() const {
    const Vec3f x = cross(row(1), row(2));
    // Divides by the determinant of the 3x3 part, which must not be 0; the transposed cofactors
    // over it are the inverse of that part.
    const float reciprocal = 1 / dot(row(0), x);
    const Mat4f cofactors =
        fromAxes(x * reciprocal, cross(row(2), row(0)) * reciprocal, cross(row(0), row(1)) * reciprocal);
    Mat4f result = cofactors.transposed();
    result.setTranslation(result.transformVector(-translation()));
    return result;
}

Mat4f Mat4f::inverse() const {
    // The 2x2 minors of the upper and of the lower pair of rows, from which every cofactor is made.
    const Vec3f upper = cross(row(0), row(1));
    const Vec3f lower = cross(row(2), row(3));
    const Vec3f upperW = row(0) * m[1][3] - row(1) * m[0][3];
    const Vec3f lowerW = row(2) * m[3][3] - row(3) * m[2][3];
    // The determinant, put together from both sets of minors; a singular matrix makes this a
    // division by 0.
    const float reciprocal = 1 / (dot(upper, lowerW) + dot(lower, upperW));
    const Mat4f cofactors(Vec4f(cross(row(1), lowerW) + lower * m[1][3], -dot(row(1), lower)) * reciprocal,
                          Vec4f(cross(lowerW, row(0)) - lower * m[0][3], dot(row(0), lower)) * reciprocal,
                          Vec4f(cross(row(3), upperW) + upper * m[3][3], -dot(row(3), upper)) * reciprocal,
                          Vec4f(cross(upperW, row(2)) - upper * m[2][3], dot(row(2), upper)) * reciprocal);
    return cofactors.transposed();
}

Mat4f Mat4f::transposed() const {
    const auto column = [this](int c) { return Vec4f(m[0][c], m[1][c], m[2][c], m[3][c]); };
    return {column(0), column(1), column(2), column(3)};
}

bool equal(const Mat4f& a, const Mat4f& b, float tolerance) {
    return std::equal(a.data(), a.data() + kEntryCount, b.data(),
                      [=](float x, float y) { return std::fabs(x - y) <= tolerance; });
}

// The result is complete before it is copied, so out may be the same array as in.
void invert4x4f(const float* in, float* out) {
    std::copy_n(fromFloats(in).inverse().data(), kEntryCount, out);
}

// Both arrays hold 16 floats here too, and the fourth column of the input is taken to be (0, 0, 0,
// 1).
void invert4x3f(const float* in, float* out) {
    std::copy_n(fromFloats(in).inverseAffine().data(), kEntryCount, out);
}

}  // namespace kesh
