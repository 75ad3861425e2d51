/*
 * Describes the display modes that a picture can be drawn for and works out the video layout of
 * each. A table row gives a display type its sizes and pixel shapes; `DisplayOptions::set` copies
 * a row into the options, and the size setters adjust them within the row's limits.
 * `setGamecubeDisplay` turns finished options into a video mode, a refresh rate and a frame size.
 * Registering runs both for a candidate, to list it and to keep the largest frame seen.
 */
#include "elem/gorel/DisplayOptions.h"

#include "elem/kesh/memory/Align.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

namespace video = platform::video;

namespace gorel {
namespace {

using Type = DisplayOptions::BasicDisplayType;

constexpr DisplayInit standardDefinition(const char* name, VideoMode mode) {
    // The last pair is 4/3 of the one before it (585 x 4/3 = 780), the ratio of a 16:9 picture to
    // a 4:3 one; 360 is likewise the height of a 16:9 picture in 480 lines.
    return {name, mode, 640, 480, 360, {585, 640}, {780, 640}};
}

constexpr DisplayInit s_displayInitNTSC = standardDefinition("NTSC", VideoMode::Ntsc);
constexpr DisplayInit s_displayInitNTSCJ = standardDefinition("NTSC-J", VideoMode::NtscJ);
constexpr DisplayInit s_displayInitPAL{"PAL", VideoMode::Pal, 640, 528, 432, {7085, 6400}, {9425, 6400}};
constexpr DisplayInit s_displayInitPAL60 = standardDefinition("PAL-60", VideoMode::Pal60);
constexpr DisplayInit s_displayInitMPAL = standardDefinition("M/PAL", VideoMode::Mpal);
constexpr DisplayInit s_displayInitEURGB60 = standardDefinition("EU RGB60", VideoMode::EuRgb60);
constexpr DisplayInit s_displayInitDTV480I = standardDefinition("DTV 480i", VideoMode::Dtv);
constexpr DisplayInit s_displayInitDTV480P{"DTV 480p", VideoMode::Dtv, 640,   480, 360,
                                           {648, 640}, {864, 640},     false, true};
constexpr DisplayInit s_displayInitPSP{"PSP", VideoMode::Handheld, 480, 272, 272, {1, 1}, {1, 1}, false};

RegisteredDisplayOption s_registeredDisplayOption[64];
int s_registeredDisplayOptions = 0;
gorel_internals::LargestFrame s_largestPossibleFrame;

// Types without a row of their own fall to NTSC, `Default` among them; `set` resolves or refuses
// those before it asks.
const DisplayInit& rowOf(Type type) {
    switch (type) {
    case Type::NtscJ: return s_displayInitNTSCJ;
    case Type::Pal: return s_displayInitPAL;
    case Type::Pal60: return s_displayInitPAL60;
    case Type::Mpal: return s_displayInitMPAL;
    case Type::EuRgb60: return s_displayInitEURGB60;
    case Type::Dtv480i: return s_displayInitDTV480I;
    case Type::Dtv480p: return s_displayInitDTV480P;
    case Type::Handheld: return s_displayInitPSP;
    default: return s_displayInitNTSC;
    }
}

void addToList(Type type, bool letterbox, bool anamorphic) {
    const auto same = [=](const RegisteredDisplayOption& entry) {
        return entry.type == type && entry.letterbox == letterbox && entry.anamorphic == anamorphic;
    };
    // Entries are unique, and once all 64 places are taken a further one is left out.
    if (std::ranges::any_of(std::span(s_registeredDisplayOption, s_registeredDisplayOptions), same) ||
        s_registeredDisplayOptions == std::ssize(s_registeredDisplayOption))
        return;

    RegisteredDisplayOption& entry = s_registeredDisplayOption[s_registeredDisplayOptions++];
    entry = {type, letterbox, anamorphic, ""};
    const char* shape = letterbox ? " letterbox" : anamorphic ? " anamorphic" : " full";
    std::snprintf(entry.name, sizeof entry.name, "%s%s", DisplayOptions::getDisplayName(type), shape);
}

// Empty for a mode without a TV signal here, such as `Handheld`. `Dtv` serves both 480i and 480p,
// told apart by `interlaced`.
std::optional<video::RenderMode> renderModeOf(const DisplayOptions& options) {
    switch (options.videoMode) {
    case VideoMode::Ntsc:
    case VideoMode::NtscJ:
    case VideoMode::Pal60: return video::kNtsc480Interlaced;
    case VideoMode::Pal: return video::kPal528Interlaced;
    case VideoMode::Mpal: return video::kMpal480Interlaced;
    case VideoMode::EuRgb60: return video::kEuRgb60Interlaced;
    case VideoMode::Dtv: return options.interlaced ? video::kNtsc480Interlaced : video::kNtsc480Progressive;
    default: return std::nullopt;
    }
}

}  // namespace

bool DisplayOptions::set(Type type) {
    // Resolved before the checks, so that they see a real type. A refused type returns before any
    // field changes.
    if (type == Type::Default)
        type = determineDefaultDisplayType();
    if (type == Type::Dtv720p || type == Type::Dtv1080i ||
        (type == Type::Dtv480p && !video::connection().progressiveCable))
        return false;

    const DisplayInit& row = rowOf(type);
    // The row is static, so the pointer stays valid in copies of the options. The setters below
    // read their limits through it and need it set.
    displayInit = &row;
    frameWidth = bufferWidth = row.width;
    frameHeight = row.height;
    letterboxHeight = row.letterboxHeight;
    videoMode = row.videoMode;
    bufferHeight = row.letterbox ? row.letterboxHeight : row.height;
    pixelAspect = row.anamorphic ? row.pixelAspectAnamorphic : row.pixelAspectFull;
    interlaced = row.interlaced;
    anamorphic = row.anamorphic;
    letterbox = row.letterbox;
    flip = FlipOptions(row.flip);
    return true;
}

bool DisplayOptions::set(const RegisteredDisplayOption& option) {
    return set(option.type) && setLetterbox(option.letterbox) && setAnamorphic(option.anamorphic);
}

bool DisplayOptions::setAnamorphic(bool on) {
    // The two shapes exclude each other. Switching one on switches the other off, and switching
    // off calls nothing further, so the mutual calls end there.
    if (on)
        setLetterbox(false);
    pixelAspect = on ? displayInit->pixelAspectAnamorphic : displayInit->pixelAspectFull;
    anamorphic = on;
    return true;
}

bool DisplayOptions::setLetterbox(bool on) {
    if (on)
        setAnamorphic(false);
    bufferHeight = on ? letterboxHeight : frameHeight;
    letterbox = on;
    return true;
}

bool DisplayOptions::setBufferSize(int width, int height) {
    // Both sizes change or neither does: the width is checked before the height is stored, and a
    // refused height stops the chain before the width.
    return width <= displayInit->width && setBufferHeight(height) && setBufferWidth(width);
}

bool DisplayOptions::setBufferWidth(int width) {
    if (width > displayInit->width)
        return false;
    frameWidth = bufferWidth = width;
    return true;
}

bool DisplayOptions::setBufferHeight(int height) {
    if (height > displayInit->height)
        return false;
    frameHeight = height;
    // Follows the new height: 448 gives 3 * 448 / 4 = 336 lines with letterbox on, and the full
    // 448 with it off.
    letterboxHeight = 3 * height / 4;
    bufferHeight = letterbox ? letterboxHeight : height;
    return true;
}

bool DisplayOptions::setFlip(FlipOptions value) {
    if (value != FlipOptions::OnRetrace)
        return false;
    flip = value;
    return true;
}

Type DisplayOptions::determineDefaultDisplayType() {
    switch (video::connection().format) {
    case video::TvFormat::Ntsc: return Type::Ntsc;
    case video::TvFormat::Mpal: return Type::Mpal;
    case video::TvFormat::EuRgb60: return Type::EuRgb60;
    default: return Type::Pal;
    }
}

const char* DisplayOptions::getDisplayName(Type type) {
    return rowOf(type).name;
}

int registerPossibleDisplay(Type type, bool letterbox, bool anamorphic) {
    DisplayOptions options;
    // Runs the same checks as a real choice of mode, so a refused type returns 0 and leaves the
    // list and the maxima alone.
    if (!options.set({type, letterbox, anamorphic, ""}))
        return 0;
    addToList(type, letterbox, anamorphic);

    gorel_internals::GamecubeDisplayOptions display;
    setGamecubeDisplay(options, &display);
    auto& [bytes, width, height] = s_largestPossibleFrame;
    // Each maximum stands alone and can come from a different mode. After NTSC at 640 x 480
    // (614400 bytes), PAL at 640 x 528 raises the bytes to 675840 and the height to 528, and
    // leaves the width at 640.
    bytes = std::max(bytes, display.frameBytes);
    width = std::max(width, display.xfbStride);
    height = std::max(height, display.renderMode.xfbHeight);
    return display.frameBytes;
}

void registerPossibleDisplays(Type type, bool full, bool letterbox, bool anamorphic) {
    if (full)
        registerPossibleDisplay(type, false, false);
    if (letterbox)
        registerPossibleDisplay(type, true, false);
    if (anamorphic)
        registerPossibleDisplay(type, false, true);
}

void registerPossibleDisplaysMinimum(bool full, bool letterbox, bool anamorphic) {
    const Type type = DisplayOptions::determineDefaultDisplayType();
    // Either of these two signals registers both types, so up to six entries.
    if (type == Type::Pal || type == Type::EuRgb60) {
        registerPossibleDisplays(Type::Pal, full, letterbox, anamorphic);
        registerPossibleDisplays(Type::EuRgb60, full, letterbox, anamorphic);
    } else {
        registerPossibleDisplays(type, full, letterbox, anamorphic);
    }
}

void registerPossibleDisplays480p(bool full, bool letterbox, bool anamorphic) {
    registerPossibleDisplaysMinimum(full, letterbox, anamorphic);
    registerPossibleDisplays(Type::Dtv480p, full, letterbox, anamorphic);
}

void registerPossibleDisplays720p(bool full, bool letterbox, bool anamorphic) {
    // No 720p entries are added, because `DisplayOptions::set` refuses that type.
    registerPossibleDisplays480p(full, letterbox, anamorphic);
}

void registerPossibleDisplays1080i(bool full, bool letterbox, bool anamorphic) {
    registerPossibleDisplays480p(full, letterbox, anamorphic);
}

void registerPossibleDisplays(bool full, bool letterbox, bool anamorphic) {
    registerPossibleDisplays480p(full, letterbox, anamorphic);
}

void getPossibleDisplays(const RegisteredDisplayOption** list, int* count) {
    *list = s_registeredDisplayOption;
    *count = s_registeredDisplayOptions;
}

}  // namespace gorel

namespace gorel_internals {

int setGamecubeDisplay(const gorel::DisplayOptions& options, GamecubeDisplayOptions* out) {
    constexpr int kStrideAlignment = 16;
    constexpr int kBytesPerPixel = 2;
    const int width = options.bufferWidth, height = options.bufferHeight;
    video::RenderMode& mode = out->renderMode;

    out->options = options;
    if (const auto fullSize = gorel::renderModeOf(options)) {
        mode = *fullSize;
        // Centres a smaller picture, using the full size that `mode` holds until it is overwritten
        // below. In a mode of 480 lines, a height of 360 moves the origin down by (480 - 360) / 2
        // = 60. A larger picture moves nothing.
        mode.viXOrigin += std::max(mode.fbWidth - width, 0) / 2;
        mode.viYOrigin += std::max(mode.efbHeight - height, 0) / 2;
        const bool is50Hz = mode.format == video::TvFormat::Pal;
        out->refreshFrequency = is50Hz ? 50.0f : kRefreshFrequency60Hz;
        out->refreshPeriod = is50Hz ? 0.02f : kRefreshPeriod60Hz;
    }

    // The video interface stretches the picture a little, about its middle.
    const bool progressive = options.videoMode == gorel::VideoMode::Dtv && !options.interlaced;
    mode.fbWidth = width;
    mode.efbHeight = mode.xfbHeight = mode.viHeight = height;
    // A width of 640 becomes 640 * 65 / 64 = 650, or 640 * 72 / 64 = 720 when progressive, and the
    // origin moves left by half the gain, 5 or 40. The product comes first, because 65 / 64 in
    // integers would be 1.
    mode.viWidth = width * (progressive ? 72 : 65) / 64;
    mode.viXOrigin -= (mode.viWidth - width) / 2;

    out->bufferSize = kesh::Vec2f(width, height);
    // The stride counts pixels: a width of 600 takes 608, and with 448 lines the frame is 608 *
    // 448 * 2 = 544768 bytes.
    out->xfbStride = kesh::alignUp(width, kStrideAlignment);
    out->frameBytes = out->xfbStride * height * kBytesPerPixel;
    return out->frameBytes;
}

const LargestFrame& largestPossibleFrame() {
    return gorel::s_largestPossibleFrame;
}

}  // namespace gorel_internals
