/*
 * Reduces the lights filed for a cell to a few directional lights and one ambient light for a
 * single drawable. `calculateLighting` weighs each light at the centre of the drawable, sorts them
 * strongest first, assigns the directional lights, steers the shadow and adds the ambient sum
 * last. The system keeps only the filed pointers between calls; the shadow direction is the
 * caller's, and its smoothing works only if the same vector is passed again. A light's type must
 * not change while it is filed, because removal looks it up by type.
 */
#include "elem/vorn/scene/LightingSystem.h"

#include "elem/gorel/Light.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/scene/Renderable.h"

#include <algorithm>

namespace vorn {
namespace {

using gorel::Light;
using kesh::Color3f;
using kesh::Vec3f;

constexpr float kMinIntensity = 0.005f;
constexpr std::size_t kMaxDirectionals = 3;
/// The share of the way to its goal that the shadow direction moves in one call.
constexpr float kShadowSteering = 0.05f;
constexpr Vec3f kUnlitShadowDirection{1, 1, 0};

/// What one light gives at the point being lit.
struct LightContrib {
    Vec3f direction;  ///< towards the light
    float weight;
    Color3f color;

    // Reversed on purpose, so that `std::sort` puts the strongest light first.
    bool operator<(const LightContrib& other) const { return weight > other.weight; }
};

LightContrib weigh(const Vec3f& direction, const Color3f& color) {
    // The mean plus the brightest channel lets saturated lights count for more than their mean:
    // pure red gives 1/3 + 1 = 1.33, while a grey of 0.5 gives 1.
    const float weight = (color.r + color.g + color.b) / 3 + std::max({color.r, color.g, color.b});
    // What is not a number cannot be sorted.
    return {direction, std::isnan(weight) ? 0 : weight, color};
}

Vec3f normalizedOr(const Vec3f& vector, const Vec3f& fallback) {
    return vector == Vec3f::zero ? fallback : vector.normalized();
}

float spotFactor(const Light& light, const Vec3f& away) {
    const float cosine = dot(away, light.position);
    if (cosine < light.outerSpotCosine)
        return 0;
    if (cosine >= light.innerSpotCosine)
        return 1;
    // Reached only when the inner cosine is above the outer one, so the divisor is positive.
    // Between an outer cosine of 0.5 and an inner one of 0.9, a cosine of 0.7 gives 0.5.
    return (cosine - light.outerSpotCosine) / (light.innerSpotCosine - light.outerSpotCosine);
}

void addPointContribution(const Light& light, const Vec3f& point, kesh::StackArray<LightContrib>& contributions) {
    // Keeps the strength finite for a light at the very point.
    constexpr float kMinDistance = 1e-6f;

    Vec3f away = point - light.position;
    // The length must be taken before `away` is normalised. For a light at the very point `away`
    // then becomes (0, 0, -1), so its light comes from +z.
    float intensity = light.calculateIntensity(std::max(away.length(), kMinDistance));
    safeNormalizeVector(away);
    if (light.flags.has(Light::Flag::Spot))
        intensity *= spotFactor(light, away);
    if (intensity >= kMinIntensity)
        contributions.add(weigh(-away, light.color * intensity));
}

// Needs at least one contribution. When the directions cancel out, the first stands in, which is
// the strongest of those passed.
Vec3f meanDirection(std::span<const LightContrib> contributions) {
    Vec3f sum;
    for (const LightContrib& contribution : contributions)
        sum += contribution.direction * contribution.weight;
    return normalizedOr(sum, contributions.front().direction);
}

/// One light from the mean direction that gives what all of them give along it.
LightContrib merge(std::span<const LightContrib> contributions) {
    // The weight stays 0 because `setDirectional` does not read it. Each colour counts by the
    // cosine of its angle to the mean: two white lights at right angles give 0.71 + 0.71 = 1.41,
    // and a light facing away from the mean takes some off.
    LightContrib merged{meanDirection(contributions), 0, {}};
    for (const LightContrib& contribution : contributions)
        merged.color += contribution.color * dot(contribution.direction, merged.direction);
    return merged;
}

/// `share` of `a` with the rest of `b`, from `fallback` when their directions cancel.
LightContrib mix(const LightContrib& a, const LightContrib& b, float share, const Vec3f& fallback) {
    const float rest = 1 - share;
    const Vec3f direction = normalizedOr(a.direction * share + b.direction * rest, fallback);
    const Color3f color = a.color * share * dot(a.direction, direction) + b.color * rest * dot(b.direction, direction);
    return {direction, a.weight * share + b.weight * rest, color};
}

void setLight(Light& light, Light::Type type, const Color3f& color) {
    light.type = type;
    light.setColor(color);
    light.setActive(true);
}

void setDirectional(Light& light, const LightContrib& contribution) {
    setLight(light, Light::Type::Directional, contribution.color);
    light.setDirection(contribution.direction);
}

/// Of four or more, the second and third are cross-blended, so that nothing jumps when they change places. The third
/// contribution is left as its blend.
std::size_t assignDirectionals(std::span<LightContrib> sorted, std::span<Light* const> lights) {
    // Up to three lights are passed on unblended, strongest first.
    if (sorted.size() <= kMaxDirectionals) {
        for (std::size_t i = 0; i < sorted.size(); ++i)
            setDirectional(*lights[i], sorted[i]);
        return sorted.size();
    }
    // Copies, because the third entry is overwritten below while both mixes still need the old
    // values.
    const LightContrib second = sorted[1];
    const LightContrib third = sorted[2];
    const float total = second.weight + third.weight;
    // Weights of 3 and 1 give a share of 0.75: the second light is then three quarters `second`,
    // and the blend for the third is three quarters `third`. At equal weights both are half and
    // half, so swapping the two changes nothing. Two zero weights would divide by zero.
    const float share = total != 0 ? second.weight / total : 0.5f;
    sorted[2] = mix(second, third, 1 - share, third.direction);

    setDirectional(*lights[0], sorted[0]);
    setDirectional(*lights[1], mix(second, third, share, second.direction));
    // Everything from the blended third entry onwards is folded into one light.
    setDirectional(*lights[2], merge(sorted.subspan(2)));
    return kMaxDirectionals;
}

void steerShadow(std::span<const LightContrib> contributions, Vec3f& shadowDirection) {
    Vec3f goal = kUnlitShadowDirection;
    if (!contributions.empty())
        goal = contributions.size() == 1 ? contributions.front().direction : meanDirection(contributions);
    // A goal of (0, 1, 0) moves (1, 0, 0) to (0.95, 0.05, 0). The result is not normalised, and a
    // zero sum keeps the old direction because it would point nowhere.
    const Vec3f steered = goal * kShadowSteering + shadowDirection * (1 - kShadowSteering);
    if (steered != Vec3f::zero)
        shadowDirection = steered;
}

}  // namespace

void safeNormalizeVector(Vec3f& vector) {
    vector = normalizedOr(vector, -Vec3f::unitZ);
}

std::vector<Light*>* LightingSystem::lightsOfType(const Light& light) {
    switch (light.type) {
    case Light::Type::Ambient: return &ambientLights;
    case Light::Type::Point: return &pointLights;
    case Light::Type::Directional: return &directionalLights;
    }
    // Lights of other types belong to no list, so adding or removing them does nothing.
    return nullptr;
}

void LightingSystem::addLight(Light* light) {
    std::vector<Light*>* const list = lightsOfType(*light);
    if (list && !light->flags.has(Light::Flag::NotForCritters))
        list->push_back(light);
}

void LightingSystem::removeLight(Light* light) {
    // Removing a light that was never filed does nothing, and one filed twice loses both entries.
    if (std::vector<Light*>* const list = lightsOfType(*light))
        std::erase(*list, light);
}

void LightingSystem::resetLighting() {
    ambientLights.clear();
    pointLights.clear();
    directionalLights.clear();
}

int LightingSystem::calculateLighting(const Renderable* drawable, std::span<Light* const> lights,
                                      Vec3f& shadowDirection) const {
    static const kesh::DebugOption s_lightsOn("render/use new lighting/lights on", 1, 0, 2);
    static const kesh::DebugOption s_includeAmbient("render/use new lighting/include ambient", 1, 0, 2);
    // Switched off, it touches neither the lights nor the shadow direction.
    if (!s_lightsOn)
        return 0;

    kesh::StackArray<LightContrib> contributions;
    const Vec3f center = drawable->worldBox.center();
    for (const Light* light : pointLights) {
        if (light->isActive())
            addPointContribution(*light, center, contributions);
    }
    // A directional light holds its direction in `position`, and its strength does not depend on
    // the centre.
    for (const Light* light : directionalLights)
        contributions.add(weigh(light->position, light->color));
    std::sort(contributions.begin(), contributions.end());

    std::size_t count = assignDirectionals(contributions.items(), lights);
    // Runs after the assignment, so with four or more lights it sees the blended third
    // contribution.
    steerShadow(contributions.items(), shadowDirection);

    // The ambient light takes the next free entry. With three directional lights and room for only
    // three, it is dropped.
    if (count < lights.size() && s_includeAmbient && !ambientLights.empty()) {
        Color3f ambient;
        for (const Light* light : ambientLights)
            ambient += light->color;
        setLight(*lights[count++], Light::Type::Ambient, ambient);
    }
    return static_cast<int>(count);
}

}  // namespace vorn
