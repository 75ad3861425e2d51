// The frame buffer that is drawn into, the picture on the TV, and the copies out of the former.
// Row 0 of both is the top of the picture.
//
// Passes that draw into a texture use the frame buffer's top-left corner and copy it out. Here they draw into a
// buffer of their own instead, the corner, or straight into the texture, so that a copy waits only for their few
// pixels and not for the frame's, or is not made at all. The frame's corner is then cleared as the copy would leave it.
#pragma once

#include "platform/gx/Driver.h"

#include <deque>
#include <vector>

namespace platform::gx {

/// Every operation leaves bound what draws go to (the frame, its alpha mask, the corner or a texture), but changes the
/// raster state and the shader in use.
class FrameBuffer {
public:
    /// A stack of layers is made smaller only after this many passes into it, some ten seconds of them.
    static constexpr int kPassesBeforeShrinking = 300;

    FrameBuffer(int width, int height);
    FrameBuffer(const FrameBuffer&) = delete;
    ~FrameBuffer();

    void resize(int width, int height);
    void clear(const Rect& rect, const Clear& what);

    /// Until `drawIntoFrame`, draws, clears and copies go to the corner buffer, made at least this large.
    void drawIntoCorner(int width, int height);
    /// Until the copy into `texture` that ends the pass, draws and clears go into `texture` itself, which must not be
    /// sampled meanwhile; after that copy they go to the corner.
    void drawIntoTexture(GLuint texture, int width, int height);
    /// Until `drawIntoFrame`, draws and clears go to a stack of at least `count` layers of `width` x `height`, with
    /// depth: each draw to the layer that its shader chooses, each clear to all of them. Their first use sees the
    /// black that a copy left, as the corner does. A stack that has long had more than twice the layers that its passes
    /// asked for is made smaller. Returns the names of the views of layers that it deleted, which the driver may hand
    /// out again: none of them may be in use by then.
    std::vector<GLuint> drawIntoLayers(int width, int height, int count);
    /// The frame's corner is black by its next use, over the largest pass since the last.
    void drawIntoFrame();
    /// Forgets the black that the passes since the frame's last use owe its corner.
    void keepFrameCorner() { frameOwed = {}; }
    /// Until `endAlphaMask`, draws and clears go to a mask as large as the frame, with the frame's depth, that starts
    /// transparent black, and copies take their colour from the frame and their alpha from the mask. What the frame
    /// owes its corner is paid first.
    void beginAlphaMask();
    void endAlphaMask() { bind(frame); }

    /// Fills `target`, which is `source` shrunk by `factor`, reading through `sampler`.
    void copyTo(GLuint target, const Rect& source, int factor, CopyChannels channels, GLuint sampler);
    int layerWidth() const { return drawingLayers->width; }
    int layerHeight() const { return drawingLayers->height; }
    int layerCount() const { return drawingLayers->count; }
    /// A texture that shows one layer of the stack that draws go to as it is, until that stack is drawn into again,
    /// sampled as a copy of these channels would be; 0 where those channels need a copy.
    GLuint layerView(int layer, CopyChannels channels);
    /// Fills `target`, as large as a layer, with one layer of the stack of that size, reading through `sampler`.
    void copyLayerTo(int width, int height, int layer, GLuint target, CopyChannels channels, GLuint sampler);
    /// Makes the corners black where passes left them to be, before what draws go to is used; returns whether it did
    /// anything, which changes the raster state.
    bool settle();

    void copyToDisplay();
    void drawDisplayToWindow(const Rect& area, int windowHeight);

    Image readFrame() {
        settle();
        return read(frame);
    }
    Image readDisplay() const { return read(display); }

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;  ///< none for the picture on the TV
        int width = 0;
        int height = 0;

        /// Black, and with depth at the far plane.
        void allocate(int newWidth, int newHeight, bool withDepth);
        void free();
    };

    /// A target whose colour and depth are arrays of layers.
    struct Layers : Target {
        int count = 0;
        bool owedBlack = false;     ///< copied out since it was last cleared
        std::vector<GLuint> views;  ///< of each layer, made when first asked for
        int recentPeak = 0;         ///< the most layers that a pass asked for since `passesSincePeak` was 0
        int passesSincePeak = 0;

        /// Deletes the views, and returns their names.
        std::vector<GLuint> allocate(int newWidth, int newHeight, int newCount);
        /// Counts a pass that asks for `asked` layers: the layers that the stack should have for it.
        int countForPass(int asked);
        void free();
    };

    Image read(const Target& target) const;
    void clearBound(const Rect& rect, const Clear& what);
    void growCorner(int width, int height);
    void oweFrame(int width, int height);
    Layers* findLayers(int width, int height);
    void oweCorner(const Rect& rect);
    void payCorner();
    /// With `alphaFrom`, the copy's alpha is read from that target instead, at the same places.
    void copyPixels(const Target& source, GLuint target, const Rect& rect, int factor, CopyChannels channels,
                    GLuint sampler, const Target* alphaFrom = nullptr);
    void bind(Target& target);

    Target frame;
    Target corner;
    Target display;
    /// The frame's alpha while it is kept apart; its depth is the frame's.
    Target mask;
    /// Another name's pixels, with the corner's depth.
    Target texture;
    /// A stack for each size of layer, since passes of two sizes alternate.
    std::deque<Layers> stacks;
    Target* drawing = &frame;
    Layers* drawingLayers = nullptr;  ///< when `drawing` is one of `stacks`
    bool passCopied = false;          ///< the texture drawn into has had its copy
    /// What is black, as a copy that clears leaves it, where nothing has cleared it yet.
    Rect frameOwed;
    Rect cornerOwed;

    /// A program that draws a copy, and where its settings are.
    struct CopyProgram {
        explicit CopyProgram(const char* fragmentSource);
        CopyProgram(const CopyProgram&) = delete;
        ~CopyProgram() { glDeleteProgram(name); }

        const GLuint name;
        const GLint mappingAt = glGetUniformLocation(name, "mapping");
        const GLint mixAt = glGetUniformLocation(name, "channelMix");
        const GLint opaqueAt = glGetUniformLocation(name, "opaque");
    };

    GLuint copyFramebuffer = 0;
    const CopyProgram copy;
    const CopyProgram maskedCopy;  ///< the alpha from a second texture
};

}  // namespace platform::gx
