/*
 * Sweeps spheres fixed to a critter's bones or markers through the world and reports what they
 * strike through a callback. A probe works out where the zone is now, tests from the position
 * stored in its swing, and notes the thing struck in the swing's history. That history lasts until
 * clearHistory, so without a call between swings, things already struck stay ignored unless
 * `repeat` is set. The attacker is held weakly; once it is gone, zones count as off and probes
 * report nothing.
 */
#include "main/critter/HitzoneInterface.h"

#include "elem/gorel/DebugLines.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"

#include <algorithm>

namespace game {
namespace {

template <class Each>
bool forZones(int zone, Each&& each) {
    if (zone != HitzoneInterface::kAllZones)
        return each(zone);
    bool any = false;
    // The call stands before `||` so that a hit in one zone does not keep the later zones from
    // being probed.
    for (int i = 0; i < HitzoneInterface::kZoneCount; ++i)
        any = each(i) || any;
    return any;
}

bool validZone(int zone) {
    return zone >= 0 && zone < HitzoneInterface::kZoneCount;
}

}  // namespace

HitzoneInterface::HitzoneInterface(Critter* owner, HitCallback hit) : critter(owner), onHit(hit) {
    clearHistory(kAllZones);
}

HitzoneInterface::ZoneInfo HitzoneInterface::calcZoneInfo(int zone) const {
    const Critter* attacker = critter.get();
    if (!validZone(zone) || zoneName[zone].empty() || !attacker)
        return {};
    const int input = attacker->findEffectInput(zoneName[zone].c_str());
    if (input == 0)
        return {};
    vorn::GenericTransform transform;
    attacker->getEffectInput(input, &transform);
    if (!transform.matrixValid)
        return {};
    kesh::Mat4f origin;
    attacker->getEffectOrigin(&origin);
    return {(transform.matrix * origin).translation(), transform.size};
}

bool HitzoneInterface::probeHitzone(int zone, bool repeat) {
    return forZones(zone, [&](int each) { return probeOneZone(each, repeat); });
}

bool HitzoneInterface::probeOneZone(int zone, bool repeat) {
    const ZoneInfo info = calcZoneInfo(zone);
    Critter* attacker = critter.get();
    // A bad zone number has radius 0 from calcZoneInfo, so this test also guards the index into
    // `swings`.
    if (info.radius == 0 || !attacker)
        return false;
    Swing& swing = swings[zone];
    kesh::Vec3f previous = swing.lastPosition;
    if (std::exchange(swing.restart, false))
        previous = info.position;
    swing.lastPosition = info.position;
    if (previous == info.position)
        return false;

    vorn::SimCollisionResult result;
    result.asker = attacker;
    const vorn::ThingTree& tree = *vorn::g_sim->thingTree;
    // The sphere is tested only where the sweep starts. The rest of the way is a thin segment from
    // centre to centre, tried when the sphere finds nothing.
    if (!tree.collideSphere(attacker, previous, info.radius, plim::collision::kSolid, &result) &&
        !tree.collideSegment(attacker, previous, info.position, plim::collision::kSolid, &result))
        return false;
    vorn::Thing* hit = result.hitThing;
    // The null test has to come first, since a history entry whose thing has died would compare
    // equal to null.
    if (!hit || (!repeat && queryHistory(zone, hit)))
        return false;
    if (onHit)
        onHit(attacker, zone, result);
    swing.history.emplace_back(hit);
    // The next probe sweeps again from where this one began.
    swing.lastPosition = previous;
    return true;
}

bool HitzoneInterface::queryHistory(int zone, const vorn::Thing* thing) const {
    if (zone == kAllZones) {
        for (int i = 0; i < kZoneCount; ++i)
            if (queryHistory(i, thing))
                return true;
        return false;
    }
    if (!validZone(zone))
        return false;
    const auto& history = swings[zone].history;
    return std::any_of(history.begin(), history.end(),
                       [thing](const kesh::WeakPtr<vorn::Thing>& entry) { return entry.get() == thing; });
}

void HitzoneInterface::clearHistory(int zone) {
    forZones(zone, [this](int each) {
        if (validZone(each)) {
            swings[each].history.clear();
            swings[each].restart = true;
        }
        return false;
    });
}

void HitzoneInterface::debugRenderHitzone(int zone) const {
    forZones(zone, [this](int each) {
        const ZoneInfo info = calcZoneInfo(each);
        if (info.radius > 0)
            gorel::queueDebugSphere(info.position, info.radius, kesh::Color4f::RED);
        return false;
    });
}

}  // namespace game
