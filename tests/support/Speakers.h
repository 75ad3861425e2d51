// The sound system on the virtual clock, and measurements of what it plays.
#pragma once

#include <cstddef>
#include <vector>

namespace support {

/// One side of a stretch of the mix; 1 is full scale.
struct Signal {
    std::vector<float> samples;

    /// From and to a time in seconds.
    Signal during(double from, double to) const;

    /// In decibels, where 0 is a sine at full scale; -200 for silence.
    double level() const;
    /// In Hz, of a plain tone.
    double pitch() const;
    /// The level of the part of the signal that is a sine of that pitch.
    double levelAt(double hertz) const;
    /// The most by which a sample departs from what a steady sine of that pitch would do after the two before it.
    double largestClick(double hertz) const;
    /// The times at which the signal first and last exceeds a hundredth of full scale; negative when it never does.
    double onset() const;
    double end() const;
};

struct Recording {
    Signal left;
    Signal right;
};

/// Starts the sound system. At the end it silences every sound and puts volumes, ducking and the listener back, so
/// declare it after the disc that the sounds come from.
class Speakers {
public:
    Speakers();
    ~Speakers();
    Speakers(const Speakers&) = delete;
    Speakers& operator=(const Speakers&) = delete;

    /// One pass of the main loop: the system scheduler runs, and a thirtieth of a second goes by.
    void tick(int count = 1);
    /// Ticks for that long, and returns what was heard.
    Recording listen(double seconds);
    /// Lets changes take effect, and then listens for a fifth of a second.
    Recording sample();

    /// All that has been played since the last `listen` began.
    const Recording& heard() const { return recording; }

private:
    Recording recording;
};

}  // namespace support
