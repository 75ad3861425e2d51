// The seamstress: she stands at her post and, once she has seen a child, lobs yarn balls at it between pauses.
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/enemies/YarnBall.h"
#include "main/items/ProjectileData.h"

#include <optional>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

constexpr char kYarn[] = "yarn";
// Used both for the aim in launchBall() and for the ball's own acceleration; the two have to
// agree.
constexpr float kBallGravity = 20;
constexpr float kFacingTolerance = 0.1f;
constexpr float kShortIdle = 0.4f;
static_assert(critteranim::Attack == 100 && critteranim::Idle2 == 4 && critteranim::Idle1 == 3);

class SeamstressAttackMission : public AIMission {
public:
    enum State { Throwing = 0, Pausing = 1 };

    // The critter is held weakly because the mission may be destroyed after her; the destructor
    // clears the flag only if she is still there.
    explicit SeamstressAttackMission(Critter* seamstress) : alerted(seamstress) {
        const vorn::ConfigTable& table = seamstress->getSpecies().configTable;
        attackPause = table.getFloat("attackPause", 2.0f);
        missileSpeed = table.getFloat("missileSpeed", 5.0f);
        quitDistance = table.getFloat("quitDistance", -1.0f);
        throwTime = table.getFloat("throwTime", 0.3f);
        seamstress->attacking = true;
    }
    ~SeamstressAttackMission() override {
        if (Critter* seamstress = alerted.get())
            seamstress->attacking = false;
    }

    // A handler returns nothing when it has switched state, and the new state then runs in the
    // same tick. The timer falls to 0 on each switch, so a timer of 0 marks a state's first pass.
    // A fresh throw yields on that pass, which ends the loop even with an attackPause of 0.
    FrameResult update() override {
        while (true) {
            const int before = state;
            const std::optional<FrameResult> result = state == Throwing ? handleThrow() : handlePause();
            timer = state == before ? timer + tickSeconds() : 0;
            if (result)
                return *result;
        }
    }

    /// One ball from "m_gun" at the controlled child, aimed high enough to fall onto it under gravity 20.
    void launchBall() {
        Critter& self = *critter();
        const Critter* child = controlledChild();
        kesh::Mat4f hand;
        if (!child || !getAttachmentXform(&self, "m_gun", &hand))
            return;
        const Vec3f start = hand.translation();
        Vec3f d = child->getPosition() - start;
        // The lift is the drop, half g times t squared, over the time t that a straight flight at
        // missileSpeed takes. With the child 2 units off at the same height and speed 5, t is 0.4
        // s and the aim rises by 1.6.
        d.z += kBallGravity * 0.5f * d.lengthSquared() / (missileSpeed * missileSpeed);
        const Vec3f velocity = d.lengthSquared() > 0 ? d.normalized() * missileSpeed : Vec3f::zero;
        auto* ball = new YarnBall(start, self.getCellId(), velocity, {0, 0, -kBallGravity}, &self);
        ball->init(ProjectileData::find(YarnBall::kKind), kProjectileEffectFlags, 0);
    }

private:
    std::optional<FrameResult> handleThrow() {
        Critter& self = *critter();
        if (timer == 0) {
            dispatch->setAnim(critteranim::Attack, kPlayOnce);
        } else if (dispatch->animFinished()) {
            self.activateInvention(kYarn);
            state = Pausing;
            return std::nullopt;
        }
        const Critter* child = controlledChild();
        if (!child)
            return FrameResult::Yield;
        turnTo(*child);
        // The held yarn also serves as the once-per-throw flag: it is put away before the ball
        // flies and taken up again when the animation ends. An animation that ends before
        // throwTime has passed ends the throw with no ball.
        if (timer > throwTime && self.getHeldThing()) {
            self.deactivateInvention();
            launchBall();
        }
        return FrameResult::Yield;
    }

    std::optional<FrameResult> handlePause() {
        // Tested first, so a pause that has run out leads to a throw even if the child has gone or
        // is beyond quitDistance; only an unfinished pause can end the mission.
        if (timer >= attackPause) {
            state = Throwing;
            return std::nullopt;
        }
        const Critter* child = controlledChild();
        if (!child)
            return FrameResult::Pop;
        Critter& self = *critter();
        const Vec3f d = flatTo(*child);
        if (quitDistance > 0 && d.lengthSquared() > quitDistance * quitDistance)
            return FrameResult::Pop;
        // Wrapping keeps the difference small across the half turn: headings 3.1 and -3.1 differ
        // by 6.2, which wraps to about -0.08 and counts as facing.
        const float off = wrapAngle(vorn::coords::heading(d) - vorn::coords::heading(self.getOrient()));
        if (std::abs(off) > kFacingTolerance) {
            dispatch->setAnim(critteranim::Idle2, kPlayLoop);
            turnTo(*child);
        } else if (!(self.getAnimId() == critteranim::Idle2 && timeInAnim() <= kShortIdle)) {
            // Idle2 is kept until it has played for more than 0.4 s, so a brief correction does
            // not flick between the two idles.
            dispatch->setAnim(critteranim::Idle1, kPlayLoop);
        }
        return FrameResult::Yield;
    }

    Vec3f flatTo(const Critter& child) const {
        Vec3f d = child.getPosition() - critter()->getPosition();
        d.z = 0;
        return d;
    }

    // At most one tick of her turn speed, and held in place.
    void turnTo(const Critter& child) {
        Critter& self = *critter();
        const Vec3f d = flatTo(child);
        kesh::Quat4f orient = self.getOrient();
        // Within 0.1 units on the flat the child gives no usable direction, so she keeps the
        // orientation she has.
        if (d.lengthSquared() > 0.01f) {
            bool aligned = false;
            orient = calcTurnToDirection(orient, d, self.getSpecies().turnSpeed, aligned);
        }
        dispatch->sit(orient);
    }

    /// Seconds that the current animation has played.
    float timeInAnim() const {
        const vorn::Body* body = critter()->getBody();
        return body ? body->getAnimTime() : 0;
    }

    kesh::WeakPtr<Critter> alerted;
    int state = Throwing;
    float timer = 0;  ///< seconds in the current state
    float attackPause;
    float missileSpeed;
    float quitDistance;  ///< 0 or below: she never gives up
    float throwTime;
};

void seamstressAttackMission(AIDispatch* dispatch) {
    if (Critter* seamstress = dispatch->getCritter())
        dispatch->push(new SeamstressAttackMission(seamstress));
}

void setupSeamstress(AIDispatch* dispatch, const char*) {
    Critter* seamstress = dispatch->getCritter();
    if (!seamstress)
        return;
    auto* control = new HenchmenControl(nullptr, seamstress);
    control->setWalkMission(nullptr);
    control->setAttackMission(seamstressAttackMission);
    dispatch->push(control);
    // She needs the yarn in hand before her first attack, since handleThrow() launches only while
    // she holds something.
    seamstress->activateInvention(kYarn);
}

MissionRegistration seamstressName("seamstress_patrol", setupSeamstress);

}  // namespace

}  // namespace game
