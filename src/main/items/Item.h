// Things lying in a level that the controlled child picks up by walking into them: puzzle pieces, hearts, apples.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Thing.h"

#include <cstdint>
#include <span>

namespace vorn {
class Cell;
}

namespace game {

class Critter;

/// Asks a thing whether it can be inhaled; the answer goes to `replyTo`.
struct InhaleMessage : vorn::Message {
    static constexpr vorn::MessageType kType = vorn::MessageType::Inhale;
    InhaleMessage(vorn::Thing* sender, vorn::MessageHandler* replyTo) : Message(kType, sender), replyTo(replyTo) {}
    vorn::MessageHandler* replyTo;
};

/// A world thing drawn by its effect, with a collision sphere that only the player's movement probe meets. The world
/// deletes it at its next purge once it is picked up.
class Item : public vorn::Thing {
public:
    static constexpr float DEFAULT_ITEM_COLLISION = 0.5f;
    /// The flag of the queries that items answer: the player's movement probe asks with it.
    static constexpr std::uint32_t kPickupMask = plim::collision::kItem;

    explicit Item(const char* name);
    ~Item() override;

    kesh::Quat4f getOrient() const override { return orientation; }
    float getCollisionRadius() const override { return collisionRadius; }
    bool collideMovingSphere(const vorn::MovingSphereCollisionData& sweep,
                             vorn::SimCollisionResult* result) const override;
    using Thing::collideBox;
    /// Only while the effect runs.
    bool collideBox(const kesh::BoundingBox& box, std::uint32_t mask, vorn::SimCollisionResult* result) const override;
    void onMessage(const vorn::Message& message) override;
    void destroyThing() override;

    virtual void onPickup(Critter* critter) = 0;
    /// Starts the visible effect of that path at the item.
    virtual void initEffect(const char* path);

    void warp(const kesh::Vec3f& position, vorn::Cell* cell);
    void setWorldTransform(const kesh::Mat4f& transform);
    void recalcExtents();
    /// Asks the effect to end by itself and lets go of it.
    void destroyEffect();

    kesh::FString<30> name;
    vorn::EffectHandle effect;
    kesh::Quat4f orientation = kesh::Quat4f::identity;
    kesh::Vec3f sphereOffset;
    float collisionRadius = DEFAULT_ITEM_COLLISION;

protected:
    kesh::Mat4f effectOrigin() const;
};

/// An item with an effect of its own for being picked up: its effect's path with "_poof".
class Pickup : public Item {
public:
    using Item::Item;

    void onPickup(Critter* critter) override;
    void initEffect(const char* path) override;

    kesh::FString<80> pickupEffect;
};

/// A numbered puzzle piece, which the level records once collected.
class Collectible : public Pickup {
public:
    using Pickup::Pickup;
    void onPickup(Critter* critter) override;

    int number = 0;  ///< of the level's collected flags
};

/// A heart; one that is thrown falls, slides and bounces by itself.
class HealthPickup : public Pickup {
public:
    using Pickup::Pickup;
    /// Nothing at full health.
    void onPickup(Critter* critter) override;
    /// Throws it: `direction`'s z is the vertical speed, `speed` the horizontal one.
    void setDirection(kesh::Vec3f direction, float speed);
    void updateTask() override;

    kesh::Vec3f direction;
    float speed = 0.0f;
};

/// Ammunition for the inhaler: the kind is the text after the name's first blank.
class AmmoPickup : public Pickup {
public:
    using Pickup::Pickup;
    void onPickup(Critter* critter) override;
};

/// Makes the item of that kind; empty for an unknown kind or a piece that the level has collected.
kesh::WeakPtr<Item> createItem(kesh::Vec3f position, vorn::Cell* cell, kesh::Quat4f orientation, const char* name,
                               int number);
/// `createItem` for what a defeated enemy drops: the oldest of more than `kMaxDynamicItems` is deleted.
kesh::WeakPtr<Item> createDynamicItem(kesh::Vec3f position, vorn::Cell* cell, kesh::Quat4f orientation,
                                      const char* name, int number);
void resetDynamicItemCount();
inline constexpr std::size_t kMaxDynamicItems = 10;

/// A level's record of its collected pieces: piece i is bit i % 8 of byte i / 8. Numbers outside it read as not
/// collected, and marking them does nothing.
bool isPieceCollected(std::span<const std::uint8_t> flags, int number);
void markPieceCollected(std::span<std::uint8_t> flags, int number);

}  // namespace game
