// The frame buffer that is drawn into, the picture on the TV, and the copies out of the former.
// Row 0 of both is the top of the picture.
#pragma once

#include "platform/gx/Driver.h"

namespace platform::gx {

/// Every operation leaves the frame buffer bound for drawing, but changes the raster state and the shader in use.
class FrameBuffer {
public:
    FrameBuffer(int width, int height);
    FrameBuffer(const FrameBuffer&) = delete;
    ~FrameBuffer();

    void resize(int width, int height);
    void clear(const Rect& rect, const Clear& what);

    /// Fills `target`, which is `source` shrunk by `factor`, reading through `sampler`.
    void copyTo(GLuint target, const Rect& source, int factor, CopyChannels channels, GLuint sampler);

    void copyToDisplay();
    void drawDisplayToWindow(const Rect& area, int windowHeight);

    Image readFrame() const { return read(frame); }
    Image readDisplay() const { return read(display); }

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;
        int width = 0;
        int height = 0;

        void allocate(int newWidth, int newHeight);
        void free();
    };

    Image read(const Target& target) const;

    Target frame;
    Target display;
    GLuint depth = 0;

    GLuint copyFramebuffer = 0;
    const GLuint copyProgram;
    const GLint copyMappingAt = glGetUniformLocation(copyProgram, "mapping");
    const GLint copyMixAt = glGetUniformLocation(copyProgram, "channelMix");
    const GLint copyOpaqueAt = glGetUniformLocation(copyProgram, "opaque");
};

}  // namespace platform::gx
