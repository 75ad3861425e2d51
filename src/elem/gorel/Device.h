// The render device. Every frame is `beginScene`, a viewport, clears, drawing and `endScene`.
#pragma once

#include "elem/gorel/DisplayOptions.h"
#include "elem/gorel/GeometryBuffer.h"
#include "elem/gorel/TextureCache.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"

#include <cstdint>

namespace gorel {

enum class ClearFlags { None = 0, Color = 1, Depth = 2, All = 3 };
enum class ColorWriteMask { None = 0, Color = 1, Alpha = 2, All = 3 };

/// The host has no command queue to size.
inline void setGamecubeFIFOBufferSize(int) {}

/// Opens the window, unless the caller has opened it (or an off-screen one) already.
void initializeGorel(const DisplayOptions& options, float gamma);
void uninitializeGorel();

/// True once the window has been closed or the process asked to end; the main loop then shuts down in order.
bool appShouldQuit();

void beginScene();
/// Waits for one retrace and shows the frame. With `clearEmbeddedBuffer` the buffer is then cleared to the colour
/// of this frame's first clear, which makes the same clear free in the next frame. Returns 0.
std::int64_t endScene(bool clearEmbeddedBuffer);

/// The layout follows at the next `beginScene`, the drawing one frame later and the TV one frame after that.
bool setNextDisplay(const DisplayOptions& options);
const DisplayOptions& getNextDisplay();

/// x, y, width and height in pixels, with y upwards from the bottom of the render target.
void setViewport(const kesh::Vec4f& viewport);
void setViewport(int x, int y, int width, int height);
const kesh::Vec4f& getViewport();
void getViewport(int& x, int& y, int& width, int& height);
/// Draws are also cut to this rectangle, given as the viewport is, until `clearScissor`; inside it they draw as
/// without it.
void setScissor(const kesh::Vec4f& area);
void clearScissor();
/// Until `uncutDraws`, each draw is also cut to about where the part of it lies whose coordinates for this texture
/// slot, made from positions, fall within the texture: for draws that change nothing where they sample its clamped
/// edge.
void cutDrawsToTexture(int slot);
void uncutDraws();

/// The frame's first clear: skipped while the buffer is still as the last `endScene` cleared it.
void firstClearViewport(const kesh::Color4f& color, ClearFlags flags);
void clearViewport(const kesh::Color4f& color, ClearFlags flags);
/// Here y counts downwards from the top. Clears obey the colour write mask.
void clearRect(int x, int y, int width, int height, const kesh::Color4f& color, ClearFlags flags);

void setColorWriteMask(ColorWriteMask mask);

/// Linear between two distances from the eye; an `end` of 0 or less switches it off.
void setFog(float start, float end, const kesh::Color4f& color);
void setDefaultFog();

enum class GammaCode { Gamma10 = 0, Gamma17 = 1, Gamma22 = 2 };

/// Picks one of the console's three gammas. The host shows the picture as it is drawn.
void setGamma(float gamma);
GammaCode getGammaCode();

/// The "update" display is what the game lays out for; the "render" display is what this frame is drawn in.
const kesh::Vec2f& getUpdateBufferSize();
const kesh::Vec2f& getRenderBufferSize();
const kesh::Vec2f& getUpdatePixelAspect();
const kesh::Vec2f& getRenderPixelAspect();
bool isUpdateAnamorphic();
bool isRenderAnamorphic();
bool isUpdateLetterbox();
bool isRenderLetterbox();
/// In hertz and seconds.
float getUpdateRefreshFrequency();
float getUpdateRefreshPeriod();

/// The previous frame as a texture; null unless the start-up options asked for it.
plim::SurfaceResource* getVideoSurface();
/// The frame being drawn is never a surface.
inline plim::SurfaceResource* getBackSurface() {
    return nullptr;
}

/// The shape of the external frame buffer. On the host it lives on the GPU, so there are no pixels to write.
struct FrameBufferInfo {
    FrameBufferInfo();

    void* pixels = nullptr;
    int width;
    int height;
    int pitch;
    int size;
};

/// The host's frame buffer is RGBA8 throughout, and screenshots are the video layer's.
inline void useRGBA6666() {}
inline void useRGB888() {}
inline void saveFrameBufferTGA(const char*) {}

/// Prints a warning of the graphics library's verifier, wrapped, and counts its repeats instead of printing them.
/// The host's graphics layer has no verifier to install it in.
void verifyCallback(int level, int number, const char* message);

}  // namespace gorel

namespace gorel_internals {

/// 100 at start-up; every `endScene` adds one.
int frameNumber();

}  // namespace gorel_internals
