// The TV modes, the option object that asks for one, and the list of those a settings screen may offer.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "platform/Video.h"

namespace gorel {

struct RegisteredDisplayOption;

enum class VideoMode { Ntsc = 0, NtscJ = 1, Pal = 2, Pal60 = 3, Mpal = 4, EuRgb60 = 5, Dtv = 6, Handheld = 7 };

/// One row of the table of TV modes.
struct DisplayInit {
    const char* name;
    VideoMode videoMode;
    int width;
    int height;
    int letterboxHeight;
    kesh::Vec2f pixelAspectFull;  ///< a pixel's width and height, as a ratio
    kesh::Vec2f pixelAspectAnamorphic;
    bool interlaced = true;
    bool anamorphic = false;
    bool letterbox = false;
    int flip = 1;
};

/// A chosen mode. The setters return false, and change nothing, when they refuse.
class DisplayOptions {
public:
    enum class BasicDisplayType {
        Default = 0,  ///< by the console's TV format
        Ntsc = 1,
        NtscJ = 2,
        Pal = 3,
        Pal60 = 4,
        Mpal = 5,
        EuRgb60 = 6,
        Dtv480i = 7,
        Dtv480p = 8,    ///< needs a progressive cable
        Dtv720p = 9,    ///< always refused
        Dtv1080i = 10,  ///< always refused
        Handheld = 11,
    };
    enum class FlipOptions { OnRetrace = 1 };

    DisplayOptions() { set(BasicDisplayType::Default); }

    /// Takes the row's sizes and its default picture shape (anamorphic for 480p); keeps the three features.
    bool set(BasicDisplayType type);
    bool set(const RegisteredDisplayOption& option);
    /// Each of these two switches the other off.
    bool setAnamorphic(bool on);
    bool setLetterbox(bool on);
    /// Sizes above the row's are refused.
    bool setBufferSize(int width, int height);
    bool setBufferWidth(int width);
    bool setBufferHeight(int height);
    bool setFlip(FlipOptions value);

    static BasicDisplayType determineDefaultDisplayType();
    static const char* getDisplayName(BasicDisplayType type);

    /// The display has no command-line switches.
    bool handleArguments(int, const char* const*, int*) { return false; }
    static void printHandledArguments() {}

    const DisplayInit* displayInit;
    int frameWidth;
    int frameHeight;
    int letterboxHeight;
    VideoMode videoMode;
    int bufferWidth;  ///< of the picture that is drawn
    int bufferHeight;
    kesh::Vec2f pixelAspect;
    bool interlaced;
    bool anamorphic;
    bool letterbox;
    FlipOptions flip;
    bool wantPreviousFrame = false;  ///< keep each finished frame as a 256 x 256 texture
    bool wantOpaqueSurface = false;  ///< keep a half-size copy of the opaque scene
    bool wantGlow = false;
};

struct RegisteredDisplayOption {
    DisplayOptions::BasicDisplayType type;
    bool letterbox;
    bool anamorphic;
    char name[24];
};

/// Lists a mode, once. Returns the bytes of its frame, or 0 when the type is refused.
int registerPossibleDisplay(DisplayOptions::BasicDisplayType type, bool letterbox, bool anamorphic);
/// Lists the chosen variants of a type.
void registerPossibleDisplays(DisplayOptions::BasicDisplayType type, bool full, bool letterbox, bool anamorphic);
/// Lists the chosen variants of the interlaced modes that suit the TV.
void registerPossibleDisplaysMinimum(bool full, bool letterbox, bool anamorphic);
/// The same and 480p. That is the console's best mode, so the three calls after it do no more.
void registerPossibleDisplays480p(bool full, bool letterbox, bool anamorphic);
void registerPossibleDisplays720p(bool full, bool letterbox, bool anamorphic);
void registerPossibleDisplays1080i(bool full, bool letterbox, bool anamorphic);
void registerPossibleDisplays(bool full, bool letterbox, bool anamorphic);
void getPossibleDisplays(const RegisteredDisplayOption** list, int* count);

}  // namespace gorel

namespace gorel_internals {

inline constexpr float kRefreshFrequency60Hz = 59.94f;
inline constexpr float kRefreshPeriod60Hz = 0.016683351f;

/// A mode with what the video interface needs to show it.
struct GamecubeDisplayOptions {
    gorel::DisplayOptions options;
    platform::video::RenderMode renderMode;
    int xfbStride = 0;  ///< in pixels
    int frameBytes = 0;
    kesh::Vec2f bufferSize{0, 0};
    float refreshFrequency = kRefreshFrequency60Hz;
    float refreshPeriod = kRefreshPeriod60Hz;
};

/// Returns the bytes of one frame.
int setGamecubeDisplay(const gorel::DisplayOptions& options, GamecubeDisplayOptions* out);

/// The most that any listed mode needs.
struct LargestFrame {
    int bytes = 0;
    int width = 0;
    int height = 0;
};
const LargestFrame& largestPossibleFrame();

}  // namespace gorel_internals
