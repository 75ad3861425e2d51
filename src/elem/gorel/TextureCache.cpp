/*
 * Keeps the textures built from surface records. A surface carries a handle to its record in one
 * table; the record is made on first use, with a texture for each of the surface's frames.
 * Refreshing means dropping the record: the next lookup finds the handle stale and builds the
 * textures again from the surface's texels. Records that received a rendered copy survive
 * invalidation, but not a release or the unloading of their memory. A reference to a texture is
 * good until its record is dropped.
 */
#include "elem/gorel/TextureCache.h"

#include "elem/gorel/ColorBuffer.h"
#include "elem/gorel/Device.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/records/SurfaceResource.h"
#include "platform/gx/Texture.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace gorel {
namespace {

namespace gx = platform::gx;
using plim::SurfaceResource;

constexpr int kTexelsPerUnit = 1024;

ProfileData s_profile;

gx::TextureData textureDataOf(const SurfaceResource& surface, int frame) {
    gx::TextureData data{.format = getGCTexFormat(surface.encoding),
                         .width = surface.width,
                         .height = surface.height,
                         .levels = surface.mipCount,
                         .texels = gorel_internals::texelsOf(surface, frame)};
    // With a palette the texels are indices, so the indexed format replaces the direct one. All
    // frames share the palette.
    if (const plim::SurfacePalette* palette = surface.palette.get()) {
        data.format = getGCCITexFormat(surface.encoding);
        data.palette = {palette->entries.get(), palette->count, getGCTlutFormat(palette->encoding)};
    }
    return data;
}

/// The textures of one surface.
struct GCSurfUserData {
    struct Frame {
        explicit Frame(const gx::TextureData& data) : texture(data) {}

        gx::Texture texture;
        int lastUsed = 0;  ///< a frame number of the device
    };

    explicit GCSurfUserData(const SurfaceResource* surface) : surface(surface) {
        for (int frame = 0; frame < surface->frameCount; ++frame)
            frames.emplace_back(textureDataOf(*surface, frame));
    }

    /// Only ever compared: by the time a record goes, its surface may have gone first.
    const SurfaceResource* surface;
    // A deque does not move its elements as it grows at the end, so the textures stay where they
    // were built.
    std::deque<Frame> frames;
    // Set once a texture may hold rendered content that the surface's own texels lack.
    bool holdsCopy = false;
};

/// A surface's handle is its record's place in the table, from 1. A handle that leads to another surface's record,
/// or to none, is stale.
class TextureCache : public kesh::MemoryListener {
public:
    // The one cache is never destroyed, so the registered pointer does not dangle.
    TextureCache() { addGlobalListener(this); }

    GCSurfUserData& recordOf(const SurfaceResource* surface) {
        // A handle of 0 wraps to the largest index and fails the size test. Places are used again
        // after a drop, so the surface has to be compared as well.
        const std::size_t index = surface->userData - 1u;
        if (index < records.size() && records[index] && records[index]->surface == surface)
            return *records[index];

        // A file that is resumed is read to the same address with fresh handles, and nobody hears of an unload.
        dropIf([=](const GCSurfUserData& record) { return record.surface == surface; });
        // Takes the first free place before growing the table. Place 0 becomes handle 1.
        auto place = std::ranges::find_if(records, [](const auto& record) { return !record; });
        if (place == records.end())
            place = records.emplace(place);
        *place = std::make_unique<GCSurfUserData>(surface);
        surface->userData = place - records.begin() + 1;
        return **place;
    }

    template <typename Predicate>
    void dropIf(Predicate predicate) {
        for (auto& record : records)
            if (record && predicate(*record))
                record.reset();
    }

    void onImmediateUnload(kesh::MonitoredMemoryRange* range) override {
        dropIf([=](const GCSurfUserData& record) { return range->contains(record.surface); });
    }

private:
    std::vector<std::unique_ptr<GCSurfUserData>> records;
};

TextureCache& cache() {
    static kesh::NeverDestroyed<TextureCache> s_cache;
    return *s_cache;
}

}  // namespace

ProfileData& getProfileData() {
    return s_profile;
}

// `frameIndex` must be below the surface's frame count, since it is not checked here.
gx::Texture& initializeTexture(const SurfaceResource* surface, int frameIndex) {
    GCSurfUserData::Frame& frame = cache().recordOf(surface).frames[frameIndex];
    const int now = gorel_internals::frameNumber();
    // The first use in a device frame stores that frame's number; further uses find it equal and
    // are not counted.
    if (std::exchange(frame.lastUsed, now) != now) {
        ++s_profile.textures;
        // The remainder is dropped for each texture: 128 by 128 adds 16, and 16 by 16 adds
        // nothing.
        s_profile.kiloTexels += std::uint32_t(surface->width) * surface->height / kTexelsPerUnit;
    }
    return frame.texture;
}

void invalidateTextureCache(const SurfaceResource* surface, int) {
    cache().dropIf([=](const GCSurfUserData& record) { return record.surface == surface && !record.holdsCopy; });
}

void invalidateTextureCache() {
    cache().dropIf([](const GCSurfUserData& record) { return !record.holdsCopy; });
}

}  // namespace gorel

namespace gorel_internals {

// Copies go to the first frame's texture, so the surface needs at least one frame. From here on
// `invalidateTextureCache` leaves the record alone.
platform::gx::Texture& copyTarget(const plim::SurfaceResource* surface) {
    auto& record = gorel::cache().recordOf(surface);
    record.holdsCopy = true;
    return record.frames.front().texture;
}

void releaseTextures(const plim::SurfaceResource* surface) {
    gorel::cache().dropIf([=](const auto& record) { return record.surface == surface; });
}

void releaseAllTextures() {
    gorel::cache().dropIf([](const auto&) { return true; });
}

}  // namespace gorel_internals
