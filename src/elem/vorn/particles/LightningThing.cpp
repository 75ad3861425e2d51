/*
 * Builds jagged lightning as one triangle strip in world space, spread over the ticks of a bolt
 * period. A tick of updateTask starts a new bolt or ages the current one, makes main bolts from
 * the source to the main targets, then grows branches off the finished pieces until the piece
 * allowance is spent. The cursors and the allowance carry unfinished work over to the next tick.
 * setupNewBolt swaps the two buffer pairs, so new geometry goes into one pair while renderSelf
 * draws the other.
 */
#include "elem/vorn/particles/LightningThing.h"

#include "elem/gorel/Transforms.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/nodes/LightningNodes.h"
#include "elem/vorn/particles/ParticleThing.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <limits>

namespace vorn {
namespace {

/// The largest index that a 16-bit strip can address.
constexpr std::size_t kMaxStripVertices = std::numeric_limits<std::uint16_t>::max();

// Adds in 64 bits, where two ints cannot overflow, then clamps. The allowance may already sit at
// the top of the range, and INT_MAX plus 120 must stay INT_MAX, as a negative allowance would stop
// the branches.
int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

LightningThing::LightningThing() {
    passMask = RenderFlag::Transparent | RenderFlag::Moved;
    // Without a scheduler nothing is queued here; setEnabled(true) tries again.
    if (getScheduler())
        scheduleSoon();
}

LightningThing::~LightningThing() {
    moveToCells(this, cells, {});
    material.uninitialize();
}

LightningNodeAttractor* LightningThing::attractor(int i) const {
    return targets[i]->getLocatorNode();
}

// A count of zero or less keeps the present array and capacity and just empties the list.
bool LightningThing::allocateTargets(int n) {
    if (n > 0) {
        targets = std::make_unique<LightningLocatorNode*[]>(n);
        targetCapacity = n;
    }
    targetCount = 0;
    return true;
}

// Targets beyond the allocated capacity are dropped silently.
void LightningThing::addTarget(LightningLocatorNode* target) {
    if (targetCount < targetCapacity)
        targets[targetCount++] = target;
}

void LightningThing::setShader(const plim::GameShaderResource* resource) {
    if (resource)
        material.initialize(*resource, this);
}

void LightningThing::setTransform(const kesh::Mat4f& m) {
    sourceTransform = m;
    recalcExtents();
}

void LightningThing::setEnabled(bool on) {
    const bool was = enabled;
    enabled = on;
    // Runs on the change from on to off alone, so repeated calls do not flip the buffers again.
    // The task ends by itself, because updateTask returns before it reschedules.
    if (!on && was)
        setupNewBolt();
    if (on && !isScheduled() && getScheduler())
        scheduleSoon();
}

void LightningThing::setRendererCells(const plim::CellSet& newCells) {
    moveToCells(this, cells, newCells);
}

void LightningThing::recalcExtents() {
    kesh::BoundingBox box;
    box.addPoint(sourceTransform.transformPoint({}));
    for (int i = 0; i < targetCount; ++i)
        if (attractor(i)->mainTarget)
            box.addPoint(attractor(i)->getTransform().translation());
    setBooBounds(box);
    passMask.set(RenderFlag::Moved);
}

// Gives enabled branch attractors back the catch that generateBranch took from them.
void LightningThing::resetAttractorNodes() {
    for (int i = 0; i < targetCount; ++i) {
        LightningNodeAttractor* a = attractor(i);
        if (a->enabled && !a->mainTarget)
            a->available = true;
    }
}

// A duration of 0 gives no limit.
int LightningThing::periodAllowance() const {
    // Adding a half before truncating rounds to the nearest: 1 piece with a duration of 0.5 gives
    // 120.5, so 120.
    return kesh::truncateTo(float(piecesPerPeriod) / boltDuration * 60 + 0.5f);
}

void LightningThing::setupNewBolt() {
    // The flip must come before the clearing: the pair just filled becomes the shown one, and the
    // pair shown until now is emptied for reuse.
    building ^= 1;
    indexBuffers[building].clear();
    vertexBuffers[building].clear();
    sourcePoint = sourceTransform.transformPoint({});
    boltAge = 0;
    nextTarget = pieceCursor = pointCursor = 0;
    allowance = periodAllowance();
    pieces.clear();
    // Taken once a bolt, so its pieces are widened against the same axis even if the camera turns
    // meanwhile. Without a camera the previous value stays.
    if (const Camera* camera = activeCamera())
        down = -camera->getOrient().transformYAxis();
    material.setGameAlpha(startAlpha);
    resetAttractorNodes();
    recalcExtents();
}

void LightningThing::updateTask() {
    if (!enabled)
        return;
    allowance = saturatingAdd(allowance, periodAllowance());
    // This return precedes scheduleIn, so without targets no further tick is requested here.
    if (targetCount == 0)
        return;
    scheduleIn(1);
    // A duration of 0 passes the first test on every tick. The second starts the first bolt, and
    // tries again while no piece has been made.
    if (boltDuration <= boltAge || pieces.empty()) {
        setupNewBolt();
    } else {
        boltAge += getScheduler()->getScaledFrameTime();
        material.setGameAlpha(startAlpha + (endAlpha - startAlpha) * std::clamp(boltAge / boltDuration, 0.0f, 1.0f));
    }
    const Camera* camera = activeCamera();
    if (!camera)
        return;
    generateMainBolts(camera->getOrient().transformXAxis());
    growBranches();
}

void LightningThing::generateMainBolts(const kesh::Vec3f& cameraRight) {
    for (int i = nextTarget; i < targetCount; ++i) {
        const LightningNodeAttractor* target = attractor(i);
        if (!target->mainTarget)
            continue;
        kesh::Vec3f r{kesh::rrand(-1.0f, 1.0f), kesh::rrand(-1.0f, 1.0f), kesh::rrand(-1.0f, 1.0f)};
        // Normalising puts the end on the sphere of radius reach around the target, not somewhere
        // inside it.
        const kesh::Vec3f end = target->getWorldPosition() + r.normalized() * target->reach;
        const kesh::Vec3f dir = (end - sourcePoint).normalized();
        kesh::Vec3f side = cross(down, dir);
        // The displacement range of main bolts may be lopsided, so the sign of side decides which
        // way they bow.
        if (dot(sourceTransform.row(1), cameraRight) < 0)
            side = -side;

        LightningEvalSegment piece;
        piece.target = end;
        generateBolt(0, piece.points, sourcePoint, end, side, minSegmentLength, 0.5f);
        buildVertBuffer(startWidth, endWidth, piece.points);
        if (pieces.empty() && pieceCursor == 0)
            pointCursor = 0;
        pieces.push_back(std::move(piece));
        // Tested after the push, so a waiting target gets its bolt even when the allowance is
        // already spent. Storing i + 1 keeps the next tick from building this one again.
        if (int(pieces.size()) >= allowance) {
            nextTarget = i + 1;
            return;
        }
    }
    nextTarget = targetCount;
}

// Branches are pieces too, so the walk goes by index and reaches them later in the same pass.
void LightningThing::growBranches() {
    while (int(pieces.size()) < allowance && pieceCursor < int(pieces.size())) {
        const int level = pieces[pieceCursor].level;
        // With the default limit of 1, main bolts branch but their branches do not.
        if (level < maxBranchLevel) {
            if (pointCursor < 1)
                pointCursor = 1;
            // A branch needs a neighbour on both sides, so the end points are left out. The cast
            // keeps size() - 1 from wrapping when a piece has no points.
            for (; pointCursor < int(pieces[pieceCursor].points.size()) - 1; ++pointCursor) {
                // Deeper levels branch less: a chance of 0.3 stays 0.3 on a main bolt and drops to
                // 0.15 on its branches.
                if (kesh::rrand(0.0f, 1.0f) > branchChance / float(level + 1))
                    continue;
                // generateBranch appends to pieces, which may relocate the elements. These
                // references are therefore fetched anew for each branch and must not be used after
                // the call.
                const LightningEvalSegment& piece = pieces[pieceCursor];
                const auto& points = piece.points;
                const LightningSegment point = points[pointCursor];
                generateBranch(level, int(points.size()), piece.target, point, points[pointCursor - 1].position,
                               points[pointCursor + 1].position);
                // The cursors stay where they are, so the next tick's growth starts at this point again.
                if (int(pieces.size()) >= allowance)
                    return;
            }
        }
        pointCursor = 0;
        ++pieceCursor;
    }
}

// Midpoint displacement: the middle is pushed along side and both halves are split again, the push
// scaled by the falloff at each depth. Each leaf stores its start, so points come out in order and
// `to` itself is not stored. An undisplaced length of 8 with a minimum of 3 gives points at 0, 2,
// 4 and 6.
void LightningThing::generateBolt(int level, std::vector<LightningSegment>& points, const kesh::Vec3f& from,
                                  const kesh::Vec3f& to, const kesh::Vec3f& side, float minLength, float scale,
                                  int depth) {
    if (int(points.size()) > kMaxPointsStored || minLength < 0.1f)
        return;
    if (distance(from, to) < minLength || depth >= kMaxDepth) {
        points.push_back({from, 0});
        return;
    }
    float k;
    if (level == 0) {
        k = kesh::rrand(displacementMin, displacementMax);
    } else {
        // Branches swing evenly to both sides: a range of -1 to 3 becomes -2 to 2.
        const float h = (displacementMax - displacementMin) / 2;
        k = kesh::rrand(-h, h);
    }
    const kesh::Vec3f mid = (from + to) / 2 + side * (k * scale);
    generateBolt(level, points, from, mid, side, minLength, scale * displacementFalloff, depth + 1);
    generateBolt(level, points, mid, to, side, minLength, scale * displacementFalloff, depth + 1);
}

void LightningThing::generateBranch(int level, int n, const kesh::Vec3f& target, const LightningSegment& point,
                                    const kesh::Vec3f& previous, const kesh::Vec3f& next) {
    const kesh::Vec3f& p = point.position;
    kesh::Vec3f end;
    bool caught = false;
    // The first free attractor in list order wins, not the nearest, and stays taken until
    // resetAttractorNodes.
    for (int i = 0; i < targetCount && !caught; ++i) {
        LightningNodeAttractor* a = attractor(i);
        if (a->mainTarget || !a->enabled || !a->available)
            continue;
        const kesh::Vec3f q = a->getWorldPosition();
        if (distance(q, p) < a->reach) {
            a->available = false;
            end = q;
            caught = true;
        }
    }
    if (!caught) {
        // Keeps a free branch in proportion to what is left of its parent: with the parent's end
        // 10 from the source and 4 from here, the length drawn is at most 4 before scaling.
        const float maxLength = std::min(distance(target, sourcePoint), distance(target, p));
        const kesh::Vec3f t = (p - previous).normalized();
        const kesh::Vec3f u = p - next;
        // The part of u at right angles to t. It points to the outside of the parent's bend, and
        // is zero where the parent runs straight.
        const kesh::Vec3f w = cross(cross(t, u), t);
        const float s = kesh::rrand(0.0f, 1.0f);
        const kesh::Vec3f direction = w + (t - w) * s;
        const float length = kesh::rrand(0.1f, maxLength);
        end = p + direction * (length * branchLengthScale);
    }
    const float l = distance(end, p);
    const kesh::Vec3f side = cross(down, end - p).normalized();

    LightningEvalSegment branch;
    branch.level = static_cast<std::uint8_t>(level + 1);
    branch.target = end;
    // The minimum follows the parent's point count: 4 units off a 16-point parent gives 0.25.
    // Below 0.1 generateBolt stores nothing, yet the empty branch still uses up allowance.
    generateBolt(level + 1, branch.points, p, end, side, l / float(n), 0.5f);
    buildVertBuffer(point.width * 0.5f, 0, branch.points);
    pieces.push_back(std::move(branch));
}

void LightningThing::buildVertBuffer(float fromWidth, float toWidth, std::vector<LightningSegment>& points) {
    std::vector<gorel::Vertex>& vertices = vertexBuffers[building];
    std::vector<std::uint16_t>& indices = indexBuffers[building];
    const std::size_t c = points.size();
    // A strip needs two points, and every index must fit in 16 bits.
    if (c < 2 || vertices.size() + 2 * c > kMaxStripVertices)
        return;
    const bool joinsPrevious = !indices.empty();
    kesh::Vec3f dir;
    for (std::size_t i = 0; i < c; ++i) {
        LightningSegment& point = points[i];
        // Dividing by c stops the taper one step short of toWidth: four points from 1 to 0 get 1,
        // 0.75, 0.5 and 0.25 before flicker.
        point.width =
            (fromWidth + (toWidth - fromWidth) * float(i) / float(c)) * kesh::rrand(widthFlickerMin, widthFlickerMax);
        // The last point has no successor and reuses the direction before it.
        if (i + 1 < c)
            dir = points[i + 1].position - point.position;
        const kesh::Vec3f side = cross(down, dir).normalized() * point.width;
        const float u = float(i % 2);
        for (const float v : {0.0f, 1.0f}) {
            const kesh::Vec3f position = v == 0 ? point.position + side : point.position - side;
            const auto index = static_cast<std::uint16_t>(vertices.size());
            vertices.push_back({position, down, {255, 255, 255, 255}, {u, v}, {0, 0}});
            // Doubled indices make zero-area triangles that join the pieces in one strip. Two
            // pieces of two points give 0 1 2 3 3 4 4 5 6 7 7, so each piece starts at an even
            // place and keeps the same winding.
            if (joinsPrevious && i == 0 && v == 0)
                indices.push_back(index);
            indices.push_back(index);
        }
    }
    indices.push_back(indices.back());
}

void LightningThing::renderSelf(RenderPass /*pass*/) {
    const auto& vertices = vertexBuffers[shown()];
    const auto& indices = indexBuffers[shown()];
    // Vertices and indices are filled together, so this test also protects the size() - 1 below,
    // which drops the last doubled index.
    if (!enabled || vertices.empty())
        return;
    gorel::setWorldMatrix(kesh::Mat4f::identity);
    gorel::RenderParams params = gorel::RenderParams::plain(plim::PrimType::TriangleStrip,
                                                            std::span(indices).first(indices.size() - 1), vertices);
    params.kind = gorel::RenderParams::Kind::Immediate;
    if (const plim::GameShaderResource* resource = material.getResource(); resource && resource->animating != 0)
        material.invalidate();
    material.renderPrimitive(params, passMask.has(RenderFlag::NeedsClipping));
}

}  // namespace vorn
