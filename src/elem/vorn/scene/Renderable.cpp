/*
 * Picks the lights and projected shadows that a drawable is drawn with, and flags it for setup
 * when a new choice differs from the last. It reports either scene lights ranked by LightChoice or
 * four lights of its own, and one shared test keeps the light array and its count on the same
 * side. Shadow links run both ways, so a drawable's list and the shadow's receivers have to change
 * together. Own lights are refitted on each update and, after a change of cell, mixed with the
 * values saved on leaving.
 */
#include "elem/vorn/scene/Renderable.h"

#include "elem/gorel/Light.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vorn {
namespace {

using gorel::Light;

constexpr float kBlendSeconds = 5;
/// The lights of the cells compete for these places; the one after them is for a static light.
constexpr std::size_t kCellLightPlaces = 4;

kesh::DebugOption dbg_useNewLighting("render/use new lighting", 1, 0, 2);
kesh::DebugOption dbg_blendAtCellBounds("render/use new lighting/blend @ cell boundaries", 1, 0, 2);

// The result may point at `fallback` itself, hence the reference: the caller's pointer has to
// outlive the span. With no own cells and a null fallback the span is empty.
std::span<Cell* const> cellsOr(Renderable& drawable, Cell* const& fallback) {
    const std::span<Cell* const> own = drawable.getCells();
    return own.empty() && fallback ? std::span(&fallback, 1) : own;
}

/// Gathers the strongest lights that reach a box.
class LightChoice {
public:
    LightChoice(const kesh::BoundingBox& box, bool critter)
        : box(box), excluded(critter ? Light::Flag::NotForCritters : Light::Flag::OnlyForCritters) {}

    void offerCellLight(Light* light) {
        if (reaches(light))
            maybeAddLight(light, box.center(), 0, kCellLightPlaces);
    }

    // Appends while any place is free, then contests only the last one: after two cell lights,
    // static ones fill places 2, 3 and 4, and later ones can displace only the one at 4. Cell
    // lights therefore have to be offered first.
    void offerStaticLight(Light* light) {
        if (reaches(light))
            maybeAddLight(light, box.clampPoint(light->position), kCellLightPlaces, lights.capacity());
    }

    Renderable::LightList lights;

private:
    bool reaches(const Light* light) const {
        return light && light->isActive() && !light->flags.has(excluded) &&
               box.overlapsSphere(light->center, light->radius);
    }

    /// Appends the light while there are fewer than `capacity`, and else lets it contest the places from `first` on.
    void maybeAddLight(Light* light, const kesh::Vec3f& point, std::size_t first, std::size_t capacity) {
        if (first < lights.size() && std::find(lights.begin() + first, lights.end(), light) != lights.end())
            return;
        const float intensity = light->calculateIntensity(point);
        if (lights.size() < capacity) {
            intensities[lights.size()] = intensity;
            lights.push_back(light);
            return;
        }
        // The places compared are all filled by now. With intensities 5, 2, 7, 3 a cell light of 4
        // replaces the 2, while another of exactly 2 is turned away, so a tie keeps the earlier
        // light.
        float* const weakest = std::min_element(intensities + first, intensities + capacity);
        if (intensity > *weakest) {
            *weakest = intensity;
            lights[weakest - intensities] = light;
        }
    }

    const kesh::BoundingBox& box;
    Light::Flag excluded;
    float intensities[Renderable::kMaxLights]{};
};

kesh::Vec3f blendDirections(const kesh::Vec3f& previous, const kesh::Vec3f& current, float previousShare) {
    constexpr float kTieBreak = 0.01f;
    const kesh::Vec3f sum = previous * previousShare + current * (1 - previousShare);
    // Opposite directions cancel at equal shares: (1, 0, 0) and (-1, 0, 0) at 0.5 sum to zero,
    // which cannot be normalized. Shares of 0.49 and 0.51 give (-0.02, 0, 0), so the current
    // direction wins.
    if (sum != kesh::Vec3f::zero)
        return sum.normalized();
    return (previous * (previousShare - kTieBreak) + current * (1 - previousShare + kTieBreak)).normalized();
}

}  // namespace

Renderable::~Renderable() {
    leaveShadows();
    useWendleLights(false);
}

float Renderable::getMaxDistance() {
    return std::numeric_limits<float>::max();
}

kesh::Quat4f Renderable::getOrient() const {
    return kesh::Quat4f::identity;
}

bool Renderable::reportsWendleLights() const {
    return dbg_useNewLighting && hasWendleLights();
}

Light** Renderable::getLightIndices() {
    return reportsWendleLights() ? wendleLights.data() : lights.data();
}

int Renderable::getLightCount() {
    return reportsWendleLights() ? wendleLightCount : static_cast<int>(lights.size());
}

void Renderable::setLightCount(int count) {
    // A negative count would turn huge in the cast below. The count only ever shrinks: 3 lights
    // stay 3 for a count of 5.
    count = std::max(count, 0);
    if (reportsWendleLights())
        wendleLightCount = std::min(wendleLightCount, count);
    else
        while (lights.size() > static_cast<std::size_t>(count))
            lights.pop_back();
}

void Renderable::getLights(Cell* cell) {
    LightChoice choice(worldBox, isACritter());
    for (const Cell* source : cellsOr(*this, cell)) {
        for (Light* light : source->lights)
            choice.offerCellLight(light);
    }
    for (int i = 0, count = gorel::getStaticLightCount(); i < count; ++i)
        choice.offerStaticLight(gorel::getStaticLight(i));

    if (choice.lights != lights) {
        lights = choice.lights;
        passMask |= RenderFlag::NeedsSetup;
    }
}

void Renderable::updateLightsAndShadows(Cell* cell) {
    // Comes before the early return, so a drawable that stops receiving, or a switch to
    // single-shadow mode, also gives up the shadows it had.
    leaveShadows();
    if (!receivesShadows() || cfg_useSingleShadow)
        return;
    for (const Cell* source : cellsOr(*this, cell)) {
        for (Shadow* candidate : source->shadows) {
            if (!candidate->worldProjected && candidate->bounds.overlaps(getRenderExtents()))
                candidate->fallOn(this);
        }
    }
}

bool Renderable::addShadow(Shadow* received) {
    if (isACritter() && received->caster && received->caster->isACritter())
        return false;
    if (!shadows.contains(received) && shadows.push_back(received))
        passMask |= RenderFlag::NeedsSetup;
    return true;
}

// Leaves `received->receivers` alone, because `leaveReceivers` calls this while walking that list.
// `leaveShadows` erases the entry itself.
void Renderable::removeShadow(Shadow* received) {
    if (shadows.remove(received))
        passMask |= RenderFlag::NeedsSetup;
}

void Renderable::leaveShadows() {
    while (!shadows.empty()) {
        Shadow* const received = shadows.back();
        removeShadow(received);
        std::erase(received->receivers, this);
    }
}

void Renderable::useWendleLights(bool on) {
    if (on == hasWendleLights())
        return;
    for (Light*& light : wendleLights) {
        if (on)
            light = gorel::newLight(0, true, true);
        else
            gorel::deleteLight(std::exchange(light, nullptr));
    }
    wendleLightCount = 0;
    passMask |= RenderFlag::NeedsSetup;
}

void Renderable::updateWendleLighting(Cell* cell) {
    if (!reportsWendleLights() || !cell)
        return;
    // Has to precede the calculation below, which overwrites the lights that the blend starts
    // from. The first cell has no predecessor and takes effect at once.
    if (cell != lightingCell && lightingCell && dbg_blendAtCellBounds)
        beginLightBlend();
    lightingCell = cell;

    kesh::Vec3f unusedDirection;
    const int count =
        cell->lighting.calculateLighting(this, wendleLights, shadow ? shadow->direction : unusedDirection);
    // A mesh hands its lights to its material only when it is set up.
    if (std::exchange(wendleLightCount, count) != count)
        passMask |= RenderFlag::NeedsSetup;

    // The step indexes the light at count - 1 and reads the back of `previousLights`, so neither
    // set may be empty.
    if (blendTime > 0 && count > 0 && !previousLights.empty())
        stepLightBlend();
}

void Renderable::beginLightBlend() {
    // Crossing again during a blend leaves as much time as the old one has run: with 2 of 5
    // seconds left, the new one gets 3. The lights saved below are then the partly blended ones.
    blendTime = blendTime <= 0 ? kBlendSeconds : kBlendSeconds - blendTime;
    previousLights.clear();
    for (const Light* light : std::span(wendleLights).first(wendleLightCount))
        previousLights.push_back({light->color, light->position});
}

void Renderable::stepLightBlend() {
    blendTime -= g_secondsPerUpdateTick;
    const float previousShare = blendTime / kBlendSeconds;
    const auto blendColor = [&](Light& light, const kesh::Color3f& previous) {
        light.color = previous * previousShare + light.color * (1 - previousShare);
    };

    // The last light of each set counts as its ambient one. Lights without a counterpart fade in from black.
    const std::size_t last = wendleLightCount - 1;
    // With 2 previous lights and 4 now, `last` is 3: light 0 blends with previous 0, lights 1 and
    // 2 start from black because previous 1 was the ambient one, and light 3 blends with that.
    for (std::size_t i = 0; i < last; ++i) {
        Light& light = *wendleLights[i];
        if (i + 1 >= previousLights.size()) {
            blendColor(light, {});
            continue;
        }
        blendColor(light, previousLights[i].color);
        light.setDirection(blendDirections(previousLights[i].direction, light.position, previousShare));
    }
    blendColor(*wendleLights[last], previousLights.back().color);
}

}  // namespace vorn
