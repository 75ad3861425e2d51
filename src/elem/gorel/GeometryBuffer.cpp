/*
 * Serves requests from one block by moving a position forward, with no freeing of single pieces.
 * Starting a frame, allocating and releasing the block each raise the generation, which marks
 * pointers from before as stale.
 */
#include "elem/gorel/GeometryBuffer.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/Heaps.h"
#include "platform/gx/Draw.h"

#include <utility>

namespace gorel {
namespace {

constexpr std::size_t kAlignment = 32;
constexpr std::size_t kDefaultSize = 0x80000;

std::size_t s_requestedSize = 0;
std::byte* s_geomBuffer = nullptr;
std::size_t s_geomBufferSize = 0;
std::size_t s_geomBufferPos = 0;
unsigned s_generation = 0;

}  // namespace

void setGamecubeGeometryBufferSize(int bytes) {
    s_requestedSize = bytes > 0 ? bytes : 0;
}

void initializeSkinning() {
    // Frees an earlier block first, so a repeated call does not leak it. If the allocation fails
    // the size stays 0, and getOutBuffer returns null.
    uninitializeSkinning();
    const std::size_t size = s_requestedSize > 0 ? s_requestedSize : kDefaultSize;
    s_geomBuffer = static_cast<std::byte*>(kesh::kesh_aligned_malloc(kAlignment, size));
    s_geomBufferSize = s_geomBuffer ? size : 0;
    ++s_generation;
}

void uninitializeSkinning() {
    kesh::kesh_aligned_free(std::exchange(s_geomBuffer, nullptr));
    s_geomBufferSize = s_geomBufferPos = 0;
    ++s_generation;
}

void skinningStartFrame() {
    s_geomBufferPos = 0;
    ++s_generation;
    platform::gx::forgetFrame();
}

void* getOutBuffer(std::size_t bytes) {
    const std::size_t end = s_geomBufferPos + kesh::alignUp(bytes, kAlignment);
    // The first test catches sizes so large that rounding up wraps round to a small number.
    if (bytes > s_geomBufferSize || end > s_geomBufferSize)
        return nullptr;
    return s_geomBuffer + std::exchange(s_geomBufferPos, end);
}

unsigned geometryBufferGeneration() {
    return s_generation;
}

}  // namespace gorel
