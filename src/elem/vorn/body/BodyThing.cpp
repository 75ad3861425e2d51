/*
 * Keeps one skeletal body posed from the scheduler and draws it pass by pass. Loading poses the
 * skeleton at once and books the next tick; each tick poses it again and books another, until
 * clearBody breaks the chain. Drawing sets the thing's world matrix first, because the skeleton
 * stays in local space.
 */
#include "elem/vorn/body/BodyThing.h"

#include "elem/gorel/Transforms.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

constexpr int kUpdatePriority = 6;
/// Whatever the size of the body.
constexpr kesh::Vec3f kRenderHalfSize{2, 2, 5};

}  // namespace

BodyThing::BodyThing() {
    useWendleLights(true);
    passMask = RenderFlag::Opaque | RenderFlag::Transparent;
    setPriority(kUpdatePriority);
}

BodyThing::~BodyThing() {
    setEffectDriver(nullptr);
}

bool BodyThing::loadBody(const char* name) {
    clearBody();
    const std::string_view fullName = name;
    // "props/crate/body" becomes "props/crate"; without a "/body", rfind gives npos and the whole
    // name is kept.
    const kesh::PathString resourceName(fullName.substr(0, fullName.rfind("/body")));
    if (s_defaultLoadNotifier)
        s_defaultLoadNotifier(resourceName);
    const auto* resource = findResource<plim::BodyResource>(resourceName);
    if (!resource)
        return false;

    body = std::make_unique<Body>(resource, g_sim->gameScheduler);
    body->syncSkeleton();
    recalcExtents();
    scheduleIn(1);
    return true;
}

void BodyThing::clearBody() {
    body.reset();
    // updateTask uses `body` without a check, so no tick may stay booked once it is gone.
    unschedule();
}

bool BodyThing::setAnim(const char* name, AnimFlags flags) {
    const auto* anim = findResource<plim::BodyAnimResource>(name);
    if (anim && body)
        body->setAnim(anim, flags);
    return anim && body;
}

void BodyThing::clearAnims() {
    if (body)
        body->setAnim(nullptr, {});
}

void BodyThing::setWorldMatrix(const kesh::Mat4f& matrix, const plim::CellSet& cells) {
    worldMatrix = matrix;
    warpCellPosition(matrix.translation(), cells.empty() ? nullptr : g_sim->getCell(cells.front()));
    recalcExtents();
}

void BodyThing::recalcExtents() {
    renderExtents = kesh::BoundingBox::around(getCellPosition(), kRenderHalfSize);
}

void BodyThing::setEffectDriver(EffectDriver* newDriver) {
    if (newDriver == driver.get())
        return;
    if (driver)
        driver->deregisterEffectRenderable(this);
    driver = newDriver;
    if (driver)
        driver->registerEffectRenderable(this);
}

void BodyThing::updateTask() {
    body->syncSkeleton();
    recalcExtents();
    scheduleIn(1);
}

void BodyThing::renderSelf(RenderPass pass, const RenderableInfo&) {
    if (!body || lodAlpha == 0)
        return;
    // `pass` can hold several passes at once; they are drawn in this fixed order.
    for (const RenderPass drawn : {RenderPass::Opaque, RenderPass::Transparent, RenderPass::Dark}) {
        if (!RenderFlags(pass).has(drawn))
            continue;
        const int frame = g_sim->renderer->getFrameNumber();
        // The lights are chosen once a frame, by the first pass that is not dark. The dark test
        // comes first, so a shadow pass does not use up the frame's turn.
        if (drawn != RenderPass::Dark && std::exchange(lightingFrame, frame) != frame)
            updateLights();
        gorel::setWorldMatrix(worldMatrix);
        body->renderSelf(this, drawn != RenderPass::Opaque, drawn == RenderPass::Dark, lodAlpha, 0);
    }
}

void BodyThing::renderSelfShader(RenderPass pass, GameShader* /*shader*/) {
    if (pass == RenderPass::Dark)
        renderSelf(pass, {});
}

}  // namespace vorn
