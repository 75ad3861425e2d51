/*
 * Feeds vertices and indices to OpenGL by two routes that share one vertex layout and one draw
 * call. Changing batches are appended to a pair of large buffers: place returns where a batch
 * went, and draw accepts that placement for as long as holds says so. A kept batch fills buffers
 * of its own once and draws from their start. Both routes bind vertex arrays through one
 * remembered name, so a bind that went around it would make later draws use the wrong array.
 */
#include "platform/gx/VertexStream.h"

#include "platform/gx/ShaderSource.h"

#include <algorithm>
#include <cstring>

namespace platform::gx {
namespace {

GLenum modeOf(Primitive primitive) {
    switch (primitive) {
    case Primitive::Quads:
    case Primitive::Triangles: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    case Primitive::Lines: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::Points: break;
    }
    return GL_POINTS;
}

/// The vertex array object bound last, so that a run of draws from one binds it once.
GLuint s_boundVertexArray = 0;

void bindVertexArray(GLuint vertexArray) {
    // The exchange stores the new name and yields the old one, so OpenGL is called only on a
    // change.
    if (std::exchange(s_boundVertexArray, vertexArray) != vertexArray)
        glBindVertexArray(vertexArray);
}

void deleteVertexArray(GLuint vertexArray) {
    // OpenGL falls back to array 0 when the bound one is deleted, and may give its name to the
    // next array, whose bind would then be skipped.
    if (s_boundVertexArray == vertexArray)
        s_boundVertexArray = 0;
    glDeleteVertexArrays(1, &vertexArray);
}

void describe(AttributeLocation attribute, int components, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(attribute);
    // What is not a float is normalised: a colour byte of 255 reads as 1.0 and 51 as 0.2. The
    // attribute also records the array buffer bound at this moment.
    glVertexAttribPointer(attribute, components, type, type != GL_FLOAT, sizeof(StreamVertex),
                          reinterpret_cast<const void*>(offset));
}

/// Makes a vertex array object, bound, that reads `StreamVertex` from the array buffer that `fill` binds.
template <typename Fill>
GLuint describeStreamVertices(Fill fill) {
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    // The vertex array must be bound before fill runs, because it records the index buffer bound
    // meanwhile. The vertex buffer must be bound by the time fill returns, for describe to record
    // it.
    bindVertexArray(vertexArray);
    fill();
    describe(kPosition, 3, GL_FLOAT, offsetof(StreamVertex, position));
    describe(kNormal, 3, GL_FLOAT, offsetof(StreamVertex, normal));
    describe(kColor, 4, GL_UNSIGNED_BYTE, offsetof(StreamVertex, color));
    describe(kUv0, 2, GL_FLOAT, offsetof(StreamVertex, uv0));
    describe(kUv1, 2, GL_FLOAT, offsetof(StreamVertex, uv1));
    return vertexArray;
}

void drawPlaced(Primitive primitive, GLint firstVertex, GLsizei vertexCount, std::size_t firstIndex,
                GLsizei indexCount) {
    if (indexCount == 0) {
        glDrawArrays(modeOf(primitive), firstVertex, vertexCount);
        return;
    }
    // Indices count from the batch's own first vertex, and firstVertex is added by OpenGL: index 2
    // of a batch placed at vertex 100 reads vertex 102. The range given is that of the indices
    // before the addition.
    glDrawRangeElementsBaseVertex(modeOf(primitive), 0, vertexCount - 1, indexCount, GL_UNSIGNED_INT,
                                  reinterpret_cast<const void*>(firstIndex), firstVertex);
}

}  // namespace

void VertexStream::Buffer::create() {
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
}

void VertexStream::Buffer::replace(std::size_t bytes) {
    // The capacity never shrinks, so one oversized batch enlarges the buffer for good. The name
    // stays the same, which keeps the vertex array's attributes valid.
    capacity = std::max(capacity, bytes);
    used = 0;
    glBindBuffer(target, name);
    glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
}

// Writing unsynchronised is sound only because used does nothing but grow until replace: no range
// that an earlier draw may still read is written again. For indices, the stream's vertex array
// must be bound already, as it carries that buffer's binding.
std::size_t VertexStream::Buffer::append(std::span<const std::byte> bytes) {
    // The array buffer's binding is not the vertex array object's, and kept batches bind theirs.
    if (target == GL_ARRAY_BUFFER)
        glBindBuffer(target, name);
    constexpr GLbitfield kAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    if (void* memory = glMapBufferRange(target, used, bytes.size(), kAccess)) {
        std::memcpy(memory, bytes.data(), bytes.size());
        glUnmapBuffer(target);
    }
    used += bytes.size();
    return used - bytes.size();
}

VertexStream::VertexStream() {
    vertexArray = describeStreamVertices([&] {
        indexBuffer.create();
        vertexBuffer.create();
    });
}

VertexStream::~VertexStream() {
    glDeleteBuffers(1, &vertexBuffer.name);
    glDeleteBuffers(1, &indexBuffer.name);
    deleteVertexArray(vertexArray);
}

VertexStream::Placement VertexStream::place(const Batch& batch) {
    const auto vertices = std::as_bytes(batch.vertices);
    const auto indices = std::as_bytes(batch.indices);
    // Comes first because replacing or mapping the index buffer acts on the bound vertex array's.
    bindVertexArray(vertexArray);
    // Both are replaced together, so that a placement is in both or in neither.
    if (!vertexBuffer.fits(vertices.size()) || !indexBuffer.fits(indices.size())) {
        vertexBuffer.replace(vertices.size());
        indexBuffer.replace(indices.size());
        // Placements made before this no longer pass holds. With 65000 of 65536 vertices used, a
        // batch of 1000 ends up here and starts at vertex 0.
        ++generation;
    }
    Placement placement{.vertexCount = GLsizei(batch.vertices.size()),
                        .indexCount = GLsizei(batch.indices.size()),
                        .generation = generation};
    // The division is exact, since only whole vertices are ever appended.
    placement.firstVertex = GLint(vertexBuffer.append(vertices) / sizeof(StreamVertex));
    // Mapping an empty range is an OpenGL error, so a batch without indices leaves the index
    // buffer alone.
    if (!indices.empty())
        placement.firstIndex = indexBuffer.append(indices);
    return placement;
}

// Does not check the placement; the caller asks holds first, and places the batch again if it is
// lost.
void VertexStream::draw(Primitive primitive, const Placement& placement) {
    bindVertexArray(vertexArray);
    drawPlaced(primitive, placement.firstVertex, placement.vertexCount, placement.firstIndex, placement.indexCount);
}

VertexBox boxOf(std::span<const StreamVertex> vertices) {
    VertexBox box;
    for (const StreamVertex& vertex : vertices) {
        // Each axis is widened on its own: x values of 2 and -1 give a low of -1 and a high of 2.
        for (int axis = 0; axis < 3; ++axis) {
            box.low[axis] = std::min(box.low[axis], vertex.position[axis]);
            box.high[axis] = std::max(box.high[axis], vertex.position[axis]);
        }
    }
    return box;
}

KeptBatch::KeptBatch(const Batch& batch)
    : box(boxOf(batch.vertices)), vertexCount(GLsizei(batch.vertices.size())), indexCount(GLsizei(batch.indices.size())) {
    glGenBuffers(2, buffers);
    vertexArray = describeStreamVertices([&] {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        // OpenGL copies the data here, so the batch's spans need not outlive the constructor.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, batch.indices.size_bytes(), batch.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, batch.vertices.size_bytes(), batch.vertices.data(), GL_STATIC_DRAW);
    });
}

KeptBatch::~KeptBatch() {
    deleteVertexArray(vertexArray);
    glDeleteBuffers(2, buffers);
}

void KeptBatch::draw(Primitive primitive) const {
    bindVertexArray(vertexArray);
    drawPlaced(primitive, 0, vertexCount, 0, indexCount);
}

}  // namespace platform::gx
