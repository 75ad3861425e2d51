/*
 * Carries out three timed pieces of a boss fight as missions: barrels falling along a grid of
 * nodes, trap doors opening and shutting, and the boss's retreat. The push functions at the end
 * are the way in; each creates one mission and pushes it on the dispatcher, and the mission's
 * update() returns Pop when it is done. Doors are moved only through setTrapDoor, which writes
 * game state variables, so the missions and their caller share the doors without a common object.
 */
#include "main/enemies/bosses/TKBBossMissions.h"

#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/enemies/bosses/BossKit.h"

#include <algorithm>
#include <cstdio>

namespace game::tkb {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

/// The input of a falling-barrel effect node that lets one barrel fall.
constexpr int kDropTrigger = 4;
constexpr float kDoorOpenSeconds = 0.4f;
// Stands for "nothing found" and equals 1000 units squared. The comparisons are strict, so a
// missing node, which is given this value, can never win, nor can a node at that distance or
// beyond.
constexpr float kFarAwaySq = 1000000.0f;

Vec3f nodePosition(vorn::Node* node) {
    const vorn::LocatorNode* locator = node ? node->isLocatorNode() : nullptr;
    return locator ? locator->getWorldPosition() : Vec3f{};
}

/// Lets barrels fall from a grid of effect nodes, each next to the last one and nearest where the target will be.
class TKBBossBarrelDropper : public AIMission {
public:
    // Starts the walk at the cell nearest the target. The first barrel does not fall there, since
    // each drop moves to a neighbour first. The target must not be null, because its position is
    // read at once.
    TKBBossBarrelDropper(Critter* target, std::vector<vorn::Node*> nodes, int rows, int columns, int drops, float delay,
                         float leadTime)
        : target(target), nodes(std::move(nodes)), rows(rows), columns(columns), dropsToDo(drops), delay(delay),
          leadTime(leadTime) {
        float best = kFarAwaySq;
        for (int cell = 0; cell < rows * columns; ++cell) {
            // The parameter of the same name has been moved from by now; only the member holds the
            // nodes.
            vorn::Node* node = this->nodes[static_cast<std::size_t>(cell)];
            const float distance = node ? (nodePosition(node) - target->getPosition()).lengthSquared() : kFarAwaySq;
            if (distance < best) {
                best = distance;
                // Splits the row-major index: with 5 columns, cell 13 is row 2, column 3.
                row = cell / columns;
                column = cell % columns;
            }
        }
    }

    // The timer starts at 0, so the first drop comes on the first update. After the last one
    // another delay passes before Pop, in which the waiting branch can lower the final trigger. If
    // the target is gone, the mission ends when the next drop is due.
    FrameResult update() override {
        timer -= tickSeconds();
        if (timer > 0) {
            // Lowers the trigger after a drop, so a later visit to this node raises it from 0
            // again.
            if (vorn::Node* node = current(); node && node->attr(kDropTrigger) > 0)
                node->setInputAttr(kDropTrigger, 0);
            return FrameResult::Yield;
        }
        const Critter* aim = target.get();
        if (dropsDone >= dropsToDo || !aim)
            return FrameResult::Pop;
        // A target at x = 10 moving at 4 with a lead time of 0.5 is expected at x = 12.
        dropNext(aim->getPosition() + aim->getVelocity() * leadTime);
        ++dropsDone;
        timer = delay;
        return FrameResult::Yield;
    }

private:
    vorn::Node* current() const {
        if (row < 0 || column < 0)
            return nullptr;
        return nodes[static_cast<std::size_t>(row * columns + column)];
    }

    // Chooses among the neighbouring cells, clipped to the grid: from corner (0, 0) these are (0,
    // 1), (1, 0) and (1, 1). The starting cell is copied first because row and column change while
    // the loops run.
    void dropNext(const Vec3f& predicted) {
        const int fromRow = row, fromColumn = column;
        float best = kFarAwaySq;
        for (int r = std::max(fromRow - 1, 0); r <= std::min(fromRow + 1, rows - 1); ++r)
            for (int c = std::max(fromColumn - 1, 0); c <= std::min(fromColumn + 1, columns - 1); ++c) {
                vorn::Node* node = nodes[static_cast<std::size_t>(r * columns + c)];
                if ((r == fromRow && c == fromColumn) || !node)
                    continue;
                const float distance = (nodePosition(node) - predicted).lengthSquared();
                if (distance < best) {
                    best = distance;
                    row = r;
                    column = c;
                }
            }
        // With no usable neighbour the cell is unchanged and nothing falls, though update() still
        // counts the drop.
        if (vorn::Node* node = current(); node && !(row == fromRow && column == fromColumn))
            node->setInputAttr(kDropTrigger, 1);
    }

    kesh::WeakPtr<Critter> target;
    std::vector<vorn::Node*> nodes;
    int rows;
    int columns;
    int dropsToDo;
    int dropsDone = 0;
    int row = -1;
    int column = -1;
    float delay;
    float timer = 0.0f;
    float leadTime;
};

/// Opens one trap door for a moment and, with `closeAll`, shuts every door after it.
class TKBTrapdoorMission : public AIMission {
public:
    TKBTrapdoorMission(int door, bool closeAll, int doors) : door(door), closeAll(closeAll), doors(doors) {}

    // The first call opens the door even with closeAll, and that door is then shut along with the
    // rest. Without closeAll it stays open until something else shuts it.
    FrameResult update() override {
        if (step == 0) {
            setTrapDoor(door, 1);
            timer = kDoorOpenSeconds;
            step = 1;
            return FrameResult::Yield;
        }
        timer -= tickSeconds();
        if (timer > 0)
            return FrameResult::Yield;
        if (closeAll)
            for (int i = 0; i < doors; ++i)
                setTrapDoor(i, 0);
        return FrameResult::Pop;
    }

private:
    int step = 0;
    float timer = 0.0f;
    int door;
    bool closeAll;
    int doors;
};

/// Drops the boss back through his door, with the defeat animation when he was hit.
class TKBBossPopdownMission : public AIMission {
public:
    TKBBossPopdownMission(bool defeat, int doors) : defeat(defeat), doors(doors) {}

    // The first step acts only on a defeat: it shields the boss and starts the animation. The
    // second is the same for both kinds and lifts the shield, shuts the doors and puts him back in
    // his crouch.
    FrameResult update() override {
        Critter& self = *critter();
        if (step == 0) {
            if (defeat) {
                self.targetable = false;
                self.invulnerable = true;
                self.flashEnabled = true;
                startAnimMission(dispatch, "defeat");
            }
            step = 1;
            return FrameResult::RunAgain;
        }
        self.targetable = true;
        self.invulnerable = false;
        for (int i = 0; i < doors; ++i)
            setTrapDoor(i, 0);
        dispatch->setAnim("crouch", kPlayLoop);
        return FrameResult::Pop;
    }

private:
    int step = 0;
    bool defeat;
    int doors;
};

}  // namespace

// Index 0 writes "trap_doors1". The buffer has room for the prefix, any int and the closing null,
// 22 characters at most.
void setTrapDoor(int index, float value) {
    char name[24];
    std::snprintf(name, sizeof name, "trap_doors%d", index + 1);
    vorn::GameStateVar::set(name, value);
}

void pushBarrelDropper(AIDispatch* dispatch, Critter* target, std::vector<vorn::Node*> nodes, int rows, int columns,
                       int drops, float delay, float leadTime) {
    dispatch->push(new TKBBossBarrelDropper(target, std::move(nodes), rows, columns, drops, delay, leadTime));
}

void pushTrapdoor(AIDispatch* dispatch, int door, bool closeAll, int doors) {
    dispatch->push(new TKBTrapdoorMission(door, closeAll, doors));
}

void pushPopdown(AIDispatch* dispatch, bool defeat, int doors) {
    dispatch->push(new TKBBossPopdownMission(defeat, doors));
}

}  // namespace game::tkb
