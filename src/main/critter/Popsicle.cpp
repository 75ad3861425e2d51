#include "main/critter/Popsicle.h"

namespace game {

void Popsicle::getPopsicleBounds(const kesh::Vec3f& position, kesh::BoundingBox& bounds) const {
    bounds = kesh::BoundingBox::around(position + centre, size * 0.5f);
}

void Popsicle::getStickSegment(const kesh::Vec3f& position, kesh::Vec3f& top, kesh::Vec3f& bottom) const {
    const kesh::Vec3f middle = position + centre;
    top = middle + kesh::Vec3f{0, 0, size.z * 0.5f};
    bottom = middle - kesh::Vec3f{0, 0, size.z * 0.5f + stickLength};
}

void Popsicle::debugDraw(const kesh::Vec3f& /*position*/, const kesh::Color4f& /*color*/) const {
    // PENDING(vorn::debug lines and data) the box and the stick line.
}

}  // namespace game
