// Uploads textures and binds them, with their samplers, to OpenGL's texture units.
#pragma once

#include "platform/gx/Driver.h"
#include "platform/gx/PipelineState.h"
#include "platform/gx/Texture.h"

#include <vector>

namespace platform::gx {

class TextureUnits {
public:
    TextureUnits();
    TextureUnits(const TextureUnits&) = delete;
    ~TextureUnits();

    /// Binds the slots whose bits are set in `wanted`.
    void bind(const std::array<TextureSlot, kMaxTextures>& slots, unsigned wanted);

    /// Gives the texture one level of this size to be drawn into, and returns its name.
    GLuint prepareAsTarget(Texture& texture, int width, int height);

    /// A texture that shows a layer of a stack of targets in place of its own contents.
    struct Viewer {
        Texture* texture;
        GLuint view;
        int layer;
        CopyChannels channels;
    };
    /// Makes `texture` show `view`, a layer of the stack of `width` x `height`, until `takeViewers` hands it over.
    void show(Texture& texture, GLuint view, int width, int height, int layer, CopyChannels channels);
    /// The textures that still show a layer of the stack of that size, which stop showing it: each is to be given a
    /// copy of its layer before the stack changes.
    std::vector<Viewer> takeViewers(int width, int height);
    /// The driver may hand out the name of a view that was let go again.
    void forget(GLuint name);

    void release(Texture& texture);

    GLuint samplerFor(const Sampler& sampler);

private:
    struct Binding {
        GLuint texture = 0;
        GLuint sampler = 0;
    };

    static constexpr int kSamplerKinds = 3 * 2 * 2 * 2;

    static void upload(Texture& texture);

    struct Showing : Viewer {
        int width, height;
    };

    std::array<Binding, kMaxTextures> bindings;
    std::vector<Showing> viewers;
    std::array<GLuint, kSamplerKinds> samplers{};
    GLuint white = 0;
};

}  // namespace platform::gx
