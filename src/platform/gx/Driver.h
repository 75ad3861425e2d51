// What the parts of the graphics layer share in talking to OpenGL. Not for use outside src/platform.
#pragma once

#include "platform/gx/Graphics.h"

#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <string>

namespace platform::gx {

extern Counters g_counters;
extern std::uint64_t g_frameBufferWrites;
extern bool g_timingDriver;  ///< see `timeDriver`

/// Adds the time it lives to the driver time, while that is timed. Scopes must not nest.
class DriverScope {
public:
    DriverScope() {
        if (g_timingDriver)
            start = std::chrono::steady_clock::now();
    }
    DriverScope(const DriverScope&) = delete;
    ~DriverScope() {
        if (g_timingDriver)
            g_counters.driverTime += std::chrono::steady_clock::now() - start;
    }

private:
    std::chrono::steady_clock::time_point start;
};

/// The texture unit after the slots: uploads and copies use it, so that they leave the slots' bindings alone.
inline constexpr int kScratchUnit = kMaxTextures;
/// And the one after it, for copies that read two textures.
inline constexpr int kSecondScratchUnit = kScratchUnit + 1;

inline std::array<float, 4> toFloats(Rgba8 color) {
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

/// Compiles and links GLSL 3.30 sources that lack the version line. A failure is fatal.
GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource);

/// Binds a texture to the scratch unit and gives it one RGBA8 level; level 0 leaves it with no others.
void defineLevel(GLuint texture, int level, int width, int height, const Rgba8* pixels);

}  // namespace platform::gx
