/*
 * Owns the targets that passes draw into (the frame, a corner, a caller's texture, stacks of
 * layers, an alpha mask) and copies their pixels into textures, the display and the window.
 * Binding one sets `drawing`, which copies read from and bind again when they are done. The black
 * that a copy leaves behind is not cleared at once but noted as owed, by size for the frame and
 * the corner and by a flag for a stack. `settle` pays for the frame and the corner before the next
 * clear or copy, and `drawIntoLayers` pays for a stack.
 */
#include "platform/gx/FrameBuffer.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::gx {
namespace {

// One triangle that covers the viewport; `mapping` is the source rectangle's origin and size.
constexpr const char* kCopyVertexSource = R"(
uniform vec4 mapping;
out vec2 coord;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    coord = mapping.xy + corner * mapping.zw;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// `opaque` is 1 just for `Rgb`, whose alpha row in the mix is all zeros, so that alpha comes out
// as 1.
constexpr const char* kCopyFragmentSource = R"(
uniform sampler2D frame;
uniform mat4 channelMix;
uniform float opaque;
in vec2 coord;
out vec4 pixel;
void main() {
    pixel = channelMix * texture(frame, coord) + vec4(0.0, 0.0, 0.0, opaque);
}
)";

// Takes colour from one texture and alpha from another of the same size, since both are read at
// the same `coord`.
constexpr const char* kMaskedCopyFragmentSource = R"(
uniform sampler2D frame;
uniform sampler2D alphaFrom;
uniform mat4 channelMix;
uniform float opaque;
in vec2 coord;
out vec4 pixel;
void main() {
    vec4 texel = vec4(texture(frame, coord).rgb, texture(alphaFrom, coord).a);
    pixel = channelMix * texel + vec4(0.0, 0.0, 0.0, opaque);
}
)";

/// For each channel of the copy, its weights of the source's channels.
using Weights = std::array<float, 4>;
// Each row gives one channel of the result. With `Luma`, a source of (1, 0.5, 0) gives 0.299 +
// 0.2935 = 0.5925 in all four channels.
std::array<Weights, 4> channelMixOf(CopyChannels channels) {
    constexpr Weights kRed{1, 0, 0, 0}, kGreen{0, 1, 0, 0}, kBlue{0, 0, 1, 0}, kAlpha{0, 0, 0, 1};
    constexpr Weights kLuma{0.299f, 0.587f, 0.114f, 0};
    switch (channels) {
    case CopyChannels::Rgb: return {kRed, kGreen, kBlue, Weights{}};
    case CopyChannels::Luma: return {kLuma, kLuma, kLuma, kLuma};
    case CopyChannels::LumaAlpha: return {kLuma, kLuma, kLuma, kAlpha};
    case CopyChannels::Red: return {kRed, kRed, kRed, kRed};
    case CopyChannels::RedAlpha: return {kRed, kRed, kRed, kAlpha};
    case CopyChannels::Alpha: return {kAlpha, kAlpha, kAlpha, kAlpha};
    case CopyChannels::Rgba: break;
    }
    return {kRed, kGreen, kBlue, kAlpha};
}

/// How a texture drawn into directly samples as a copy of those channels would, if it can.
std::optional<std::array<GLint, 4>> swizzleOf(CopyChannels channels) {
    using Swizzle = std::array<GLint, 4>;
    switch (channels) {
    case CopyChannels::Rgba: return Swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    case CopyChannels::Rgb: return Swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
    case CopyChannels::Red: return Swizzle{GL_RED, GL_RED, GL_RED, GL_RED};
    case CopyChannels::RedAlpha: return Swizzle{GL_RED, GL_RED, GL_RED, GL_ALPHA};
    case CopyChannels::Alpha: return Swizzle{GL_ALPHA, GL_ALPHA, GL_ALPHA, GL_ALPHA};
    // Luma is a weighted sum, and a swizzle can only pick a channel or a constant, so these need a
    // shaded copy.
    case CopyChannels::Luma:
    case CopyChannels::LumaAlpha: break;
    }
    return std::nullopt;
}

// The swizzle stays with a texture, so one that receives converted pixels must return to this, or
// an earlier copy's swizzle would be applied on top.
constexpr std::array<GLint, 4> kAsDrawn{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};

void setSwizzle(GLuint texture, const std::array<GLint, 4>& swizzle) {
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle.data());
}

/// What a copy that clears leaves behind.
constexpr Clear kCopyClear{.color = {0, 0, 0, 255}};

// Scissoring would also cut clears and blits short, and the masks would hold back channels.
// Nothing here puts the old state back.
void writeEverywhere() {
    for (GLenum feature : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE})
        glDisable(feature);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void clearToBlack(GLbitfield buffers = GL_COLOR_BUFFER_BIT) {
    writeEverywhere();
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(buffers);
}

}  // namespace

// Makes the names once and then only redefines their storage, so a new size loses the old
// contents. It leaves its own framebuffer bound, and callers must bind the one they draw into
// afterwards.
void FrameBuffer::Target::allocate(int newWidth, int newHeight, bool withDepth) {
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenTextures(1, &color);
    }
    width = newWidth;
    height = newHeight;
    defineLevel(color, 0, width, height, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        if (!depth)
            glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    clearToBlack(withDepth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
}

// Replaces the whole stack and returns the names of the old views. They are already deleted, so
// they serve only to find and drop what still refers to them.
std::vector<GLuint> FrameBuffer::Layers::allocate(int newWidth, int newHeight, int newCount) {
    std::vector<GLuint> dropped = views;
    // Zero marks a layer that no view was made for.
    std::erase(dropped, 0u);
    // A view keeps the storage of the array it shows, so the old array is gone only with its views.
    free();
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &color);
    glGenTextures(1, &depth);
    width = newWidth;
    height = newHeight;
    count = newCount;
    views.assign(count, 0);
    // Storage that cannot change, so that views of its layers can be made.
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, color);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_RGBA8, width, height, count);
    glBindTexture(GL_TEXTURE_2D_ARRAY, depth);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_DEPTH_COMPONENT24, width, height, count);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // This attaches all layers at once, so that a single clear reaches every one of them.
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, color, 0);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, depth, 0);
    clearToBlack(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    owedBlack = false;
    return dropped;
}

// Returns how many layers the stack should have, never fewer than `asked`. With 4 layers, asking
// for 5 gives 8 and asking for 20 gives 20. Shrinking is considered only once in
// `kPassesBeforeShrinking` passes that fit, so that one small pass does not cause a new
// allocation.
int FrameBuffer::Layers::countForPass(int asked) {
    recentPeak = std::max(recentPeak, asked);
    if (asked > count)
        return std::max(asked, 2 * count);
    if (++passesSincePeak < kPassesBeforeShrinking)
        return count;
    // The peak includes this pass. With 8 layers, a peak of 3 shrinks the stack to 3, while a peak
    // of 4 keeps all 8. The lower limit of 1 is there because storage cannot have zero layers.
    const int peak = std::exchange(recentPeak, 0);
    passesSincePeak = 0;
    // Growing doubles a stack, so one within twice the recent peak is of the size that growing would have made it.
    return count > 2 * peak ? std::max(peak, 1) : count;
}

// OpenGL ignores zeros among the names, so layers without a view need no check. The members keep
// the deleted names until `allocate` overwrites them.
void FrameBuffer::Layers::free() {
    glDeleteTextures(static_cast<GLsizei>(views.size()), views.data());
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteTextures(1, &depth);
}

// The names are not reset, and `allocate` would take them for live ones, so a target must not be
// used after this.
void FrameBuffer::Target::free() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

FrameBuffer::CopyProgram::CopyProgram(const char* fragmentSource)
    : name(buildProgram(kCopyVertexSource, fragmentSource)) {
    // Uniforms are set on the program in use. The units never change, so setting them once is
    // enough; only the masked program has `alphaFrom`.
    glUseProgram(name);
    glUniform1i(glGetUniformLocation(name, "frame"), kScratchUnit);
    if (const GLint alphaFrom = glGetUniformLocation(name, "alphaFrom"); alphaFrom >= 0)
        glUniform1i(alphaFrom, kSecondScratchUnit);
}

FrameBuffer::FrameBuffer(int width, int height) : copy(kCopyFragmentSource), maskedCopy(kMaskedCopyFragmentSource) {
    glGenFramebuffers(1, &copyFramebuffer);
    // The display is black from the start, so it can be shown before the first `copyToDisplay`.
    display.allocate(width, height, false);
    resize(width, height);
}

FrameBuffer::~FrameBuffer() {
    frame.free();
    corner.free();
    display.free();
    mask.free();
    for (Layers& stack : stacks)
        stack.free();
    // Only the framebuffer is ours here: the colour texture belongs to the caller and the depth
    // buffer to the corner.
    glDeleteFramebuffers(1, &texture.framebuffer);
    glDeleteFramebuffers(1, &copyFramebuffer);
}

void FrameBuffer::resize(int width, int height) {
    if (width == frame.width && height == frame.height)
        return;
    frame.allocate(width, height, true);
    // The new storage has just been cleared whole, which covers anything owed.
    frameOwed = {};
    // `allocate` left the frame bound, but the current pass may be drawing into another target.
    glBindFramebuffer(GL_FRAMEBUFFER, drawing->framebuffer);
}

void FrameBuffer::bind(Target& target) {
    drawing = &target;
    drawingLayers = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

// The order matters: growing binds the corner's framebuffer behind the back of `drawing`, and
// paying clears whatever is bound.
void FrameBuffer::drawIntoCorner(int width, int height) {
    growCorner(width, height);
    bind(corner);
    payCorner();
}

// The texture borrows the corner's depth buffer, which must be at least as large, because drawing
// is confined to the area that all attachments share.
void FrameBuffer::drawIntoTexture(GLuint name, int width, int height) {
    growCorner(width, height);
    if (!texture.framebuffer)
        glGenFramebuffers(1, &texture.framebuffer);
    texture.color = name;
    texture.width = width;
    texture.height = height;
    passCopied = false;
    bind(texture);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, corner.depth);
}

// Returns the names of views that were deleted if the stack had to change its size. The layers are
// drawn for the frame's sake, so the frame owes the black as it does for the corner.
std::vector<GLuint> FrameBuffer::drawIntoLayers(int width, int height, int count) {
    oweFrame(width, height);
    Layers* found = findLayers(width, height);
    // A deque keeps `drawing` valid as it grows.
    Layers& stack = found ? *found : stacks.emplace_back();
    std::vector<GLuint> dropped;
    if (const int layers = stack.countForPass(count); layers != stack.count)
        dropped = stack.allocate(width, height, layers);
    bind(stack);
    drawingLayers = &stack;
    // The black waits until the next pass of this size because views show the layers' own storage:
    // clearing right after a copy would wipe what they show.
    if (std::exchange(stack.owedBlack, false))
        clearBound({0, 0, width, height}, kCopyClear);
    return dropped;
}

FrameBuffer::Layers* FrameBuffer::findLayers(int width, int height) {
    const auto sameSize = [&](const Layers& layers) { return layers.width == width && layers.height == height; };
    const auto found = std::ranges::find_if(stacks, sameSize);
    return found != stacks.end() ? &*found : nullptr;
}

// Gives a texture that shows the layer without copying it, or 0 for the luma channels, which
// `copyLayerTo` can make. It needs `drawIntoLayers` to have been the last bind. A layer has one
// view, so asking again with other channels changes how the earlier result samples.
GLuint FrameBuffer::layerView(int layer, CopyChannels channels) {
    const std::optional swizzle = swizzleOf(channels);
    if (!swizzle)
        return 0;
    Layers& stack = *drawingLayers;
    stack.owedBlack = true;
    GLuint& view = stack.views[layer];
    if (!view) {
        glGenTextures(1, &view);
        // The name must not have been bound before this, so the swizzle can only be set
        // afterwards.
        glTextureView(view, GL_TEXTURE_2D, stack.color, GL_RGBA8, 0, 1, layer, 1);
    }
    setSwizzle(view, *swizzle);
    return view;
}

void FrameBuffer::drawIntoFrame() {
    bind(frame);
}

void FrameBuffer::beginAlphaMask() {
    // A clear that the bound frame owes must come first, since the mask is about to share the
    // frame's depth buffer.
    settle();
    if (mask.width != frame.width || mask.height != frame.height)
        mask.allocate(frame.width, frame.height, false);
    bind(mask);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame.depth);
    // Depth is kept, so that what is drawn into the mask is tested against what the frame already
    // holds.
    clearBound({0, 0, mask.width, mask.height}, {.color = {0, 0, 0, 0}, .depth = false});
}

// Each side only ever grows: a corner of 256 by 64 asked for 64 by 128 becomes 256 by 128. Growing
// loses its contents.
void FrameBuffer::growCorner(int width, int height) {
    if (width > corner.width || height > corner.height)
        corner.allocate(std::max(width, corner.width), std::max(height, corner.height), true);
    oweFrame(width, height);
}

// Owed areas start at the origin, so the larger of each side covers them all: 640 by 64 and 320 by
// 128 become 640 by 128.
void FrameBuffer::oweFrame(int width, int height) {
    frameOwed.width = std::max(frameOwed.width, width);
    frameOwed.height = std::max(frameOwed.height, height);
}

void FrameBuffer::oweCorner(const Rect& rect) {
    cornerOwed.width = std::max(cornerOwed.width, rect.width);
    cornerOwed.height = std::max(cornerOwed.height, rect.height);
}

// The corner must be bound already.
void FrameBuffer::payCorner() {
    if (cornerOwed.width > 0 && cornerOwed.height > 0)
        clearBound(cornerOwed, kCopyClear);
    cornerOwed = {};
}

// Pays what the bound target owes, and returns whether it did anything. Once a texture pass has
// been copied, it moves further drawing to the corner, so that the texture keeps the copied
// pixels. A second call then finds nothing to do.
bool FrameBuffer::settle() {
    if (drawing == &frame && frameOwed.width > 0 && frameOwed.height > 0) {
        clearBound(frameOwed, kCopyClear);
        frameOwed = {};
        return true;
    }
    if (drawing == &texture && passCopied) {
        bind(corner);
        payCorner();
        return true;
    }
    return false;
}

void FrameBuffer::clear(const Rect& rect, const Clear& what) {
    // After its copy a pass's clears are the corner's, and the copy has just left it black.
    const bool likeTheCopy = what.color == kCopyClear.color && what.channels == kCopyClear.channels && what.depth;
    // Only a size is kept as owed, so the rectangle has to start at the origin.
    if (drawing == &texture && passCopied && likeTheCopy && rect.x == 0 && rect.y == 0)
        return oweCorner(rect);
    settle();
    clearBound(rect, what);
}

// Clears obey the scissor and the write masks, which is how the rectangle and the channels are
// honoured. Both stay set afterwards.
void FrameBuffer::clearBound(const Rect& rect, const Clear& what) {
    const auto [red, green, blue, alpha] = toFloats(what.color);
    const WriteMask mask = what.channels;
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glColorMask(mask.color, mask.color, mask.color, mask.alpha);
    glDepthMask(GL_TRUE);
    glClearColor(red, green, blue, alpha);
    glClear((mask.color || mask.alpha ? GL_COLOR_BUFFER_BIT : 0) | (what.depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void FrameBuffer::copyTo(GLuint target, const Rect& source, int factor, CopyChannels channels, GLuint sampler) {
    // After a first copy of a texture pass this switches to the corner, so a second copy reads
    // what was drawn since and no longer the texture.
    settle();
    // While the mask is bound, colour comes from the frame and only alpha from the mask.
    if (drawing == &mask) {
        setSwizzle(target, kAsDrawn);
        copyPixels(frame, target, source, factor, channels, sampler, &mask);
        return;
    }
    if (drawing != &texture || target != texture.color) {
        setSwizzle(target, kAsDrawn);
        copyPixels(*drawing, target, source, factor, channels, sampler);
        return;
    }
    // The pass's own texture: the pixels are there already, and the channels are a matter of sampling.
    const bool whole = factor == 1 && source.x == 0 && source.y == 0 && source.width == texture.width &&
                       source.height == texture.height;
    const std::optional swizzle = swizzleOf(channels);
    if (whole && swizzle) {
        setSwizzle(target, *swizzle);
    } else {
        // A texture cannot be read while it is being written, so the pixels go through the corner,
        // which `drawIntoTexture` made large enough. The swizzle is reset first because the
        // texture is also the source of the first copy.
        setSwizzle(target, kAsDrawn);
        copyPixels(texture, corner.color, {0, 0, texture.width, texture.height}, 1, CopyChannels::Rgba, sampler);
        copyPixels(corner, target, source, factor, channels, sampler);
    }
    passCopied = true;
    // The pass used the corner's depth buffer, and perhaps its colour just now, so the corner must
    // be cleared before it is drawn into.
    oweCorner({0, 0, texture.width, texture.height});
}

// A stack of this size must exist from an earlier `drawIntoLayers`, and the target must already
// have a level of that size, as the image copy allocates nothing.
void FrameBuffer::copyLayerTo(int width, int height, int layer, GLuint target, CopyChannels channels, GLuint sampler) {
    Layers& stack = *findLayers(width, height);
    stack.owedBlack = true;
    const auto copyInto = [&](GLuint name) {
        glCopyImageSubData(stack.color, GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, name, GL_TEXTURE_2D, 0, 0, 0, 0, width,
                           height, 1);
    };
    if (const std::optional swizzle = swizzleOf(channels)) {
        copyInto(target);
        setSwizzle(target, *swizzle);
        return;
    }
    // The copy shader reads plain textures and not arrays, so the layer goes to the corner first.
    // Growing may change the bound framebuffer, which `copyPixels` puts right at its end.
    growCorner(width, height);
    copyInto(corner.color);
    setSwizzle(target, kAsDrawn);
    copyPixels(corner, target, {0, 0, width, height}, 1, channels, sampler);
    oweCorner({0, 0, width, height});
}

void FrameBuffer::copyPixels(const Target& from, GLuint target, const Rect& source, int factor, CopyChannels channels,
                             GLuint sampler, const Target* alphaFrom) {
    // A remainder is dropped: 101 columns at a factor of 2 give 50 and read only 100.
    const int width = source.width / factor, height = source.height / factor;
    glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    writeEverywhere();
    glViewport(0, 0, width, height);

    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, from.color);
    glBindSampler(kScratchUnit, sampler);
    if (alphaFrom) {
        glActiveTexture(GL_TEXTURE0 + kSecondScratchUnit);
        glBindTexture(GL_TEXTURE_2D, alphaFrom->color);
        glBindSampler(kSecondScratchUnit, sampler);
    }

    const float perColumn = 1.0f / from.width, perRow = 1.0f / from.height;
    const CopyProgram& program = alphaFrom ? maskedCopy : copy;
    glUseProgram(program.name);
    // The mapping is in fractions of the source texture. From one 640 wide, x = 64 and width = 320
    // at a factor of 2 give an origin of 0.1 and a size of 160 * 2 / 640 = 0.5. Each pixel's
    // centre then falls where four texels meet, so a linear sampler averages them.
    glUniform4f(program.mappingAt, source.x * perColumn, source.y * perRow, width * factor * perColumn,
                height * factor * perRow);
    // `GL_TRUE` transposes, as the weights are stored by rows and GLSL keeps matrices by columns.
    glUniformMatrix4fv(program.mixAt, 1, GL_TRUE, channelMixOf(channels)[0].data());
    glUniform1f(program.opaqueAt, channels == CopyChannels::Rgb);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Only the framebuffer is restored; the viewport, the program and the disabled tests stay as
    // the copy left them.
    glBindFramebuffer(GL_FRAMEBUFFER, drawing->framebuffer);
}

void FrameBuffer::copyToDisplay() {
    settle();
    if (display.width != frame.width || display.height != frame.height)
        display.allocate(frame.width, frame.height, false);
    // A scissor left on by `clearBound` would otherwise cut the blit.
    writeEverywhere();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, display.framebuffer);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawing->framebuffer);
}

void FrameBuffer::drawDisplayToWindow(const Rect& area, int windowHeight) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, display.framebuffer);
    clearToBlack();
    // A window's rows count upwards.
    const int top = windowHeight - area.y;
    // The first row goes to the top: with a window 720 high and an area at y = 60 that is 600
    // high, rows run from 660 down to 60.
    glBlitFramebuffer(0, 0, display.width, display.height, area.x, top, area.x + area.width, top - area.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, drawing->framebuffer);
}

// Rows come in the order they are stored, which is from the top as `drawDisplayToWindow` shows
// them.
Image FrameBuffer::read(const Target& target) const {
    Image image(target.width, target.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawing->framebuffer);
    return image;
}

}  // namespace platform::gx
