/*
 * Works out the box and the vertical stick of a character's shape from its position, and draws
 * both for debugging.
 */
#include "main/critter/Popsicle.h"
#include "elem/gorel/DebugLines.h"

namespace game {

void Popsicle::getPopsicleBounds(const kesh::Vec3f& position, kesh::BoundingBox& bounds) const {
    bounds = kesh::BoundingBox::around(position + centre, size * 0.5f);
}

void Popsicle::getStickSegment(const kesh::Vec3f& position, kesh::Vec3f& top, kesh::Vec3f& bottom) const {
    const kesh::Vec3f middle = position + centre;
    // With centre.z 1.2, size.z 1.4 and stickLength 0.5, the segment runs from 1.9 above the
    // position down to 0, level with it.
    top = middle + kesh::Vec3f{0, 0, size.z * 0.5f};
    bottom = middle - kesh::Vec3f{0, 0, size.z * 0.5f + stickLength};
}

void Popsicle::debugDraw(const kesh::Vec3f& position, const kesh::Color4f& color) const {
    kesh::BoundingBox bounds;
    getPopsicleBounds(position, bounds);
    gorel::drawDebugBox(bounds, color, kesh::Mat4f::identity);
    kesh::Vec3f top;
    kesh::Vec3f bottom;
    getStickSegment(position, top, bottom);
    gorel::drawDebugLine(top, bottom, color);
}

}  // namespace game
