/*
 * Runs the frame cycle: it starts and stops the graphics layer, opens and closes each frame, and
 * turns viewports, clears, fog and write masks into calls on `gx` and `GXShadow`. A change of
 * display mode passes through the records of `Displays`, moved on by `beginScene` and `endScene`.
 * Clears are tied together across frames: `endScene` can clear the buffer ahead of time, and
 * `firstClearViewport` then skips its own clear if nothing has been written since.
 */
#include "elem/gorel/Device.h"

#include "platform/Window.h"

#include "elem/gorel/DeviceInternals.h"
#include "elem/gorel/GXShadow.h"
#include "elem/gorel/Glow.h"
#include "elem/gorel/Light.h"
#include "elem/gorel/Particles.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/kesh/util/DebugOption.h"
#include "platform/Retrace.h"
#include "platform/gx/Draw.h"
#include "platform/Window.h"

#include <cmath>
#include <optional>
#include <utility>

using namespace gorel_internals;

namespace gorel {
namespace {

namespace video = platform::video;

constexpr int kPreviousFrameSize = 256;
constexpr int kExternalBytesPerPixel = 2;

kesh::DebugOption dbg_fogEnable("render/fog", 1, 0, 2);

/// A change of mode moves down these records, one step at a time; a dirty one has not been passed on yet.
struct Displays {
    // `next`, `update` and `render` start from the same options, so no change is pending;
    // `renderDirty` alone starts set, so that the first `endScene` fills `back`.
    explicit Displays(const DisplayOptions& options = {}) : next(options), update(options) {
        setGamecubeDisplay(options, &render);
        updateBufferSize = render.bufferSize;
    }

    DisplayOptions next;                         ///< asked for last
    DisplayOptions update;                       ///< what the game lays out for
    GamecubeDisplayOptions render;               ///< what this frame is drawn in
    std::optional<GamecubeDisplayOptions> back;  ///< of the picture last copied out; none before the first
    bool nextDirty = false;
    bool updateDirty = false;
    bool renderDirty = true;
    bool backDirty = false;
    kesh::Vec2f updateBufferSize;
};

/// Made on first use, because static constructors ask about the display.
Displays& displays() {
    static Displays s_displays;
    return s_displays;
}

struct FirstClear {
    kesh::Color4f color;
    ClearFlags flags = ClearFlags::None;
};

/// The clear of the whole frame buffer with which the last frame ended.
struct EndSceneClear {
    kesh::Color4f color;
    std::uint64_t frameBufferWrites;  ///< right after it
};

kesh::Vec4f s_viewport;
int s_fbHeight = 0;
FirstClear s_mostRecentFirstClear;
std::optional<EndSceneClear> s_endSceneClear;
gx::WriteMask s_currentColorWriteMask;
GammaCode s_gammaCode = GammaCode::Gamma10;
int s_frameNumber = 100;
plim::SurfaceResource* g_savedFrame = nullptr;

/// The graphics layer keeps its own form of stored geometry that it draws; this has it let go of the memory that goes.
class GCGorelFlushingListener : public kesh::MemoryListener {
public:
    GCGorelFlushingListener() { addGlobalListener(this); }

    void onImmediateUnload(kesh::MonitoredMemoryRange* range) override {
        gx::forget(range->getBase(), range->getSize());
    }
};

template <typename Enum>
bool includes(Enum set, Enum member) {
    return (int(set) & int(member)) != 0;
}

/// A rectangle with y upwards, as the viewport is given, with y downwards from the top.
gx::Rect frameRect(int x, int y, int width, int height) {
    // In a target 480 high, a rectangle 360 high at y = 0 starts at 480 - 0 - 360 = 120 and ends
    // at the last row. The height is read at the call, so a viewport or scissor set before
    // `s_fbHeight` changes is not moved.
    return {x, s_fbHeight - y - height, width, height};
}

/// The viewport with y downwards from the top.
gx::Rect viewportRect() {
    int x, y, width, height;
    getViewport(x, y, width, height);
    return frameRect(x, y, width, height);
}

void advanceDisplayChange() {
    Displays& display = displays();
    // The later step goes first, so that one call moves a change by one record; the other way
    // round `next` would reach `render` at once. A change asked for while frame 10 is drawn
    // reaches `update` at the start of frame 11, `render` at the start of 12 and `back` at its
    // end, and the video mode at the end of 13.
    if (std::exchange(display.updateDirty, false)) {
        setGamecubeDisplay(display.update, &display.render);
        gx::setFrameSize(renderArea().width, renderArea().height);
        display.renderDirty = true;
        // The early clear covered the old mode's area, so it no longer stands in for a first
        // clear.
        s_endSceneClear.reset();
    }
    if (std::exchange(display.nextDirty, false)) {
        display.update = display.next;
        display.updateBufferSize = kesh::Vec2f(display.update.bufferWidth, display.update.bufferHeight);
        display.updateDirty = true;
    }
}

void savePreviousFrame() {
    // Twice the saved size, since the copy halves it: from a frame 640 wide it takes 512 x 512
    // pixels, starting at x = (640 - 512) / 2 = 64 and at the top row.
    const int side = 2 * kPreviousFrameSize;
    gx::copyToTexture(copyTarget(g_savedFrame), {(renderArea().width - side) / 2, 0, side, side}, gx::CopyChannels::Rgb,
                      gx::CopyScale::Half);
}

void waitForDisplay() {
    Displays& display = displays();
    // `back` is still empty at the first `endScene`, so the first frame goes out without a wait.
    if (!display.back)
        return;
    if (std::exchange(display.backDirty, false))
        video::configure(display.back->renderMode);
    platform::VIWaitForRetrace();
}

void clearForNextFrame() {
    gx::clear(renderArea(), {.color = toBytes(s_mostRecentFirstClear.color)});
    // The count is read after the clear, so the clear itself does not look like a later write.
    s_endSceneClear = {s_mostRecentFirstClear.color, gx::frameBufferWrites()};
}

void copyFrameOut(bool clear) {
    GXShadow::setDepthMode({gx::Compare::LessEqual, true});
    gx::copyToDisplay();
    video::present();
    // Dropped before the test, so that after a frame that ends without a clear the next
    // `firstClearViewport` issues its own.
    s_endSceneClear.reset();
    if (clear && s_mostRecentFirstClear.flags != ClearFlags::None)
        clearForNextFrame();
}

}  // namespace

void initializeGorel(const DisplayOptions& options, float gamma) {
    if (largestPossibleFrame().bytes == 0)
        registerPossibleDisplays480p(true, true, true);
    displays() = Displays(options);
    const GamecubeDisplayOptions& display = displays().render;

    // A function-local static is built once, so starting up again does not register a second
    // listener.
    static kesh::NeverDestroyed<GCGorelFlushingListener> s_gcGorelListener;
    gx::init();
    gx::setFrameSize(renderArea().width, renderArea().height);
    GXShadow::invalidate();
    GXShadow::setDepthMode({gx::Compare::LessEqual, true});
    invalidatePosNrmMtx();
    s_endSceneClear.reset();
    s_fbHeight = options.bufferHeight;
    g_snapshot = false;

    if (options.wantPreviousFrame)
        g_savedFrame = createColorBuffer(kPreviousFrameSize, kPreviousFrameSize, plim::SurfaceEncoding::Rgb565);
    initOpaqueRenderedSurface();
    if (options.wantGlow)
        initGlowSurfaces();

    video::configure(display.renderMode);
    platform::VIWaitForRetrace();
    video::setBlack(false);
    platform::VIWaitForRetrace();

    initializeSkinning();
    setGamma(gamma);
    kesh::getSystemScheduler().setFrameTiming(display.refreshPeriod, display.refreshFrequency);
    Light::initLights();
}

void uninitializeGorel() {
    destroyColorBuffer(std::exchange(g_savedFrame, nullptr));
    destroyOpaqueRenderedSurface();
    destroyGlowSurfaces();
    uninitializeSkinning();
    releaseAllTextures();
    GXShadow::invalidate();
    gx::shutdown();
}

bool appShouldQuit() {
    return platform::window::closeRequested();
}

void beginScene() {
    // Comes first, because the height below is that of the mode it puts in force.
    advanceDisplayChange();
    s_fbHeight = renderArea().height;
    invalidatePosNrmMtx();
    skinningStartFrame();
    particleStartFrame();
    setColorWriteMask(ColorWriteMask::All);
    // Only the flags go: a frame that makes no first clear then gets no early clear at its end,
    // while the colour stays for `finishSnapshotFrame`.
    s_mostRecentFirstClear.flags = ClearFlags::None;
}

std::int64_t endScene(bool clearEmbeddedBuffer) {
    Displays& display = displays();
    // Both are tested, because a mode chosen later may ask for the previous frame although no
    // surface was made at start-up. The copy has to come before `copyFrameOut`, which may clear
    // the buffer.
    if (display.render.options.wantPreviousFrame && g_savedFrame)
        savePreviousFrame();
    gx::flush();
    waitForDisplay();
    // A snapshot frame is not shown, and `s_endSceneClear` is left as it was;
    // `finishSnapshotFrame` goes by that.
    if (!g_snapshot)
        copyFrameOut(clearEmbeddedBuffer);

    // Comes after `waitForDisplay`, so a new mode is configured one `endScene` later, once the
    // first picture drawn in it has been copied out.
    if (std::exchange(display.renderDirty, false)) {
        display.back = display.render;
        display.backDirty = true;
    }
    ++s_frameNumber;
    return 0;
}

bool setNextDisplay(const DisplayOptions& options) {
    displays().next = options;
    displays().nextDirty = true;
    return true;
}

const DisplayOptions& getNextDisplay() {
    return displays().next;
}

void setViewport(const kesh::Vec4f& viewport) {
    // Stored first, because `viewportRect` reads it back through `getViewport`.
    s_viewport = viewport;
    gx::setViewport(viewportRect());
}

void setViewport(int x, int y, int width, int height) {
    setViewport(kesh::Vec4f(x, y, width, height));
}

void setScissor(const kesh::Vec4f& area) {
    gx::setScissor(frameRect(kesh::truncateTo<std::int16_t>(area.x), kesh::truncateTo<std::int16_t>(area.y),
                             kesh::truncateTo<std::int16_t>(area.z), kesh::truncateTo<std::int16_t>(area.w)));
}

void clearScissor() {
    gx::setScissor(std::nullopt);
}

void cutDrawsToTexture(int slot) {
    gx::cutToSampledPart(slot);
}

void uncutDraws() {
    gx::cutToSampledPart(std::nullopt);
}

const kesh::Vec4f& getViewport() {
    return s_viewport;
}

void getViewport(int& x, int& y, int& width, int& height) {
    x = kesh::truncateTo<std::int16_t>(s_viewport.x);
    y = kesh::truncateTo<std::int16_t>(s_viewport.y);
    width = kesh::truncateTo<std::int16_t>(s_viewport.z);
    height = kesh::truncateTo<std::int16_t>(s_viewport.w);
}

void firstClearViewport(const kesh::Color4f& color, ClearFlags flags) {
    s_mostRecentFirstClear = {color, flags};
    // Say the last frame ended with a clear to black at write count 812. While the count is still
    // 812, a clear to black or of depth alone is skipped; at 813, or for another colour, it is
    // carried out. The request is noted above either way, since the end of this frame may clear to
    // it again.
    const bool untouched = s_endSceneClear && s_endSceneClear->frameBufferWrites == gx::frameBufferWrites();
    if (!untouched || (includes(flags, ClearFlags::Color) && color != s_endSceneClear->color))
        clearViewport(color, flags);
}

void clearViewport(const kesh::Color4f& color, ClearFlags flags) {
    const auto [x, y, width, height] = viewportRect();
    clearRect(x, y, width, height, color, flags);
}

void clearRect(int x, int y, int width, int height, const kesh::Color4f& color, ClearFlags flags) {
    if (flags == ClearFlags::None)
        return;
    const kesh::Color4b bytes(color);
    // Without the `Color` flag both channels are masked off, so a depth clear leaves the picture
    // alone; with it, the mask last given to `setColorWriteMask` decides.
    gx::clear({x, y, width, height},
              {.color = {bytes.r, bytes.g, bytes.b, bytes.a},
               .channels = includes(flags, ClearFlags::Color) ? s_currentColorWriteMask : gx::WriteMask{false, false},
               .depth = includes(flags, ClearFlags::Depth)});
}

void setColorWriteMask(ColorWriteMask mask) {
    s_currentColorWriteMask = {includes(mask, ColorWriteMask::Color), includes(mask, ColorWriteMask::Alpha)};
    GXShadow::setWriteMask(s_currentColorWriteMask);
}

void setFog(float start, float end, const kesh::Color4f& color) {
    GXShadow::setFog(end > 0 && dbg_fogEnable ? gx::Fog{true, start, end, toBytes(color)} : gx::Fog{});
}

void setDefaultFog() {
    GXShadow::setFog({});
}

void setGamma(float gamma) {
    // The limits lie just under 1.7 and 2.2, so those values pick their own code: 1.7 is not below
    // 1.699 but is below 2.199, which gives `Gamma17`.
    s_gammaCode = gamma < 1.699f ? GammaCode::Gamma10 : gamma < 2.199f ? GammaCode::Gamma17 : GammaCode::Gamma22;
}

GammaCode getGammaCode() {
    return s_gammaCode;
}

const kesh::Vec2f& getUpdateBufferSize() {
    return displays().updateBufferSize;
}

const kesh::Vec2f& getRenderBufferSize() {
    return displays().render.bufferSize;
}

const kesh::Vec2f& getUpdatePixelAspect() {
    return displays().update.pixelAspect;
}

const kesh::Vec2f& getRenderPixelAspect() {
    return renderDisplay().pixelAspect;
}

bool isUpdateAnamorphic() {
    return displays().update.anamorphic;
}

bool isRenderAnamorphic() {
    return renderDisplay().anamorphic;
}

bool isUpdateLetterbox() {
    return displays().update.letterbox;
}

bool isRenderLetterbox() {
    return renderDisplay().letterbox;
}

float getUpdateRefreshFrequency() {
    return displays().render.refreshFrequency;
}

float getUpdateRefreshPeriod() {
    return displays().render.refreshPeriod;
}

plim::SurfaceResource* getVideoSurface() {
    return g_savedFrame;
}

// Members are initialised in the order of their declaration, so `width` must stay ahead of
// `pitch`, and `pitch` and `height` ahead of `size`. A 640 x 480 layout gives a pitch of 1280
// bytes and a size of 614400.
FrameBufferInfo::FrameBufferInfo()
    : width(displays().update.bufferWidth), height(displays().update.bufferHeight),
      pitch(width * kExternalBytesPerPixel), size(pitch * height) {}

}  // namespace gorel

namespace gorel_internals {

using namespace gorel;

bool g_snapshot = false;

int frameNumber() {
    return s_frameNumber;
}

const DisplayOptions& renderDisplay() {
    return displays().render.options;
}

gx::Rect renderArea() {
    return {0, 0, renderDisplay().bufferWidth, renderDisplay().bufferHeight};
}

void setRenderTargetHeight(int height) {
    s_fbHeight = height;
}

void finishSnapshotFrame() {
    GXShadow::setDepthMode({gx::Compare::LessEqual, true});
    // The snapshot frame may have drawn over the early clear left by the frame before, so the
    // clear is made again and its write count renewed. The colour is that of the latest first
    // clear, which can be the snapshot frame's own.
    if (s_endSceneClear)
        clearForNextFrame();
    waitForDisplay();
}

}  // namespace gorel_internals
