// A box in the world that segment and box queries meet, and that keeps the damage it is sent.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/Thing.h"
#include "main/critter/WendleDamageMessage.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace support {

/// Answers queries that ask for solid things (0x10). A segment meets it where it enters the box, with the normal of
/// that face unless `normal` says otherwise; a box or a sphere meets it when the two overlap, with the normal towards
/// the other.
///
///     support::Dummy wall({{-1, 5, 0}, {1, 6, 2}});
///     ... fire at it ...
///     EXPECT_EQ(wall.damages.size(), 1u);
class Dummy : public vorn::Thing {
public:
    static constexpr std::uint32_t kSolid = 0x10;

    explicit Dummy(const kesh::BoundingBox& box, std::optional<kesh::Vec3f> normal = {}) : normal(normal) {
        setBooBounds(box);
    }

    bool collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                        vorn::SimCollisionResult* result) const override {
        if (!(mask & kSolid))
            return false;
        const kesh::BoundingBox& box = getBooBounds();
        const kesh::Vec3f along = to - from;
        float enter = 0.0f, leave = 1.0f;
        kesh::Vec3f face;
        for (int axis = 0; axis < 3; ++axis) {
            if (along[axis] == 0.0f) {
                if (from[axis] < box.min[axis] || from[axis] > box.max[axis])
                    return false;
                continue;
            }
            float near = (box.min[axis] - from[axis]) / along[axis];
            float far = (box.max[axis] - from[axis]) / along[axis];
            float side = -1.0f;
            if (near > far) {
                std::swap(near, far);
                side = 1.0f;
            }
            if (near > enter) {
                enter = near;
                face = {};
                face[axis] = side;
            }
            leave = std::min(leave, far);
            if (enter > leave)
                return false;
        }
        result->point = from + along * enter;
        result->normal = normal.value_or(face);
        result->hitThing = const_cast<Dummy*>(this);
        return true;
    }

    bool collideBox(const kesh::BoundingBox& box, std::uint32_t mask, vorn::SimCollisionResult* result) const override {
        const kesh::BoundingBox& own = getBooBounds();
        for (int axis = 0; axis < 3; ++axis)
            if (box.max[axis] < own.min[axis] || box.min[axis] > own.max[axis])
                return false;
        if (!(mask & kSolid))
            return false;
        result->point = own.center();
        result->normal = normal.value_or((box.center() - own.center()).normalized());
        result->hitThing = const_cast<Dummy*>(this);
        return true;
    }

    bool collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                       vorn::SimCollisionResult* result) const override {
        const kesh::BoundingBox& own = getBooBounds();
        const kesh::Vec3f nearest = kesh::componentMin(kesh::componentMax(centre, own.min), own.max);
        if (!(mask & kSolid) || (centre - nearest).lengthSquared() > radius * radius)
            return false;
        result->point = nearest;
        result->normal = normal.value_or((centre - nearest).normalized());
        result->hitThing = const_cast<Dummy*>(this);
        return true;
    }

    void onMessage(const vorn::Message& message) override {
        if (const auto* damage = message.as<vorn::DamageMessage>())
            damages.push_back(static_cast<const game::WendleDamageMessage&>(*damage));
    }

    std::optional<kesh::Vec3f> normal;
    std::vector<game::WendleDamageMessage> damages;
};

}  // namespace support
