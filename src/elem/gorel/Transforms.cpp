/*
 * Holds the world, view and projection matrices and the frustums that follow from them, and sends
 * the model-view matrix for each batch. Setting a projection with its frustum gives planes in view
 * space, and setting the camera afterwards carries them into world space; in the other order
 * `calculateWorldFrustum` has to be called again. The update before a batch combines the world and
 * view matrices with the vertex offset, sends the result only if it differs from the last, and
 * then brings the texture matrices up to date.
 */
#include "elem/gorel/Transforms.h"

#include "elem/gorel/GXShadow.h"
#include "elem/gorel/TextureCoordinates.h"
#include "elem/kesh/util/DebugOption.h"

#include <algorithm>
#include <bit>
#include <cmath>

using kesh::Mat4f;
using kesh::Plane4f;
using kesh::Vec3f;

namespace {

kesh::DebugOption cfg_blueGuyTurnedOn("display main character", 1, 0, 2, kesh::DebugOptionShowBuild::Hidden);
kesh::DebugOption dbg_drawWireframe("render/wireframe", 0, 0, 2);

kesh::ClipFrustum g_viewFrustum;
kesh::ClipFrustum g_worldFrustum;

/// The model-to-view matrix of the last batch; zero for none.
Mat4f s_posMtx = Mat4f::zero;

// Only the normal is normalized, so a plane must come with a unit normal or with a `d` of 0.
void setViewFrustum(std::initializer_list<Plane4f> planes) {
    g_viewFrustum.planeCount = 0;
    for (const Plane4f& plane : planes)
        g_viewFrustum.addPlane({plane.normal.normalized(), plane.d});
}

}  // namespace

namespace gorel_internals {

Mat4f g_worldMatrix;
Mat4f g_viewMatrix;
Mat4f g_cameraMatrix;
Mat4f g_projectionMatrix;
ProjectionType g_projectionMatrixType = ProjectionType::Perspective;
kesh::Quat4f g_cameraRotation;
Vec3f g_localVertexOffset;
Vec3f g_centerOfInterestLocal;
// Points towards the light. It has to be of unit length, because dot products with it are used as
// cosines.
Vec3f g_primaryLightDir = Vec3f::unitZ;

bool isMainCharacterDisplayed() {
    return bool(cfg_blueGuyTurnedOn);
}

// The result acts on a vertex as if the offset had been added to it first: a move by 10 along x
// with an offset of 2 becomes a move by 12.
Mat4f withLocalVertexOffset(const Mat4f& matrix) {
    Mat4f result = matrix;
    result.setTranslation(matrix.transformPoint(g_localVertexOffset));
    return result;
}

}  // namespace gorel_internals

namespace gorel {

using namespace gorel_internals;

void setProjectionMatrixLowLevel(const Mat4f& projection, bool orthographic) {
    g_projectionMatrix = projection;
    g_projectionMatrixType = orthographic ? ProjectionType::Orthographic : ProjectionType::Perspective;
    gx::setProjection(std::bit_cast<gx::Matrix44>(projection.transposed()));
}

void setPerspProjectionAndFrustum(float left, float right, float bottom, float top, float near, float far) {
    Mat4f projection;
    projection.loadRHPerspectiveGameCube(left, right, bottom, top, near, far);
    setProjectionMatrixLowLevel(projection, false);
    // A point is inside where the plane's value is not negative. The sides are measured at a
    // distance of 1, so at z = -1 the third plane asks for x >= `left`. The first plane passes
    // through the camera, not through `near`.
    setViewFrustum(
        {{0, 0, -1, 0}, {0, 0, 1, far}, {1, 0, left, 0}, {-1, 0, -right, 0}, {0, -1, -top, 0}, {0, 1, bottom, 0}});
}

void setPerspProjectionAndFrustum(float horizontalFov, float verticalFov, float aspect, float near, float far) {
    float halfWidth = std::tan(kesh::degToRad(horizontalFov) / 2);
    float halfHeight = std::tan(kesh::degToRad(verticalFov) / 2);
    // The tighter angle wins and the other side follows from the aspect: 90 degrees both ways at
    // 4:3 give half sizes of 1 and 0.75.
    if (halfWidth > halfHeight * aspect)
        halfWidth = halfHeight * aspect;
    else
        halfHeight = halfWidth / aspect;
    setPerspProjectionAndFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, near, far);
}

void setOrthoProjectionAndFrustum(float left, float right, float bottom, float top, float near, float far) {
    Mat4f projection;
    projection.loadRHOrthoGameCube(left, right, bottom, top, near, far);
    setProjectionMatrixLowLevel(projection, true);

    // 2D drawing passes its near and far planes the other way round.
    const auto [nearest, farthest] = std::minmax(near, far);
    // The view looks along -z, so a near of 10 and a far of 0 keep z from -10 to 0.
    setViewFrustum({{0, 0, -1, -nearest},
                    {0, 0, 1, farthest},
                    {1, 0, 0, -left},
                    {-1, 0, 0, right},
                    {0, 1, 0, -bottom},
                    {0, -1, 0, top}});
}

void setViewMatrixFromCamera(const kesh::Quat4f& rotation, const Vec3f& position) {
    g_cameraRotation = rotation;
    g_cameraMatrix = rotation.toMatrix4(position);
    g_viewMatrix = g_cameraMatrix.inverseRigid();
    calculateWorldFrustum();
}

// Leaves the camera matrix, its rotation and the world frustum as they were.
void setViewMatrixLowLevel(const Mat4f& view) {
    g_viewMatrix = view;
}

void calculateWorldFrustum() {
    g_worldFrustum.planeCount = 0;
    // The view matrix itself takes a plane from view to world space, with no inverse needed. For
    // an unrotated camera at z = 5, a far plane at 100 becomes z >= -95.
    for (const Plane4f& plane : g_viewFrustum.usedPlanes())
        g_worldFrustum.addPlane(Plane4f(g_viewMatrix.transformHomogTranspose(plane.xyzw())));
}

void setWorldMatrix(const Mat4f& world) {
    g_worldMatrix = world;
}

void setCenterOfInterest(const Vec3f& center) {
    g_centerOfInterestLocal = center;
}

void setVertexOffsetScale(const kesh::Vec4f& offsetScale) {
    g_localVertexOffset = offsetScale.xyz();
}

const kesh::ClipFrustum& getFrustum() {
    return g_viewFrustum;
}

const kesh::ClipFrustum& getWorldFrustum() {
    return g_worldFrustum;
}

const kesh::ClipFrustum& getWorldGuardFrustum() {
    return g_worldFrustum;
}

void updateAnythingThatUsesLocalVertexOffset() {
    const Mat4f modelView = withLocalVertexOffset(g_worldMatrix * g_viewMatrix);
    const bool changed = modelView != s_posMtx;
    if (changed) {
        s_posMtx = modelView;
        GXShadow::setModelView(getMat34(modelView));
    }
    updateTextureMatrices(changed);
}

// A real model-view matrix is not all zero, so the next batch counts as changed and sends its
// matrix again, and those of the position slots with it.
void invalidatePosNrmMtx() {
    s_posMtx = Mat4f::zero;
}

}  // namespace gorel
