// A small synthesiser of tones, noise and note lists, from which the sample disc's sounds and tunes are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdisc {

/// One or two channels of 16-bit samples, all of one length.
struct Audio {
    int sampleRate = 32000;
    std::vector<std::vector<std::int16_t>> channels;

    std::size_t length() const { return channels.empty() ? 0 : channels.front().size(); }
    double seconds() const { return static_cast<double>(length()) / sampleRate; }
};

enum class Waveform { Sine, Triangle, Square, Saw, Bell, Noise };

/// One strand of a sound: a single tone, or a tone for each of its `notes` or for each syllable of its `speech`.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    double pitch = 440;     ///< Hz; for noise, where its treble is cut off
    double slide = 1;       ///< what each tone's pitch has been multiplied by at its end
    double start = 0;       ///< seconds into the sound
    double seconds = 0.25;  ///< of the single tone
    double volume = 0.5;    ///< 1 is full scale
    double pan = 0;         ///< -1 left to 1 right, in a stereo sound

    double attack = 0.005;  ///< seconds of fade at the start of each tone
    double release = 0.02;  ///< and at its end, within its length
    double decay = 0;       ///< seconds in which the level halves; 0 holds it
    double vibrato = 0;     ///< semitones either way
    double tremolo = 0;     ///< the share of the level that wavers
    double wobble = 6;      ///< Hz, of both

    /// Words such as "C4", "F#3:2" (two beats), "Bb4:0.5", "C4+E4+G4" (a chord) and "-" (a rest); "|" is ignored.
    std::string notes;
    double tempo = 120;  ///< beats a minute
    /// Text to be mumbled around `pitch`.
    std::string speech;
};

struct Score {
    std::vector<SoundLayer> layers;
    int sampleRate = 32000;
    bool stereo = false;
    /// Single tones that last the whole sound are blended from its end into its start.
    bool seamless = false;
};

/// As long as the longest layer. The same score always gives the same samples. A mix that would clip is scaled down.
/// Throws an Error for a word that is no note, and for a score with nothing in it.
Audio synthesise(const Score& score);

/// Hz, for a name such as "A4" or "C#5".
double notePitch(const std::string& name);

}  // namespace mkdisc
