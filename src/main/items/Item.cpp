#include "main/items/Item.h"

#include "elem/kesh/geometry/Collision.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingCleaner.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/hud/InGameHUD.h"
#include "main/items/Inventory.h"
#include "main/items/ItemEffects.h"
#include "main/levels/GameLevel.h"
#include "main/player/ActionTester.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>

namespace game {

namespace {

constexpr std::uint32_t kPickedUpFlags = plim::collision::kAny | plim::collision::kItem;
constexpr float kBounceProbeRadius = 0.25f;
constexpr float kBounceKeep = 0.3f;
constexpr float kHorizontalDrag = 6.0f;  ///< units a second, each second
constexpr float kFallAcceleration = 30.0f;
constexpr float kMaxFallSpeed = 30.0f;
constexpr char kDefaultPickupEffect[] = "fx/items/fx_pickup";

std::deque<kesh::WeakPtr<Item>>& dynamicItems() {
    static std::deque<kesh::WeakPtr<Item>> s_dynamicItems;
    return s_dynamicItems;
}

/// How many pieces of each kind have been collected, for scripts.
vorn::GameStateVar s_puzzlePieces[Globals::kPuzzleKinds] = {
    {"PuzzlePiece1", 0.0f}, {"PuzzlePiece2", 0.0f}, {"PuzzlePiece3", 0.0f},
    {"PuzzlePiece4", 0.0f}, {"PuzzlePiece5", 0.0f},
};

/// The active game level's record of collected pieces; empty outside a game level.
std::span<std::uint8_t> activeLevelPieces() {
    GameLevel* level = BaseLevel::activeLevel() ? BaseLevel::activeLevel()->isGameLevel() : nullptr;
    return level ? std::span<std::uint8_t>(level->collectibleFlags) : std::span<std::uint8_t>();
}

/// The 9th character of a puzzle piece's name, which says which of the five kinds it is.
char pieceDigit(const char* name) {
    return std::strlen(name) > 8 ? name[8] : '\0';
}

const char* puzzleEffect(char digit) {
    switch (digit) {
    case '1': return "fx/items/puzzle_01/fx_puzzle";
    case '2': return "fx/items/puzzle_02/fx_puzzle";
    case '3': return "fx/items/puzzle_03/fx_puzzle";
    case '4': return "fx/items/puzzle_04/fx_puzzle";
    default: return "fx/items/puzzle_05/fx_puzzle";
    }
}

Item* makeItem(const char* name, int number, const char** effectPath) {
    if (std::strncmp(name, "puzzle_0", 8) == 0) {
        const std::span<std::uint8_t> pieces = activeLevelPieces();
        if (pieces.empty() || isPieceCollected(pieces, number))
            return nullptr;
        auto* piece = new Collectible(name);
        piece->number = number;
        *effectPath = puzzleEffect(pieceDigit(name));
        return piece;
    }
    if (std::strcmp(name, "health") == 0) {
        *effectPath = "fx/items/health/fx_health";
        return new HealthPickup(name);
    }
    if (std::strcmp(name, "ammo apple") == 0) {
        *effectPath = "fx/items/apple/fx_applecore";
        return new AmmoPickup(name);
    }
    return nullptr;
}

}  // namespace

bool isPieceCollected(std::span<const std::uint8_t> flags, int number) {
    if (number < 0 || number >= static_cast<int>(flags.size() * 8))
        return false;
    return flags[number / 8] & (1u << (number % 8));
}

void markPieceCollected(std::span<std::uint8_t> flags, int number) {
    if (number >= 0 && number < static_cast<int>(flags.size() * 8))
        flags[number / 8] |= static_cast<std::uint8_t>(1u << (number % 8));
}

kesh::WeakPtr<Item> createItem(kesh::Vec3f position, vorn::Cell* cell, kesh::Quat4f orientation, const char* name,
                               int number) {
    const char* effectPath = nullptr;
    Item* item = name ? makeItem(name, number, &effectPath) : nullptr;
    if (!item)
        return {};
    item->warp(position, cell);
    item->orientation = orientation;
    item->initEffect(effectPath);
    item->setFeatures(item->getFeatures() | feature::kItem);
    return item;
}

kesh::WeakPtr<Item> createDynamicItem(kesh::Vec3f position, vorn::Cell* cell, kesh::Quat4f orientation,
                                      const char* name, int number) {
    kesh::WeakPtr<Item> made = createItem(position, cell, orientation, name, number);
    dynamicItems().push_back(made);
    while (dynamicItems().size() > kMaxDynamicItems) {
        Item* oldest = dynamicItems().front().get();
        dynamicItems().pop_front();
        // An item that was picked up waits for the purge; deleting it takes it off that list too.
        delete oldest;
    }
    return made;
}

void resetDynamicItemCount() {
    dynamicItems().clear();
}

Item::Item(const char* itemName) : name(itemName) {
    vorn::g_sim->cleaner->addThing(this);
}

Item::~Item() {
    if (!effect.empty()) {
        effect.stop(true);
        effect.uninit();
    }
    vorn::g_sim->cleaner->removeThing(this);
}

kesh::Mat4f Item::effectOrigin() const {
    return orientation.toMatrix4(getCellPosition());
}

void Item::warp(const kesh::Vec3f& position, vorn::Cell* cell) {
    warpCellPosition(position, cell);
    recalcExtents();
}

void Item::setWorldTransform(const kesh::Mat4f& transform) {
    effect.setEffectOrigin(transform);
    warpCellPosition(transform.translation(), getCell());
    recalcExtents();
}

void Item::recalcExtents() {
    setBooBounds(kesh::BoundingBox::around(getCellPosition(), collisionRadius));
}

void Item::initEffect(const char* path) {
    const kesh::Mat4f origin = effectOrigin();
    effect.init(path, plim::CellSet::of(getCellId()), vorn::EffectFlag::StopOnRelease, nullptr, &origin);
}

void Item::destroyEffect() {
    effect.stop(false);
    effect.uninit();
}

void Item::destroyThing() {
    destroyEffect();
    Thing::destroyThing();
}

bool Item::collideMovingSphere(const vorn::MovingSphereCollisionData& sweep, vorn::SimCollisionResult* result) const {
    if (sweep.radius == 0.0f || !(sweep.mask & kPickupMask))
        return false;
    const float verticalRadius = sweep.verticalRadius > 0.0f ? sweep.verticalRadius : sweep.radius;
    const float f = (collisionRadius + sweep.radius) / (collisionRadius + verticalRadius);
    const auto stretch = [f](kesh::Vec3f point) {
        point.z *= f;
        return point;
    };
    const kesh::Vec3f centre = stretch(getCellPosition() + sphereOffset);
    if (!kesh::collideMovingSpheres(stretch(sweep.worldStart), stretch(sweep.worldEnd), sweep.radius, centre, centre,
                                    collisionRadius, result))
        return false;
    result->groundType = {};
    result->groundType.flags = kPickedUpFlags;
    result->point.z /= f;
    result->depth /= f;
    result->normal.z *= f;
    result->normal = result->normal.normalized();
    result->hitThing = const_cast<Item*>(this);
    return true;
}

bool Item::collideBox(const kesh::BoundingBox& box, std::uint32_t mask, vorn::SimCollisionResult* result) const {
    if (effect.empty() || !(mask & kPickupMask))
        return false;
    const kesh::BoundingBox& own = getBooBounds();
    if (box.max.x < own.min.x || box.min.x > own.max.x || box.max.y < own.min.y || box.min.y > own.max.y ||
        box.max.z < own.min.z || box.min.z > own.max.z)
        return false;
    *result = {};
    result->point = getCellPosition();
    result->normal = (box.center() - getCellPosition()).normalized();
    result->groundType.flags = kPickedUpFlags;
    result->hitThing = const_cast<Item*>(this);
    return true;
}

void Item::onMessage(const vorn::Message& message) {
    if (const auto* touch = message.as<vorn::TouchMessage>()) {
        vorn::Thing* sender = touch->sender;
        if (sender && sender->hasAnyFeature(feature::kPlayer) && touch->groundType &&
            (touch->groundType->flags & kPickupMask))
            onPickup(sender->isCritter());
        return;
    }
    if (const auto* inhale = message.as<InhaleMessage>())
        if (inhale->replyTo)
            inhale->replyTo->onMessage(vorn::Message(vorn::MessageType::InhaleAnswer, this));
}

void Pickup::initEffect(const char* path) {
    pickupEffect = kesh::FString<80>(path) + "_poof";
    Item::initEffect(path);
}

void Pickup::onPickup(Critter* /*critter*/) {
    const kesh::Mat4f origin = effectOrigin();
    vorn::EffectHandle poof;
    poof.init(pickupEffect, plim::CellSet::of(getCellId()), {}, nullptr, &origin);
    if (poof.empty())
        poof.init(kDefaultPickupEffect, plim::CellSet::of(getCellId()), {}, nullptr, &origin);
    destroyThing();
}

void Collectible::onPickup(Critter* critter) {
    Pickup::onPickup(critter);
    markPieceCollected(activeLevelPieces(), number);
    const char digit = pieceDigit(name);
    if (digit >= '1' && digit <= '5') {
        const int kind = digit - '1';
        const int count = ++globals.puzzlePieceCounts[kind];
        if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
            hud->setToken(count);
        s_puzzlePieces[kind] = static_cast<float>(count);
    }
    Inventory::getGlobalInventory()->collectComponent(name, 1);
}

void HealthPickup::onPickup(Critter* critter) {
    if (globals.getGroupHealth() >= globals.maxGroupHealth)
        return;
    const float gain = vorn::ConfigTable("globals").getFloat("healthPickup", 1.0f);
    globals.setGroupHealth(globals.getGroupHealth() + gain);
    Pickup::onPickup(critter);
}

void HealthPickup::setDirection(kesh::Vec3f newDirection, float newSpeed) {
    direction = newDirection;
    speed = newSpeed;
    // Thrown again while in flight, it must not be queued twice.
    unschedule();
    scheduleNextTick(*this);
}

void HealthPickup::updateTask() {
    const float dt = getScheduler()->getFrameTime();
    kesh::Vec3f next = getCellPosition() + kesh::Vec3f{direction.x * speed, direction.y * speed, direction.z} * dt;
    speed = std::max(speed - kHorizontalDrag * dt, 0.0f);
    direction.z = std::max(direction.z - kFallAcceleration * dt, -kMaxFallSpeed);
    vorn::SimCollisionResult hit;
    if (vorn::g_sim->thingTree->collideSphere(nullptr, next, kBounceProbeRadius, plim::collision::kSolid, &hit) &&
        hit.hitThing && !hit.hitThing->isCritter()) {
        direction.z = -direction.z * kBounceKeep;
        next.z += direction.z * dt;
    }
    warpCellPosition(next, getCell());
    recalcExtents();
    effect.setEffectOrigin(kesh::Mat4f::fromTranslation(next));
    scheduleIn(1);
}

void AmmoPickup::onPickup(Critter* critter) {
    const char* blank = std::strchr(name, ' ');
    if (blank && isPlayableChild(critter)) {
        const char* kind = blank + 1;
        vorn::ConfigTable entry("inhalables");
        const int count = entry.findSubTable(kind) ? entry.getInt("ammoCount", 0) : 0;
        if (globals.pickedAmmoType == kind) {
            globals.pickedAmmoCount += count;
        } else if (count != 0) {
            globals.pickedAmmoType = kind;
            globals.pickedAmmoCount = count;
        }
    }
    Pickup::onPickup(critter);
}

}  // namespace game
