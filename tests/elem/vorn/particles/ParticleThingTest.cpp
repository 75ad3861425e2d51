#include "elem/vorn/particles/ParticleThing.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/particles/PComponent.h"
#include "elem/vorn/particles/PSystem.h"
#include "support/World.h"

namespace vorn {
namespace {

/// A particle thing on the world's 30-tick game scheduler, counting its system's steps through an emitter and an
/// integrator.
class ParticleThingTest : public support::WorldTest {
protected:
    ParticleThingTest() {
        gameScheduler.setFrameTiming(kSecondsPerTick, kTicksPerSecond);
        beginUpdate(kSecondsPerTick, kTicksPerSecond);
        auto* system = new PSystem(&gameScheduler);
        system->init(100, 2);
        system->addComponent(&integrator);
        thing = std::make_unique<ParticleThing>(system);
        system->addParticle({}, {0, 0, 0});
    }
    ~ParticleThingTest() override {
        thing.reset();
        endUpdate();
    }

    /// The update steps so far: the particle ages by one delta in each.
    int updates() const { return static_cast<int>(std::lround(thing->getSystem()->getBlock().getBegin()->age * 15)); }

    PIntegrator integrator;
    std::unique_ptr<ParticleThing> thing;
};

TEST_F(ParticleThingTest, UpdatesRunEverySecondTickAtFifteenASecond) {
    tick(8);  // frames 1 to 8; the task first runs in frame 2, and updates in 3, 5 and 7
    EXPECT_EQ(updates(), 3);
}

TEST_F(ParticleThingTest, NoParticlesStopsTheTaskUntilARateIsSet) {
    dbg_noParticles.set(1);
    tick(6);
    EXPECT_FALSE(thing->isScheduled());
    dbg_noParticles.set(0);
    tick(6);
    EXPECT_EQ(updates(), 0);
    thing->setUpdateDelta(1.0f / 30);
    EXPECT_TRUE(thing->isScheduled());
    tick(3);
    EXPECT_GT(updates(), 0);
}

TEST_F(ParticleThingTest, AShorterIntervalWakesASleepingTaskAndALongerOneLetsItSleep) {
    thing->setEmitDelta(1);
    thing->setUpdateDelta(1);
    tick(3);  // both steps run with their first intervals, then the task sleeps for about a second
    const std::uint32_t due = thing->getDueFrame();
    EXPECT_GT(due, 30u);
    thing->setUpdateDelta(2);
    EXPECT_EQ(thing->getDueFrame(), due);
    thing->setEmitDelta(0.1f);
    EXPECT_LT(thing->getDueFrame(), due);
}

}  // namespace
}  // namespace vorn
