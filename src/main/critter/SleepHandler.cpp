/*
 * Holds sleeping critters as light records in a bounding-box tree and makes them into real ones
 * when the camera gets near or can see them. A task on the game scheduler first moves the records
 * along with their platforms, then queries the tree at the eye position and wakes those that
 * qualify. The tree has bare pointers to records that `sleepers` owns, so a record must leave the
 * tree before it is freed.
 */
#include "main/critter/SleepHandler.h"

#include "elem/kesh/geometry/BooTree.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/CritterOwner.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace game {
namespace {

constexpr int kTicksBetweenPasses = 5;

/// One sleeping critter, whose leaf bounds reach as far as it can be drawn.
struct SleepInfo : kesh::BooLeaf {
    void updateBooBounds() { setBooBounds(kesh::BoundingBox::around(position, species->farClip)); }

    /// Carries it along with the platform that it slept on.
    void updatePosition() {
        vorn::Thing* standingOn = platform.get();
        if (!standingOn)
            return;
        const kesh::Vec3f world = standingOn->localToWorld(localPosition);
        if (world == position)
            return;
        // getNextCell needs the old position too, so the cell is followed before `position` is
        // overwritten.
        if (cell)
            cell = cell->getNextCell(position, world);
        position = world;
        updateBooBounds();
    }

    Species* species = nullptr;
    kesh::WeakPtr<vorn::CritterOwner> owner;
    int ownerSlot = 0;
    kesh::WeakPtr<vorn::Thing> platform;
    kesh::Vec3f position;
    kesh::Vec3f localPosition;
    kesh::Quat4f orientation;
    vorn::Cell* cell = nullptr;
};

/// Whether the renderer could see it in its last frame.
bool visible(const SleepInfo& info) {
    const vorn::Renderer* renderer = vorn::g_sim->renderer;
    // A record without a cell, or a sim without a renderer, is judged by the frustum alone.
    if (info.cell && renderer && info.cell->lastUpdateFrame != renderer->getFrameNumber())
        return false;
    return vorn::g_sim->viewFrustum.overlaps(kesh::BoundingBox::around(info.position, info.species->boundRadius));
}

class SleepHandlerImp : public kesh::Task, public SleepHandler {
public:
    SleepHandlerImp() : Task(vorn::g_sim->gameScheduler, 0) { scheduleIn(kTicksBetweenPasses); }

    // Members are destroyed in reverse order, the tree before the records, so the leaves are taken
    // out while both still exist.
    ~SleepHandlerImp() override {
        for (auto& sleeper : sleepers)
            tree.removeLeaf(sleeper.get());
    }

    // `init.species` must not be null, since the leaf bounds come from its farClip; sleepOk for a
    // record checks this.
    void addSleepingCritter(const CritterInit& init) override {
        auto info = std::make_unique<SleepInfo>();
        info->species = init.species;
        info->owner = init.owner;
        info->ownerSlot = init.ownerSlot;
        info->position = info->localPosition = init.position;
        if (init.referenceFrame && init.referenceFrame->isMovablePlatform()) {
            info->platform = init.referenceFrame;
            info->localPosition = init.referenceFrame->worldToLocal(init.position);
        }
        info->orientation = init.orientation;
        info->cell = init.cell;
        info->updateBooBounds();
        tree.addLeaf(info.get());
        sleepers.push_back(std::move(info));
    }

    bool sleepOk(Critter* critter) const override { return critter->getSpecies().awakeDistance != 0; }

    bool sleepOk(const CritterInit& init) const override {
        return init.maySleep && init.species && init.species->awakeDistance != 0;
    }

    int getSleeperCount() const override { return static_cast<int>(sleepers.size()); }

    void updateTask() override {
        for (auto& sleeper : sleepers)
            sleeper->updatePosition();
        const vorn::Camera* camera = vorn::activeCamera();
        if (vorn::g_sim->activePlayer && camera)
            wakeNear(camera->getEyePos());
        // Booked on every path, so the passes go on while there is no player or camera.
        scheduleIn(kTicksBetweenPasses);
    }

private:
    void wakeNear(const kesh::Vec3f& eye) {
        kesh::StackArray<kesh::BooLeaf*> found;
        // The query box is a single point: a leaf overlaps it when the eye lies within farClip of
        // the sleeper on each axis.
        tree.getOverlaps(kesh::BoundingBox(eye, eye), found);
        std::vector<SleepInfo*> waking;
        for (kesh::BooLeaf* leaf : found) {
            auto* info = static_cast<SleepInfo*>(leaf);
            const float distanceSquared = (eye - info->position).lengthSquared();
            const float farClip = info->species->farClip;
            const float wake = info->species->awakeDistance;
            // The leaf is a cube, so its corners need this test: with farClip 100 and the eye 80
            // away on two axes, the distance is about 113 and the sleeper stays asleep.
            if (distanceSquared > farClip * farClip)
                continue;
            if (distanceSquared <= wake * wake || visible(*info))
                waking.push_back(info);
        }
        // Waking frees records and changes the tree, so it waits until the search results have
        // been gone through.
        for (SleepInfo* info : waking)
            wake(info);
    }

    void wake(SleepInfo* info) {
        CritterInit init;
        init.owner = info->owner.get();
        init.ownerSlot = info->ownerSlot;
        init.species = info->species;
        init.cell = info->cell;
        init.position = info->position;
        init.orientation = info->orientation;
        tree.removeLeaf(info);
        const auto entry =
            std::find_if(sleepers.begin(), sleepers.end(),
                         [info](const std::unique_ptr<SleepInfo>& sleeper) { return sleeper.get() == info; });
        // Frees `info`, which is why all that newCritter needs was copied into `init` first.
        sleepers.erase(entry);
        newCritter(init);
    }

    std::vector<std::unique_ptr<SleepInfo>> sleepers;  ///< in the order in which they fell asleep
    kesh::BooTreeBase tree;
};

}  // namespace

SleepHandler* SleepHandler::make() {
    return new SleepHandlerImp();
}

}  // namespace game
