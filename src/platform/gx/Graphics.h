// The graphics processor: pipeline state, the frame buffer and copies out of it. Main thread only.
//
// State stays until it is set again and reaches OpenGL with the next draw (Draw.h). Each distinct combination of
// combiner, texture-coordinate sources, lighting, alpha test and fog has a small shader of its own, compiled
// when first drawn with.
#pragma once

#include "platform/gx/State.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::gx {

class Texture;

/// Resets the state to its defaults and makes a 640 x 480 frame buffer. Opens the window if need be.
void init();
/// Textures must be gone by now.
void shutdown();

/// Clip depth runs from -1 at the near plane to 0 at the far plane.
void setProjection(const Matrix44& viewToClip);
/// Normals are transformed by the inverse transpose.
void setModelView(const Matrix34& modelToView);
/// Draws are also cut to this rectangle.
void setViewport(const Rect& viewport);
/// Draws are also cut to this rectangle, until it is taken away; what they draw inside it is as without it.
void setScissor(const std::optional<Rect>& scissor);
/// Until taken away, each draw is also cut to a rectangle around where the part of it lies whose coordinates for
/// this slot, made from the position, fall within the texture: for draws that change nothing where they sample the
/// texture's clamped edge.
void cutToSampledPart(std::optional<int> slot);

void setLighting(const Lighting& lighting);
void setCombiner(const Combiner& combiner);
void setCombinerColors(const CombinerColors& colors);

/// A slot without a texture samples as white. A texture that is destroyed leaves its slots.
void setTexture(int slot, Texture* texture, const Sampler& sampler);
void setTexGen(int slot, TexGen source);
void setTextureMatrix(int slot, const Matrix34& matrix);

void setFog(const Fog& fog);
void setAlphaTest(const AlphaTest& test);
void setDepthMode(const DepthMode& mode);
void setBlend(const Blend& blend);
void setCull(Cull cull);
void setWriteMask(const WriteMask& mask);

/// The contents are lost when the size changes.
void setFrameSize(int width, int height);

struct Clear {
    Rgba8 color = {};
    WriteMask channels = {};
    bool depth = true;  ///< to the far plane
};

/// Ignores the viewport and the write mask.
void clear(const Rect& rect, const Clear& what);

/// Until `drawIntoFrame`, draws, clears and copies use a buffer of their own of at least `width` x `height` that stands
/// in for the frame buffer's top-left corner. For passes that draw into textures: their copies need not wait for the
/// frame's drawing. The frame's corner is black again, as a copy that clears leaves it, by its next use.
void drawIntoCorner(int width, int height);
/// As `drawIntoCorner`, but draws and clears go straight into `target`, which the copy into it that ends the pass then
/// leaves as it is. The pass must not sample `target`.
void drawIntoTexture(Texture& target, int width, int height);
void drawIntoFrame();
/// The frame's corner keeps what it held before the passes since the frame was last drawn into or copied, instead of
/// going black: for a caller that would put it back as it was, which then costs nothing.
void keepFrameCorner();
/// Until `endAlphaMask`, the frame's alpha is kept apart: draws and clears go to a mask as large as the frame, which
/// starts at alpha 0 and tests against and writes the frame's depth, and copies take their colour from the frame and
/// their alpha from the mask. Draws that write only alpha then leave the frame as it was. No pass into a texture may
/// begin meanwhile.
void beginAlphaMask();
void endAlphaMask();

/// Grows with every draw and clear, so an unchanged value means an untouched frame buffer.
std::uint64_t frameBufferWrites();

/// What a copy takes from each pixel. The intensity forms sample as (i, i, i, i) or (i, i, i, alpha).
enum class CopyChannels : std::uint8_t { Rgba, Rgb, Luma, LumaAlpha, Red, RedAlpha, Alpha };
enum class CopyScale : std::uint8_t { Full, Half };

/// Makes `target` a copy of part of the frame buffer, with its top row at v = 0. Halving averages 2 x 2 pixels.
void copyToTexture(Texture& target, const Rect& source, CopyChannels channels, CopyScale scale);

/// Whether draws can choose among layers (`drawIntoLayers`), so that one pass fills several targets.
bool layersInOnePass();
/// With false, `layersInOnePass` says no whatever the driver can do, so that tests try on any driver the drawing that
/// a driver without layers gets; true, the default, puts the driver's answer back.
void allowLayers(bool allowed);
/// As `drawIntoCorner`, but for a stack of `count` targets of `width` x `height`: each draw goes to the layer that
/// `setLayer` chose last, each clear to all of them, and `copyLayerToTexture` copies them out. Only where
/// `layersInOnePass` says so.
void drawIntoLayers(int width, int height, int count);
void setLayer(int layer);
/// After a pass into layers, until the next: a rectangle outside which the pass's draws left a layer as it was cleared,
/// found from their vertices; none where a draw's vertices were not seen, or could land behind the eye.
std::optional<Rect> layerDrawnArea(int layer);
/// Makes `target` a copy of one layer, as `copyToTexture` would of the corner.
void copyLayerToTexture(Texture& target, int layer, CopyChannels channels);

/// Sets the driver to work on what was drawn so far, without waiting for it.
void flush();

/// Makes the frame buffer's colours the picture on the TV.
void copyToDisplay();

/// Shows the picture on the TV in `area` of the window, with black around it.
void showDisplay(const Rect& area);

/// These wait for the GPU: they are for screenshots and tests.
Image readFrameBuffer();
Image readDisplay();

/// While withheld, draws are counted, but neither they nor clears and copies reach OpenGL, so an unattended run costs
/// no rasterising. Anything that carries over between frames is right again two frames after they resume.
void setDrawsWithheld(bool withheld);
bool drawsWithheld();

/// Totals since the last `resetCounters`.
struct Counters {
    std::uint64_t drawCalls = 0;
    std::uint64_t triangles = 0;
    std::uint64_t shaderCompiles = 0;
    std::uint64_t textureUploads = 0;
    std::chrono::nanoseconds driverTime{};  ///< real time spent inside OpenGL
};

const Counters& counters();
void resetCounters();
/// The driver time is only measured while this is on, since reading the clock around every call costs time too.
void timeDriver(bool on);

}  // namespace platform::gx
