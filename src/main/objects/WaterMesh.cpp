/*
 * Animates a water surface by rewriting the vertices of its mesh in place. Construction keeps a
 * copy of the loaded vertices, derives rest positions from them and reads the waves from the
 * owner's attributes and the config table. The task then runs again at every tick: it marks the
 * meshes for setup, recomputes the vertices from the rest state if the surface is near and in view
 * of the tests, and moves the wave clocks on. All surfaces share one sine table, and the
 * destructor puts the loaded vertices back.
 */
#include "main/objects/WaterMesh.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/CollisionResult.h"
#include "elem/records/RenderMeshData.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace game {
namespace {

/// Positions are cut to this grid as they are loaded.
constexpr float kRestGrid = 16384.0f;
constexpr int kSineSteps = 16;
constexpr float kSineStep = kesh::kTwoPi / kSineSteps;

struct SineEntry {
    float sin, cos;
    float dsin, dcos;  ///< this entry minus the one before it
};

/// Built by the first surface made. The differences are backward ones, though the lookup steps forward from an entry;
/// the waves' shape is what the two rules give together.
std::array<SineEntry, kSineSteps> s_sineTable;
bool firstCall = true;

// Needs two passes, because entry 0 takes its difference from entry 15, which must be filled by
// then: 0 - sin(337.5 degrees) is about 0.383.
void buildSineTable() {
    for (int i = 0; i < kSineSteps; ++i)
        s_sineTable[i] = {std::sin(i * kSineStep), std::cos(i * kSineStep), 0.0f, 0.0f};
    for (int i = 0; i < kSineSteps; ++i) {
        const SineEntry& before = s_sineTable[(i + kSineSteps - 1) % kSineSteps];
        s_sineTable[i].dsin = s_sineTable[i].sin - before.sin;
        s_sineTable[i].dcos = s_sineTable[i].cos - before.cos;
    }
}

/// Surfaces farther than this from the camera stand still.
vorn::GameStateVar s_maxDistSqFromPlayer("* water mesh/maxDistSq from player", 400.0f);
kesh::DebugOption sWater("enable water", 1, 0, 2);

const struct RegisterWater {
    RegisterWater() { vorn::registerPlatformFactory("water", WaterMesh::newWaterMesh); }
} s_register;

// With steps of 1/16384, 1.00005 becomes 16384.8, is cut to 16384 and comes back as 1.0.
// Coordinates must stay within about 131072 either way to fit the 32-bit integer.
float cutToGrid(float value) {
    return static_cast<float>(kesh::truncateTo<std::int32_t>(value * kRestGrid)) * (1.0f / kRestGrid);
}

/// One Newton step from the classic first guess.
float fastInverseSqrt(float x) {
    // Halving the bits of a float roughly halves its exponent, which gives the first guess. For x
    // = 1 the guess is about 0.966 and the result about 0.998, so normals come out very slightly
    // short.
    const float y = std::bit_cast<float>(0x5f3759dfu - (std::bit_cast<std::uint32_t>(x) >> 1));
    return y * (1.5f - 0.5f * x * y * y);
}

/// The vertices of the finest level of the first mesh, which must be plain ones to be animated.
std::span<plim::VerboseVertex> verticesOf(const vorn::PlatformInit& init) {
    if (init.meshCount < 1 || !init.meshes || init.meshes[0].lodCount < 1)
        return {};
    const plim::RenderMeshResource* mesh = init.meshes[0].lods.get()[0].mesh.get();
    // The plain-format test must come before the cast below, which reads the raw buffer as
    // VerboseVertex records.
    if (!mesh || !mesh->geometry.isPlain() || mesh->geometry.vertexCount <= 0)
        return {};
    // The surface animates its own record in place, as the renderer draws it from there.
    auto* vertices = static_cast<plim::VerboseVertex*>(const_cast<void*>(mesh->geometry.vertices.get()));
    return vertices ? std::span(vertices, static_cast<std::size_t>(mesh->geometry.vertexCount))
                    : std::span<plim::VerboseVertex>();
}

}  // namespace

// The wavelength must not be 0; readWaves leaves such waves out. Speed 2 and wavelength 4 give a
// wave number of 0.25 and a frequency of 0.5, one cycle in 2 seconds.
Wave::Wave(const kesh::Vec3f& direction, float speed, float wavelength, float height)
    : direction(direction.normalized()), speed(speed), waveNumber(1.0f / wavelength), frequency(speed / wavelength),
      height(height) {}

// Drops one whole period, which leaves the phase unchanged and keeps the time small enough for
// float precision. At frequency 0.5, a time of 2.02 becomes 0.02.
void Wave::incrementTime(float dt) {
    time += dt;
    if (time > 1.0f / frequency)
        time -= 1.0f / frequency;
}

// The copy in loaded is made from vertexData, so vertexData must be declared before it in the
// class: members are initialised in declaration order.
WaterMesh::WaterMesh(const vorn::PlatformInit& init)
    : WendlePlatform(init), vertexData(verticesOf(init)), loaded(vertexData.begin(), vertexData.end()),
      waterActiveAttr(ownerAttr("wendleWaterActive")) {
    if (std::exchange(firstCall, false))
        buildSineTable();
    for (vorn::RenderMeshInstance& mesh : getMeshes())
        mesh.useImmediateVertices = true;
    restVertices.reserve(loaded.size());
    for (const plim::VerboseVertex& vertex : loaded) {
        const kesh::Vec3f p = vertex.position;
        restVertices.push_back({{cutToGrid(p.x), cutToGrid(p.y), cutToGrid(p.z)}, vertex.normal});
    }
    readWaves();
    scheduleIn(1);
}

WaterMesh::~WaterMesh() {
    // The animation wrote into the mesh's own record, which would otherwise keep the last wave
    // shape.
    std::copy(loaded.begin(), loaded.end(), vertexData.begin());
}

// The list ends at the first gap: with names 1 and 3 set, wave 3 is never read. Only wave 1 falls
// back to "default". An unknown table or a zero direction also ends the list, while a zero
// wavelength skips just that wave.
void WaterMesh::readWaves() {
    for (int n = 1; n <= kMaxWaves; ++n) {
        const char* name = ownerString(("wendleWaveName" + std::to_string(n)).c_str());
        if (!name && n > 1)
            return;
        vorn::ConfigTable wave("waterMesh");
        if (!wave.findSubTable(name ? name : "default"))
            return;
        const kesh::Vec3f direction(wave.getFloat("x", 0.0f), wave.getFloat("y", 0.0f), wave.getFloat("z", 0.0f));
        if (direction == kesh::Vec3f::zero)
            return;
        const float wavelength = wave.getFloat("wavelength", 1.0f);
        // A wave without length would fill the surface with infinities; it is left out.
        if (wavelength == 0.0f)
            continue;
        waves.push_back(Wave(direction, wave.getFloat("speed", 1.0f), wavelength, wave.getFloat("height", 1.0f)));
    }
}

void WaterMesh::updateTask() {
    // Rescheduled before the early returns below, so that a pause does not end the task.
    scheduleIn(1);
    if (vertexData.empty())
        return;
    for (vorn::RenderMeshInstance& mesh : getMeshes()) {
        mesh.useImmediateVertices = true;
        mesh.passMask |= vorn::RenderFlag::NeedsSetup;
    }
    const float dt = getScheduler()->getScaledFrameTime();
    // A surface that stands still keeps its clocks running, so its waves resume where they would
    // have been. The debug switch below returns without advancing them and so freezes the waves.
    if (!isAnimated()) {
        advanceClocks(dt);
        return;
    }
    if (!sWater)
        return;
    animate();
    advanceClocks(dt);
}

bool WaterMesh::isAnimated() const {
    if (!(ownerValue(waterActiveAttr, 1.0f) > 0.0f))
        return false;
    const std::span<vorn::RenderMeshInstance> meshes = getMeshes();
    const vorn::Renderer* renderer = vorn::g_sim->renderer;
    if (meshes.empty() || !renderer || meshes.front().frameStamp != renderer->getFrameNumber())
        return false;
    const vorn::Camera* camera = vorn::g_sim->cameraStack ? vorn::g_sim->cameraStack->getActiveCamera() : nullptr;
    if (!camera)
        return false;
    const kesh::BoundingBox& bounds = getBooBounds();
    const kesh::Vec3f eye = camera->getPos();
    // Measured to the clamped point of the bounds, not to their centre, so a large surface moves
    // while the camera is near its edge. The starting limit of 400 is a squared distance, 20
    // units.
    return kesh::distanceSquared(eye, bounds.clampPoint(eye)) <= s_maxDistSqFromPlayer.get();
}

// Starts from the rest vertices each time, so errors do not build up from frame to frame. Phases
// use the rest position too, so the order of the waves does not alter their phases.
void WaterMesh::animate() {
    for (std::size_t v = 0; v < restVertices.size(); ++v) {
        kesh::Vec3f position = restVertices[v].position;
        kesh::Vec3f normal = restVertices[v].normal;
        for (const Wave& wave : waves) {
            const float cycles =
                kesh::dot(restVertices[v].position, wave.direction) * wave.waveNumber + wave.time * wave.frequency;
            // The dot product can be negative; the positive remainder keeps the table index from
            // going below 0. The clamp that follows catches a phase that rounds up to a full turn.
            const float phase = kesh::positiveMod(cycles * kesh::kTwoPi, kesh::kTwoPi);
            const int i =
                std::clamp(static_cast<int>(std::floor(phase / kesh::kTwoPi * kSineSteps)), 0, kSineSteps - 1);
            const float f = (phase - i * kSineStep) * (1.0f / kSineStep);
            // At 0.28125 of a turn the phase is 4.5 steps, so i is 4 and f is 0.5. The sine
            // becomes 1 + 0.5 * 0.076, about 1.038, so a crest can rise a little above the wave's
            // height.
            const SineEntry& entry = s_sineTable[i];
            position.z += wave.height * (entry.sin + f * entry.dsin);
            // The tilt does not depend on the wave's height or length, only on its direction and
            // phase.
            normal += wave.direction * (entry.cos + f * entry.dcos);
        }
        normal *= fastInverseSqrt(kesh::dot(normal, normal));
        vertexData[v].position = position;
        vertexData[v].normal = normal;
    }
}

void WaterMesh::advanceClocks(float dt) {
    for (Wave& wave : waves)
        wave.incrementTime(dt);
}

// Ignores the type it is given: the surface always reports the same two collision flags.
void WaterMesh::setGroundType(const plim::GroundType& /*type*/) {
    WendlePlatform::setGroundType({.flags = plim::collision::kAny | plim::collision::kHasDepth});
}

vorn::Platform* WaterMesh::newWaterMesh(const vorn::PlatformInit& init) {
    return newPlatform<WaterMesh>(init);
}

}  // namespace game
