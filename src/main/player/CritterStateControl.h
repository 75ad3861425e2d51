// The controller that drives a critter through a stack of states, each of which plans one tick of its movement.
#pragma once

#include "main/ai/AIBase.h"
#include "main/critter/TryMoveInfo.h"
#include "main/player/CritterState.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace game {

/// The top state of the stack runs each tick: it fills a movement frame and an animation frame, which the control
/// turns into a probed move of the critter and animation calls on its body. Transitions arrive as messages and are
/// carried out at the start of the next tick, or at once while the queue of messages is being handled.
class CritterStateControl : public AIBase {
public:
    using Creator = CritterState* (*)(CritterStateControl* control, const CSParamBlock* params);

    CritterStateControl();
    ~CritterStateControl() override;

    /// Replaces an earlier creator of that id.
    void registerState(int id, Creator creator);

    /// Carried out at once while messages are being handled, otherwise at the start of the next tick. `params` may
    /// be null; the caller keeps it.
    void signalTransition(TransitionType transition, int id, const CSParamBlock* params) const;
    void handleTransition(TransitionType transition, int id, const CSParamBlock* params);
    /// Nothing is pushed for an id without a creator.
    void pushState(int id, const CSParamBlock* params);
    void popState();

    CritterState* topState() const { return stateStack.empty() ? nullptr : stateStack.back().get(); }
    /// -1 when the stack is empty.
    int getState() const;
    /// What the top state says; false with no state.
    bool verifyTransition(int id) const;
    int getPreviousStateId() const { return previousStateId; }
    int getDefaultStateId() const { return defaultStateId; }
    std::size_t stackDepth() const { return stateStack.size(); }

    void initCritter(Critter* critter, const CritterInit& init) override;
    /// Queues a copy of each state-machine message; drops the others.
    void onMessage(const vorn::Message& message) override;
    void critterDestroyed() override;
    void updateTask() override;

    void queueMessage(const CSMessage& message);
    void processMessageQueue();
    /// Drops the queued messages and pops every state.
    void reset();

    virtual void processMovementFrame(CSMovementFrame* frame);
    virtual void processAnimationFrame(CSAnimationFrame* frame);
    virtual void init() {}
    /// Transitions; a subclass adds what it understands.
    virtual void handleMessage(const CSMessage& message);
    virtual void shutdown() {}
    /// Runs last in each tick, after the state.
    virtual void update() {}
    virtual void onNotifyTransition(TransitionType, int /*id*/, const CSParamBlock*) const {}

    /// Moves the critter by the probe from `position` at `velocity`; `orient` comes back turned with its ground.
    void tryMoveP(TryMoveInfo& probe, const kesh::Vec3f& velocity, const kesh::Vec3f& position, float gravity,
                  kesh::Quat4f& orient, bool snapToGround);

protected:
    int defaultStateId = -1;
    TryMoveInfo moveProbe;

private:
    void retire(std::unique_ptr<CritterState> state);

    std::map<int, Creator> stateRegistry;
    std::deque<std::unique_ptr<CSMessage>> messageQueue;
    std::vector<std::unique_ptr<CritterState>> stateStack;
    /// States popped while a handler runs, freed once it has returned.
    std::vector<std::unique_ptr<CritterState>> retiredStates;
    int previousStateId = -1;
    bool processingMessages = false;
};

}  // namespace game
