// One compiled shader for each distinct pipeline state.
#pragma once

#include "platform/gx/Driver.h"
#include "platform/gx/PipelineState.h"
#include "platform/gx/ShaderSource.h"

#include <unordered_map>

namespace platform::gx {

class Shader {
public:
    explicit Shader(const ShaderKey& key);
    Shader(const Shader&) = delete;
    ~Shader();

    void use() const { glUseProgram(program); }
    /// Sends the groups that changed since this shader was last drawn with. It must be in use.
    void updateUniforms(const PipelineState& state);

    bool reads(AttributeLocation attribute) const { return attributes >> attribute & 1; }
    unsigned sampledSlots() const { return slots; }

private:
    void sendModelView(const Matrix34& modelView) const;
    void sendLighting(const Lighting& lighting) const;
    void sendPixelValues(const PipelineState& state) const;
    GLint find(const char* name) const { return glGetUniformLocation(program, name); }

    const GLuint program;
    const unsigned slots;
    unsigned attributes = 0;
    UniformVersions sent;
    int sentLayer = -1;

    const GLint projectionAt = find("projection");
    const GLint modelViewAt = find("modelView");
    const GLint normalMatrixAt = find("normalMatrix");
    const GLint textureMatricesAt = find("textureMatrices");
    const GLint ambientAt = find("ambient");
    const GLint lightCountAt = find("lightCount");
    const GLint lightColorsAt = find("lightColors");
    const GLint lightPositionsAt = find("lightPositions");
    const GLint lightFalloffsAt = find("lightFalloffs");
    const GLint register0At = find("register0");
    const GLint constantsAt = find("constants");
    const GLint alphaReferenceAt = find("alphaReference");
    const GLint fogRampAt = find("fogRamp");
    const GLint fogColorAt = find("fogColor");
    const GLint layerAt = find("layer");
};

class ShaderCache {
public:
    /// The shader for this state, compiled if it is the first of its kind.
    Shader& select(const PipelineState& state);

private:
    struct Hash {
        std::size_t operator()(const ShaderKey& key) const;
    };

    std::unordered_map<ShaderKey, Shader, Hash> shaders;
};

}  // namespace platform::gx
