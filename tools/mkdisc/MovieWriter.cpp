// disc.movie{...}: a movie painted frame by frame, with a sound track from the synthesiser.
#include "mkdisc/Binding.h"
#include "mkdisc/Description.h"
#include "mkdisc/Painting.h"
#include "mkdisc/ScoreReader.h"
#include "platform/movie/MovieEncoder.h"

#include <cmath>

namespace mkdisc {
namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
constexpr int kLargestExtent = 1024;
constexpr double kLongestSeconds = 600;

// The fallback goes through the same evenness check as a given value, so both defaults have to
// stay even. A width of 321 is in range but fails here.
int readExtent(const Value& value, int fallback) {
    const int extent = value.exists() ? value.inRange(2, kLargestExtent) : fallback;
    if (extent % 2 != 0)
        value.fail("must be even");
    return extent;
}

std::vector<platform::audio::StereoSample> readSoundTrack(const Value& spec) {
    std::vector<platform::audio::StereoSample> track;
    if (!spec.exists())
        return track;
    Score score = readScore(spec, {});
    score.sampleRate = platform::audio::kSampleRate;
    const Audio audio = synthesise(score);
    // The front channel goes left and the back one right. A result with a single channel has the
    // same front and back, so both sides get it.
    for (std::size_t i = 0; i < audio.length(); ++i)
        track.push_back({audio.channels.front()[i], audio.channels.back()[i]});
    return track;
}

void bindMovie(const Value& spec, Description& description) {
    spec.expectKeys({"name", "seconds", "width", "height", "pixel", "paint", "sound"});
    const int width = readExtent(spec["width"], kDefaultWidth), height = readExtent(spec["height"], kDefaultHeight);
    // The lower bound is the length of one frame, which keeps the rounded frame count at one or
    // more.
    const double seconds = spec["seconds"].inRange(1.0 / platform::kMovieFrameRate, kLongestSeconds);
    const auto frameCount = static_cast<int>(std::lround(seconds * platform::kMovieFrameRate));
    // The painter holds references to locals of this function, so it may only be called before
    // bindMovie returns.
    const auto picture = [&](int frame) { return paintPicture(spec, width, height, frame); };
    description.addFile(spec["name"].text() + ".bik",
                        platform::encodeMovie(frameCount, picture, readSoundTrack(spec["sound"])));
}

const Binding s_movie("movie", bindMovie);

}  // namespace
}  // namespace mkdisc
