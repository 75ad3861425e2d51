// The message with which one thing hurts another.
#pragma once

#include "elem/vorn/world/Message.h"

#include <cstdint>

namespace game {

/// What dealt a blow. Level data and species give these by number, and may use numbers that have no name here.
enum class DamageType : std::int32_t {
    Unspecified = 0,
    Shot = 1,        ///< the inhaler family, a projectile of a child or of nobody, a crab's leap
    Bopper = 2,      ///< the glove
    Melee = 4,       ///< a swing, a bite or a touch
    FieldMelee = 5,  ///< only level data deals it; platforms take it for `Melee`
    Squash = 6,
    EnemyProjectile = 7,
    Fall = 8,
};

/// Every damage message in the game is one of these: `message.as<WendleDamageMessage>()`.
struct WendleDamageMessage : vorn::DamageMessage {
    /// Invulnerability holds against amounts up to this one.
    static constexpr int kMaxResistibleAmount = 99;

    WendleDamageMessage(vorn::Thing* sender, const kesh::Vec3f& point, int amount, DamageType damageType,
                        const kesh::Vec3f& direction, int id = kNoId)
        : DamageMessage(sender, point, amount, id), damageType(damageType), direction(direction) {}

    DamageType damageType;
    kesh::Vec3f direction;  ///< from the sender towards the receiver; of any length, zero included
};

}  // namespace game
