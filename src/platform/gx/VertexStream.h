// Carries each batch's vertices, in one fixed layout, and its indices to OpenGL.
#pragma once

#include "platform/gx/Draw.h"
#include "platform/gx/Driver.h"

#include <span>

namespace platform::gx {

struct StreamVertex {
    float position[3];
    float normal[3];
    Rgba8 color;
    float uv0[2];
    float uv1[2];
};

class VertexStream {
public:
    VertexStream();
    VertexStream(const VertexStream&) = delete;
    ~VertexStream();

    /// Without indices the vertices are drawn in order. Quads come as indexed triangles.
    void draw(Primitive primitive, std::span<const StreamVertex> vertices, std::span<const std::uint32_t> indices);

private:
    /// Filled front to back and then replaced, so writing never waits for an earlier draw.
    struct Buffer {
        GLenum target;
        std::size_t capacity;
        GLuint name = 0;
        std::size_t used = 0;

        void create();
        /// Returns the offset at which the bytes went.
        std::size_t append(std::span<const std::byte> bytes);
    };

    GLuint vertexArray = 0;
    Buffer vertexBuffer{GL_ARRAY_BUFFER, 65536 * sizeof(StreamVertex)};
    Buffer indexBuffer{GL_ELEMENT_ARRAY_BUFFER, 131072 * sizeof(std::uint32_t)};
};

}  // namespace platform::gx
