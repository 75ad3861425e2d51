// The current world, view and projection matrices, and the frustums that follow from them.
// Points are row vectors; view space is right-handed and looks down -z.
#pragma once

#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"

namespace gorel {

/// Leaves the frustums as they are.
void setProjectionMatrixLowLevel(const kesh::Mat4f& projection, bool orthographic);

/// The bounds are at unit distance. The frustum starts at the eye, not at the near plane.
void setPerspProjectionAndFrustum(float left, float right, float bottom, float top, float near, float far);
/// The largest frustum of the given width-to-height `aspect` that fits inside both angles (full, in degrees).
void setPerspProjectionAndFrustum(float horizontalFov, float verticalFov, float aspect, float near, float far);
void setOrthoProjectionAndFrustum(float left, float right, float bottom, float top, float near, float far);

/// The only call that refreshes the world frustum, so it comes after the projection.
void setViewMatrixFromCamera(const kesh::Quat4f& rotation, const kesh::Vec3f& position);
/// Leaves the camera matrix and the frustums as they are.
void setViewMatrixLowLevel(const kesh::Mat4f& view);
void calculateWorldFrustum();

/// Takes effect with the next batch.
void setWorldMatrix(const kesh::Mat4f& world);
/// The centre of the next batch in model space, for the texture sources that look towards it.
void setCenterOfInterest(const kesh::Vec3f& center);
/// x, y and z are added to the next batch's positions; the scale is not used.
void setVertexOffsetScale(const kesh::Vec4f& offsetScale);

/// In view space.
const kesh::ClipFrustum& getFrustum();
const kesh::ClipFrustum& getWorldFrustum();
/// There is no guard band: this is the world frustum.
const kesh::ClipFrustum& getWorldGuardFrustum();

/// Sends the position matrix and the texture matrices that depend on it, where they changed. Comes right before
/// each batch is drawn.
void updateAnythingThatUsesLocalVertexOffset();
/// Makes the next batch send its matrices.
void invalidatePosNrmMtx();

}  // namespace gorel

namespace gorel_internals {

enum class ProjectionType { Perspective = 0, Orthographic = 1 };

extern kesh::Mat4f g_worldMatrix;
extern kesh::Mat4f g_viewMatrix;
extern kesh::Mat4f g_cameraMatrix;  ///< the camera's placement: the inverse of the view
extern kesh::Mat4f g_projectionMatrix;
extern ProjectionType g_projectionMatrixType;
extern kesh::Quat4f g_cameraRotation;
extern kesh::Vec3f g_localVertexOffset;
extern kesh::Vec3f g_centerOfInterestLocal;
extern kesh::Vec3f g_primaryLightDir;  ///< towards the first directional light last activated

/// The debug option "display main character".
bool isMainCharacterDisplayed();

/// `matrix` with the local vertex offset applied before it.
kesh::Mat4f withLocalVertexOffset(const kesh::Mat4f& matrix);

}  // namespace gorel_internals
