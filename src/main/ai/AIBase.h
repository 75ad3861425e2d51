// The standard movement step and animation helpers of every controller that moves its character by itself.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/records/CollisionResult.h"
#include "elem/vorn/body/BodyAnimState.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterControl.h"

namespace vorn {
class Thing;
}

namespace game {

class Species;

/// A controller that is also a task: once `initCritter` has bound it, the derived controller's `updateTask` runs at
/// `kUpdatePriority` on the character's scheduler. It owns neither the character nor the ground it stands on.
class AIBase : public CritterControl, public kesh::Task {
public:
    /// Downward acceleration in units per second squared.
    static constexpr float kGravity = 20.0f;

    AIBase();
    ~AIBase() override;

    /// Attaches the task to the character's scheduler without queuing it.
    void initCritter(Critter* critter, const CritterInit& init) override;
    vorn::Thing* getReferenceFrame() const override { return ground.get(); }

    /// One collision-aware move of `dt` seconds at `velocity`; true when it stands on something afterwards.
    bool tryMove(float dt, const kesh::Quat4f& orient, const kesh::Vec3f& velocity, bool advance, bool ignoreCritters,
                 bool snapToGround);
    /// `tryMove` for one tick, with gravity added to `velocity`.
    bool tryMoveGravity(const kesh::Quat4f& orient, const kesh::Vec3f& velocity, bool advance, bool ignoreCritters,
                        bool snapToGround);
    /// Holds a character that is not walking in place for one tick.
    void sit(const kesh::Quat4f& orient);
    /// Carries the character with an obstacle that it stands on, or keeps it where it is.
    void followPlatform(const kesh::Quat4f& orient);
    void followPlatform();

    virtual void setAnim(int anim, unsigned flags);
    /// Adds a name that the table lacks.
    virtual void setAnim(const char* animName, unsigned flags);
    virtual void setReferenceFrame(vorn::Thing* thing);
    /// Keeps only the turn about the vertical axis.
    virtual void setReferenceOrientation(const kesh::Quat4f& orient);
    /// Turns `orient` by the change of heading of the ground since the last step, while it stays on the same ground.
    virtual kesh::Quat4f updateOrientForPlatform(const kesh::Quat4f& orient, const vorn::Thing* platform);

    void setAnimRate(float rate);
    /// True without a body.
    bool animFinished() const;
    bool isValidAnim(int anim) const;
    static bool isGroupedAnim(int anim, unsigned groups);
    /// An animation whose group bits equal `group` that the species has, or `first` when there is none.
    int pickAnim(unsigned group, int first, bool random, bool keepCurrent) const;
    /// The playback rate that matches `speed` in units per second; 1 for animations that do not move.
    float calcAnimRate(int anim, float speed) const;

    /// Null once the character has gone.
    Critter* getCritter() const { return critter.get(); }
    Species& getSpecies() const;
    /// The seconds of one tick on the scheduler.
    float tickSeconds() const;
    float tickRate() const;

    // The ground contact, which the player's modes keep by hand.
    const kesh::Vec3f& getGroundLocal() const { return groundLocal; }
    void setGroundLocal(const kesh::Vec3f& local) { groundLocal = local; }
    const plim::GroundType& getGroundType() const { return groundType; }
    void setGroundType(const plim::GroundType& type) { groundType = type; }
    const kesh::Vec3f& getGroundNormal() const { return groundNormal; }
    void setGroundNormal(const kesh::Vec3f& normal) { groundNormal = normal; }
    /// No ground: no frame, contact point 0, normal (0, 0, -1), the empty ground type.
    void clearGroundContact();

    /// A push in units per second, applied and damped by `AIDispatch::updateTask`.
    kesh::Vec3f nudge;

protected:
    kesh::WeakPtr<Critter> critter;
    kesh::WeakPtr<vorn::Thing> ground;
    kesh::Vec3f groundLocal;  ///< the contact point in the ground's frame
    kesh::Quat4f referenceOrient = kesh::Quat4f::identity;
    plim::GroundType groundType;
    kesh::Vec3f groundNormal{0, 0, 1};

private:
    float zRadius() const;
};

}  // namespace game
