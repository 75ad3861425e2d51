/*
 * Fills particle blocks, either as a steady stream or as bursts along branching paths. PEmitter
 * spreads births over the tick and over the emitter's own movement, and PBodyEmitter changes only
 * where its base points come from. PBurstEmitter draws kinked curves from itself towards its
 * target locators, splitting the targets among branches by recursion. All work out positions in
 * the emitter's space and then move the particles to the system's space. Rate counters and cursors
 * advance even in const methods, so a second emit in one tick is not a repeat of the first.
 */
#include "elem/gorel/DebugLines.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/particles/PComponent.h"
#include "elem/vorn/particles/PSystem.h"

#include <cmath>
#include <utility>

namespace vorn {
namespace {

float spread(float amount) {
    return kesh::rrand(-amount, amount);
}

/// The element-wise blend of all sixteen entries.
kesh::Mat4f blendMatrices(const kesh::Mat4f& a, const kesh::Mat4f& b, float f) {
    kesh::Mat4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = a.m[r][c] + f * (b.m[r][c] - a.m[r][c]);
    return out;
}

// Runs from p0 at t = 0 to p1 at t = 1, leaving with slope t0 and arriving with slope t1.
kesh::Vec3f hermite(const kesh::Vec3f& p0, const kesh::Vec3f& t0, const kesh::Vec3f& p1, const kesh::Vec3f& t1,
                    float t) {
    return (p0 * 2 - p1 * 2 + t0 + t1) * (t * t * t) + (p1 * 3 - p0 * 3 - t0 * 2 - t1) * (t * t) + t0 * t + p0;
}

}  // namespace

int PDiscreteRate::getCount(float seconds) {
    // The fraction is kept for the next call: 25 a second over 0.1 seconds gives 2 with 0.5 left,
    // then 3.
    accumulator += rate * seconds;
    const float whole = std::floor(accumulator);
    accumulator -= whole;
    return kesh::truncateTo(whole);
}

// Goes from the emitter to the world and on into the system.
kesh::Mat4f PComponent::toSystemSpace(const PSystem& system) const {
    return getTransform() * system.getInverse();
}

void PComponent::renderSelf(const kesh::Color4f& color) const {
    gorel::setWorldMatrix(getTransform());
    const kesh::Vec3f p = getLocalPosition();
    const kesh::Vec3f half{0.05f, 0.05f, 0.05f};
    gorel::drawDebugBox({p - half, p + half}, color, getTransform());
    gorel::drawDebugLine(p, p + kesh::Vec3f{0.5f, 0, 0}, {1, 0, 0, 1});
    gorel::drawDebugLine(p, p + kesh::Vec3f{0, 0.5f, 0}, {0, 1, 0, 1});
    gorel::drawDebugLine(p, p + kesh::Vec3f{0, 0, 0.5f}, {0, 0, 1, 1});
}

void PEmitter::renderSelf(const kesh::Color4f& color) const {
    PComponent::renderSelf(color);
    gorel::drawDebugBox({-positionSpread, positionSpread}, {1, 1, 1, 1}, getTransform());
}

bool PEmitter::beginEmission(PBlock& block, int count, Particle** first, Particle** last) const {
    // The block may grant fewer than `count`, so callers must go by the range they get.
    block.getEmitRange(count, first, last);
    return *first != *last;
}

void PEmitter::emit(PBlock& block, PSystem& system) const {
    const kesh::Mat4f current = toSystemSpace(system);
    kesh::Mat4f start = current;
    // The sweep starts where the last emit for this system ended. For a second system it starts at
    // the current place, and the stored transform stays untouched.
    if (!lastSystem) {
        lastSystem = &system;
        previousTransform = current;
    } else if (lastSystem == &system) {
        start = std::exchange(previousTransform, current);
    }

    const float emitDelta = system.getEmitDelta();
    Particle *first, *last;
    // The transform is stored before this return, so a tick without births does not lengthen the
    // next sweep.
    if (!beginEmission(block, emission.getCount(emitDelta), &first, &last))
        return;
    const int k = static_cast<int>(last - first);
    system.maxSizeScale = std::max(sizeScaleMin, sizeScaleMax);

    const float dt = system.getUpdateDelta();
    for (int j = 0; j < k; ++j) {
        Particle& p = first[j];
        const float f = float(j + 1) / float(k);
        // Particles are set back in time, so that moving them on by `dt` brings each to its right
        // age. With both deltas 0.1 and four particles, `back` is 0.025, 0.05, 0.075 and 0.1,
        // which leaves ages of 0.075 down to 0. The last one is born at the end of the tick, where
        // f = 1 gives the current transform.
        const float back = (dt - emitDelta) + f * emitDelta;
        const kesh::Vec3f base = basePoint();
        for (int axis = 0; axis < 3; ++axis) {
            p.velocity[axis] = baseVelocity[axis] + spread(velocitySpread[axis]);
            // Needs the velocity of the line above, to step back along it.
            p.position[axis] = base[axis] + spread(positionSpread[axis]) - p.velocity[axis] * back;
        }
        p.sizeScale = kesh::rrand(sizeScaleMin, sizeScaleMax);
        p.age = -back;
        p.transform(blendMatrices(start, current, f));
    }

    // An emitter that has not moved, or an interval of no length, passes on no motion.
    if (inheritedVelocityFactor == 0 || emitDelta == 0)
        return;
    const kesh::Vec3f here = getLocalPosition();
    const kesh::Vec3f inherited =
        (current.transformPoint(here) - start.transformPoint(here)) * (inheritedVelocityFactor / emitDelta);
    // Added after the transform, as this motion is already in the system's space. An emitter that
    // moved 0.2 in 0.1 seconds passes on 1 a second at a factor of 0.5.
    for (Particle* p = first; p != last; ++p)
        p->velocity += inherited;
}

PBodyEmitter::PBodyEmitter(EffectDriver* driver) : driver(driver) {}

bool PBodyEmitter::beginEmission(PBlock& block, int count, Particle** first, Particle** last) const {
    EffectDriver* const inputs = driver.get();
    inputCount = inputs ? inputs->getNumEffectInputs() : 0;
    // Tested before the block is asked, so that no particle is claimed that would have no place. A
    // true result also means that basePoint can use the driver without a check.
    if (inputCount <= 0)
        return false;
    if (!PEmitter::beginEmission(block, count, first, last))
        return false;
    inputBase = inputs->getEffectInputBase();
    return true;
}

kesh::Vec3f PBodyEmitter::basePoint() const {
    // Successive particles take the inputs in turn, going on from one emit to the next. The test
    // comes before the use because the number of inputs may have shrunk since.
    if (inputCursor >= inputCount)
        inputCursor = 0;
    GenericTransform input;
    driver.get()->getEffectInput(inputBase + inputCursor, &input);
    ++inputCursor;
    if (input.matrixValid)
        return input.matrix.translation();
    return input.componentsValid ? input.translation : kesh::Vec3f{};
}

// The state of one burst, shared by all its branches.
struct PBurstEmitter::Burst {
    PBlock& block;
    int budget;
};

bool PBurstEmitter::allocateTargets(int n) {
    // With n of 0 the old array stays, but the count of 0 alone keeps emit from reading it.
    if (n > 0) {
        targets = std::make_unique<PLocator*[]>(n);
        targetCapacity = n;
    }
    targetCount = 0;
    return true;
}

void PBurstEmitter::emit(PBlock& block, PSystem& system) const {
    if (targetCount == 0)
        return;
    // Several bursts due in one tick make a single one.
    if (bursts.getCount(system.getEmitDelta()) < 1)
        return;

    Burst burst{block, particlesPerBurst};
    const int kinks = kesh::truncateTo(std::floor(kesh::rrand(kinkCountMin, kinkCountMax) + 0.5f));
    // The branches reorder the target array in place, so each burst starts from the order that the
    // last one left.
    rEmit(burst, getLocalPosition(), targets.get(), targetCount, kinks, 0);

    // The new particles are the last ones in the block and still in the emitter's space. With a
    // budget of 100 and 30 left over, the last 70 are transformed.
    const int made = particlesPerBurst - burst.budget;
    Particle* const end = block.getLiveEnd();
    Particle::transformParticles(end - std::min(made, block.liveCount()), end, toSystemSpace(system));
}

// Draws one stretch towards the middle of its targets, then shares them out among branches that
// start at its end. A false result tells the caller to start no more branches.
bool PBurstEmitter::rEmit(Burst& burst, const kesh::Vec3f& from, PLocator** group, int count, int kinks,
                          float carry) const {
    kesh::Vec3f end;
    for (int i = 0; i < count; ++i)
        end += group[i]->getWorldPosition();
    end = getInverse().transformPoint(end / float(count));

    int kinksHere = kinks;
    if (count > 1) {
        const float f = kesh::rrand(forkPointMin, forkPointMax);
        // The stretch takes its share of the kinks, rounded to the nearest, and the branches get
        // the rest: with f = 0.5, five kinks split into 3 and 2.
        kinksHere = kesh::truncateTo(std::floor(f * float(kinks) + 0.5f));
        end = from + (end - from) * f;
    }

    if (kinksHere < 1) {
        emitSegment(burst, from, end - from, end, end - from, carry);
    } else {
        // Each segment goes out as soon as the next kink shows its end tangent.
        kesh::Vec3f p0 = from;
        kesh::Vec3f p1 = generateKink(0, kinksHere, from, end);
        kesh::Vec3f t0 = p1 - p0;
        for (int i = 0; i <= kinksHere; ++i) {
            if (i == kinksHere) {
                emitSegment(burst, p0, t0, p1, p1 - p0, carry);
                break;
            }
            const kesh::Vec3f p2 = i + 1 < kinksHere ? generateKink(i + 1, kinksHere, from, end) : end;
            const kesh::Vec3f a = p1 - p0, b = p2 - p1;
            // Smoothing blends between a corner and a smooth bend. At 0 the curve arrives along
            // `a` and leaves along `b`; at 1 both tangents are their mean.
            const kesh::Vec3f mid = (a + b) / 2;
            const float s = kesh::rrand(smoothingMin, smoothingMax);
            if (!emitSegment(burst, p0, t0, p1, a + (mid - a) * s, carry))
                return false;
            t0 = b + (mid - b) * s;
            p0 = p1;
            p1 = p2;
        }
    }

    if (count > 1 && burst.budget > 0) {
        // The shuffle makes each branch a random set of targets, as the cuts below only divide the
        // array into runs.
        for (int i = 1; i < count; ++i)
            std::swap(group[i], group[kesh::irand(std::uint32_t(i + 1))]);
        const int branches =
            std::min(count, kesh::truncateTo(std::floor(kesh::rrand(branchCountMin, branchCountMax) + 0.5f)));
        const int remaining = kinks - kinksHere;
        int cut = 0;
        for (int j = 1; j < branches; ++j) {
            // Leaves at least one target for each branch still to come: with 5 targets and 3
            // branches, the first cut lies at 3 at the latest.
            const int next = kesh::irand(cut + 1, count - branches + j + 1);
            if (!rEmit(burst, end, group + cut, next - cut, remaining, carry))
                return false;
            cut = next;
        }
        rEmit(burst, end, group + cut, count - cut, remaining, carry);
    }
    return burst.budget > 0;
}

kesh::Vec3f PBurstEmitter::generateKink(int i, int n, const kesh::Vec3f& from, const kesh::Vec3f& to) const {
    const float jitter = kesh::rrand(kinkJitterMin, kinkJitterMax);
    // Even at a jitter of 1 a kink stays in its own part of the way, so kinks keep their order.
    // With n = 3 they lie about 0.25 apart and move by up to 0.125.
    const float h = jitter * 0.5f / float(n + 1);
    const float t = float(i + 1) / float(n + 1) + kesh::rrand(-h, h);
    const kesh::Vec3f d = to - from;
    const kesh::Vec3f p = from + d * t;
    const float angle = kesh::rrand(0.0f, 6.2831855f);
    kesh::Quat4f turn;
    if (d.lengthSquared() * angle >= 1.17549435e-38f)
        turn = kesh::Quat4f(d / d.length() * std::sin(angle / 2), std::cos(angle / 2));
    // Turning one perpendicular about the line by a random angle lets kinks leave it on any side.
    kesh::Vec3f offset = turn.transform(kesh::orthogonalVector(d));
    const float length = kesh::rrand(kinkOffsetMin, kinkOffsetMax);
    // A zero vector has no direction to normalize, so such a kink stays on the line.
    if (offset != kesh::Vec3f{})
        offset = offset.normalized() * length;
    return p + offset;
}

bool PBurstEmitter::emitSegment(Burst& burst, const kesh::Vec3f& p0, const kesh::Vec3f& t0, const kesh::Vec3f& p1,
                                const kesh::Vec3f& t1, float& carry) const {
    const float length = distance(p0, p1);
    // Comes before the divisions by the length, and counts as success so that the path goes on.
    if (length == 0)
        return true;
    const float s = carry / length;
    // The length is that of the straight line, so on a bent segment the gaps only come near
    // `spacing`. A spacing of 0.5 over a length of 10 gives steps of 0.05.
    const float step = spacing / length;
    // A spacing of 0 would put every particle at one place: it asks for the whole budget.
    const int wanted = step > 0 ? kesh::truncateTo(std::floor((1 - s) / step)) : burst.budget;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    const int n = std::clamp(wanted, 0, std::max(burst.budget, 0));
    Particle *first, *last;
    burst.block.getEmitRange(n, &first, &last);
    if (first == last)
        return false;

    const int granted = static_cast<int>(last - first);
    int written = 0;
    float t = s;
    while (t <= 1 && written < granted) {
        Particle& p = first[written++];
        p.position = hermite(p0, t0, p1, t1, t);
        for (int axis = 0; axis < 3; ++axis)
            p.velocity[axis] = baseVelocity[axis] + spread(velocitySpread[axis]);
        p.age = 0;
        p.sizeScale = 1;
        if (written < granted)
            t += step;
    }
    // Gives back what was granted but not written, so that emit can count this burst's particles
    // from the live end.
    burst.block.setLiveEnd(first + written);
    burst.budget -= written;
    carry = (t - 1) * length;
    return burst.budget > 0 && granted == n;
}

}  // namespace vorn
