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

void describe(AttributeLocation attribute, int components, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, components, type, type != GL_FLOAT, sizeof(StreamVertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

void VertexStream::Buffer::create() {
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
}

std::size_t VertexStream::Buffer::append(std::span<const std::byte> bytes) {
    if (used + bytes.size() > capacity) {
        capacity = std::max(capacity, bytes.size());
        used = 0;
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    constexpr GLbitfield kAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
    if (void* memory = glMapBufferRange(target, used, bytes.size(), kAccess)) {
        std::memcpy(memory, bytes.data(), bytes.size());
        glUnmapBuffer(target);
    }
    used += bytes.size();
    return used - bytes.size();
}

VertexStream::VertexStream() {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    vertexBuffer.create();
    indexBuffer.create();
    describe(kPosition, 3, GL_FLOAT, offsetof(StreamVertex, position));
    describe(kNormal, 3, GL_FLOAT, offsetof(StreamVertex, normal));
    describe(kColor, 4, GL_UNSIGNED_BYTE, offsetof(StreamVertex, color));
    describe(kUv0, 2, GL_FLOAT, offsetof(StreamVertex, uv0));
    describe(kUv1, 2, GL_FLOAT, offsetof(StreamVertex, uv1));
}

VertexStream::~VertexStream() {
    glDeleteBuffers(1, &vertexBuffer.name);
    glDeleteBuffers(1, &indexBuffer.name);
    glDeleteVertexArrays(1, &vertexArray);
}

void VertexStream::draw(Primitive primitive, std::span<const StreamVertex> vertices,
                        std::span<const std::uint32_t> indices) {
    const GLint firstVertex = vertexBuffer.append(std::as_bytes(vertices)) / sizeof(StreamVertex);
    if (indices.empty()) {
        glDrawArrays(modeOf(primitive), firstVertex, vertices.size());
        return;
    }
    const auto* firstIndex = reinterpret_cast<const void*>(indexBuffer.append(std::as_bytes(indices)));
    glDrawRangeElementsBaseVertex(modeOf(primitive), 0, vertices.size() - 1, indices.size(), GL_UNSIGNED_INT,
                                  firstIndex, firstVertex);
}

}  // namespace platform::gx
