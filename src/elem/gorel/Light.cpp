/*
 * Creates lights, keeps the listed ones in a registry, and turns an array of them into the
 * lighting state sent through GXShadow. The setters derive what activateLights later reads: a
 * point light works by its falloff, the other types by their intensity. Static lights are also
 * found through a second list that holds their ids, so the ids in that list and in the lights must
 * change together. The view matrix has to be current before activateLights, because lights are
 * sent in view space.
 */
#include "elem/gorel/Light.h"

#include "elem/gorel/GXShadow.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/NeverDestroyed.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace gorel {
namespace {

using namespace gorel_internals;

constexpr std::size_t kAlignment = 32;
constexpr std::size_t kReservedLights = 16;
constexpr float kFaintestIntensity = 0.001f;
/// A point light's intensity times this is the square of the distance at which it has full strength.
constexpr float kPointIntensityScale = 0.0001f;
/// In those distances; the strength there is a ninth.
constexpr float kPointLightReach = 3;
constexpr int kMaxDirectionalLights = 3;
constexpr int kMaxPointLights = 2;

struct Registry {
    std::vector<Light*> lightList;     ///< in the order of creation
    std::vector<int> staticLightList;  ///< ids
};

Registry& registry() {
    static kesh::NeverDestroyed<Registry> s_registry;
    return *s_registry;
}

// Moves the higher static ids down by one, in the id list and in the lights alike, since
// getStaticLight goes from one to the other. With static ids 1, 2 and 3, removing 2 turns 3 into
// 2. Lights that are not static keep their ids.
void closeGapInStaticIds(int removedId) {
    auto& [lightList, staticLightList] = registry();
    if (const auto entry = std::ranges::find(staticLightList, removedId); entry != staticLightList.end())
        staticLightList.erase(entry);
    for (int& id : staticLightList)
        id -= id >= removedId;
    for (Light* light : lightList)
        light->id -= light->flags.has(Light::Flag::Static) && light->id >= removedId;
}

gx::Light hardwareLight(const Light& light, platform::Rgba8 color) {
    if (light.type == Light::Type::Directional) {
        // A directional light keeps its direction in position, so it is turned by the view but not
        // shifted.
        const auto [x, y, z] = g_viewMatrix.transformVector(light.position);
        return {.color = color, .position = {x, y, z}, .directional = true, .strength = light.intensity};
    }
    const auto [x, y, z] = g_viewMatrix.transformPoint(light.position);
    return {.color = color, .position = {x, y, z}, .constantFalloff = 0, .squareFalloff = light.falloff};
}

}  // namespace

void* Light::operator new(std::size_t size) {
    // The file and line passed on are those of this line, so a failure report from a plain new
    // does not name the caller.
    return operator new(size, kesh::kCurrentHeap, __FILE__, __LINE__);
}

void* Light::operator new(std::size_t size, int heap, const char* file, int line) {
    void* memory = kesh::kesh_aligned_malloc(kAlignment, size, heap);
    if (!memory)
        kesh::die("Out of memory for a light at %s:%d.", file, line);
    return memory;
}

void Light::operator delete(void* memory) {
    kesh::kesh_aligned_free(memory);
}

// The language calls this form when a constructor throws after the matching placement new.
void Light::operator delete(void* memory, int, const char*, int) {
    kesh::kesh_aligned_free(memory);
}

void Light::initLights() {
    // Saves early reallocations; the lists can still grow past this number.
    registry().lightList.reserve(kReservedLights);
    registry().staticLightList.reserve(kReservedLights);
}

// Below a magnitude of 0.001 the light goes inactive with radius 0, and its falloff and intensity
// keep their earlier values.
void Light::setIntensity(float value) {
    flags.set(Flag::Negative, value < 0);
    flags.set(Flag::Changed);
    value = std::fabs(value);
    setActive(value >= kFaintestIntensity);

    if (!isActive()) {
        radius = 0;
    } else if (type == Type::Point) {
        // A value of 40000 gives 4 after scaling: falloff is 0.25, strength is 1 at distance 2,
        // and the radius is 6, where the strength is 1 / (0.25 x 36), a ninth.
        falloff = 1 / (value * kPointIntensityScale);
        radius = kPointLightReach * std::sqrt(value * kPointIntensityScale);
    } else if (type == Type::Ambient || type == Type::Directional) {
        intensity = value;
        radius = kUnbounded;
    }
}

void Light::setColor(const kesh::Color3f& value) {
    if (value == kesh::Color3f())
        setActive(false);
    // The sign comes from the flag that setIntensity leaves, so the intensity has to be set first.
    color = flags.has(Flag::Negative) ? -value : value;
}

void Light::setPos(const kesh::Vec3f& value) {
    if (type != Type::Point)
        return;
    position = center = value;
    flags.set(Flag::Changed);
}

void Light::setDirection(const kesh::Vec3f& direction) {
    if (type != Type::Directional)
        return;
    position = direction;
    flags.set(Flag::Changed);
}

void Light::setOrient(const kesh::Quat4f& orientation) {
    setDirection(orientation.transformZAxis());
}

// The result is not capped at 1: with a falloff of 0.25, distance 1 gives 4.
float Light::calculateIntensity(float distance) const {
    return 1 / (falloff * distance * distance);
}

float Light::calculateIntensity(const kesh::Vec3f& point) const {
    return 1 / (falloff * distanceSquared(point, center));
}

Light* newLight(int id, bool isStatic, bool unlisted) {
    auto* light = new Light;
    light->flags.set(Light::Flag::Static, isStatic);
    light->id = id;
    if (unlisted)
        return light;

    registry().lightList.push_back(light);
    if (isStatic) {
        // Replaces the caller's id with the count after the insertion, so a static light added to
        // two listed ones gets id 3. Other lights, and unlisted ones, keep the id passed in.
        light->id = getLightCount();
        registry().staticLightList.push_back(light->id);
    }
    return light;
}

void deleteLight(Light* light) {
    // An unlisted light is not found here, so deleting it leaves the static ids alone.
    if (std::erase(registry().lightList, light) && light->flags.has(Light::Flag::Static))
        closeGapInStaticIds(light->id);
    delete light;
}

Light* getLightByIndex(int id) {
    const auto& lights = registry().lightList;
    // Searches by id, not by position, and takes the earliest created match.
    const auto found = std::ranges::find(lights, id, &Light::id);
    return found != lights.end() ? *found : nullptr;
}

Light* getStaticLight(int index) {
    return index >= 0 && index < getStaticLightCount() ? getLightByIndex(registry().staticLightList[index]) : nullptr;
}

int getLightCount() {
    return registry().lightList.size();
}

int getStaticLightCount() {
    return registry().staticLightList.size();
}

kesh::Color4f activateLights(int count, Light* const* lights, const kesh::Color4fa& diffuse,
                             const kesh::Color4fa& ambientReflectance, const kesh::Color4fa& emissive,
                             bool noVertexColor) {
    gx::Lighting lighting{.ambientFromVertex = !noVertexColor};
    kesh::Color3f ambientSum;
    int directionalCount = 0, pointCount = 0;
    g_primaryLightDir = kesh::Vec3f::unitZ;

    for (const Light* light : std::span(lights, count)) {
        if (light->type == Light::Type::Ambient) {
            ambientSum += light->color * light->intensity;
            continue;
        }
        const bool directional = light->type == Light::Type::Directional;
        int& taken = directional ? directionalCount : pointCount;
        // Holds the direction before the view transform. The count rises only when a light is
        // sent, so a directional light that comes out black gives way to the next one.
        if (directional && taken == 0)
            g_primaryLightDir = light->position;

        const platform::Rgba8 color = toBytes({light->color * diffuse.rgb(), 1});
        // Lights beyond three directional and two point ones are skipped, so the order of the
        // array decides which count. Black ones take no place: a pure red light on a pure green
        // material multiplies to zero.
        if (taken < (directional ? kMaxDirectionalLights : kMaxPointLights) && (color.r || color.g || color.b)) {
            lighting.lights[lighting.lightCount++] = hardwareLight(*light, color);
            ++taken;
        }
    }

    const kesh::Color4f ambient(ambientSum * ambientReflectance.rgb() + emissive.rgb(), 1);
    if (noVertexColor)
        lighting.ambient = toBytes(ambient);
    GXShadow::setLighting(lighting);
    // The ambient term travels one way only: inside the lighting state when there is no vertex
    // colour, otherwise as the return value.
    return noVertexColor ? kesh::Color4f::BLACK : ambient;
}

}  // namespace gorel
