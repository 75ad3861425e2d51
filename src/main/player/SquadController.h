// The party of a game level: the children in their slots, which of them the player controls, and their teleports.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Features.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/SimSignals.h"
#include "main/critter/DropShadow.h"

#include <array>
#include <cstdint>
#include <memory>

namespace game {

class AIDispatch;
class Critter;
class CritterControl;
class GameLevel;

/// The slots of the party. Slots 0 and 3 are both Pim: on foot, and sliding.
enum PartySlotIndex : int { kSlotPim = 0, kSlotTobrek = 1, kSlotMaren = 2, kSlotPimSlider = 3, kSlotCount = 4 };

/// The slot's bit in a mask of slots.
constexpr unsigned slotBit(int slot) {
    return 1u << slot;
}
constexpr unsigned kAllSlots = slotBit(kSlotCount) - 1;

/// One per game level, reached through `getController`. It owns the slots but neither the children, which belong
/// to the world, nor their controls, which belong to the children.
class SquadController : public kesh::Task {
public:
    static constexpr int kPriority = 5;
    /// The first follower's place in the leader's frame; the second follower's mirrors it in y.
    static constexpr kesh::Vec3f kFollowerOffset{0.7f, -0.7f, 0.0f};
    /// The species and feature names of the slots.
    static constexpr std::array<const char*, kSlotCount> sFeatureNames = {"pim", "tobrek", "maren", "pim"};
    /// May switch children now.
    static constexpr std::uint32_t kMaySwitch = 0x2;

    SquadController();
    ~SquadController() override;

    /// Null when no game level exists.
    static SquadController* getController() { return s_ActiveController; }

    /// Makes the children of `activeSlot` and the slots of `extraMask`, and gives the first one the controls.
    void init(GameLevel* level, int activeSlot, unsigned extraMask);
    /// Forgets the slots, the controls and the level; the children stay the world's.
    void uninit();
    /// Gives the player the child of a valid slot, and every child a new control.
    void switchToPlayer(int slot, bool chat);

    /// Moves the children whose features meet `featureMask` there in the next tick. A slot other than -1 is switched
    /// to first.
    void signalTeleport(vorn::FeatureMask featureMask, const vorn::TeleportSignal& signal, int slot);
    void signalTeleportFollower(const vorn::TeleportSignal& signal);
    void signalTeleportCamera(const vorn::TeleportSignal& signal);
    /// Carries out the pending teleports; true when one was pending.
    bool checkForTeleport();
    /// Walks the follower and the controlled child whose features meet `featureMask` to `point`.
    void signalWalkToPoint(vorn::FeatureMask featureMask, const kesh::Vec3f& point, int slot);

    void updateTask() override;

    /// Null for a slot without a valid, living child.
    Critter* getPlayer(int slot) const;
    bool isPlayerValid(int slot) const { return slot >= 0 && slot < kSlotCount && (validMask & slotBit(slot)); }
    int getActiveSlot() const { return activeSlot; }
    /// The controlled child, or null.
    Critter* getActivePlayer() const { return getPlayer(activeSlot); }
    const char* getActivePlayerAsString() const;
    float getSquadHitPoints() const;
    /// Whether the critter is one of the children, carried Pim included.
    bool isQuarrell(const Critter* critter) const;
    void beepActionDenied() const;

    /// Each null once its child has lost it.
    CritterControl* getActiveControl() const;
    AIDispatch* getFollowerControl() const;
    AIDispatch* getSecondFollowerControl() const;
    CritterControl* getPackControl() const { return packControl; }
    /// Pim's carried form, or null.
    Critter* getPackCritter() const;

    unsigned getValidMask() const { return validMask; }
    /// Whether the controlled child's control allows a switch in this tick.
    bool isSwitchAllowed() const { return stateFlags & kMaySwitch; }
    std::uint32_t stateFlags = 0;  ///< `kMaySwitch`

    static vorn::GameStateVar& s_switchPlayerChatFreq();
    static kesh::DebugOption& sDbgNewControl();

private:
    /// A teleport and whether it waits to be carried out.
    struct PendingTeleport {
        vorn::TeleportSignal signal;
        bool pending = false;
    };

    void createPlayer(int slot);
    void endControls();
    void makeActiveControl(Critter& child);
    /// A follower with a new dispatch and, unless null, a follow mission with that offset; answers the dispatch.
    /// `mission` (optional) gets the follower mission, null without an offset.
    AIDispatch* makeFollower(Critter& follower, const kesh::Vec3f* offset, vorn::MessageHandler** mission = nullptr);
    void updateFeatures();
    void teleportPlayer(int slot, vorn::TeleportSignal signal);
    CritterControl* controlOf(int slot, CritterControl* control) const;
    int followerSlotOf(int slot) const { return slot == kSlotMaren ? kSlotTobrek : kSlotMaren; }

    static inline SquadController* s_ActiveController = nullptr;

    std::array<kesh::WeakPtr<Critter>, kSlotCount> players;
    CritterControl* activeControl = nullptr;
    CritterControl* packControl = nullptr;
    std::unique_ptr<DropShadow> dropShadow;
    AIDispatch* followerControl = nullptr;
    AIDispatch* secondFollowerControl = nullptr;
    GameLevel* level = nullptr;
    std::array<PendingTeleport, kSlotCount> teleportSignals;
    PendingTeleport cameraSignal;
    int activeSlot = kSlotMaren;
    unsigned validMask = 0;
};

}  // namespace game
