// Turns surface records into textures on first use, and forgets them when their memory is unloaded.
#pragma once

#include <cstdint>

namespace plim {
struct SurfaceResource;
}
namespace platform::gx {
class Texture;
}

namespace gorel {

struct ProfileData {
    std::uint32_t primitives = 0;  ///< advanced by the primitive submission
    std::uint32_t vertices = 0;
    std::uint32_t textures = 0;    ///< each counts once in every frame that uses it
    std::uint32_t kiloTexels = 0;  ///< their size, in units of 1024 texels
};

ProfileData& getProfileData();

/// The texture of one of the surface's frames, counted as used in this frame.
platform::gx::Texture& initializeTexture(const plim::SurfaceResource* surface, int frame);

/// The next draw reads the surface's texels again. What was rendered into a surface is kept: it exists nowhere else.
void invalidateTextureCache(const plim::SurfaceResource* surface, int unused = 0);
void invalidateTextureCache();

}  // namespace gorel

namespace gorel_internals {

/// The texture that receives frame-buffer copies into the surface.
platform::gx::Texture& copyTarget(const plim::SurfaceResource* surface);

/// Like `invalidateTextureCache`, but what was rendered goes too.
void releaseTextures(const plim::SurfaceResource* surface);
void releaseAllTextures();

}  // namespace gorel_internals
