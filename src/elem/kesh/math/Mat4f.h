// The 4x4 matrix, and a transform paired with its inverse.
#pragma once

#include "elem/kesh/math/Vec.h"

namespace kesh {

/// Stored row by row. Points are row vectors multiplied on the left, so rows 0 to 2 are the images of the X, Y and Z
/// axes, row 3 is the translation, and `a * b` applies `a` first. Rotations follow the right-hand rule.
/// A new matrix is the identity. Outputs may alias inputs.
struct Mat4f {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Mat4f identity, zero;

    constexpr Mat4f() = default;
    constexpr Mat4f(const Vec4f& r0, const Vec4f& r1, const Vec4f& r2, const Vec4f& r3)
        : m{{r0.x, r0.y, r0.z, r0.w}, {r1.x, r1.y, r1.z, r1.w}, {r2.x, r2.y, r2.z, r2.w}, {r3.x, r3.y, r3.z, r3.w}} {}

    /// The affine matrix with these images of the axes and of the origin.
    static constexpr Mat4f fromAxes(const Vec3f& x, const Vec3f& y, const Vec3f& z, const Vec3f& origin = {}) {
        return {{x, 0}, {y, 0}, {z, 0}, {origin, 1}};
    }
    static constexpr Mat4f fromTranslation(const Vec3f& t) {
        return fromAxes(Vec3f::unitX, Vec3f::unitY, Vec3f::unitZ, t);
    }
    static Mat4f fromRotation(const Vec3f& axis, float angle);

    constexpr float* operator[](int r) { return m[r]; }
    constexpr const float* operator[](int r) const { return m[r]; }
    /// The sixteen floats, row by row.
    float* data() { return reinterpret_cast<float*>(m); }
    const float* data() const { return reinterpret_cast<const float*>(m); }

    /// The first three entries of a row.
    constexpr Vec3f row(int r) const { return {m[r][0], m[r][1], m[r][2]}; }
    constexpr Vec4f row4(int r) const { return {row(r), m[r][3]}; }
    constexpr Vec3f translation() const { return row(3); }
    /// Leaves the row's fourth entry as it is.
    constexpr void setRow(int r, const Vec3f& v) {
        m[r][0] = v.x;
        m[r][1] = v.y;
        m[r][2] = v.z;
    }
    constexpr void setRow4(int r, const Vec4f& v) {
        setRow(r, v.xyz());
        m[r][3] = v.w;
    }
    constexpr void setTranslation(const Vec3f& t) { setRow(3, t); }

    // Each of these overwrites all sixteen entries.
    constexpr void diagonal(float a, float b, float c, float d) {
        *this = {{a, 0, 0, 0}, {0, b, 0, 0}, {0, 0, c, 0}, {0, 0, 0, d}};
    }
    constexpr void diagonal(const Vec4f& v) { diagonal(v.x, v.y, v.z, v.w); }
    constexpr void loadZero() { diagonal(0, 0, 0, 0); }
    constexpr void loadTranslate(const Vec3f& t) { *this = fromTranslation(t); }
    /// The axis may have any length but zero.
    void loadRotate(const Vec3f& axis, float angle);
    void loadRotateSinCos(const Vec3f& axis, float sine, float cosine);
    /// Mirrors in the plane (unit normal, d).
    void loadReflection(const Vec4f& plane);
    /// Scales, turns and then offsets texture coordinates.
    void loadTextureMatrix(float scale, float degrees, const Vec2f& offset);
    /// World to view space; the camera looks down its -Z axis.
    void loadLookAt(const Vec3f& eye, const Vec3f& target, const Vec3f& up);

    // Projections. The console's forms give depth -1 at the near plane and 0 at the far plane; the plain perspective
    // gives 0 and 1. Perspective extents are slopes (taken at unit distance from the eye).
    void loadRHOrtho(float width, float height, float nearZ, float farZ);
    void loadRHOrthoGameCube(float width, float height, float nearZ, float farZ);
    void loadRHOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
    void loadRHOrthoGameCube(float left, float right, float bottom, float top, float nearZ, float farZ);
    void loadRHPerspective(float left, float right, float bottom, float top, float nearZ, float farZ);
    void loadRHPerspectiveGameCube(float left, float right, float bottom, float top, float nearZ, float farZ);
    /// The largest view of this aspect ratio that fits within both full angles, given in degrees.
    void loadRHPerspectiveAngleD(float fovX, float fovY, float aspect, float nearZ, float farZ);
    void loadRHPerspectiveAngleDGameCube(float fovX, float fovY, float aspect, float nearZ, float farZ);

    // "local" acts before the matrix; "world" acts after it, and so on its translation too.
    void localRotate(const Vec3f& axis, float angle);
    void localRotateSinCos(const Vec3f& axis, float sine, float cosine);
    void worldRotate(const Vec3f& axis, float angle);
    void worldRotateSinCos(const Vec3f& axis, float sine, float cosine);
    constexpr void localScale(const Vec3f& s) {
        for (int r = 0; r < 3; ++r)
            setRow(r, row(r) * s[r]);
    }
    constexpr void localScale(float s) { localScale({s, s, s}); }
    constexpr void worldScale(const Vec3f& s) {
        worldScale3x3(s);
        setTranslation(componentProduct(translation(), s));
    }
    constexpr void worldScale(float s) { worldScale({s, s, s}); }
    constexpr void worldScale3x3(const Vec3f& s) {
        for (int r = 0; r < 3; ++r)
            setRow(r, componentProduct(row(r), s));
    }
    constexpr void worldScale3x3(float s) { worldScale3x3({s, s, s}); }

    /// Inverts a rotation plus translation in place. Column 3 is left as it is.
    void loadInverseRigid();
    [[nodiscard]] Mat4f inverseRigid() const;
    /// The inverse of a matrix whose column 3 is (0, 0, 0, 1); see invert4x3f.
    [[nodiscard]] Mat4f inverseAffine() const;
    [[nodiscard]] Mat4f inverse() const;
    [[nodiscard]] Mat4f transposed() const;

    constexpr Vec3f transformVector(const Vec3f& v) const { return row(0) * v.x + row(1) * v.y + row(2) * v.z; }
    /// Takes w as 1 and does not divide.
    constexpr Vec3f transformPoint(const Vec3f& p) const { return transformVector(p) + translation(); }
    /// For a rotation, this undoes transformVector.
    constexpr Vec3f transformVectorTranspose(const Vec3f& v) const {
        return {dot(row(0), v), dot(row(1), v), dot(row(2), v)};
    }
    constexpr Vec4f transformHomog(const Vec4f& v) const {
        return row4(0) * v.x + row4(1) * v.y + row4(2) * v.z + row4(3) * v.w;
    }
    constexpr Vec4f transformPointHomog(const Vec3f& p) const { return transformHomog({p, 1}); }
    constexpr Vec4f transformHomogTranspose(const Vec4f& v) const {
        return {dot(row4(0), v), dot(row4(1), v), dot(row4(2), v), dot(row4(3), v)};
    }
    constexpr Vec2f transformPointST(const Vec3f& p) const { return transformPoint(p).xy(); }
    constexpr Vec2f transformVectorST(const Vec3f& v) const { return transformVector(v).xy(); }
    /// Carries the plane (normal, d) along with its points. The matrix must be rigid.
    Vec4f transformPlaneRigid(const Vec4f& plane) const { return inverseRigid().transformHomogTranspose(plane); }

    constexpr Mat4f operator*(const Mat4f& b) const {
        return {b.transformHomog(row4(0)), b.transformHomog(row4(1)), b.transformHomog(row4(2)),
                b.transformHomog(row4(3))};
    }
    constexpr Mat4f& operator*=(const Mat4f& b) { return *this = *this * b; }
    constexpr bool operator==(const Mat4f&) const = default;
};

inline constexpr Mat4f Mat4f::identity{};
inline constexpr Mat4f Mat4f::zero{{}, {}, {}, {}};

/// A transform and its inverse. Whoever fills one writes both.
struct DualMat4f {
    Mat4f forward;
    Mat4f inverse;

    static const DualMat4f identity, zero;
};

inline constexpr DualMat4f DualMat4f::identity{Mat4f::identity, Mat4f::identity};
inline constexpr DualMat4f DualMat4f::zero{Mat4f::zero, Mat4f::zero};

/// Whether no entry differs by more than the tolerance.
bool equal(const Mat4f& a, const Mat4f& b, float tolerance);

/// Inverts sixteen floats stored as in Mat4f. A singular matrix gives entries that are not finite.
void invert4x4f(const float* in, float* out);
/// The same for an affine matrix: column 3 is not read, and is written as (0, 0, 0, 1).
void invert4x3f(const float* in, float* out);

}  // namespace kesh
