// Makes movies for the sample disc. FFmpeg can read the console's movie format but not write it, so these are Matroska.
#pragma once

#include "platform/Image.h"
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

constexpr int kMovieFrameRate = 25;

/// The bytes of a movie. `picture` gives frames 0 to `frameCount` - 1, all of one even width and
/// height. `sound`, at the mixer's rate, is cut or padded to the movie's length; empty means no sound track.
/// Throws `std::runtime_error` when the movie cannot be encoded.
std::vector<std::uint8_t> encodeMovie(int frameCount, const std::function<Image(int frame)>& picture,
                                      std::span<const audio::StereoSample> sound);

}  // namespace platform
