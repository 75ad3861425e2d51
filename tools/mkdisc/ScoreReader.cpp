/*
 * Reads a sound description into a score of layers. The fields of the outer table become defaults,
 * each listed item overrides them for one layer, and rate and stereo are settled for the whole
 * score.
 */
#include "mkdisc/ScoreReader.h"

#include <algorithm>
#include <utility>

namespace mkdisc {
namespace {

constexpr int kLowestRate = 4000;
constexpr int kHighestRate = 48000;

constexpr std::pair<std::string_view, double SoundLayer::*> kNumberFields[] = {
    {"slide", &SoundLayer::slide},     {"start", &SoundLayer::start},   {"seconds", &SoundLayer::seconds},
    {"volume", &SoundLayer::volume},   {"pan", &SoundLayer::pan},       {"attack", &SoundLayer::attack},
    {"release", &SoundLayer::release}, {"decay", &SoundLayer::decay},   {"vibrato", &SoundLayer::vibrato},
    {"tremolo", &SoundLayer::tremolo}, {"wobble", &SoundLayer::wobble}, {"tempo", &SoundLayer::tempo},
};

Waveform readWaveform(const Value& value) {
    return value.choice<Waveform>({{"sine", Waveform::Sine},
                                   {"triangle", Waveform::Triangle},
                                   {"square", Waveform::Square},
                                   {"saw", Waveform::Saw},
                                   {"bell", Waveform::Bell},
                                   {"noise", Waveform::Noise}});
}

// Takes the layer by value, so fields that `spec` does not mention keep what the caller passed in.
// A key that is neither a layer field nor in `otherKeys` is an error.
SoundLayer readLayer(const Value& spec, SoundLayer layer, std::initializer_list<std::string_view> otherKeys) {
    for (const auto& [key, value] : spec.fields()) {
        const auto* number = std::ranges::find(kNumberFields, key, [](const auto& field) { return field.first; });
        if (number != std::end(kNumberFields))
            layer.*number->second = value.number();
        else if (key == "wave")
            layer.wave = readWaveform(value);
        else if (key == "pitch")
            layer.pitch = value.isString() ? notePitch(value.text()) : value.number();
        else if (key == "notes")
            layer.notes = value.text();
        else if (key == "speech")
            layer.speech = value.text();
        else if (std::ranges::find(otherKeys, key) == otherKeys.end())
            value.fail("a sound has no such field");
    }
    return layer;
}

}  // namespace

Score readScore(const Value& spec, std::initializer_list<std::string_view> otherKeys) {
    Score score;
    // This pass also meets "rate" and "stereo", so a caller that allows them must list them in
    // `otherKeys`; inside an item they are refused.
    const SoundLayer defaults = readLayer(spec, {}, otherKeys);
    // With volume 0.5 outside, an item without a volume plays at 0.5 and one with volume 1 at 1.
    for (const Value& item : spec.items())
        score.layers.push_back(readLayer(item, defaults, {}));
    // A description without items is itself the single layer.
    if (score.layers.empty())
        score.layers.push_back(defaults);

    if (spec["rate"].exists())
        score.sampleRate = spec["rate"].inRange(kLowestRate, kHighestRate);
    // Unless stated, the score is stereo as soon as one layer has a nonzero pan, whatever its
    // sign.
    score.stereo = spec["stereo"].orElse(std::ranges::any_of(score.layers, &SoundLayer::pan));
    return score;
}

}  // namespace mkdisc
