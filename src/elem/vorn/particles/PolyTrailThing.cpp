/*
 * Records where a moving edge has been and draws that record as a ribbon. addSegment() puts the
 * head into a power-of-two ring, newest first, after filling the gap since the previous one with
 * points on an arc. updateTask() trims the tail, rebuilds the bounds and shifts distances and
 * times back towards zero; renderSelf() trims again and fills vertex buffers that trails share.
 * setTrailTransform() has to come before setLineTransform(), which uses the inverse stored there.
 */
#include "elem/vorn/particles/PolyTrailThing.h"

#include "elem/gorel/Particles.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/geometry/Plane4f.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/particles/ParticleThing.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>

namespace vorn {
namespace {

// Sized for the longest trail, 120 segments of two vertices. The next trail to render overwrites
// the vertices.
struct SharedBuffers {
    std::array<gorel::Vertex, PolyTrailThing::kMaxVertices> vertexData;
    std::array<std::uint16_t, PolyTrailThing::kMaxVertices> indexData;
};

std::unique_ptr<SharedBuffers> s_buffers;

// Removes from p its component along n, which need not be of unit length but must not be zero. For
// p (1, 2, 3) and n (0, 0, 2) the result is (1, 2, 0).
kesh::Vec3f offPlane(const kesh::Vec3f& p, const kesh::Vec3f& n) {
    return p - n * (dot(p, n) / n.lengthSquared());
}

kesh::Vec3f lerpPoints(const kesh::Vec3f& from, const kesh::Vec3f& to, float f) {
    return from + (to - from) * f;
}

}  // namespace

void PolyTrailThing::allocateBuffers() {
    if (s_buffers)
        return;
    s_buffers = std::make_unique<SharedBuffers>();
    // The strip takes its vertices in order, so index i is simply i and never has to be rewritten.
    for (int i = 0; i < kMaxVertices; ++i)
        s_buffers->indexData[i] = static_cast<std::uint16_t>(i);
}

PolyTrailThing::PolyTrailThing() {
    passMask = RenderFlag::Transparent | RenderFlag::Moved;
    if (getScheduler()) {
        // now() counts from this frame, so times begin near 0.
        timeBase = getScheduler()->getCurrentFrame();
        scheduleSoon();
    }
}

PolyTrailThing::~PolyTrailThing() {
    moveToCells(this, cells, {});
    material.uninitialize();
}

float PolyTrailThing::now() const {
    const kesh::Scheduler* scheduler = getScheduler();
    return scheduler ? float(scheduler->getCurrentFrame() - timeBase) * scheduler->getScaledFrameTime() : 0;
}

void PolyTrailThing::setTrailTransform(const kesh::Mat4f& m) {
    trailTransform = m;
    inverseTrailTransform = m.inverse();
}

void PolyTrailThing::setLineTransform(const kesh::Mat4f& m) {
    // Takes the head's frame to the world and on into trail space. The product is stored, so a
    // later setTrailTransform() has no effect on it until this is called again.
    lineMatrix = m * inverseTrailTransform;
}

void PolyTrailThing::setShader(const plim::GameShaderResource* resource) {
    if (resource)
        material.initialize(*resource, this);
}

void PolyTrailThing::setParamMode(int mode) {
    if (mode == int(ParamMode::Distance) || mode == int(ParamMode::Time))
        paramMode = static_cast<ParamMode>(mode);
}

void PolyTrailThing::setRendererCells(const plim::CellSet& newCells) {
    moveToCells(this, cells, newCells);
}

void PolyTrailThing::addSegment() {
    const kesh::Vec3f a = lineMatrix.transformPoint({0, 0, -halfWidth});
    const kesh::Vec3f b = lineMatrix.transformPoint({0, 0, halfWidth});
    kesh::BoundingBox box = getBooBounds();
    const float time = now();
    const float tick = getScheduler() ? getScheduler()->getScaledFrameTime() : 0;
    // The number of in-between segments follows the tick's length, rounded to nearest. Where the
    // first two factors multiply to 0.5, 4 subdivisions give 2.5 after the added half, floored to
    // 2; longer ticks stop at 4.
    int k = static_cast<int>(std::floor(g_updateTicksPerSecond * tick * float(subdivisions) + 0.5f));
    k = k < 1 ? 0 : std::min(k, int(subdivisions));

    const auto addToBox = [&](const kesh::Vec3f& p) { box.addPoint(trailTransform.transformPoint(p)); };
    if (count > 0 && k >= 1) {
        // A copy, because addSingleSegment() moves the head and may replace the ring while the
        // interpolation still starts from this segment.
        const Segment newest = segment(0);
        for (int j = 0; j < k; ++j) {
            // With k at 2 the fractions are 1/3 and 2/3; the head itself is added after the loop.
            const float f = float(j + 1) / float(k + 1);
            kesh::Vec3f ia, ib;
            interpolateSegment(f, newest, a, b, &ia, &ib);
            addSingleSegment(ia, ib, newest.time + (time - newest.time) * f);
            addToBox(ia);
            addToBox(ib);
        }
    }
    addSingleSegment(a, b, time);
    addToBox(a);
    addToBox(b);
    // The box only grows here; updateTask() rebuilds it from the segments that remain.
    setBooBounds(box);
    passMask.set(RenderFlag::Moved);
}

void PolyTrailThing::addSingleSegment(const kesh::Vec3f& a, const kesh::Vec3f& b, float time) {
    float trailDistance = 0;
    if (count > 0) {
        const Segment& newest = segment(0);
        // The edge's travel is the mean of the travel of its two ends. A step shorter than
        // minSpacing adds nothing.
        const float d = (distance(a, newest.a) + distance(b, newest.b)) / 2;
        if (d < minSpacing)
            return;
        // Distances fall towards the head: after a segment at 0, one that is 2 further on gets -2,
        // and updateTask() later shifts the pair to 2 and 0.
        trailDistance = newest.distance - d;
    }
    if (count >= kMaxSegments)
        dropOldest();
    if (count + 1 > capacity) {
        // segment() wraps its index with a mask, so the capacity must be a power of two: the fifth
        // segment takes it from 4 to 8.
        const int grown = static_cast<int>(std::bit_ceil(static_cast<unsigned>(count + 1)));
        std::unique_ptr<Segment[]> larger(new (std::nothrow) Segment[grown]);
        if (larger) {
            // Copying through segment() straightens the ring, newest at 0, and must happen while
            // the old head and capacity still apply.
            for (int i = 0; i < count; ++i)
                larger[i] = segment(i);
            ring = std::move(larger);
            capacity = grown;
            head = 0;
        } else if (count == 0) {
            return;
        } else {
            // Without memory to grow, the oldest segment gives up its slot to the new one.
            dropOldest();
        }
    }
    // The mask wraps below zero: head 0 with a capacity of 8 becomes 7.
    head = (head - 1) & (capacity - 1);
    ring[head] = {a, b, trailDistance, time};
    ++count;
}

// Both edge points swing about the axis on which the edge turned, so interpolated edges follow an arc.
void PolyTrailThing::interpolateSegment(float f, const Segment& previous, const kesh::Vec3f& a1, const kesh::Vec3f& b1,
                                        kesh::Vec3f* a, kesh::Vec3f* b) {
    const kesh::Vec3f& a0 = previous.a;
    const kesh::Vec3f& b0 = previous.b;
    *a = lerpPoints(a0, a1, f);
    *b = lerpPoints(b0, b1, f);
    // The cross product of the old and new edges is the axis of the turn. Edges that are almost
    // parallel give no usable axis and keep the straight interpolation written above.
    const kesh::Vec3f n = cross(b0 - a0, b1 - a1);
    if (n.lengthSquared() < 0.01f)
        return;
    const kesh::Vec3f pa0 = offPlane(a0, n), pa1 = offPlane(a1, n);
    const kesh::Vec3f pb0 = offPlane(b0, n), pb1 = offPlane(b1, n);
    // The plane of points equally far from p and q. A rotation that carries p to q has its axis in
    // this plane, so the planes for the two ends of the edge meet in the axis.
    const auto bisector = [](const kesh::Vec3f& p, const kesh::Vec3f& q) {
        return kesh::Plane4f::through((p + q) / 2, (q - p).normalized());
    };
    kesh::Plane4f first = bisector(pa0, pa1);
    const kesh::Plane4f second = bisector(pb0, pb1);
    kesh::Vec3f centre, direction;
    if (!kesh::intersect(first, second, &centre, &direction)) {
        // Parallel bisectors have no common line. The first then gives way to a plane through the
        // middle of a's path that holds the directions of the old edge and of the axis.
        first = kesh::Plane4f::through((pa0 + pa1) / 2, cross(n, pb0 - pa0));
        if (!kesh::intersect(first, second, &centre, &direction))
            return;
    }
    // Pushes the straight-line point out from the axis to the radius that p0 had. For radii (1, 0)
    // and (0, 1) at f 0.5, the point (0.5, 0.5) moves out to about (0.71, 0.71). Movement along
    // the axis stays linear.
    const auto swing = [&](const kesh::Vec3f& p0, const kesh::Vec3f& p1, kesh::Vec3f* out) {
        const kesh::Vec3f r0 = offPlane(p0 - centre, n);
        const kesh::Vec3f r1 = offPlane(p1 - centre, n);
        const kesh::Vec3f r = lerpPoints(r0, r1, f);
        *out += r.normalized() * r0.length() - r;
    };
    swing(a0, a1, a);
    swing(b0, b1, b);
}

// The length limit never removes the last segment, whose span is 0, but the age limit can empty
// the trail.
void PolyTrailThing::trimTail() {
    if (maxLength > 0)
        while (count > 0 && maxLength < segment(count - 1).distance - segment(0).distance)
            dropOldest();
    if (lifetime > 0) {
        const float cutoff = now() - lifetime;
        while (count > 0 && segment(count - 1).time < cutoff)
            dropOldest();
    }
}

void PolyTrailThing::recalcExtents() {
    // Starts afresh instead of from the current bounds, so that the box can shrink after a trim.
    kesh::BoundingBox box;
    for (int i = 0; i < count; ++i) {
        box.addPoint(trailTransform.transformPoint(segment(i).a));
        box.addPoint(trailTransform.transformPoint(segment(i).b));
    }
    setBooBounds(box);
    passMask.set(RenderFlag::Moved);
}

void PolyTrailThing::updateTask() {
    kesh::Scheduler* scheduler = getScheduler();
    scheduleIn(1);
    trimTail();
    recalcExtents();
    if (count > 0) {
        // Held outside the ring, since the loop's first pass sets segment 0 to zero.
        const float newest = segment(0).distance;
        for (int i = 0; i < count; ++i)
            ring[(head + i) & (capacity - 1)].distance -= newest;
    }
    const std::uint32_t passed = scheduler->getCurrentFrame() - timeBase;
    const auto rebaseAfter = static_cast<std::uint32_t>(scheduler->getScaledFrameRate() * 64);
    // After about 64 seconds the zero of time moves to the current frame. Stored times drop by the
    // same amount, so ages are unchanged: at 65 seconds a time of 64.5 becomes -0.5. This keeps
    // the floats small and therefore precise.
    if (timeBase == 0 || passed > rebaseAfter) {
        const float shift = float(passed) * scheduler->getScaledFrameTime();
        for (int i = 0; i < count; ++i)
            ring[(head + i) & (capacity - 1)].time -= shift;
        timeBase = scheduler->getCurrentFrame();
    }
}

void PolyTrailThing::writeVertices() {
    const float newestParam = parameterOf(segment(0));
    const float span = parameterOf(segment(count - 1)) - newestParam;
    const kesh::Vec3f eye = gorel_internals::g_cameraMatrix.translation();
    for (int i = count - 1; i >= 0; --i) {
        const Segment& s = segment(i);
        const float param = parameterOf(s) - newestParam;
        // Runs from 0 at the newest segment to 1 at the oldest in either mode. Times fall towards
        // the tail, but the signs cancel: newest 5, oldest 3 and a segment at 4 give -1 / -2 =
        // 0.5.
        const float v = span != 0 ? param / span : param;
        const kesh::Vec3f c = startColor + (endColor - startColor) * v;
        const kesh::Color4b color{gorel::particleColorByte(c.x), gorel::particleColorByte(c.y),
                                  gorel::particleColorByte(c.z), 255};
        const Segment& older = segment(std::min(i + 1, count - 1));
        const Segment& newer = segment(std::max(i - 1, 0));
        // The ribbon's direction, from the newer neighbour to the older; at either end the segment
        // itself replaces the missing one. The length does not matter, because both cross products
        // that use it are normalised.
        const kesh::Vec3f d = (older.a + older.b) - (newer.a + newer.b);
        const kesh::Vec3f edge = s.b - s.a;
        const kesh::Vec3f normal = cross(edge, d).normalized();
        kesh::Vec3f first = s.a, second = s.b;
        if (cameraFacing) {
            const kesh::Vec3f middle = (s.a + s.b) / 2;
            kesh::Vec3f side = cross(middle - eye, d);
            // Half the edge's length on each side keeps the width. A zero vector is left alone,
            // and both vertices then fall on the middle.
            if (side != kesh::Vec3f{})
                side = side.normalized() * (edge.length() / 2);
            first = middle - side;
            second = middle + side;
        }
        s_buffers->vertexData[2 * i] = {first, normal, color, {v, 0}, {v, 0}};
        s_buffers->vertexData[2 * i + 1] = {second, normal, color, {v, 1}, {v, 1}};
    }
}

void PolyTrailThing::renderSelf(RenderPass /*pass*/) {
    trimTail();
    if (count < 2)
        return;
    allocateBuffers();
    writeVertices();
    gorel::setWorldMatrix(trailTransform);
    gorel::RenderParams params =
        gorel::RenderParams::plain(plim::PrimType::TriangleStrip, std::span(s_buffers->indexData).first(2 * count),
                                   std::span(s_buffers->vertexData).first(2 * count));
    params.kind = gorel::RenderParams::Kind::Immediate;
    if (const plim::GameShaderResource* resource = material.getResource(); resource && resource->animating != 0)
        material.invalidate();
    material.renderPrimitive(params, passMask.has(RenderFlag::NeedsClipping));
}

}  // namespace vorn
