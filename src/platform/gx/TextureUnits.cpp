/*
 * Turns a draw's texture slots into OpenGL bindings, and skips the calls for a unit that already
 * holds the right names. A texture without contents on the GPU is decoded and uploaded by the
 * first bind that wants it. Frame-buffer copies come in another way: prepareAsTarget gives the
 * texture storage to draw into, while show only points it at a layer until takeViewers hands it
 * back for a real copy. A name that is deleted has to pass through forget, or the remembered
 * bindings no longer match OpenGL's.
 */
#include "platform/gx/TextureUnits.h"

#include <algorithm>
#include <bit>

namespace platform::gx {
namespace {

GLint minificationOf(const Sampler& sampler) {
    switch (sampler.filter) {
    case Filter::Nearest: return sampler.mipMaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    case Filter::Linear: return sampler.mipMaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    case Filter::Trilinear: break;
    }
    return sampler.mipMaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}

GLuint makeSampler(const Sampler& sampler) {
    GLuint name = 0;
    glGenSamplers(1, &name);
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, sampler.clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, sampler.clampV ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, minificationOf(sampler));
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, sampler.filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR);
    return name;
}

}  // namespace

TextureUnits::TextureUnits() {
    constexpr Rgba8 kWhite{255, 255, 255, 255};
    glGenTextures(1, &white);
    defineLevel(white, 0, 1, 1, &kWhite);
}

TextureUnits::~TextureUnits() {
    // Kinds that were never asked for are still 0, which OpenGL skips.
    glDeleteSamplers(samplers.size(), samplers.data());
    glDeleteTextures(1, &white);
}

GLuint TextureUnits::samplerFor(const Sampler& sampler) {
    // The options pack into an index: filter value 1 with mipMaps and clampV gives 8 + 4 + 1 = 13,
    // and the highest, 2 * 8 + 7 = 23, just fits kSamplerKinds.
    GLuint& name = samplers[int(sampler.filter) << 3 | sampler.mipMaps << 2 | sampler.clampU << 1 | sampler.clampV];
    if (!name)
        name = makeSampler(sampler);
    return name;
}

void TextureUnits::bind(const std::array<TextureSlot, kMaxTextures>& slots, unsigned wanted) {
    // Each round takes the lowest set bit and clears it: 0b101 binds unit 0, then unit 2.
    for (; wanted; wanted &= wanted - 1) {
        const int unit = std::countr_zero(wanted);
        Texture* texture = slots[unit].texture;
        if (texture && !texture->name && !texture->view)
            upload(*texture);

        // Working out a level of detail is a large part of a software rasteriser's cost for a pixel.
        Sampler sampler = slots[unit].sampler;
        // This has to follow the upload, which cuts data.levels down to the levels that were made.
        sampler.mipMaps &= texture && !texture->view && texture->data.levels > 1;

        const GLuint name = !texture ? white : texture->view ? texture->view : texture->name;
        const Binding binding{name, samplerFor(sampler)};
        if (bindings[unit].texture != binding.texture) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, binding.texture);
        }
        if (bindings[unit].sampler != binding.sampler)
            glBindSampler(unit, binding.sampler);
        bindings[unit] = binding;
    }
}

void TextureUnits::upload(Texture& texture) {
    TextureData& data = texture.data;
    glGenTextures(1, &texture.name);
    ++g_counters.textureUploads;

    if (!data.texels || data.width <= 0 || data.height <= 0) {
        constexpr Rgba8 kNothing{};
        // From here on the texture counts as a 1 x 1 picture, and its name keeps bind from
        // uploading it again.
        data = {.width = 1, .height = 1};
        defineLevel(texture.name, 0, 1, 1, &kNothing);
        return;
    }

    data.levels = levelCount(data.levels, data.width, data.height);
    const auto* texels = static_cast<const std::byte*>(data.texels);
    for (int level = 0; level < data.levels; ++level) {
        const int width = levelExtent(data.width, level), height = levelExtent(data.height, level);
        const Image image = decodeLevel(data.format, texels, width, height, data.palette);
        defineLevel(texture.name, level, width, height, image.pixels.data());
        texels += levelSize(data.format, width, height);
    }
    // OpenGL expects levels down to 1 x 1 unless told where they end; a shorter chain would be
    // incomplete for a mip-mapping sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, data.levels - 1);
}

GLuint TextureUnits::prepareAsTarget(Texture& texture, int width, int height) {
    texture.view = 0;
    // Storage of the right size is drawn into again. One with more levels is not, as the smaller
    // ones would keep the old picture.
    if (texture.name && texture.data.width == width && texture.data.height == height && texture.data.levels == 1)
        return texture.name;
    if (!texture.name)
        glGenTextures(1, &texture.name);
    texture.data = {.width = width, .height = height};
    defineLevel(texture.name, 0, width, height, nullptr);
    return texture.name;
}

void TextureUnits::show(Texture& texture, GLuint view, int width, int height, int layer, CopyChannels channels) {
    // A texture is in the list at most once, so takeViewers cannot hand it out twice.
    std::erase_if(viewers, [&](const Showing& viewer) { return viewer.texture == &texture; });
    texture.view = view;
    viewers.push_back({{&texture, view, layer, channels}, width, height});
}

// Entries of that size leave the list even when stale. The textures' own view stays set here;
// prepareAsTarget is what clears it.
std::vector<TextureUnits::Viewer> TextureUnits::takeViewers(int width, int height) {
    std::vector<Viewer> taken;
    std::erase_if(viewers, [&](const Showing& viewer) {
        if (viewer.width != width || viewer.height != height)
            return false;
        // A texture that has had other contents since no longer shows the layer.
        if (viewer.texture->view == viewer.view)
            taken.push_back(viewer);
        return true;
    });
    return taken;
}

void TextureUnits::forget(GLuint name) {
    // Deleting a bound texture puts OpenGL's binding back to 0. Were the old name still
    // remembered, a new texture given the same name would never be bound.
    for (Binding& binding : bindings)
        if (binding.texture == name)
            binding.texture = 0;
}

void TextureUnits::release(Texture& texture) {
    // takeViewers follows these pointers, so the entry must go before the texture does.
    std::erase_if(viewers, [&](const Showing& viewer) { return viewer.texture == &texture; });
    texture.view = 0;
    if (!texture.name)
        return;
    forget(texture.name);
    glDeleteTextures(1, &texture.name);
}

}  // namespace platform::gx
