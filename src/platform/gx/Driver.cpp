/*
 * Turns GLSL text into linked programs, defines levels of textures, and holds the counters and the
 * switch that `DriverScope` reads to time the driver. Each program that links is counted in
 * `g_counters`, and one that does not link ends in `OSFatal`.
 */
#include "platform/gx/Driver.h"

#include "platform/Os.h"

#include <cstdio>

namespace platform::gx {
namespace {

void attachShader(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* const parts[] = {"#version 330 core\n", source.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // This only marks the shader: being attached, it lives until the program lets go of it.
    glDeleteShader(shader);
}

}  // namespace

Counters g_counters;
std::uint64_t g_frameBufferWrites = 0;
bool g_timingDriver = false;

void timeDriver(bool on) {
    g_timingDriver = on;
}

GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, vertexSource);
    attachShader(program, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(program);

    // Compiling is not checked on its own, because a shader that failed to compile makes the link
    // fail too.
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[800] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "%s\n%s\n", vertexSource.c_str(), fragmentSource.c_str());
        OSFatal((std::string("The graphics driver refused a shader: ") + log).c_str());
    }
    ++g_counters.shaderCompiles;
    return program;
}

// Null `pixels` reserve storage with undefined contents. The scratch unit stays active with the
// texture bound, so callers can go on setting its parameters.
void defineLevel(GLuint texture, int level, int width, int height, const Rgba8* pixels) {
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Complete with one level, as an image copy needs it to be; samplers decide how it is read.
    if (level == 0)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

}  // namespace platform::gx
