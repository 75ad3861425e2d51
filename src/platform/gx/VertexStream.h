// Carries batches' vertices, in one fixed layout, and their indices to OpenGL: streamed for what changes, or kept in
// buffers of their own for what stays.
#pragma once

#include "platform/gx/Draw.h"
#include "platform/gx/Driver.h"

#include <array>
#include <span>

namespace platform::gx {

struct StreamVertex {
    float position[3];
    float normal[3];
    Rgba8 color;
    float uv0[2];
    float uv1[2];
};

/// The smallest box in the model's space that holds some vertices; empty (`low` above `high`) for none.
struct VertexBox {
    std::array<float, 3> low{1e30f, 1e30f, 1e30f};
    std::array<float, 3> high{-1e30f, -1e30f, -1e30f};
};
VertexBox boxOf(std::span<const StreamVertex> vertices);

/// Without indices the vertices are drawn in order. Quads come as indexed triangles.
struct Batch {
    std::span<const StreamVertex> vertices;
    std::span<const std::uint32_t> indices;
};

class VertexStream {
public:
    /// Where a batch went; it can be drawn again while the stream `holds` it.
    struct Placement {
        GLint firstVertex = 0;
        GLsizei vertexCount = 0;
        std::size_t firstIndex = 0;  ///< in bytes
        GLsizei indexCount = 0;
        unsigned generation = 0;
    };

    VertexStream();
    VertexStream(const VertexStream&) = delete;
    ~VertexStream();

    Placement place(const Batch& batch);
    bool holds(const Placement& placement) const { return placement.generation == generation; }
    void draw(Primitive primitive, const Placement& placement);

private:
    /// Filled front to back and then replaced, so writing never waits for an earlier draw.
    struct Buffer {
        GLenum target;
        std::size_t capacity;
        GLuint name = 0;
        std::size_t used = 0;

        void create();
        bool fits(std::size_t bytes) const { return used + bytes <= capacity; }
        /// Gives the driver fresh storage of at least `bytes`; what it still draws from keeps the old.
        void replace(std::size_t bytes);
        /// Returns the offset at which the bytes went.
        std::size_t append(std::span<const std::byte> bytes);
    };

    GLuint vertexArray = 0;
    Buffer vertexBuffer{GL_ARRAY_BUFFER, 65536 * sizeof(StreamVertex)};
    Buffer indexBuffer{GL_ELEMENT_ARRAY_BUFFER, 131072 * sizeof(std::uint32_t)};
    unsigned generation = 1;  ///< grows whenever the buffers are replaced, which loses every placement
};

/// A batch that stays as it is, in buffers of its own until it is destroyed.
class KeptBatch {
public:
    explicit KeptBatch(const Batch& batch);
    KeptBatch(const KeptBatch&) = delete;
    ~KeptBatch();

    void draw(Primitive primitive) const;

    const VertexBox box;

private:
    GLuint vertexArray = 0;
    GLuint buffers[2] = {};
    GLsizei vertexCount;
    GLsizei indexCount;
};

}  // namespace platform::gx
