// A movie's sound: two voices that loop over rings in auxiliary memory.
#pragma once

#include "platform/audio/Mixer.h"
#include "platform/movie/Movie.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class MovieSound {
public:
    /// Stopped at first. Null when there is no memory for the rings, or there are no voices.
    static std::unique_ptr<MovieSound> make(const Movie::SoundMemory& memory);
    ~MovieSound();

    /// Fills the rings as far ahead of the voices as they go. `elapsed` is how long the voices have run.
    void supply(MovieDecoder& decoder, Ticks elapsed);
    void setRunning(bool running);
    void setVolume(int level);

private:
    enum Side { Left, Right };

    explicit MovieSound(const Movie::SoundMemory& memory);

    std::uint32_t ringAddress(Side side) const;
    std::int64_t samplesPlayed(Ticks elapsed) const;
    void write(Side side, std::span<const audio::StereoSample> samples);

    Movie::SoundMemory memory;
    std::uint32_t rings;
    std::array<audio::Voice*, 2> voices{};
    std::int64_t samplesWritten = 0;
};

}  // namespace platform
