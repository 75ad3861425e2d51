// The movie player: opens a movie by name, steps it along and draws it.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <memory>

namespace kesh {
class PackablePool;
}
namespace platform {
class Movie;
}

namespace vorn {

/// One movie plays at a time, at 25 frames a second; the static functions act on that one, and do nothing without it.
class BinkWrapper {
public:
    /// `name` has no extension. Null when the movie is missing or cannot be read.
    static std::unique_ptr<BinkWrapper> open(const char* name);
    virtual ~BinkWrapper();

    /// Once a tick: when the next frame is due, decodes it into the texture.
    void update();
    /// Draws the last frame decoded into a rectangle of the 2D layer: x, y, width, height.
    virtual void render(const kesh::Vec4f& rectangle) = 0;
    /// Closes the movie. Its last frame can still be drawn.
    void stop();

    /// Played out, stopped, or ended by a read error.
    bool atEnd() const { return ended; }
    /// Width and height in pixels.
    kesh::Vec2f getSize() const { return size; }

    static void stopAny();
    static void pause();
    static void resume();
    /// Starts again from the first frame, unpaused.
    static void reset();
    /// At most 0. Holds for later movies too.
    static void setVolume(float decibels);
    /// The pool from which movies take their buffers; without one, or when it is full, they use the game heap.
    static void setPool(kesh::PackablePool* pool);

    /// Plays a movie to its end, or until a button of port 0 whose bit is in the mask is pressed, drawing frames of its
    /// own. False when the movie cannot be opened.
    static bool play(const char* name, unsigned buttonMask, bool fullScreen);

protected:
    explicit BinkWrapper(std::unique_ptr<platform::Movie> movie);

    /// Copies the frame just decoded into the texture.
    virtual void extract() = 0;

    std::unique_ptr<platform::Movie> movie;  ///< null once stopped

private:
    static void init();
    static std::unique_ptr<BinkWrapper> create(std::unique_ptr<platform::Movie> movie);
    static platform::Movie* openMovie();

    kesh::Vec2f size;
    bool ended = false;
};

}  // namespace vorn
