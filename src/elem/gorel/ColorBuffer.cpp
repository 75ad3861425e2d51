/*
 * Creates surfaces at run time and keeps track of where their pixels lie. A colour buffer is one
 * block, header first and texels after it; shared surfaces and snapshots are headers elsewhere,
 * whose pixels are found through a map keyed by the header's address. Lookups go through
 * `texelsOf`, which tries the header's own offset before the map. Pixel memory is passed to
 * `forget` before it is freed, so that no map entry still points at it.
 */
#include "elem/gorel/ColorBuffer.h"

#include "elem/gorel/TextureCache.h"
#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/NeverDestroyed.h"

#include <cstring>
#include <unordered_map>

using plim::SurfaceEncoding;
using plim::SurfaceResource;

namespace {

constexpr std::size_t kTexelAlignment = 32;
// Rounded up so that the texels start on a 32-byte boundary like the block itself: a header of 33
// to 64 bytes takes 64.
constexpr std::size_t kHeaderSize = kesh::alignUp(sizeof(SurfaceResource), kTexelAlignment);

/// The pixels of the headers that do not share a block with them.
auto& detachedTexels() {
    static kesh::NeverDestroyed<std::unordered_map<const SurfaceResource*, std::uint8_t*>> s_texels;
    return *s_texels;
}

void fillHeader(SurfaceResource* surface, int width, int height, SurfaceEncoding encoding) {
    *surface = {.userData = 0,
                .reserved = 1,
                .encoding = encoding,
                .frameCount = 1,
                .imagesPerLevel = 1,
                .mipCount = 1,
                .width = width,
                .height = height};
    surface->palette.set(nullptr);
    surface->firstImage.set(nullptr);
}

std::uint8_t* allocateZeroed(std::size_t size) {
    void* block = kesh::kesh_aligned_malloc(kTexelAlignment, size);
    return block ? static_cast<std::uint8_t*>(std::memset(block, 0, size)) : nullptr;
}

std::size_t texelBytes(int width, int height, SurfaceEncoding encoding) {
    return platform::gx::levelSize(getGCTexFormat(encoding), width, height);
}

/// Drops the surface's textures, and takes `texels` from every header that lies over them.
void forget(const SurfaceResource* surface, const std::uint8_t* texels) {
    gorel_internals::releaseTextures(surface);
    // Several headers can lie over the same pixels, so the search covers the whole map and not
    // just `surface`.
    std::erase_if(detachedTexels(), [=](const auto& entry) {
        if (entry.second == texels)
            gorel_internals::releaseTextures(entry.first);
        return entry.second == texels;
    });
}

}  // namespace

std::uint8_t* gorel_internals::texelsOf(const SurfaceResource& surface, int frame) {
    if (std::uint8_t* texels = surface.texels(frame))
        return texels;
    const auto entry = detachedTexels().find(&surface);
    return entry != detachedTexels().end() ? entry->second : nullptr;
}

namespace gorel {

using gorel_internals::texelsOf;

SurfaceResource* createColorBuffer(int width, int height, SurfaceEncoding encoding) {
    std::uint8_t* block = allocateZeroed(kHeaderSize + texelBytes(width, height, encoding));
    // Without memory for the pixels the caller still gets a header, with a null image; only if
    // that fails too is the result null.
    auto* surface = reinterpret_cast<SurfaceResource*>(block ? block : allocateZeroed(kHeaderSize));
    if (surface) {
        fillHeader(surface, width, height, encoding);
        surface->firstImage.set(block ? block + kHeaderSize : nullptr);
    }
    return surface;
}

void destroyColorBuffer(SurfaceResource* surface) {
    if (!surface)
        return;
    forget(surface, surface->texels());
    kesh::kesh_aligned_free(surface);
}

void lockColorBuffer(SurfaceResource* surface, void** pixels, int* pitch) {
    *pixels = texelsOf(*surface);
    *pitch = surface->width * sizeof(platform::Rgba8);
}

void unlockColorBuffer(SurfaceResource* surface) {
    gorel_internals::releaseTextures(surface);
}

void useSameDataOnOtherSurface(SurfaceResource* destination, SurfaceResource* source, int width, int height,
                               SurfaceEncoding encoding) {
    gorel_internals::releaseTextures(destination);
    fillHeader(destination, width, height, encoding);
    // The pixels stay owned by `source`. `texelsOf` gives the real block even when `source` is
    // itself such a header, so entries never chain. The key is an address, so a copy of the header
    // is not in the map.
    detachedTexels()[destination] = texelsOf(*source);
}

bool createSnapshot(SurfaceResource* surface, int width, int height) {
    fillHeader(surface, width, height, SurfaceEncoding::Rgba8);
    return (detachedTexels()[surface] = allocateZeroed(texelBytes(width, height, SurfaceEncoding::Rgba8)));
}

void destroySnapshot(SurfaceResource* surface) {
    // Looked up first, because `forget` erases the entry that leads to the pixels.
    std::uint8_t* texels = texelsOf(*surface);
    forget(surface, texels);
    kesh::kesh_aligned_free(texels);
}

}  // namespace gorel
