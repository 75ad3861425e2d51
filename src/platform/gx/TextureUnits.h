// Uploads textures and binds them, with their samplers, to OpenGL's texture units.
#pragma once

#include "platform/gx/Driver.h"
#include "platform/gx/PipelineState.h"
#include "platform/gx/Texture.h"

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

    void release(Texture& texture);

    GLuint samplerFor(const Sampler& sampler);

private:
    struct Binding {
        GLuint texture = 0;
        GLuint sampler = 0;
    };

    static constexpr int kSamplerKinds = 3 * 2 * 2 * 2;

    static void upload(Texture& texture);

    std::array<Binding, kMaxTextures> bindings;
    std::array<GLuint, kSamplerKinds> samplers{};
    GLuint white = 0;
};

}  // namespace platform::gx
