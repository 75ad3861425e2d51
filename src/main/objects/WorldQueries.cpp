/*
 * Answers spatial questions by asking the thing tree for candidates and then testing each one more
 * exactly, and picks random locators from the level graph. The tree search uses an axis-aligned
 * box around the shape or segment, so it may return things that the second test rejects. Nothing
 * is kept between calls, but the sim must exist, and for the first two queries its thing tree as
 * well.
 */
#include "main/objects/WorldQueries.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/Thing.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/WendleDamageMessage.h"

#include <string>

namespace game {
namespace {

/// The level's locator of that name, or null.
const vorn::LocatorNode* findLevelLocator(const char* name) {
    vorn::NodeGraph* level = vorn::g_sim->levelGraph;
    vorn::Node* node = level ? level->getNodeByName(name) : nullptr;
    // A node that has the name but is no locator also counts as missing.
    return node ? node->isLocatorNode() : nullptr;
}

bool wallBetween(const vorn::Thing& sender, const kesh::Vec3f& point) {
    vorn::SimCollisionResult result;
    return vorn::g_sim->thingTree->collideSegment(&sender, sender.getPos(), point, plim::collision::kSolidWorld,
                                                  &result);
}

}  // namespace

// The message serves as a template: its sender, amount and damage type go into a new message for
// each thing, with that thing's own contact point.
void damageWorld(DamageShape* shape, const WendleDamageMessage& message) {
    vorn::Thing* sender = message.sender;
    const bool senderIsCritter = sender && sender->isCritter();
    kesh::StackArray<vorn::Thing*> touched;
    vorn::g_sim->thingTree->find(shape->box.calculateTransformedBox(shape->frames.forward), touched);
    for (vorn::Thing* thing : touched) {
        if (thing == sender)
            continue;
        plim::PlimCollisionResult contact;
        if (!thing->collideBox(shape->box, shape->frames, plim::collision::kAny, &contact))
            continue;
        // collideBox reports the contact in the shape's space, while the wall test and the message
        // need world space.
        const kesh::Vec3f point = shape->frames.forward.transformPoint(contact.point);
        // The wall test needs a character on both sides, so other things behind a wall are still
        // hit. `senderIsCritter` also implies that `sender` is not null.
        if (senderIsCritter && thing->isCritter() && wallBetween(*sender, point))
            continue;
        thing->onMessage(WendleDamageMessage(sender, point, message.amount, message.damageType, kesh::Vec3f::zero,
                                             vorn::DamageMessage::kNoId));
    }
}

vorn::Thing* searchSegmentForFeature(const kesh::Vec3f& from, const kesh::Vec3f& to, unsigned int collisionMask,
                                     unsigned int featureMask, const vorn::Thing* ignore) {
    kesh::StackArray<vorn::Thing*> found;
    vorn::g_sim->thingTree->find(kesh::BoundingBox::spanning(from, to), found);
    for (vorn::Thing* thing : found) {
        if (thing == ignore)
            continue;
        vorn::SimCollisionResult result;
        if (thing->collideSegment(from, to, collisionMask, &result) && thing->hasAnyFeature(featureMask))
            return thing;
    }
    return nullptr;
}

// Numbers start at 1 and include `count`: "spot" with 3 tries spot1, spot2 and spot3.
kesh::Vec3f getRandomLocatorNodePos(const char* prefix, int count, float minDistance, kesh::Vec3f point) {
    constexpr std::size_t kMaxName = 99;
    kesh::StackArray<kesh::Vec3f> candidates;
    for (int i = 1; i <= count; ++i) {
        const std::string name = kesh::stringprintf("%s%d", prefix, i).substr(0, kMaxName);
        const vorn::LocatorNode* locator = findLevelLocator(name.c_str());
        const kesh::Vec3f position = locator ? locator->getWorldPosition() : kesh::Vec3f::zero;
        // Squares avoid a root. With minDistance 5 and `point` at (10, 0, 0), a missing locator
        // qualifies at the origin, as 100 > 25; several missing ones enter several times and raise
        // its chance.
        if (kesh::distanceSquared(position, point) > minDistance * minDistance)
            candidates.add(position);
    }
    if (candidates.size() == 0)
        return kesh::Vec3f::zero;
    return candidates[kesh::irand(static_cast<std::uint32_t>(candidates.size()))];
}

}  // namespace game
