// The movie library: it decodes a movie from the disc frame by frame, keeps its time and plays its sound.
#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class MovieDecoder;
class MovieSound;

/// Each tick, a player asks `isFrameDue` and, if it is, decodes the frame, copies it and goes on to the next.
/// Main thread only.
class Movie {
public:
    static constexpr int kFullVolume = 32768;

    /// For a movie's picture. Until this is set it comes from the host.
    struct Memory {
        void* (*allocate)(std::size_t size);
        void (*free)(void* block);
    };
    /// For its sound, by auxiliary-memory address; 0 is failure. Until this is set movies are silent.
    struct SoundMemory {
        std::uint32_t (*allocate)(std::uint32_t size);
        void (*free)(std::uint32_t address);
    };
    static void setMemory(const Memory& memory);
    static void setSoundMemory(const SoundMemory& memory);

    /// The movie plays at the given rate, whatever its own. Null when the file is missing or is no movie.
    static std::unique_ptr<Movie> open(const char* discPath, int framesPerSecond);
    ~Movie();

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    int frameCount() const { return lastFrame; }
    /// The frame that `decodeFrame` will decode or has decoded, from 1.
    int frameNumber() const { return currentFrame; }
    /// The file could not be read, was damaged or ended too soon.
    bool hasReadError() const { return readError; }

    /// The first frame is due at once, and none is while paused. Also keeps the sound supplied.
    bool isFrameDue();
    /// The first frame starts the movie's time and its sound. A player that has fallen behind them skips frames.
    bool decodeFrame();
    /// Writes the decoded frame as an RGBA8 texture of the movie's size, top row first.
    void copyToTexture(void* texels);
    void nextFrame();
    /// Goes back to frame 1, and forgets a read error.
    void rewind();

    void setPaused(bool paused);
    /// Linear, 0 to `kFullVolume`.
    void setVolume(int level);

private:
    Movie(std::string path, int framesPerSecond, std::unique_ptr<MovieDecoder> decoder);

    Ticks elapsed() const;
    Ticks dueTime(int frame) const;
    void start();

    std::string path;
    int framesPerSecond;
    std::unique_ptr<MovieDecoder> decoder;
    int pictureWidth;
    int pictureHeight;
    int lastFrame;
    std::unique_ptr<void, void (*)(void*)> picture;
    std::unique_ptr<MovieSound> sound;
    int volume = kFullVolume;

    int currentFrame = 1;
    bool readError = false;
    std::optional<Ticks> startTime;  ///< moves on by the length of each pause
    std::optional<Ticks> pauseTime;
};

}  // namespace platform
