// Pim in the backpack on Maren's back, a critter of her own: her small state machine (looking about, fidgeting,
// hiding from strangers, reaching for shiny things, the umbrella and the conducting), her extents, which follow the
// carrier's, and the tasks and the dispatch mission that keep her body on the carrier's spine.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/ai/WendleAIBase.h"
#include "main/critter/Critter.h"
#include "main/player/CritterState.h"
#include "main/player/CritterStateControl.h"
#include "main/player/PlayerStateId.h"

#include <array>
#include <memory>

namespace game {

class GameLevel;
class PlayerDispatch;

class PimPackControl : public CritterStateControl {
public:
    static constexpr float maxReachTime = 5.0f;   ///< seconds that a reach may follow one item
    static constexpr float maxGiveupTime = 0.0f;  ///< seconds of pause after a reach has timed out
    static constexpr float kItemRange = 5.0f;     ///< half size of the box in which she sees items
    static constexpr float kThreatRange = 10.0f;  ///< half size of the box in which she sees strangers

    PimPackControl();

    /// Her task runs after the carrier's each tick.
    void initCritter(Critter* critter, const CritterInit& init) override;
    /// She never moves herself.
    void processMovementFrame(CSMovementFrame*) override {}
    void handleMessage(const CSMessage& message) override;
    void updateTask() override;

    /// Whether `thing` lies within `halfAngle` of the way she looks, which is backwards, in the ground plane.
    virtual bool isInView(const vorn::Thing* thing, float halfAngle) const;
    /// The first item near her and in view, or null.
    virtual vorn::Thing* percieveItem() const;
    /// 1 when a critter that is none of the children is near her and in view, else 0.
    virtual int perceiveThreat() const;

    float getReachTimer() const { return reachTimer; }

private:
    int threat = 0;
    kesh::WeakPtr<vorn::Thing> spare;
    float reachTimer = 0;  ///< seconds; negative during the pause after a reach
};

/// The carried form's state base: her control and its requests.
template <class T, int kId>
class PimPackState : public CritterStateTyped<T, kId> {
protected:
    PimPackControl& pack() const { return *static_cast<PimPackControl*>(this->control); }
    Critter& pim() const { return *pack().getCritter(); }
    float tickSeconds() const { return pack().tickSeconds(); }
    bool animFinished() const { return pack().animFinished(); }
    static void request(CSAnimationFrame* frame, int anim, unsigned flags, float tween = 0.25f) {
        frame->push({.tweenTime = tween, .blendWeight = 1.0f, .rate = 1.0f, .playFlags = flags, .animId = anim});
    }
    void replaceWith(int id) const { pack().signalTransition(TransitionType::Replace, id, nullptr); }
};

/// Looks about behind the carrier and fidgets every 5 to 10 seconds.
class CSPimPackIdle : public PimPackState<CSPimPackIdle, kCSIdle> {
public:
    /// 5 to 10 seconds.
    static float calcNextFidgetTime();

    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    void resume() override { step = 0; }
    bool verifyTransition(int id) override;

private:
    float elapsed = 0;
    float nextFidgetTime = calcNextFidgetTime();
};

/// Ducks into the pack while a stranger is in view, and comes out 5 seconds after the all-clear.
class CSPimPackHide : public PimPackState<CSPimPackHide, kCSPimPackHide> {
public:
    static float calcNextFidgetTime() { return CSPimPackIdle::calcNextFidgetTime(); }

    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override;
    bool verifyTransition(int id) override;
    /// One of the ids from `first` up to `last` that her species has; -1 when it has none of them.
    virtual int simplePickAnim(int first, int last);

private:
    enum Step : int { Begin = 0, Entering = 1, Hidden = 2, AllClear = 3, Leaving = 4, Done = 100 };

    float fidgetClock = 0;
    float nextFidgetTime = 0;
    float allClearDelay = 0;
};

/// Conducts along with the piano game.
class CSPimPackConduct : public PimPackState<CSPimPackConduct, kCSPimPackConduct> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override;
    bool verifyTransition(int) override { return false; }

private:
    enum Step : int { Begin = 0, Starting = 1, Conducting = 2, Clap = 3, Loser = 4, Done = 5 };

    vorn::EffectHandle effect;
};

/// Turns her spine towards a shiny item in view and grabs at it, then ends with a fitting fidget.
class CSPimPackReach : public PimPackState<CSPimPackReach, kCSPimPackReach> {
public:
    struct ParamBlock {
        kesh::WeakPtr<vorn::Thing> item;
    };
    static constexpr float kTurnRate = 5.5f;
    static constexpr std::array<int, 3> fittingFidgets{14, 15, 21};
    static constexpr int fittingFidgetsCount = 3;
    /// The item she reaches for; shared by the control and the state, as there is one carried form.
    static kesh::WeakPtr<vorn::Thing> sShinyThing;

    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override;

    float getSpineHeading() const { return spineHeading; }

private:
    enum Step : int { Begin = 0, Grabbing = 1, Returning = 2, Fidgeting = 3 };

    /// The way to the item in her local frame, from the spine bone; straight back without one.
    kesh::Vec3f lookDirection(const vorn::Bone& spine, bool towardsItem) const;

    float spineHeading = 0;  ///< radians
    int spare = 0;
    ParamBlock params;
};

/// Opens the umbrella while the carrier glides, and closes it on "umbrella_close".
class CSUmbrellaOpen : public PimPackState<CSUmbrellaOpen, kCSUmbrellaOpen> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override;
    bool verifyTransition(int) override { return false; }

private:
    enum Step : int { Opening = 0, Open = 1, Closing = 2, Closed = 3, Done = 4 };
};

/// The carried form: her bounds and render extents are the carrier's, so culling and visibility follow the carrier.
class PimPackCritter : public Critter {
public:
    using Critter::Critter;

    void recalcExtents() override;

private:
    kesh::WeakPtr<Critter> carrier;
};

/// Puts the carried critter on the carrier's bone each tick, raised by her body's half height.
class StickToCritterTask : public kesh::Task {
public:
    StickToCritterTask(Critter& carried, Critter& carrier, const char* bone);
    void updateTask() override;

private:
    kesh::WeakPtr<Critter> carried;
    kesh::WeakPtr<Critter> carrier;
    const char* bone;
};

/// Gives the carried body's bone the carrier's bone of the same name, and places her skeleton under it.
class JointConstraintTask : public kesh::Task {
public:
    JointConstraintTask(Critter& carried, Critter& carrier, const char* bone);
    void updateTask() override;

private:
    kesh::WeakPtr<Critter> carried;
    kesh::WeakPtr<Critter> carrier;
    const char* bone;
};

/// The first mission of the carried form's dispatch: it hosts her control and, once the carrier exists, keeps her on
/// the carrier's back with one stick task and four joint tasks.
class NastyHackPimPackMission : public WendleAIBase {
public:
    static constexpr std::array<const char*, 4> kJoints{"spine0", "spine1", "spineEnd", "pim_backpack_root"};

    explicit NastyHackPimPackMission(PlayerDispatch* dispatch);
    ~NastyHackPimPackMission() override;

    kesh::FrameResult update() override;
    void handleSuspend() override { freeControl(true); }

    void createControl();
    void freeControl(bool clearDispatch);

private:
    void attach(Critter& carried, Critter& carrier);

    PlayerDispatch* owner;
    PimPackControl* control = nullptr;
    kesh::WeakPtr<Critter> carrier;
    std::array<std::unique_ptr<JointConstraintTask>, 4> jointTasks;
    std::unique_ptr<StickToCritterTask> stickTask;
};

void nastyHackPimPackMission(PlayerDispatch* dispatch);

/// Makes the carried form's control, registers its states and attaches it to the critter.
PimPackControl* makePimPackControl(Critter* critter);
/// The carried form and its dispatch; answers the dispatch, which the carried form owns.
PlayerDispatch* makePimPackDispatchControl(GameLevel* level);

}  // namespace game
