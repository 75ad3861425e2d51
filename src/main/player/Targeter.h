// What the controlled child acts on and attacks, chosen once a tick among the things around it.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/world/Thing.h"

#include <cstdint>

namespace kesh {
class Scheduler;
}

namespace vorn {
class Platform;
}

namespace game {

class ActionTester;
class Critter;

/// What the action button does to a thing; the HUD shows it as the button's icon.
enum class ActionCode : int {
    None = 0,
    Door = 1,
    Deploy = 2,
    Elevator = 3,
    Pushable = 4,
    Ladder = 5,
    Pickup = 6,
    Talk = 7,
    Open = 8,
    PlatformOther = 9,
    Inhalable = 10,
    Attack = 11,  ///< these candidates compete for the attack target first
    Unknown = 12,
    Bite = 13,
};

/// An entry of the action type table, and what a classification answers. The empty one has code 0.
struct ActionType {
    int code = 0;
    kesh::FString<30> name;
    ActionTester* tester;  ///< a static instance
};

/// The one targeter. It runs at priority 0 of the game scheduler, before the level's tasks, so they see this tick's
/// targets. Inventions and modes set `range`, `coneAngle`, `verticalReach` and `featureMask` while they exist.
class Targeter : public kesh::Task {
public:
    static constexpr float kStartRange = 3.0f;
    static constexpr float kDefaultConeAngle = 1.0471976f;  ///< π/3
    static constexpr float kNoCandidate = 1000.0f;          ///< squared distance of "no best yet"

    Targeter();
    ~Targeter() override;

    /// Never null, also outside game levels.
    static Targeter* getGlobalTargeter();

    /// For each game level as it loads: runs on `scheduler` from its next frame with this range, and reads the lag
    /// from the table "targeter". Targets and mode feature bits stay.
    void init(kesh::Scheduler* scheduler, float range);
    void updateTask() override;

    /// Null while there is an attack target.
    vorn::Thing* getActionTarget() const;
    Critter* getAttackTargetAsCritter() const;
    vorn::Platform* getAttackTargetAsPlatform() const;
    /// Null while there is an attack target.
    Critter* getActionTargetAsCritter() const;
    vorn::Platform* getActionTargetAsPlatform() const;
    /// The action target when it is strictly nearer to the current player than the attack target, else the attack
    /// target.
    vorn::Thing* getClosestTarget() const;

    /// Hands the action button's pressure (0 to 1) to the action target, and animates the HUD's button on a press.
    void activateActionItem(float pressure);
    /// Makes the first thing along the segment the attack target for this tick and the next, and answers its action
    /// code; 0, with nothing changed, when the segment hits nothing.
    int classifyRayTarget(kesh::Vec3f from, kesh::Vec3f to, vorn::Thing* ignored);
    /// The party has switched children: ends any lag and releases the button on the action target.
    void onPlayerSwitch();

    float range = kStartRange;
    float defaultRange = 0.0f;
    float coneAngle = 0.0f;
    float verticalReach = 0.0f;
    kesh::WeakPtr<vorn::Thing> attackTarget;
    kesh::WeakPtr<vorn::Thing> actionTarget;
    int actionCode = 0;  ///< of the best action candidate of the last tick
    std::uint32_t featureMask = 0;
    int lagCounter = 0;  ///< ticks for which a lost action target is still kept
    Critter* player = nullptr;
    bool holdTargets = false;  ///< the next tick leaves the targets as `classifyRayTarget` set them

private:
    struct Best {
        vorn::Thing* thing = nullptr;
        float distance2 = kNoCandidate;
        int code = 0;
    };

    void consider(vorn::Thing* thing, const kesh::Vec2f& facing, float cosAngle, Best& attack, Best& action);
    void commit(const Best& attack, const Best& action);
};

/// Classifies a thing by the action type table; the empty type when it has none or fails the type's action test.
ActionType classifyThing(vorn::Thing* thing);

}  // namespace game
