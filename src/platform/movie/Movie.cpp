/*
 * Plays a movie against the clock: the time since the first decoded frame decides when a frame is
 * due and how many to skip. The player's calls drive everything, as isFrameDue also tops up the
 * sound and decodeFrame starts the clock. Pausing freezes the elapsed time, and rewinding opens
 * the file anew. A failed read blocks further decoding until a rewind succeeds.
 */
#include "platform/movie/Movie.h"

#include "platform/gx/Texels.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieSound.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

/// A player whose ticks are as long as the frames is often a frame late without having fallen behind.
constexpr int kToleratedLateFrames = 2;

Movie::Memory s_memory{std::malloc, std::free};
std::optional<Movie::SoundMemory> s_soundMemory;

}  // namespace

void Movie::setMemory(const Memory& memory) {
    // A movie that is already open keeps the free function it was opened with.
    s_memory = memory;
}

void Movie::setSoundMemory(const SoundMemory& memory) {
    s_soundMemory = memory;
}

std::unique_ptr<Movie> Movie::open(const char* discPath, int framesPerSecond) {
    std::unique_ptr<MovieDecoder> decoder = MovieDecoder::open(discPath);
    if (!decoder)
        return nullptr;
    std::unique_ptr<Movie> movie(new Movie(discPath, framesPerSecond, std::move(decoder)));
    return movie->picture ? std::move(movie) : nullptr;
}

// The later members read the decoder member, so it has to be declared, and thereby initialised,
// before them.
Movie::Movie(std::string path, int framesPerSecond, std::unique_ptr<MovieDecoder> opened)
    : path(std::move(path)), framesPerSecond(framesPerSecond), decoder(std::move(opened)),
      pictureWidth(decoder->width()), pictureHeight(decoder->height()), lastFrame(decoder->frameCount()),
      picture(s_memory.allocate(decoder->pictureBytes()), s_memory.free) {}

Movie::~Movie() = default;

Ticks Movie::elapsed() const {
    return startTime ? pauseTime.value_or(Clock::now()) - *startTime : 0;
}

Ticks Movie::dueTime(int frame) const {
    // Counted from the start each time, so rounding does not add up: at 30 frames a second, frame
    // 31 is due after exactly one second.
    return (frame - 1) * kTicksPerSecond / framesPerSecond;
}

bool Movie::isFrameDue() {
    if (sound)
        sound->supply(*decoder, elapsed());
    return !pauseTime && elapsed() >= dueTime(currentFrame);
}

void Movie::start() {
    if (s_soundMemory && decoder->hasSound())
        sound = MovieSound::make(*s_soundMemory);
    if (sound) {
        sound->supply(*decoder, 0);
        sound->setVolume(volume);
        sound->setRunning(true);
    } else {
        // With nobody to read them, sound packets would pile up in the decoder's queue.
        decoder->ignoreSound();
    }
    // Set last, so that the time spent preparing the sound does not make the first frames late.
    startTime = Clock::now();
}

bool Movie::decodeFrame() {
    if (readError)
        return false;
    if (!startTime)
        start();
    readError = !decoder->decodePicture();
    // At 30 frames a second and 0.45 s, frame 10 gives way to 13: frame 12's successor but one was
    // due at 0.433 s, frame 13's only at 0.467 s. Skipped pictures are decoded all the same, as
    // later ones may build on them.
    while (!readError && currentFrame < lastFrame && elapsed() > dueTime(currentFrame + kToleratedLateFrames)) {
        ++currentFrame;
        readError = !decoder->decodePicture();
    }
    return !readError;
}

void Movie::copyToTexture(void* texels) {
    auto* pixels = static_cast<Rgba8*>(picture.get());
    if (decoder->convertPicture(pixels))
        gx::tileRgba8(pixels, pictureWidth, pictureHeight, texels);
}

void Movie::nextFrame() {
    currentFrame = std::min(currentFrame + 1, lastFrame);
}

void Movie::rewind() {
    sound.reset();
    startTime.reset();
    currentFrame = 1;
    std::unique_ptr<MovieDecoder> reopened = MovieDecoder::open(path.c_str());
    // The picture's memory was sized when the movie was opened, so a file of another size is
    // refused.
    readError = !reopened || reopened->width() != pictureWidth || reopened->height() != pictureHeight;
    if (!readError)
        decoder = std::move(reopened);
}

void Movie::setPaused(bool paused) {
    if (paused == pauseTime.has_value())
        return;
    // Paused at 150 and resumed at 180, a start of 100 becomes 130, and the elapsed time is still
    // 50.
    if (startTime && !paused)
        *startTime += Clock::now() - *pauseTime;
    pauseTime = paused ? std::optional(Clock::now()) : std::nullopt;
    if (sound)
        sound->setRunning(!paused);
}

void Movie::setVolume(int level) {
    volume = std::clamp(level, 0, kFullVolume);
    if (sound)
        sound->setVolume(volume);
}

}  // namespace platform
