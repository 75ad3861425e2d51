// Debug geometry in world space, drawn at once or queued for the frame. This device draws none of it, so the calls
// cost nothing.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Vec.h"

namespace gorel {

inline void drawDebugLine(const kesh::Vec3f& /*start*/, const kesh::Vec3f& /*end*/, const kesh::Color4f&) {}
inline void drawDebugBox(const kesh::BoundingBox&, const kesh::Color4f&, const kesh::Mat4f&) {}
inline void drawDebugSphere(const kesh::Vec3f& /*center*/, float /*radius*/, const kesh::Color4f&) {}
inline void drawDebugSphere(const kesh::Vec3f& /*center*/, const kesh::Vec3f& /*radii*/, const kesh::Color4f&) {}
inline void drawDebugPoint(const kesh::Vec3f&, const kesh::Color4f&) {}

inline void queueDebugLine(const kesh::Vec3f& /*start*/, const kesh::Vec3f& /*end*/, const kesh::Color4f&, int = 0) {}
inline void queueDebugBox(const kesh::BoundingBox&, const kesh::Color4f&, const kesh::Mat4f&, int = 0) {}
inline void queueDebugSphere(const kesh::Vec3f& /*center*/, float /*radius*/, const kesh::Color4f&) {}
inline void queueDebugSphere(const kesh::Vec3f& /*center*/, const kesh::Vec3f& /*radii*/, const kesh::Color4f&) {}
inline void queueDebugPoint(const kesh::Vec3f&, const kesh::Color4f&, int = 0) {}
inline void queueDebugString(const kesh::Vec3f&, const kesh::Color4f&, const char* /*text*/) {}
inline void queueDebugTriangles(const kesh::Vec3f*, unsigned, const kesh::Vec3f*, unsigned, unsigned,
                                const kesh::Color4f&) {}

inline void drawQueuedDebugLines() {}
inline void clearQueuedDebugLines() {}

}  // namespace gorel
