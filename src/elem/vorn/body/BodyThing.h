// A skeletal body as a drawable thing of the world, for props and set pieces.
#pragma once

#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/world/RenderableThing.h"

#include <memory>

namespace vorn {

/// While it has a body, it animates it every tick. The skeleton stays in the thing's own space.
class BodyThing : public RenderableThing {
public:
    using LoadNotifier = void (*)(const char* name);

    BodyThing();
    ~BodyThing() override;

    /// The function is told the name of every body that is about to be looked up; null for none.
    static void registerLoadNotification(LoadNotifier notifier) { s_defaultLoadNotifier = notifier; }

    /// The name is cut at its last "/body". False, leaving the thing empty, when no loaded file has the body.
    bool loadBody(const char* name);
    void clearBody();
    Body* getBody() const { return body.get(); }

    /// False without a body, or when no loaded file has the animation.
    bool setAnim(const char* name, AnimFlags flags);
    /// Fades every animation out.
    void clearAnims();

    /// Puts the thing into the first of `cells`.
    void setWorldMatrix(const kesh::Mat4f& matrix, const plim::CellSet& cells);
    const kesh::Mat4f& getWorldMatrix() const { return worldMatrix; }
    /// The driver treats the thing as one of its own drawables.
    void setEffectDriver(EffectDriver* newDriver);
    void updateLights() { updateWendleLighting(getCell()); }

    void updateTask() override;
    void setLODAlpha(float alpha) override { lodAlpha = alpha; }
    using Renderable::renderSelf;
    void renderSelf(RenderPass pass, const RenderableInfo& info) override;
    /// The dark pass draws the silhouette that its shadow is made from.
    void renderSelfShader(RenderPass pass, GameShader* shader) override;
    const kesh::BoundingBox& getRenderExtents() const override { return renderExtents; }
    bool isACritter() override { return true; }

private:
    static inline LoadNotifier s_defaultLoadNotifier = nullptr;

    void recalcExtents();

    kesh::Mat4f worldMatrix;
    std::unique_ptr<Body> body;
    kesh::WeakPtr<EffectDriver> driver;
    float lodAlpha = 1;
    kesh::BoundingBox renderExtents;
    int lightingFrame = -1;  ///< the renderer's frame for which the lights were chosen
};

}  // namespace vorn
