/*
 * Records the whole pipeline state in one static object, which the setters fill without calling
 * OpenGL; the next draw carries it over through `applyState`. Changes to raster state and shader
 * choice are marked by flags, changes to values that shaders read by version counters, and
 * textures are bound again at each draw. Clears, copies and changes of target run at once through
 * `withFrameBuffer`, which marks raster state and shader as changed afterwards. Vertices are also
 * followed to the window on the CPU, to narrow the scissor for a draw or to learn which part of a
 * layer a pass touched. `init` must come before anything that is to reach OpenGL; until then the
 * setters only record.
 */
#include "platform/gx/Graphics.h"

#include "platform/HostSettings.h"
#include "platform/Window.h"
#include "platform/gx/Context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace platform::gx {
namespace {

PipelineState s_state;
bool s_layersAllowed = true;
/// Of each layer of the pass into layers, a box in window coordinates (left, top, right, bottom) that holds where its
/// draws' vertices landed; none once a draw could not be followed.
using Box = std::array<float, 4>;  // left, top, right, bottom
// Inside out, so that the first point folded in with min and max becomes the whole box: with (10,
// 20), min(1e30, 10) and max(-1e30, 10) both give 10. A left edge beyond the right one therefore
// means that nothing was added.
constexpr Box kNothingDrawn{1e30f, 1e30f, -1e30f, -1e30f};
std::vector<std::optional<Box>> s_layerBoxes;
Context* s_context = nullptr;  // never destroyed at exit: the driver may be gone by then
bool s_withheld = false;
constexpr Sampler kCopySampler{.mipMaps = false, .filter = Filter::Nearest};

// The enumerator's value is the index, so the table has to keep the order in which `Compare`
// declares its values. The one for `BlendFactor` below depends on its enum in the same way.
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

// Rectangles that do not meet give a size of 0, not a negative one, which `glScissor` would
// reject: x 0 to 10 against x 20 to 25 gives left 20, right 10 and so width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The viewport always takes part, then the caller's scissor, then the cut worked out for the
// current draw. Rows go to OpenGL without being flipped, because the picture is stored upside
// down.
void applyScissor() {
    Rect cut = s_state.scissor ? intersection(s_state.viewport, *s_state.scissor) : s_state.viewport;
    if (s_state.drawCut)
        cut = intersection(cut, *s_state.drawCut);
    glScissor(cut.x, cut.y, cut.width, cut.height);
}

void applyRasterState() {
    const Rect& view = s_state.viewport;
    glViewport(view.x, view.y, view.width, view.height);
    applyScissor();
    glEnable(GL_SCISSOR_TEST);

    // OpenGL writes depth only while the depth test is enabled. The test may therefore be off only
    // when the comparison always passes and nothing is written; Always with writing still needs it
    // on.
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
    // The caller decides what withholding means by the context it passes: `drawingContext()` is
    // null while draws are withheld, so the operation is skipped, while `s_context` lets changes
    // of target and size through even then.
    if (!context)
        return;
    const DriverScope scope;
    operation(context->frameBuffer);
    // The operation changed OpenGL behind the back of `s_state`. Without these flags the next draw
    // would take the old viewport, masks and program to be still in place.
    s_state.rasterChanged = s_state.shaderChanged = true;
}

}  // namespace

// Null without a context and also while draws are withheld; `currentContext` below ignores
// withholding.
Context* drawingContext() {
    return s_withheld ? nullptr : s_context;
}

Context* currentContext() {
    return s_context;
}

// The order matters. Settling the frame buffer comes first because it may itself change the raster
// state, which must then be set again. The shader is chosen before the uniforms and textures,
// since the uniforms are set on it and it says which slots it samples.
const Shader& applyState(Context& context) {
    const DriverScope scope;
    if (context.frameBuffer.settle())
        s_state.rasterChanged = true;
    // Reading the flag also clears it, so draws with nothing changed in between skip this work.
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

// Calling it again starts over, as the old context is deleted first. The window has to be open
// before the context is made, because building the frame buffer already calls OpenGL. Whether
// draws are withheld and whether layers are allowed are kept apart from `s_state` and survive the
// reset.
void init() {
    shutdown();
    window::open(hostSettings().isUnattended() ? window::Mode::OffScreen : window::Mode::Visible);
    s_context = new Context;
    s_state = {};
}

void shutdown() {
    // The pointer is null before the destructor runs, so anything that looks at `s_context` during
    // the teardown finds none.
    delete std::exchange(s_context, nullptr);
}

// Slots hold plain pointers, so a slot left alone would point at a dead texture at the next draw.
// Without a context there is nothing to release it from.
Texture::~Texture() {
    for (TextureSlot& slot : s_state.slots)
        if (slot.texture == this)
            slot.texture = nullptr;
    if (s_context)
        s_context->textures.release(*this);
}

// The matrix is a value for the shader and not a reason to choose another one, so only its version
// goes up. It does so even when the matrix is the same as before.
void setProjection(const Matrix44& viewToClip) {
    s_state.projection = viewToClip;
    ++s_state.versions.projection;
}

void setModelView(const Matrix34& modelToView) {
    s_state.modelView = modelToView;
    ++s_state.versions.modelView;
}

void setViewport(const Rect& viewport) {
    // A negative size becomes 0, as OpenGL accepts no negative one. `toWindow` uses the same
    // rectangle, so the viewport must be set before a draw's vertices are followed.
    s_state.viewport = {viewport.x, viewport.y, std::max(viewport.width, 0), std::max(viewport.height, 0)};
    s_state.rasterChanged = true;
}

void setScissor(const std::optional<Rect>& scissor) {
    s_state.scissor = scissor;
    s_state.rasterChanged = true;
}

void cutToSampledPart(std::optional<int> slot) {
    s_state.cutSlot = slot;
    // The old cut was worked out for an earlier draw and perhaps another slot. The raster state
    // needs setting again only if there was a cut.
    if (std::exchange(s_state.drawCut, std::nullopt))
        s_state.rasterChanged = true;
}

void setLighting(const Lighting& lighting) {
    // Compared before the new lighting is stored, and joined with `|=` so that a change still
    // waiting for a draw is not lost. Going from 0 lights to 1 selects a shader again; going from
    // 1 to 3 only passes new values.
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

// Needs no flag or version, since `applyState` binds the slots at each draw. The slot number is
// not checked.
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

// Marked in both ways, as the test takes part in the choice of shader and also brings values for
// it.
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
    // Counted before the checks, so an empty rectangle or a withheld clear also raises the number.
    // It can grow without a change to the pixels.
    ++g_frameBufferWrites;
    if (rect.width > 0 && rect.height > 0)
        withFrameBuffer(drawingContext(), [&](FrameBuffer& buffer) { buffer.clear(rect, what); });
}

void drawIntoCorner(int width, int height) {
    // Stops the noting of layer draws but leaves the boxes alone, so that `layerDrawnArea` still
    // answers for the pass into layers that has just ended.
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

void keepFrameCorner() {
    withFrameBuffer(s_context, [](FrameBuffer& buffer) { buffer.keepFrameCorner(); });
}

void beginAlphaMask() {
    withFrameBuffer(s_context, [](FrameBuffer& buffer) { buffer.beginAlphaMask(); });
}

void endAlphaMask() {
    withFrameBuffer(s_context, [](FrameBuffer& buffer) { buffer.endAlphaMask(); });
}

// The driver is asked once, at the first call that gets past the check for a context, because the
// question needs one; the answer is then kept for the rest of the run. `allowLayers` is looked at
// on each call and so can change at any time.
bool layersInOnePass() {
    if (!s_context || !s_layersAllowed)
        return false;
    // Image copies, views of layers and storage that views can be made of came with 4.3.
    static const bool s_supported =
        epoxy_gl_version() >= 43 && epoxy_has_gl_extension("GL_ARB_shader_viewport_layer_array");
    return s_supported;
}

void allowLayers(bool allowed) {
    s_layersAllowed = allowed;
}

void drawIntoLayers(int width, int height, int count) {
    s_state.layered = true;
    s_state.layer = 0;
    // A negative count would turn into a huge size here, hence the lower limit of 0. This is also
    // the only place where a layer whose box was given up gets one again.
    s_layerBoxes.assign(std::max(count, 0), kNothingDrawn);
    withFrameBuffer(s_context, [=](FrameBuffer& buffer) {
        TextureUnits& textures = s_context->textures;
        // What the layers show now is kept by the textures that show it, before the stack changes.
        for (const TextureUnits::Viewer& viewer : textures.takeViewers(width, height))
            buffer.copyLayerTo(width, height, viewer.layer, textures.prepareAsTarget(*viewer.texture, width, height),
                               viewer.channels, textures.samplerFor(kCopySampler));
        // The driver may give a deleted name to a new texture, so no record of the old view may
        // remain under it.
        for (GLuint dropped : buffer.drawIntoLayers(width, height, count))
            textures.forget(dropped);
    });
}

void setLayer(int layer) {
    s_state.layer = layer;
}

namespace {

/// Where a point of the model lands in the window, under the current matrices and viewport, rows downwards; none
/// behind the eye.
std::optional<std::array<float, 2>> toWindow(const std::array<float, 3>& point) {
    // Both matrices are stored row by row, with the translation at index 3 of each row. The model
    // view has only three rows, so the eye position has an implied w of 1.
    const Matrix34& m = s_state.modelView;
    const Matrix44& p = s_state.projection;
    float eye[3];
    for (int row = 0; row < 3; ++row)
        eye[row] = m[row * 4] * point[0] + m[row * 4 + 1] * point[1] + m[row * 4 + 2] * point[2] + m[row * 4 + 3];
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = p[row * 4] * eye[0] + p[row * 4 + 1] * eye[1] + p[row * 4 + 2] * eye[2] + p[row * 4 + 3];
    // Written as a negated comparison so that a w that is not a number is refused as well.
    if (!(clip[3] > 1e-6f))
        return std::nullopt;
    // As the vertex shader places it: row 0 at the top.
    const Rect& view = s_state.viewport;
    // With a 640 x 480 viewport at 0, 0 and w = 1, clip x = 0 gives (0 + 1) * 0.5 * 640 = 320.
    // Clip y = 1 gives row 0 and clip y = -1 gives 480.
    const float x = view.x + (clip[0] / clip[3] + 1) * 0.5f * view.width;
    const float y = view.y + (1 - clip[1] / clip[3]) * 0.5f * view.height;
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return std::array{x, y};
}

/// Whole pixels around a box (left, top, right, bottom), and a margin for the driver's own rounding of the same sums.
Rect pixelsAround(const Box& box) {
    // The box (10.3, 20.7, 30.2, 40) gives left 8, top 18, right 33 and bottom 42, so the result
    // is {8, 18, 25, 24}. It may reach outside the viewport. The box must not be the inside-out
    // one, which both callers test for first.
    constexpr int kMargin = 2;
    const int left = int(std::floor(box[0])) - kMargin, top = int(std::floor(box[1])) - kMargin;
    const int right = int(std::ceil(box[2])) + kMargin, bottom = int(std::ceil(box[3])) + kMargin;
    return {left, top, right - left, bottom - top};
}

using Polygon = std::vector<std::array<float, 3>>;

/// The part of a convex polygon where `plane` (a, b, c, d) gives a x + b y + c z + d >= 0.
Polygon clipped(const Polygon& polygon, const std::array<float, 4>& plane) {
    const auto side = [&](const std::array<float, 3>& p) {
        return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
    };
    Polygon kept;
    // Walks the edges in order and keeps each start point on the inner side, plus the point where
    // an edge crosses the plane, so the result is again a convex polygon in order. An empty
    // polygon stays empty.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto& from = polygon[i];
        const auto& to = polygon[(i + 1) % polygon.size()];
        const float a = side(from), b = side(to);
        if (a >= 0)
            kept.push_back(from);
        if ((a >= 0) != (b >= 0)) {
            // The sides differ here, so a - b cannot be 0. With a = 3 and b = -1, t is 0.75: the
            // crossing lies three quarters of the way to `to`.
            const float t = a / (a - b);
            kept.push_back(
                {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), from[2] + t * (to[2] - from[2])});
        }
    }
    return kept;
}

void setDrawCut(const std::optional<Rect>& cut) {
    // Sent to OpenGL at once, and only when it differs, instead of having the whole raster state
    // set again. This works before or after `applyState`: if the raster state is still due,
    // `applyRasterState` includes the same cut.
    if (std::exchange(s_state.drawCut, cut) != cut && drawingContext()) {
        const DriverScope scope;
        applyScissor();
    }
}

}  // namespace

void cutDrawToSampledPart(const VertexBox& vertices) {
    if (!s_state.cutSlot)
        return;
    // A little beyond the texture, for the rounding of the coordinates.
    constexpr float kSlack = 1.0f / 256;
    // Texture coordinates are linear in the position, so the part of the vertices' box that
    // samples the texture is the box cut by four planes. These have only two directions between
    // them, so each corner of that part lies on a face of the box. It is therefore enough to clip
    // the six faces and enclose what is left of them in the window.
    const Matrix34& texture = s_state.textureMatrices[*s_state.cutSlot];
    // The first two planes hold the first coordinate between -1/256 and 1 + 1/256, the other two
    // do so for the second.
    const std::array<std::array<float, 4>, 4> planes{{
        {texture[0], texture[1], texture[2], texture[3] + kSlack},
        {-texture[0], -texture[1], -texture[2], 1 + kSlack - texture[3]},
        {texture[4], texture[5], texture[6], texture[7] + kSlack},
        {-texture[4], -texture[5], -texture[6], 1 + kSlack - texture[7]},
    }};
    const auto& low = vertices.low;
    const auto& high = vertices.high;
    Box box = kNothingDrawn;
    bool behind = false;
    for (int axis = 0; axis < 3 && !behind; ++axis) {
        for (const float level : {low[axis], high[axis]}) {
            // A face of the vertices' box, then the part of it that samples the texture.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Polygon face(4);
            // Goes around the rim in (u, v): low low, high low, high high, low high. `clipped`
            // needs neighbours in this order; counting in binary would make the outline cross
            // itself.
            for (int corner = 0; corner < 4; ++corner) {
                face[corner][axis] = level;
                face[corner][u] = (corner == 1 || corner == 2 ? high : low)[u];
                face[corner][v] = (corner >= 2 ? high : low)[v];
            }
            for (const auto& plane : planes)
                face = clipped(face, plane);
            for (const auto& point : face) {
                const std::optional<std::array<float, 2>> at = toWindow(point);
                // A point that cannot be projected puts no limit on where the draw may land, so a
                // box around the other points could cut away visible pixels. The whole cut is
                // given up instead.
                if (!at) {
                    behind = true;
                    break;
                }
                box = {std::min(box[0], (*at)[0]), std::min(box[1], (*at)[1]), std::max(box[2], (*at)[0]),
                       std::max(box[3], (*at)[1])};
            }
        }
    }
    if (behind)
        return setDrawCut(std::nullopt);
    // No cut and an empty cut are opposites: `std::nullopt` lets the draw through whole, while the
    // empty rectangle, used when no part samples the texture, leaves nothing of it.
    setDrawCut(box[0] > box[2] ? Rect{} : pixelsAround(box));
}

// For draws whose vertices are not followed. The cut of the draw before would otherwise stay in
// force for them.
void leaveDrawUncut() {
    if (s_state.cutSlot)
        setDrawCut(std::nullopt);
}

void cutDrawToSampledPart(std::span<const StreamVertex> vertices) {
    if (s_state.cutSlot)
        cutDrawToSampledPart(boxOf(vertices));
}

// Follows the vertices with the matrices and viewport set at the time of the call, so it must be
// called while those of the draw are in place. The scissor is not considered, so the box may be
// larger than what was drawn. A layer already given up is skipped.
void noteLayerDraw(const VertexBox& vertices) {
    if (!s_state.layered || s_state.layer >= int(s_layerBoxes.size()) || !s_layerBoxes[s_state.layer])
        return;
    // An inside-out box holds no vertices, and its corners would add points that nothing draws.
    if (vertices.low[0] > vertices.high[0])
        return;
    // The corners of the box's image hold the vertices' images, as long as all of them are in front of the eye.
    Box& box = *s_layerBoxes[s_state.layer];
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks low or high for one axis: corner 5, binary 101, is high in x,
        // low in y and high in z.
        const auto bound = [&](int axis) { return (corner >> axis & 1 ? vertices.high : vertices.low)[axis]; };
        const std::optional<std::array<float, 2>> at = toWindow({bound(0), bound(1), bound(2)});
        // This empties the optional that `box` refers into, so nothing may touch `box` afterwards.
        if (!at)
            return noteLayerDrawUnknown();
        box = {std::min(box[0], (*at)[0]), std::min(box[1], (*at)[1]), std::max(box[2], (*at)[0]),
               std::max(box[3], (*at)[1])};
    }
}

void noteLayerDraw(std::span<const StreamVertex> vertices) {
    if (s_state.layered)
        noteLayerDraw(boxOf(vertices));
}

void noteLayerDrawUnknown() {
    if (s_state.layered && s_state.layer < int(s_layerBoxes.size()))
        s_layerBoxes[s_state.layer].reset();
}

// Three answers: none when the area is unknown or there is no such layer, an empty rectangle when
// nothing was drawn, and otherwise whole pixels with a margin, which can extend beyond the layer.
std::optional<Rect> layerDrawnArea(int layer) {
    if (layer < 0 || layer >= int(s_layerBoxes.size()) || !s_layerBoxes[layer])
        return std::nullopt;
    const Box& box = *s_layerBoxes[layer];
    return box[0] > box[2] ? Rect{} : pixelsAround(box);
}

std::uint64_t frameBufferWrites() {
    return g_frameBufferWrites;
}

void copyToTexture(Texture& target, const Rect& source, CopyChannels channels, CopyScale scale) {
    const int factor = scale == CopyScale::Half ? 2 : 1;
    // Guards against a target of size 0: halving a source 1 pixel wide would give 1 / 2 = 0. The
    // target is then left as it was. Odd sizes round down, so 5 x 5 halves to 2 x 2.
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
        // The size comes from the stack being drawn into, so this may be called only while draws
        // go to layers.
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
    // Uses `s_context`, so it also reads while draws are withheld. Without a context the image
    // stays empty.
    withFrameBuffer(s_context, [&](FrameBuffer& buffer) { image = buffer.readFrame(); });
    return image;
}

Image readDisplay() {
    Image image = s_context ? s_context->frameBuffer.readDisplay() : Image();
    // Whatever alpha the picture holds is replaced, so the image comes out opaque.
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
