/*
 * Draws a critter in each render pass and derives its opacity, level of detail and shadow strength
 * from the camera distance. `renderSelf` stores that distance, gets one opacity from `updateFades`
 * and hands it to effects, shadow and held thing before it draws the body. The dark pass goes
 * through `renderSelfShader` instead, with fewer fades and the coarsest model. The ground probes
 * at the end serve the camera and shadows; they are const, yet keep their results in the critter
 * for later calls.
 */
#include "elem/gorel/Transforms.h"
#include "elem/kesh/math/Damper.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/body/DarkShader.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/SmartDamper.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterControl.h"
#include "main/critter/Species.h"
#include "main/framework/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using vorn::RenderFlag;

/// Drop shadows of critters that do not always draw theirs fade out between these distances.
constexpr float kShadowFadeStart = 10.0f;
constexpr float kShadowFadeEnd = 15.0f;
/// The highest level of detail that a body may use.
constexpr int kMaxLod = 4;
/// Seconds in which the level of detail may step by one.
constexpr float kLodStepSeconds = 0.5f;
/// The ground under the camera target moves at once by less than the first and by more than the second.
constexpr float kGroundSnapBelow = 0.001f;
constexpr float kGroundSnapAbove = 2.0f;
constexpr float kGroundEase = 0.125f;
// Applied both upwards and downwards from the bottom of the critter.
constexpr float kGroundProbeReach = 0.25f;

kesh::NeverDestroyed<vorn::GameStateVar> s_nearClipDistance("* critter/near clip distance", 0.15f);
kesh::NeverDestroyed<vorn::GameStateVar> s_nearClipFadeCoeff("* critter/near clip fade coeff", 0.1f);
kesh::NeverDestroyed<vorn::GameStateVar> s_farFadeDistance("* critter/far fade distance", 5.0f);

// At 0 the critter with the player's focus gets no opacity.
kesh::DebugOption dbg_displayMainCharacter("display main character", 1, 0, 2);

kesh::DebugOption& lodOn() {
    static kesh::NeverDestroyed<kesh::DebugOption> s_option("LOD on", 1, 0, 2);
    return *s_option;
}

}  // namespace

float Critter::getMaxDistance() {
    return species->farClip;
}

void Critter::renderSelf(vorn::RenderPass pass, const vorn::RenderableInfo& info) {
    // A hidden critter still casts its shadow, whose silhouette the dark pass draws whatever `visible` says. The
    // opaque pass, which every frame has, keeps that shadow's strength up to date and draws nothing of the critter.
    if (!visible && pass != RenderFlag::Opaque)
        return;
    // Stored first, since the fades, the shadow strength and the level of detail all read it.
    cameraDistance = info.extentDistance;
    if (cameraDistance > species->farClip)
        return;
    float opacity = updateFades();
    if (!visible)
        return updateShadowStrength(opacity);
    // Effects, shadow and held thing get their value before the return at zero opacity. Otherwise
    // they would keep the last one above zero.
    for (vorn::Renderable* renderable : effectRenderables)
        renderable->setLODAlpha(opacity);
    updateShadowStrength(opacity);
    setHeldThingOpacity(opacity);
    if (opacity <= 0)
        return;
    // The x scale of this marker serves as a further opacity factor. It comes after the others
    // have been given theirs, so it affects the body alone.
    if (body && alphaMarker >= 0) {
        opacity *= body->getMarkers()[alphaMarker].values.scale.x;
        if (opacity <= 0)
            return;
    }
    // The level steps in the opaque pass only, and the transparent pass draws with the value it
    // finds.
    if (pass == RenderFlag::Opaque && body)
        updateLod();
    // Reached only by a critter that gets past the distance and opacity checks, so one out of
    // range does not reset its timer here.
    sleepTimer = 0;

    gorel::setWorldMatrix(getWorldMatrix());
    if (pass == RenderFlag::Opaque) {
        updateWendleLighting(getCell());
        if (body)
            body->renderSelf(this, false, false, opacity, lod);
        if (control)
            control->onRender();
    } else if (pass == RenderFlag::Transparent && body) {
        body->renderSelf(this, true, false, opacity, lod);
    }
    lastRenderFrame = gFrameCount;
}

float Critter::updateFades() {
    float opacity = alpha;
    if (vorn::g_sim->playerFocus == this && (g_hidePlayerCameraFocus || !dbg_displayMainCharacter))
        opacity = 0;
    // The target jumps between 0 and 1, and the damper turns that into a gradual fade.
    const float nearTarget = cameraDistance < s_nearClipDistance->get() ? 0.0f : 1.0f;
    smartDamper(nearFade, nearTarget, s_nearClipFadeCoeff->get());
    nearFade = std::clamp(nearFade, 0.0f, 1.0f);
    opacity *= nearFade;
    const float farFade = s_farFadeDistance->get();
    // With a far clip of 50 and a fade of 5, a distance of 48 gives 2 / 5 = 0.4. A fade of zero
    // skips the division.
    if (farFade > 0 && cameraDistance > species->farClip - farFade)
        opacity *= (species->farClip - cameraDistance) / farFade;
    return opacity;
}

void Critter::updateShadowStrength(float opacity) {
    if (!castShadow)
        return;
    float strength = opacity;
    // At a distance of 12 the factor is 1 - 2 / 5 = 0.6, and from 15 on it is 0.
    if (!species->alwaysDrawShadow && cameraDistance > kShadowFadeStart)
        strength *= std::max(0.0f, 1 - (cameraDistance - kShadowFadeStart) / (kShadowFadeEnd - kShadowFadeStart));
    castShadow->strength = strength;
}

void Critter::updateLod() {
    // The last usable index: 2 for a body with three levels.
    const int highest = std::min(body->getLODCount() - 1, kMaxLod);
    int wanted = 0;
    if (lodOn()) {
        // With thresholds 10, 20 and 40, a distance of 25 passes two of them and gives level 2.
        while (wanted < highest && cameraDistance > species->lodThresholds[wanted])
            ++wanted;
    }
    const float lodTarget = static_cast<float>(wanted);
    // At 30 frames a second the step is 1 / 15. The lower limit of 1 keeps a zero frame rate from
    // dividing by zero.
    const float step = 1.0f / (kLodStepSeconds * std::max(gFrameRate, 1.0f));
    lod = lod < lodTarget ? std::min(lod + step, lodTarget) : std::max(lod - step, lodTarget);
    // Keeps the level within one of its target, so a sudden change from 0 to 3 starts at 2 instead
    // of crawling through all the levels.
    lod = std::clamp(lod, lodTarget - 1, lodTarget + 1);
}

void Critter::renderSelfShader(vorn::RenderPass pass, vorn::GameShader* shader) {
    if (!body)
        return;
    gorel::setWorldMatrix(getWorldMatrix());
    if (pass != RenderFlag::Dark)
        return;
    setLightCount(0);
    vorn::setDarkShaderAlpha(alpha * nearFade);
    // The far fade is left out here, and the body's last level is used whatever `lod` says.
    body->renderSelf(this, false, true, alpha * nearFade, static_cast<float>(body->getLODCount() - 1));
    for (vorn::Renderable* renderable : effectRenderables)
        renderable->renderSelfShader(pass, shader);
    // Attached critters draw into the same silhouette, and theirs in turn. The references are
    // weak, so one that has been destroyed reads as null and is skipped.
    for (const auto& attached : attachedCritters)
        if (attached)
            attached->renderSelfShader(pass, shader);
}

// Registering a critter twice makes two entries, and `deregisterAttachedCritter` removes one at a
// time.
void Critter::registerAttachedCritter(Critter* critter) {
    attachedCritters.emplace_back(critter);
}

void Critter::deregisterAttachedCritter(Critter* critter) {
    const auto found = std::find_if(attachedCritters.begin(), attachedCritters.end(),
                                    [critter](const kesh::WeakPtr<Critter>& entry) { return entry.get() == critter; });
    if (found != attachedCritters.end())
        attachedCritters.erase(found);
}

void Critter::updateGroundHeight() const {
    const kesh::Vec3f bottom = getPosition() - kesh::Vec3f{0, 0, bodyZRadius()};
    vorn::SimCollisionResult hit;
    hit.asker = this;
    const kesh::Vec3f reach{0, 0, kGroundProbeReach};
    if (zProbe(bottom + reach, bottom - reach, plim::collision::kSolidWorld, &hit)) {
        const float ground = hit.point.z;
        const float gap = std::abs(ground - groundZ);
        // A gap of 3 is taken over at once, while a gap of 0.8 goes to the damper with 0.8 * 0.125
        // = 0.1.
        if (gap < kGroundSnapBelow || gap > kGroundSnapAbove)
            groundZ = ground;
        else
            kesh::integrate_damper(&groundZ, ground, gap * kGroundEase, 1.0f);
        // Equal heights make `getCameraTargetInfo` report that the critter is not in the air.
        anchorZ = groundZ;
    } else {
        // With no ground in reach the height may only sink: a jump does not raise the camera, but
        // a fall takes it down.
        groundZ = std::min(groundZ, bottom.z);
    }
}

std::optional<float> Critter::findGroundBelow(float reach) const {
    const kesh::Vec3f& from = getPosition();
    // The world stands still between ticks, so the shadow that asks in each cell and frame is answered once a tick.
    const std::uint32_t tick =
        vorn::g_sim && vorn::g_sim->gameScheduler ? vorn::g_sim->gameScheduler->getCurrentFrame() : 0;
    // The answer is reused only for the same tick, place and reach. `known` tells a stored "no
    // ground" from a cache that was never filled.
    if (groundBelow.tick == tick && groundBelow.from == from && groundBelow.reach == reach && groundBelow.known)
        return groundBelow.depth;

    const kesh::Vec3f to = from - kesh::Vec3f{0, 0, bodyZRadius() + reach};
    vorn::SimCollisionResult hit;
    hit.asker = this;
    std::optional<float> depth;
    // Measured from the feet: a centre at 5, a half height of 1 and ground at 2.5 give 1.5.
    if (zProbe(from, to, plim::collision::kSolidWorld, &hit))
        depth = from.z - bodyZRadius() - hit.point.z;
    groundBelow = {tick, from, reach, depth, true};
    return depth;
}

kesh::Vec3f Critter::getCameraTargetPoint() const {
    float headHeight = 0;
    // The difference between two markers, so the critter's own height above the world's zero
    // cancels out.
    if (body)
        headHeight = markerPosition(MARK_HEAD).z - markerPosition(MARK_ANCHOR).z;
    updateGroundHeight();
    return {getPosition().x, getPosition().y, groundZ + headHeight};
}

void Critter::getCameraTargetInfo(vorn::CameraTargetInfo* info) const {
    Thing::getCameraTargetInfo(info);
    // For a critter with a body this call also refreshes `groundZ`, and `anchorZ` when ground is
    // found, so it must precede the comparison below.
    info->point = body ? getCameraTargetPoint() : getPosition();
    info->inAir = anchorZ > groundZ;
}

}  // namespace game
