#include "platform/gx/Graphics.h"

#include "platform/HostSettings.h"
#include "platform/Window.h"
#include "platform/gx/Context.h"

#include <algorithm>
#include <utility>

namespace platform::gx {
namespace {

PipelineState s_state;
Context* s_context = nullptr;  // never destroyed at exit: the driver may be gone by then
bool s_withheld = false;
constexpr Sampler kCopySampler{.mipMaps = false, .filter = Filter::Nearest};

GLenum toGl(Compare compare) {
    constexpr GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kFunctions[int(compare)];
}

GLenum toGl(BlendFactor factor) {
    constexpr GLenum kFactors[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    return kFactors[int(factor)];
}

void enable(GLenum feature, bool on) {
    on ? glEnable(feature) : glDisable(feature);
}

void applyRasterState() {
    const Rect& view = s_state.viewport;
    glViewport(view.x, view.y, view.width, view.height);
    glScissor(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);

    enable(GL_DEPTH_TEST, s_state.depth != DepthMode{Compare::Always, false});
    glDepthFunc(toGl(s_state.depth.compare));
    glDepthMask(s_state.depth.write);

    enable(GL_BLEND, s_state.blend != Blend{});
    glBlendFunc(toGl(s_state.blend.source), toGl(s_state.blend.destination));

    // The picture is stored upside down, which makes OpenGL's front faces the console's.
    enable(GL_CULL_FACE, s_state.cull != Cull::None);
    glCullFace(s_state.cull == Cull::Front ? GL_FRONT : GL_BACK);

    const WriteMask mask = s_state.writeMask;
    glColorMask(mask.color, mask.color, mask.color, mask.alpha);
}

/// Runs an operation of the frame buffer, after which the next draw sets OpenGL up again.
template <typename Operation>
void withFrameBuffer(Context* context, Operation operation) {
    if (!context)
        return;
    const DriverScope scope;
    operation(context->frameBuffer);
    s_state.rasterChanged = s_state.shaderChanged = true;
}

}  // namespace

Context* drawingContext() {
    return s_withheld ? nullptr : s_context;
}

Context* currentContext() {
    return s_context;
}

const Shader& applyState(Context& context) {
    const DriverScope scope;
    if (context.frameBuffer.settle())
        s_state.rasterChanged = true;
    if (std::exchange(s_state.rasterChanged, false))
        applyRasterState();
    if (std::exchange(s_state.shaderChanged, false)) {
        context.shader = &context.shaders.select(s_state);
        context.shader->use();
    }
    context.shader->updateUniforms(s_state);
    context.textures.bind(s_state.slots, context.shader->sampledSlots());
    return *context.shader;
}

void init() {
    shutdown();
    window::open(hostSettings().isUnattended() ? window::Mode::OffScreen : window::Mode::Visible);
    s_context = new Context;
    s_state = {};
}

void shutdown() {
    delete std::exchange(s_context, nullptr);
}

Texture::~Texture() {
    for (TextureSlot& slot : s_state.slots)
        if (slot.texture == this)
            slot.texture = nullptr;
    if (s_context)
        s_context->textures.release(*this);
}

void setProjection(const Matrix44& viewToClip) {
    s_state.projection = viewToClip;
    ++s_state.versions.projection;
}

void setModelView(const Matrix34& modelToView) {
    s_state.modelView = modelToView;
    ++s_state.versions.modelView;
}

void setViewport(const Rect& viewport) {
    s_state.viewport = {viewport.x, viewport.y, std::max(viewport.width, 0), std::max(viewport.height, 0)};
    s_state.rasterChanged = true;
}

void setLighting(const Lighting& lighting) {
    s_state.shaderChanged |= lighting.ambientFromVertex != s_state.lighting.ambientFromVertex ||
                             (lighting.lightCount > 0) != (s_state.lighting.lightCount > 0);
    s_state.lighting = lighting;
    ++s_state.versions.lighting;
}

void setCombiner(const Combiner& combiner) {
    s_state.combiner = combiner;
    s_state.shaderChanged = true;
}

void setCombinerColors(const CombinerColors& colors) {
    s_state.colors = colors;
    ++s_state.versions.pixel;
}

void setTexture(int slot, Texture* texture, const Sampler& sampler) {
    s_state.slots[slot].texture = texture;
    s_state.slots[slot].sampler = sampler;
}

void setTexGen(int slot, TexGen source) {
    s_state.slots[slot].texGen = source;
    s_state.shaderChanged = true;
}

void setTextureMatrix(int slot, const Matrix34& matrix) {
    s_state.textureMatrices[slot] = matrix;
    ++s_state.versions.textureMatrices;
}

void setFog(const Fog& fog) {
    s_state.shaderChanged |= fog.enabled != s_state.fog.enabled;
    s_state.fog = fog;
    ++s_state.versions.pixel;
}

void setAlphaTest(const AlphaTest& test) {
    s_state.alphaTest = test;
    s_state.shaderChanged = true;
    ++s_state.versions.pixel;
}

void setDepthMode(const DepthMode& mode) {
    s_state.depth = mode;
    s_state.rasterChanged = true;
}

void setBlend(const Blend& blend) {
    s_state.blend = blend;
    s_state.rasterChanged = true;
}

void setCull(Cull cull) {
    s_state.cull = cull;
    s_state.rasterChanged = true;
}

void setWriteMask(const WriteMask& mask) {
    s_state.writeMask = mask;
    s_state.rasterChanged = true;
}

void setFrameSize(int width, int height) {
    withFrameBuffer(s_context, [=](FrameBuffer& buffer) { buffer.resize(width, height); });
}

void clear(const Rect& rect, const Clear& what) {
    ++g_frameBufferWrites;
    if (rect.width > 0 && rect.height > 0)
        withFrameBuffer(drawingContext(), [&](FrameBuffer& buffer) { buffer.clear(rect, what); });
}

void drawIntoCorner(int width, int height) {
    s_state.layered = false;
    withFrameBuffer(s_context, [=](FrameBuffer& buffer) { buffer.drawIntoCorner(width, height); });
}

void drawIntoTexture(Texture& target, int width, int height) {
    s_state.layered = false;
    withFrameBuffer(s_context, [&](FrameBuffer& buffer) {
        buffer.drawIntoTexture(s_context->textures.prepareAsTarget(target, width, height), width, height);
    });
}

void drawIntoFrame() {
    s_state.layered = false;
    withFrameBuffer(s_context, [](FrameBuffer& buffer) { buffer.drawIntoFrame(); });
}

bool layersInOnePass() {
    if (!s_context)
        return false;
    // Image copies, views of layers and storage that views can be made of came with 4.3.
    static const bool s_supported =
        epoxy_gl_version() >= 43 && epoxy_has_gl_extension("GL_ARB_shader_viewport_layer_array");
    return s_supported;
}

void drawIntoLayers(int width, int height, int count) {
    s_state.layered = true;
    s_state.layer = 0;
    withFrameBuffer(s_context, [=](FrameBuffer& buffer) {
        TextureUnits& textures = s_context->textures;
        // What the layers show now is kept by the textures that show it, before the stack changes.
        for (const TextureUnits::Viewer& viewer : textures.takeViewers(width, height))
            buffer.copyLayerTo(width, height, viewer.layer, textures.prepareAsTarget(*viewer.texture, width, height),
                               viewer.channels, textures.samplerFor(kCopySampler));
        for (GLuint dropped : buffer.drawIntoLayers(width, height, count))
            textures.forget(dropped);
    });
}

void setLayer(int layer) {
    s_state.layer = layer;
}

std::uint64_t frameBufferWrites() {
    return g_frameBufferWrites;
}

void copyToTexture(Texture& target, const Rect& source, CopyChannels channels, CopyScale scale) {
    const int factor = scale == CopyScale::Half ? 2 : 1;
    if (source.width < factor || source.height < factor)
        return;
    withFrameBuffer(drawingContext(), [&](FrameBuffer& buffer) {
        // Sampled linearly, the point between four pixels is their average.
        const Sampler sampler{.mipMaps = false, .filter = factor == 1 ? Filter::Nearest : Filter::Linear};
        TextureUnits& textures = s_context->textures;
        const GLuint name = textures.prepareAsTarget(target, source.width / factor, source.height / factor);
        buffer.copyTo(name, source, factor, channels, textures.samplerFor(sampler));
    });
}

void copyLayerToTexture(Texture& target, int layer, CopyChannels channels) {
    withFrameBuffer(drawingContext(), [&](FrameBuffer& buffer) {
        TextureUnits& textures = s_context->textures;
        const int width = buffer.layerWidth(), height = buffer.layerHeight();
        // Until the stack is drawn into again the layer can stand in for the copy, which would wait for its drawing.
        if (const GLuint view = buffer.layerView(layer, channels))
            return textures.show(target, view, width, height, layer, channels);
        const GLuint name = textures.prepareAsTarget(target, width, height);
        buffer.copyLayerTo(width, height, layer, name, channels, textures.samplerFor(kCopySampler));
    });
}

void flush() {
    withFrameBuffer(drawingContext(), [](FrameBuffer&) { glFlush(); });
}

void copyToDisplay() {
    withFrameBuffer(drawingContext(), [](FrameBuffer& buffer) { buffer.copyToDisplay(); });
}

void showDisplay(const Rect& area) {
    withFrameBuffer(drawingContext(), [&](FrameBuffer& buffer) {
        if (!window::isVisible()) {
            glFinish();  // nothing else would hold the driver's queue in check, or show its work in the driver time
            return;
        }
        buffer.drawDisplayToWindow(area, window::drawableSize().height);
        window::swapBuffers();
    });
}

Image readFrameBuffer() {
    Image image;
    withFrameBuffer(s_context, [&](FrameBuffer& buffer) { image = buffer.readFrame(); });
    return image;
}

Image readDisplay() {
    Image image = s_context ? s_context->frameBuffer.readDisplay() : Image();
    for (Rgba8& pixel : image.pixels)
        pixel.a = 255;
    return image;
}

void setDrawsWithheld(bool withheld) {
    // The frame buffer has missed its clears, so it is not what its users believe.
    g_frameBufferWrites += s_withheld && !withheld;
    s_withheld = withheld;
}

bool drawsWithheld() {
    return s_withheld;
}

const Counters& counters() {
    return g_counters;
}

void resetCounters() {
    g_counters = {};
}

}  // namespace platform::gx
