/*
 * Holds the look of a particle system in a shader record and hands it to gorel::renderParticles
 * together with a range of particles. The setters fill that record, and render adds the time since
 * the last update before drawing. Depth sorting reorders the particles themselves, so it has to
 * run before render to affect the draw.
 */
#include "elem/vorn/particles/PRenderer.h"

#include "elem/gorel/Transforms.h"

#include <algorithm>

namespace vorn {

void PRState::depthSortParticles(Particle* first, Particle* last) {
    if (first == last)
        return;
    using namespace gorel_internals;
    // Carries the view direction back into the particles' space, so one dot product per particle
    // gives its depth. The world and view matrices must be set beforehand, and hold no scale for
    // inverseRigid to be right. The camera position is left out, as it would shift all keys
    // equally.
    const kesh::Vec3f view = (g_worldMatrix * g_viewMatrix).inverseRigid().transformVector({0, 0, -1});
    for (Particle* p = first; p != last; ++p)
        p->depthKey = dot(view, p->position);
    // Farthest first, so that nearer particles blend over those behind.
    std::sort(first, last, [](const Particle& a, const Particle& b) { return a.depthKey > b.depthKey; });
}

PNodeRenderer::PNodeRenderer() {
    // Mode 3 maps to AlphaBlend in the table of setBlendMode.
    setBlendMode(3);
    setMaxSizeMode(0);
}

int PNodeRenderer::render(Particle* first, Particle* last, float timeSinceUpdate, float maxSizeScale,
                          kesh::Vec3f& nearestPoint) const {
    shader.timeSinceUpdate = timeSinceUpdate;
    return gorel::renderParticles(&shader, static_cast<int>(last - first), first, maxSizeScale, maxSizeMode,
                                  nearestPoint);
}

void PNodeRenderer::doDepthSort(Particle* first, Particle* last) const {
    if (isDepthSort())
        PRState::depthSortParticles(first, last);
}

float PNodeRenderer::getMaxSize() const {
    return std::max(shader.startSize, shader.endSize);
}

void PNodeRenderer::setTextures(const plim::SurfaceResource* first, const plim::SurfaceResource* /*second*/) {
    shader.texture = first;
}

void PNodeRenderer::setColors(const kesh::Color4f& start, const kesh::Color4f& end) {
    shader.startColor = {start.r, start.g, start.b};
    shader.endColor = {end.r, end.g, end.b};
    shader.startAlpha = start.a;
    shader.endAlpha = end.a;
}

void PNodeRenderer::setSizes(float start, float end) {
    shader.startSize = start;
    shader.endSize = end;
}

void PNodeRenderer::setColorAge(float start, float end) {
    shader.colorAgeStart = start;
    shader.colorAgeEnd = end;
}

void PNodeRenderer::setAlphaAge(float start, float end) {
    shader.alphaAgeStart = start;
    shader.alphaAgeEnd = end;
}

void PNodeRenderer::setSizeAge(float start, float end) {
    shader.sizeAgeStart = start;
    shader.sizeAgeEnd = end;
}

// Node modes 3 and 4 are the other way round from the blend modes.
void PNodeRenderer::setBlendMode(int mode) {
    using plim::ShaderBlendMode;
    constexpr ShaderBlendMode kModes[] = {
        ShaderBlendMode::Opaque,        ShaderBlendMode::Multiply, ShaderBlendMode::DoubleMultiply,
        ShaderBlendMode::AlphaBlend,    ShaderBlendMode::Additive, ShaderBlendMode::AdditiveByAlpha,
        ShaderBlendMode::Premultiplied,
    };
    // A mode outside 0 to 6 leaves the previous blend mode in place.
    if (mode >= 0 && mode < int(std::size(kModes)))
        shader.blendMode = kModes[mode];
}

}  // namespace vorn
