/*
 * Renders a score into 16-bit samples. Each layer becomes a phrase of timed tones, from its single
 * tone, its notes or its speech. The longest phrase sets the length of a Mix, which renders each
 * tone with an Oscillator, shapes it by pitchAt and levelAt, and adds it to the channels. Once
 * everything is added, finish scales the sum into range. Noise seeds come from the order in which
 * tones are added, so reordering layers can change the samples.
 */
#include "mkdisc/Synthesiser.h"

#include "mkdisc/Error.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <sstream>
#include <string_view>

namespace mkdisc {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kSemitonesPerOctave = 12;
// How long the end of a seamless tone overlaps its start.
constexpr double kSeamSeconds = 0.03;
constexpr double kLongestSeconds = 600;
/// Pitch and level are worked out once for this many samples.
constexpr int kControlSamples = 16;

struct Tone {
    double start;
    double seconds;
    double pitch;
};

struct Phrase {
    std::vector<Tone> tones;
    double end = 0;  ///< rests included
};

Phrase readNotes(const SoundLayer& layer) {
    Phrase phrase{.end = layer.start};
    std::istringstream words(layer.notes);
    for (std::string word; words >> word;) {
        if (word == "|")
            continue;
        const std::size_t colon = word.find(':');
        // A word without a colon lasts one beat. atof gives 0 for text that is no number, which
        // the next check refuses.
        const double beats = colon == std::string::npos ? 1 : std::atof(word.c_str() + colon + 1);
        if (!(beats > 0 && layer.tempo > 0))
            fail("the note \"", word, "\" has no length");
        // At a tempo of 120, "C4:2" lasts 2 * 60 / 120 = 1 second.
        const double seconds = beats * 60 / layer.tempo;
        std::istringstream chord(word.substr(0, colon));
        for (std::string name; std::getline(chord, name, '+');) {
            // The notes of a chord share one start and length. A rest adds no tone, but the phrase
            // still moves on by its length below.
            if (name != "-")
                phrase.tones.push_back({phrase.end, seconds, notePitch(name)});
        }
        phrase.end += seconds;
    }
    return phrase;
}

/// Each run of vowels is a syllable, whose vowel picks its pitch.
Phrase readSpeech(const SoundLayer& layer) {
    constexpr std::string_view kVowelsRising = "uoaeiy";
    constexpr double kSyllableSeconds = 0.13, kWordGap = 0.04, kPunctuationGap = 0.18, kSemitonesPerVowel = 1.5;

    Phrase phrase{.end = layer.start};
    bool inSyllable = false;
    for (const unsigned char letter : layer.speech) {
        const std::size_t vowel = kVowelsRising.find(static_cast<char>(std::tolower(letter)));
        const bool isVowel = vowel != std::string_view::npos;
        if (isVowel && !inSyllable) {
            // "a", at index 2, keeps the layer's pitch; "u" lies 3 semitones below it and "y" 4.5
            // above. "hello" gives two tones, 1.5 semitones above and then 1.5 below.
            const double semitones = (static_cast<double>(vowel) - 2) * kSemitonesPerVowel;
            phrase.tones.push_back(
                {phrase.end, kSyllableSeconds, layer.pitch * std::exp2(semitones / kSemitonesPerOctave)});
            phrase.end += kSyllableSeconds;
        }
        inSyllable = isVowel;
        // Consonants take no time; they only end a syllable, so that the next vowel starts a new
        // one.
        phrase.end += std::isspace(letter) ? kWordGap : std::ispunct(letter) ? kPunctuationGap : 0;
    }
    return phrase;
}

bool isSingleTone(const SoundLayer& layer) {
    return layer.notes.empty() && layer.speech.empty();
}

Phrase phraseOf(const SoundLayer& layer) {
    // Written as a negated whole so that NaN fails too. The slide has to be above 0 because
    // pitchAt takes its logarithm.
    if (!(layer.start >= 0 && layer.seconds > 0 && layer.pitch > 0 && layer.slide > 0))
        fail("a sound's pitch and length must be above 0, and its start not below");
    if (isSingleTone(layer))
        return {{{layer.start, layer.seconds, layer.pitch}}, layer.start + layer.seconds};
    // Notes win over speech when a layer has both.
    return layer.notes.empty() ? readSpeech(layer) : readNotes(layer);
}

class Oscillator {
public:
    Oscillator(Waveform wave, unsigned seed) : wave(wave), random(seed) {}

    /// `step` is the pitch in cycles for each sample.
    double next(double step) {
        // The value is taken before the phase moves on, so a tone starts at phase 0. The phase
        // counts cycles and is kept from 0 up to but not including 1.
        const double value = shape(step);
        phase += step;
        phase -= std::floor(phase);
        return value;
    }

private:
    double shape(double step) {
        switch (wave) {
        case Waveform::Sine: return std::sin(kTurn * phase);
        // The turn of 0.75 makes the triangle start at 0 and rise, reaching 1 at a quarter cycle
        // and -1 at three quarters.
        case Waveform::Triangle: return 4 * std::abs(turned(0.75) - 0.5) - 1;
        // The difference of two saws half a cycle apart: at phase 0.25 they are 0.5 and -0.5,
        // which gives 1, and at 0.75 it gives -1.
        case Waveform::Square: return saw(turned(0.5), step) - saw(phase, step);
        case Waveform::Saw: return saw(turned(0.5), step);
        case Waveform::Bell: return (std::sin(kTurn * phase) + 0.5 * std::sin(3 * kTurn * phase)) * 0.9;
        case Waveform::Noise: return noise(step);
        }
        return 0;
    }

    // Wraps once at most, which is enough for turns below one cycle.
    double turned(double cycles) const { return phase + cycles - (phase + cycles >= 1 ? 1 : 0); }

    /// With its jump rounded off over a sample either side, which keeps aliases down.
    static double saw(double at, double step) {
        // Both terms are 0 further than one step from the jump. Right at it, where `at` is 0, the
        // plain saw's -1 is raised to 0, the middle of the jump.
        const double after = std::max(1 - at / step, 0.0), before = std::max(1 - (1 - at) / step, 0.0);
        return 2 * at - 1 + after * after - before * before;
    }

    /// Low-passed, and about as loud wherever it is cut off.
    double noise(double step) {
        // Scaled by hand because the C++ standard fixes this engine's output but not that of its
        // distributions, so a seed gives the same noise with any library.
        const double white = 2.0 * static_cast<double>(random()) / std::minstd_rand::max() - 1;
        const double share = std::min(kTurn * step, 1.0);
        filtered += share * (white - filtered);
        // The filter leaves share / (2 - share) of the noise's power, and the root undoes that: a
        // share of 0.1 is raised about 4.4 times, a share of 1 not at all.
        return filtered * std::sqrt((2 - share) / share) * 0.6;
    }

    Waveform wave;
    std::minstd_rand random;
    double phase = 0;
    double filtered = 0;
};

double levelAt(const SoundLayer& layer, double time, double seconds) {
    const auto fade = [](double elapsed, double length) {
        return length > 0 ? std::clamp(elapsed / length, 0.0, 1.0) : 1;
    };
    const double decayed = layer.decay > 0 ? std::exp2(-time / layer.decay) : 1;
    // Swings between 1 and 1 - tremolo, starting at 1: a tremolo of 0.4 dips to 0.6.
    const double waver = 1 - layer.tremolo * (1 - std::cos(kTurn * layer.wobble * time)) / 2;
    return layer.volume * fade(time, layer.attack) * fade(seconds - time, layer.release) * decayed * waver;
}

double pitchAt(const SoundLayer& layer, const Tone& tone, double time) {
    const double vibrato = layer.vibrato / kSemitonesPerOctave * std::sin(kTurn * layer.wobble * time);
    // Both bends are added as octaves in the exponent, so a slide of 2 has reached 1.41 times the
    // pitch halfway through the tone and 2 times at its end.
    return tone.pitch * std::exp2(vibrato + std::log2(layer.slide) * time / tone.seconds);
}

class Mix {
public:
    Mix(const Score& score, double seconds)
        : rate(score.sampleRate), channels(score.stereo ? 2 : 1, std::vector<float>(toSamples(seconds))) {}

    /// What runs over the end comes in at the start.
    void add(const SoundLayer& layer, const Tone& tone) {
        const std::vector<float> samples = render(layer, tone);
        for (std::size_t side = 0; side < channels.size(); ++side) {
            // Panning only turns down the far side: 0.5 leaves the right at full gain and halves
            // the left. A mono mix ignores it.
            const double away = channels.size() == 1 ? 0 : side == 0 ? layer.pan : -layer.pan;
            const auto gain = static_cast<float>(std::clamp(1 - away, 0.0, 1.0));
            std::size_t position = toSamples(tone.start);
            // The remainder needs a channel of at least one sample, which synthesise ensures
            // before it makes the mix.
            for (const float sample : samples)
                channels[side][position++ % channels[side].size()] += sample * gain;
        }
    }

    Audio finish() const {
        // Starting at 1 means that a quiet mix is not made louder. The peak is shared by both
        // channels, which keeps their balance: with a peak of 1.6, a sample of 0.8 becomes 16384.
        float peak = 1;
        for (const auto& channel : channels) {
            for (const float sample : channel)
                peak = std::max(peak, std::abs(sample));
        }
        Audio audio{rate};
        for (const auto& channel : channels) {
            std::ranges::transform(channel, std::back_inserter(audio.channels.emplace_back()), [=](float sample) {
                return static_cast<std::int16_t>(std::lround(sample / peak * INT16_MAX));
            });
        }
        return audio;
    }

private:
    std::size_t toSamples(double seconds) const { return std::llround(seconds * rate); }

    std::vector<float> render(const SoundLayer& layer, const Tone& tone) {
        // The running count gives each tone its own noise, yet the same noise whenever the score
        // is rendered again.
        Oscillator oscillator(layer.wave, ++tonesRendered * 7919);
        std::vector<float> samples(toSamples(tone.seconds));
        for (std::size_t first = 0; first < samples.size(); first += kControlSamples) {
            const std::size_t end = std::min(first + kControlSamples, samples.size());
            const double time = static_cast<double>(first) / rate;
            const double step = pitchAt(layer, tone, time) / rate;
            double level = levelAt(layer, time, tone.seconds);
            // The level moves in a straight line to the next control point, which avoids steps
            // between blocks, while the pitch is held. The last block may be short, so the slope
            // divides by its real length.
            const double slope = (levelAt(layer, static_cast<double>(end) / rate, tone.seconds) - level) /
                                 static_cast<double>(end - first);
            for (std::size_t i = first; i < end; ++i, level += slope)
                samples[i] = static_cast<float>(oscillator.next(step) * level);
        }
        return samples;
    }

    // Must stay declared before `channels`, whose initialiser calls toSamples and so reads it.
    int rate;
    std::vector<std::vector<float>> channels;
    unsigned tonesRendered = 0;
};

/// The tone is tuned to a whole number of cycles, and its fade-out lies over its fade-in.
void addSeamless(Mix& mix, SoundLayer layer) {
    layer.attack = layer.release = kSeamSeconds;
    // 441 Hz over 0.25 s is 110.25 cycles, rounded to 110, which gives 440 Hz. With whole cycles
    // the wave is at the same phase where its end meets its start.
    const double cycles = std::max(std::round(layer.pitch * layer.seconds), 1.0);
    // The extra time wraps round to the start of the mix. There the falling and rising fades are
    // equally long and add up to 1 throughout.
    mix.add(layer, {0, layer.seconds + kSeamSeconds, cycles / layer.seconds});
}

}  // namespace

double notePitch(const std::string& name) {
    // A letter's index is its distance from C in semitones: D is at 2, F at 5 and B at 11.
    constexpr std::string_view kScale = "C D EF G A B";
    constexpr double kConcertPitch = 440;
    constexpr int kConcertNote = 4 * 12 + 9;

    const std::size_t step = name.empty() ? std::string_view::npos : kScale.find(name.front());
    const int accidental = name.size() != 3 ? 0 : name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
    // Three characters are accepted only with an accidental, so "Cx4" is refused.
    if (step == std::string_view::npos || name.size() != (accidental ? 3 : 2) || name.back() < '0' || name.back() > '9')
        fail("\"", name, "\" is not a note");
    // "C#5" is note 61, four semitones above A4 at 57, or about 554.4 Hz. "Cb4" comes to 47, the
    // same note as "B3".
    const int note = (name.back() - '0') * 12 + static_cast<int>(step) + accidental;
    return kConcertPitch * std::exp2((note - kConcertNote) / kSemitonesPerOctave);
}

Audio synthesise(const Score& score) {
    double seconds = 0;
    // The first pass checks every layer and finds the length, which has to be known before the mix
    // is made.
    for (const SoundLayer& layer : score.layers)
        seconds = std::max(seconds, phraseOf(layer).end);
    if (!(seconds * score.sampleRate >= 1 && seconds <= kLongestSeconds))
        fail("a sound must last between one sample and ten minutes");

    Mix mix(score, seconds);
    for (const SoundLayer& layer : score.layers) {
        // The exact comparison works because such a layer itself set the length. One that starts
        // later ends after its own `seconds`, so it never matches and is mixed plainly.
        if (score.seamless && isSingleTone(layer) && layer.seconds == seconds) {
            addSeamless(mix, layer);
            continue;
        }
        for (const Tone& tone : phraseOf(layer).tones)
            mix.add(layer, tone);
    }
    return mix.finish();
}

}  // namespace mkdisc
