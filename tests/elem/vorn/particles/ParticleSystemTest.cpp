/*
 * Tests the particle pool, the emitters, the components that move or remove particles, and the
 * system that ties them together. `Rig` supplies a clock and a system; a test adds components,
 * steps the clock and then calls `emitParticles` or `updateParticles` itself, so the time since
 * the last call decides how much happens. Results are read straight from the system's block, from
 * its beginning to its live end. The pool is shared by the whole process, so its tests work with
 * differences or with blocks of their own.
 */
#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/particles/PComponent.h"
#include "elem/vorn/particles/PRenderer.h"
#include "elem/vorn/particles/PSystem.h"
#include "support/Near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorn {
namespace {

/// A system on a scheduler of 60 ticks a second, with room for `limit` particles and a few components.
struct Rig {
    explicit Rig(int limit = 500) {
        scheduler.setFrameTiming(1.0f / 60, 60);
        system.init(limit, 4);
    }
    // Moves the clock on by whole ticks of 1/60 s. The tests emit and update afterwards, which
    // turns the elapsed time into particles and motion.
    void step(int ticks = 1) { scheduler.runTo(scheduler.getCurrentFrame() + ticks); }
    int live() { return system.getBlock().liveCount(); }

    // Declared before the system, which keeps a pointer to it, so it is built first and destroyed
    // last.
    kesh::Scheduler scheduler;
    PSystem system{&scheduler};
};

// Numbers the new particles 0, 1, 2 and so on in x, so that a test can recognise them after the
// block has moved. The loop runs over the range that was granted, which may be shorter than
// `count`.
Particle* fill(PBlock& block, int count) {
    Particle *first, *last;
    block.getEmitRange(count, &first, &last);
    for (Particle* p = first; p != last; ++p) {
        p->position = {float(p - first), 0, 0};
        p->age = 0;
    }
    return first;
}

TEST(ParticlePool, BlocksGrowWithSlackUpToTheirMaximumAndGiveSpaceBack) {
    // Other blocks may already hold particles, so the counts below are compared with this one.
    const int before = getAllocatedParticleCount();
    {
        PBlock block;
        block.init(40);
        Particle *first, *last;
        // The return value is the live count after the call, not the number handed out: 5 first,
        // then 40. The second request for 100 gets the 35 that are left below the maximum.
        EXPECT_EQ(block.getEmitRange(5, &first, &last), 5);
        EXPECT_EQ(block.capacity(), 20) << "four times the request";
        EXPECT_EQ(block.getEmitRange(100, &first, &last), 40);
        EXPECT_EQ(last - first, 35);
        EXPECT_EQ(block.getEmitRange(1, &first, &last), 40);
        EXPECT_EQ(first, last) << "a full block hands out nothing";
        EXPECT_EQ(getAllocatedParticleCount(), before + 40);

        PBlock none;
        none.init(0);
        EXPECT_EQ(none.getEmitRange(10, &first, &last), 0);
        EXPECT_EQ(none.getBegin(), nullptr);
    }
    // Both blocks are gone at the end of the scope and must have returned their space.
    EXPECT_EQ(getAllocatedParticleCount(), before);
}

TEST(ParticlePool, ShrinkingKeepsHalfAgainThePeakAndReleasesIdleBlocks) {
    PPool& pool = PPool::get();
    PBlock busy, idle;
    busy.init(100);
    idle.init(100);
    fill(busy, 10);
    fill(idle, 4);
    // The block is empty now, but its peak of 4 since the last shrink still counts, so it keeps
    // room for 6. The next shrink sees a peak of 0 and releases it.
    idle.setLiveEnd(idle.getBegin());
    pool.shrinkBlocks();  // peaks 10 and 4
    // Half again the peak: 10 becomes 15.
    EXPECT_EQ(busy.capacity(), 15);
    EXPECT_EQ(idle.capacity(), 6);
    pool.shrinkBlocks();  // peak 0 for the idle one
    EXPECT_EQ(idle.getBegin(), nullptr);
    EXPECT_TRUE(idle.isAlone());
    EXPECT_EQ(busy.liveCount(), 10);
}

TEST(ParticlePool, CompactionMovesBlocksDownWithTheirParticles) {
    PPool& pool = PPool::get();
    // Held by a pointer so that it can be destroyed while the second block lives on, which leaves
    // the gap that compaction closes.
    auto first = std::make_unique<PBlock>();
    PBlock second;
    first->init(PPool::kParticleCount / 2);
    second.init(100);
    fill(*first, 8);
    fill(second, 8);
    ASSERT_GE(second.getBegin() - pool.base(), PPool::kParticleCount / 2) << "room was left for the first to grow";
    first.reset();
    pool.compactPool();
    // The beginning has to be asked for again, as the particles have moved within the pool. The
    // last one still has its number, 7, so the contents came along.
    EXPECT_EQ(second.getBegin(), pool.base());
    EXPECT_EQ(second.getBegin()[7].position.x, 7);
}

TEST(ParticleEmitter, ARateIsSpreadOverTheStepsWithItsFractionCarried) {
    Rig rig;
    PEmitter emitter;
    rig.system.addComponent(&emitter);
    std::vector<int> perStep;
    // 100 particles over 60 steps are 1.67 a step, so each step gives one or two, and the carried
    // fraction brings the total to exactly 100.
    for (int i = 0; i < 60; ++i) {
        rig.step();
        const int before = rig.live();
        rig.system.emitParticles();
        perStep.push_back(rig.live() - before);
    }
    EXPECT_EQ(rig.live(), 100);
    for (const int n : perStep)
        EXPECT_TRUE(n == 1 || n == 2) << n;
}

TEST(ParticleEmitter, ParticlesAreSpacedBackAlongTheirPathSoThatTheLastIsAtTheEmitter) {
    Rig rig;
    PEmitter emitter;
    emitter.emission.rate = 60;
    emitter.baseVelocity = {0, 6, 0};
    // The bounds are given in reverse order. The scales still fall between 1 and 2, and
    // `maxSizeScale` takes the larger bound.
    emitter.sizeScaleMin = 2;
    emitter.sizeScaleMax = 1;
    PIntegrator integrator;
    rig.system.addComponent(&emitter);
    rig.system.addComponent(&integrator);
    rig.step(10);
    rig.system.emitParticles();  // 10 particles over the last 1/6 s
    // Updating in the tick of the emission must not age the particles again: the last one still
    // has age 0. The first was born 0.15 s earlier and at speed 6 has come 0.9.
    rig.system.updateParticles();
    ASSERT_EQ(rig.live(), 10);
    const Particle* p = rig.system.getBlock().getBegin();
    EXPECT_NEAR(p[9].age, 0, 1e-5);
    EXPECT_NEAR(p[9].position.y, 0, 1e-5);
    EXPECT_NEAR(p[0].age, 0.15f, 1e-5) << "nine tenths of the interval old";
    EXPECT_NEAR(p[0].position.y, 0.9f, 1e-5);
    EXPECT_EQ(rig.system.maxSizeScale, 2);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(p[i].sizeScale >= 1 && p[i].sizeScale <= 2);
}

TEST(ParticleEmitter, ANegativeRateEmitsNothingAndLeavesNoDebt) {
    Rig rig;
    PEmitter emitter;
    emitter.emission.rate = -30;
    rig.system.addComponent(&emitter);
    // Half a second at -30 would be a debt of 15. If it were carried over, the half second at 60
    // below would give 15 particles instead of 30.
    rig.step(30);
    rig.system.emitParticles();
    EXPECT_EQ(rig.live(), 0);
    emitter.emission.rate = 60;
    rig.step(30);
    rig.system.emitParticles();
    EXPECT_EQ(rig.live(), 30);
}

TEST(ParticleEmitter, ABurstWithoutSpacingPutsItsWholeBudgetOnTheWay) {
    Rig rig;
    PBurstEmitter burst;
    // Without a spacing there is no distance to step by, so the budget of 40 has to be spread over
    // the way itself. The check for finite positions catches a division by zero.
    burst.spacing = 0;
    burst.particlesPerBurst = 40;
    PLocator target;
    target.setLocalPosition({0, 2, 0});
    burst.allocateTargets(1);
    burst.addTarget(&target);
    rig.system.addComponent(&burst);
    // Four ticks at 15 bursts a second make exactly one burst.
    rig.step(4);
    rig.system.emitParticles();
    ASSERT_EQ(rig.live(), 40);
    for (const Particle* p = rig.system.getBlock().getBegin(); p != rig.system.getBlock().getLiveEnd(); ++p)
        EXPECT_TRUE(std::isfinite(p->position.y) && p->position.y >= 0 && p->position.y <= 2) << p->position.y;
}

TEST(ParticleEmitter, ABodyEmitterWithoutADriverEmitsNothing) {
    Rig rig;
    // An emitter may have no driver. The half second that passes would otherwise be enough for
    // particles.
    PBodyEmitter emitter(nullptr);
    rig.system.addComponent(&emitter);
    rig.step(30);
    rig.system.emitParticles();
    EXPECT_EQ(rig.live(), 0);
}

/// Three inputs, numbered from 5, ten units apart along x.
struct ThreeInputs : EffectDriver {
    void getEffectCells(plim::CellSet* cells) const override { *cells = {}; }
    int getNumEffectInputs() override { return 3; }
    int getEffectInputBase() override { return 5; }
    void getEffectInput(int id, GenericTransform* input) const override {
        // The ids passed in start at the base, so the three inputs lie at x = 50, 60 and 70. Only
        // the matrix is filled in and marked valid.
        input->matrix = kesh::Mat4f::fromTranslation({10.0f * float(id), 0, 0});
        input->matrixValid = true;
    }
};

TEST(ParticleEmitter, ABodyEmitterCyclesThroughItsDriversInputsFromOneEmissionToTheNext) {
    Rig rig;
    ThreeInputs body;
    PBodyEmitter emitter(&body);
    emitter.emission.rate = 240;  // four a tick
    rig.system.addComponent(&emitter);
    std::vector<float> xs;
    for (int emission = 0; emission < 2; ++emission) {
        rig.step();
        rig.system.emitParticles();
        rig.system.updateParticles();
    }
    for (const Particle* p = rig.system.getBlock().getBegin(); p != rig.system.getBlock().getLiveEnd(); ++p)
        xs.push_back(p->position.x);
    // The first emission of four ends on 50, and the second goes on with 60 rather than starting
    // again.
    EXPECT_EQ(xs, (std::vector<float>{50, 60, 70, 50, 60, 70, 50, 60}));
}

TEST(ParticleEmitter, ABurstWithAKinkBendsAtItsOffsetAndRunsStraightEitherSide) {
    Rig rig(1000);
    PBurstEmitter burst;
    burst.particlesPerBurst = 1000;
    burst.kinkCountMin = burst.kinkCountMax = 1;
    burst.kinkOffsetMin = burst.kinkOffsetMax = 0.2f;
    PLocator target;
    target.setLocalPosition({1, 0, 0});
    burst.allocateTargets(1);
    burst.addTarget(&target);
    rig.system.addComponent(&burst);
    rig.step(4);
    rig.system.emitParticles();
    ASSERT_GT(rig.live(), 90);

    // The kink lies half way, 0.2 off the line; the second stretch starts a spacing or two behind it.
    float farthest = 0;
    for (const Particle* p = rig.system.getBlock().getBegin(); p != rig.system.getBlock().getLiveEnd(); ++p) {
        const kesh::Vec3f at = p->position;
        // The kink may point any way around the x axis, so the distance from the axis is what
        // counts. It grows from 0 to 0.2 at x = 0.5 and falls back to 0 at x = 1: at 0.25 and at
        // 0.75 it is 0.1.
        const float off = std::hypot(at.y, at.z);
        farthest = std::max(farthest, off);
        const bool onFirst = std::fabs(off - 0.2f * at.x / 0.5f) < 1e-4f;
        const bool onSecond = std::fabs(off - 0.2f * (1 - at.x) / 0.5f) < 1e-4f;
        EXPECT_TRUE(at.x <= 0.5f ? onFirst || (onSecond && at.x > 0.48f) : onSecond) << at.x << " " << off;
    }
    // Shows that particles really come close to the kink, which the checks of the two lines alone
    // would not.
    EXPECT_GT(farthest, 0.19f);
}

TEST(ParticleEmitter, ABurstStringsItsBudgetAlongTheWayToItsTarget) {
    Rig rig;
    PBurstEmitter burst;
    PLocator target;
    target.setLocalPosition({0, 0, 1});
    burst.allocateTargets(1);
    burst.addTarget(&target);
    rig.system.addComponent(&burst);
    rig.step(2);  // 15 bursts a second: half a burst
    rig.system.emitParticles();
    EXPECT_EQ(rig.live(), 0);
    // The half burst is carried, and two more ticks complete it.
    rig.step(2);
    rig.system.emitParticles();
    ASSERT_EQ(rig.live(), 100);
    const Particle* p = rig.system.getBlock().getBegin();
    // A hundred particles over a length of 1 lie 0.01 apart, starting at the emitter, so the last
    // is at 0.99, just short of the target.
    EXPECT_NEAR(p[0].position.z, 0, 1e-5);
    EXPECT_NEAR(p[50].position.z, 0.5f, 1e-3);
    EXPECT_NEAR(p[99].position.z, 0.99f, 1e-3);

    // Ten ticks are worth more than two bursts, but with no target there is no way to string them
    // along.
    PBurstEmitter aimless;
    aimless.spacing = 0;
    PSystem other(&rig.scheduler);
    other.init(100, 1);
    other.addComponent(&aimless);
    rig.step(10);
    other.emitParticles();
    EXPECT_EQ(other.getBlock().liveCount(), 0);
}

TEST(ParticleComponents, TheIntegratorMovesAndSinksRemoveInOrder) {
    Rig rig;
    PIntegrator integrator;
    PSink sink;
    // The sink is added first, and sorting must still put the integrator ahead of it.
    rig.system.addComponent(&sink);
    rig.system.addComponent(&integrator);
    rig.system.sortComponents();
    EXPECT_EQ(rig.system.getComponents()[0], &integrator);
    for (const float age : {5.01f, 4.0f, 6.0f, 5.0f})
        rig.system.addParticle({age, 0, 0}, {0, 60, 0});
    for (Particle* p = rig.system.getBlock().getBegin(); p != rig.system.getBlock().getLiveEnd(); ++p)
        p->age = p->position.x;
    // No time has passed yet, so this update removes without moving anything. 5.01 and 6 go, and
    // the two that stay keep their order. The one tick that follows then moves them by 60 / 60 =
    // 1.
    rig.system.updateParticles();  // sinks run before the manipulators
    ASSERT_EQ(rig.live(), 2);
    const Particle* p = rig.system.getBlock().getBegin();
    EXPECT_EQ(p[0].position.x, 4.0f);
    EXPECT_EQ(p[1].position.x, 5.0f) << "age exactly 5 stays";
    EXPECT_EQ(sink.removedLastStep, 2u);
    rig.step();
    rig.system.updateParticles();
    EXPECT_NEAR(p[0].position.y, 1, 1e-5);
    EXPECT_NEAR(p[0].age, 4 + 1.0f / 60, 1e-5);
}

TEST(ParticleComponents, DeflectorsBounceAndVorticesSpareTheirAxis) {
    Rig rig;
    PPlaneDeflector floor;  // the plane z = 0
    rig.system.addComponent(&floor);
    rig.system.addParticle({0, 0, 0.01f}, {3, 0, -60});
    rig.system.addParticle({0, 0, 0.01f}, {3, 0, -60});
    rig.step();
    // The particle would fall a whole unit in this tick and cross the plane 0.01 below it. A
    // friction of 1 keeps all of the motion along the plane, and a bounce of 1 turns the rest
    // round in full.
    floor.friction = 1;
    floor.bounce = 1;
    rig.system.updateParticles();
    Particle* p = rig.system.getBlock().getBegin();
    EXPECT_EQ(p[0].velocity, kesh::Vec3f(3, 0, 60));

    floor.bounce = 0;
    p[0].velocity = {3, 0, -60};
    rig.step();
    rig.system.updateParticles();
    EXPECT_EQ(p[0].velocity, kesh::Vec3f(3, 0, 0)) << "it slides along the plane";

    PVortex vortex;
    PSystem swirl(&rig.scheduler);
    swirl.init(10, 1);
    swirl.addComponent(&vortex);
    // On the axis there is no radius to turn about. The exact comparison would also fail if a
    // division by that zero radius gave a NaN.
    swirl.addParticle({0, 0, 2}, {0, 0, 1});
    rig.step();
    swirl.updateParticles();
    EXPECT_EQ(swirl.getBlock().getBegin()->position, kesh::Vec3f(0, 0, 2));
}

TEST(ParticleComponents, AVortexKeepsACirclingParticleOnItsCircleAtItsSpeed) {
    Rig rig;
    PVortex vortex;  // about the z axis through the origin
    rig.system.addComponent(&vortex);
    const float omega = float(M_PI) / 2;  // a quarter turn a second
    rig.system.addParticle({1, 0, 0.5f}, {0, omega, 0.25f});
    rig.step();
    rig.system.updateParticles();
    const Particle& p = *rig.system.getBlock().getBegin();
    // The integrator's next step puts it a sixtieth of that quarter turn round the circle, at the same height step.
    const float turned = omega / 60;
    // The velocity checked below is the tangent at the place of arrival. A straight step with it
    // from (1, 0) would miss the circle by about 0.0003, more than the tolerance, so the vortex
    // must shift the position slightly as well.
    const kesh::Vec3f next = p.position + p.velocity / 60;
    EXPECT_NEAR(next.x, std::cos(turned), 1e-5);
    EXPECT_NEAR(next.y, std::sin(turned), 1e-5);
    EXPECT_NEAR(next.z, 0.5f + 0.25f / 60, 1e-5) << "motion along the axis is kept";
    EXPECT_NEAR(p.velocity.x, -omega * std::sin(turned), 1e-5);
    EXPECT_NEAR(p.velocity.y, omega * std::cos(turned), 1e-5);
    EXPECT_NEAR(p.velocity.z, 0.25f, 1e-6);
}

TEST(ParticleComponents, ForcesDeflectorsAndBoxSinksActOnlyWhereTheyReach) {
    // Each call runs one particle for one tick in a system of its own, with the given component
    // alone, so a change in velocity is that component's doing. The velocity is returned by value
    // because the block goes away with the rig.
    const auto velocityAfterOneStep = [](PComponent& component, const kesh::Vec3f& position,
                                         const kesh::Vec3f& velocity) {
        Rig rig;
        rig.system.addComponent(&component);
        rig.system.addParticle(position, velocity);
        rig.step();
        rig.system.updateParticles();
        return rig.system.getBlock().getBegin()->velocity;
    };

    PAccelerator ring;  // 10 at its centre down to 0 at its radius, along +z
    ring.innerStrength = 10;
    ring.outerStrength = 0;
    ring.radius = 2;
    // At distance 1 of 2 the strength is 5, applied for 1/60 s.
    EXPECT_NEAR(velocityAfterOneStep(ring, {1, 0, 0}, {}).z, 5.0f / 60, 1e-6) << "half way out: half strength";
    EXPECT_EQ(velocityAfterOneStep(ring, {3, 0, 0}, {}), kesh::Vec3f()) << "outside its radius";

    PAccelerator down({0, 0, -6});
    // The vector's length of 6 acts for 1/60 s, which gives 0.1 downwards, even nearly 7 units
    // from the origin.
    EXPECT_NEAR(velocityAfterOneStep(down, {4, 4, 4}, {}).z, -0.1f, 1e-6) << "along the vector, by its length";

    PGravity well({0, 0, 3}, 2);
    // The offset of 3 is divided by its square plus 0.001, so the pull weakens with distance and
    // the divisor stays above zero at the centre. Here it comes to about 0.011.
    EXPECT_NEAR(velocityAfterOneStep(well, {}, {}).z, 3 * (2.0f / 60) / 9.001f, 1e-6);

    PPlaneDeflector ceiling(kesh::Plane4f({0, 0, -1}, 1), 0.5f, 1);  // the plane z = 1, facing down
    // At speed 60 the particle would pass the plane in this tick. A bounce of 0.5 returns it at
    // 30, and the 2 along the plane stays. At speed 6 it gets from 0.5 to 0.6 and is left alone.
    EXPECT_THAT(velocityAfterOneStep(ceiling, {0, 0, 0.99f}, {2, 0, 60}), support::isNear(kesh::Vec3f(2, 0, -30)));
    EXPECT_THAT(velocityAfterOneStep(ceiling, {0, 0, 0.5f}, {2, 0, 6}), support::isNear(kesh::Vec3f(2, 0, 6)))
        << "not reached yet";

    PSphereDeflector ball;  // radius 0.5 about the origin
    ball.bounce = 0.5f;
    // In one tick -40 leads from 1 to 0.33, inside the ball, so it comes back at half speed. With
    // -20 it reaches 0.67 and does not touch.
    EXPECT_THAT(velocityAfterOneStep(ball, {1, 0, 0}, {-40, 0, 0}), support::isNear(kesh::Vec3f(20, 0, 0)));
    EXPECT_THAT(velocityAfterOneStep(ball, {1, 0, 0}, {-20, 0, 0}), support::isNear(kesh::Vec3f(-20, 0, 0)))
        << "it stops short";
    // A particle that starts inside and moves outwards must not be turned back in.
    EXPECT_THAT(velocityAfterOneStep(ball, {0.2f, 0, 0}, {40, 0, 0}), support::isNear(kesh::Vec3f(40, 0, 0)))
        << "on its way out";

    Rig rig;
    PBoxSink box;
    box.setTransform(kesh::Mat4f::fromTranslation({5, 0, 0}));
    rig.system.addComponent(&box);
    rig.system.setTransform(kesh::Mat4f::fromTranslation({2, 0, 0}));
    // Positions are relative to the system at x = 2, while the box stands in the world at x = 5.
    // 3.4 and 2.6 become 5.4 and 4.6, inside the half unit either side, and the others stay in
    // their order.
    for (const float x : {3.4f, 3.6f, 0.0f, 2.6f})
        rig.system.addParticle({x, 0, 0}, {});
    rig.system.updateParticles();
    ASSERT_EQ(rig.live(), 2);
    EXPECT_EQ(rig.system.getBlock().getBegin()[0].position.x, 3.6f) << "the world x of 5.6 lies outside the box";
    EXPECT_EQ(rig.system.getBlock().getBegin()[1].position.x, 0.0f);
    EXPECT_EQ(box.removedLastStep, 2u);
}

TEST(ParticleComponents, AComponentMovesAndTurnsInTheWorldOrInItsOwnFrame) {
    const kesh::Quat4f quarter = kesh::Quat4f::fromAxisAngle({0, 0, 1}, float(M_PI) / 2);  // x to y
    PComponent holder;
    holder.worldTranslate({1, 0, 0});
    holder.worldRotate(quarter);  // turns the placement about the world's origin
    EXPECT_THAT(holder.getTransform().translation(), support::isNear({0, 1, 0}, 1e-6f));
    holder.localTranslate({1, 0, 0});  // along its own x, which is now the world's y
    EXPECT_THAT(holder.getTransform().translation(), support::isNear({0, 2, 0}, 1e-6f));
    holder.localRotate(quarter);  // turns it where it stands
    EXPECT_THAT(holder.getTransform().translation(), support::isNear({0, 2, 0}, 1e-6f));
    // Two quarter turns make a half turn, so x points to -x. The inverse has to follow each of
    // these moves, and it takes the holder's own place back to zero.
    EXPECT_THAT(holder.getTransform().transformVector({1, 0, 0}), support::isNear({-1, 0, 0}, 1e-6f));
    EXPECT_THAT(holder.getInverse().transformPoint({0, 2, 0}), support::isNear({0, 0, 0}, 1e-6f));
}

TEST(ParticleSystem, WithoutADrawItFreezesAfterTheCutoff) {
    Rig rig;
    PIntegrator integrator;
    rig.system.addComponent(&integrator);
    rig.system.addParticle({}, {0, 60, 0});
    // Each update moves the particle by 60 / 60 = 1, so its height counts the updates that took
    // effect. Drawing sets the count back to 0.
    for (int i = 0; i < 70; ++i) {
        rig.step();
        rig.system.updateParticles();
    }
    EXPECT_NEAR(rig.system.getBlock().getBegin()->position.y, 61, 1e-3) << "61 updates, then none";
    rig.system.renderSelf();
    EXPECT_EQ(rig.system.getUpdatesSinceRender(), 0);
}

TEST(ParticleSystem, ItsBoundsHoldItsParticlesGrownByTheirSizeAndItsEmitters) {
    Rig rig;
    PEmitter emitter;
    // With no emission, the call to `emitParticles` below adds nothing that would widen the box.
    emitter.emission.rate = 0;
    emitter.setTransform(kesh::Mat4f::fromTranslation({10, 0, 0}));
    PNodeRenderer renderer;
    renderer.setSizes(1, 2);
    rig.system.addComponent(&emitter);
    rig.system.setRenderer(&renderer);
    // The emitter's place is not shifted by this transform, but the particle's is: it lies at (0,
    // 5, 0) in the world. Grown by 1, it reaches from (-1, 4, -1) to (1, 6, 1), and together with
    // the emitter at (10, 0, 0) that gives the box below.
    rig.system.setTransform(kesh::Mat4f::fromTranslation({0, 5, 0}));

    kesh::BoundingBox box;
    rig.system.calculateExtents(box);
    EXPECT_EQ(box.min, kesh::Vec3f(10, 0, 0)) << "only the emitter";
    EXPECT_EQ(box.max, kesh::Vec3f(10, 0, 0));

    rig.system.addParticle({0, 0, 0}, {});
    rig.system.emitParticles();
    rig.system.calculateExtents(box);
    EXPECT_EQ(box.min, kesh::Vec3f(-1, 0, -1));
    EXPECT_EQ(box.max, kesh::Vec3f(10, 6, 1));

    // Fixed bounds replace the computed ones, although the particle and the emitter are still
    // there.
    rig.system.setFixedBounds({{0, 0, 0}, {1, 1, 1}});
    rig.system.calculateExtents(box);
    EXPECT_EQ(box.max, kesh::Vec3f(1, 1, 1));
}

TEST(ParticleRenderer, RampsClampAndBlendModesMap) {
    // A ramp whose ends coincide acts as a step: 0 at the edge and 1 past it, with no division by
    // its zero width.
    EXPECT_EQ(gorel::particleRamp(0, 0, 0), 0);
    EXPECT_EQ(gorel::particleRamp(0.1f, 0, 0), 1);
    EXPECT_EQ(gorel::particleRamp(1.5f, 1, 2), 0.5f);
    EXPECT_EQ(gorel::particleColorByte(1.0f), 255);
    // Values just below 1 already reach 255, and negative ones stop at 0 rather than wrapping
    // round.
    EXPECT_EQ(gorel::particleColorByte(0.999f), 255);
    EXPECT_EQ(gorel::particleColorByte(0.5f), 128);
    EXPECT_EQ(gorel::particleColorByte(-0.2f), 0);

    using plim::ShaderBlendMode;
    PNodeRenderer renderer;
    EXPECT_EQ(renderer.getShader().blendMode, ShaderBlendMode::AlphaBlend);
    renderer.setBlendMode(4);
    EXPECT_EQ(renderer.getShader().blendMode, ShaderBlendMode::Additive);
    renderer.setBlendMode(7);
    EXPECT_EQ(renderer.getShader().blendMode, ShaderBlendMode::Additive);
    EXPECT_FALSE(renderer.isDepthSort());
}

}  // namespace
}  // namespace vorn
