/*
 * Encodes audio as PCM or ADPCM and writes it as sound or music records. bindSound and bindMusic
 * read a score from the description, have it synthesised and pass the samples to addSound and
 * addMusic. Both of these encode through encodeChannels, then part ways: a sound stores each
 * channel as audio of its own, with loop offsets and decoder contexts, while music weaves its
 * channels into one block. Samples go into the file's audio section before the record that refers
 * to them is added.
 */
#include "mkdisc/SoundWriter.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/records/MusicResource.h"
#include "elem/records/SoundDataResource.h"
#include "mkdisc/AdpcmEncoder.h"
#include "mkdisc/Binding.h"
#include "mkdisc/ScoreReader.h"

#include <algorithm>
#include <cmath>

namespace mkdisc {
namespace {

using platform::audio::AdpcmContext;
using plim::MusicResource;
using plim::SoundDataResource;

constexpr int kLipSyncSamplesPerSecond = 50;

/// What the two records call a sample format, and the bytes of it that a stream keeps together.
struct Encoding {
    SoundDataResource::Format soundFormat;
    MusicResource::Format musicFormat;
    std::size_t unitBytes;
};

Encoding encodingOf(SampleFormat format) {
    if (format == SampleFormat::Pcm8)
        return {SoundDataResource::Format::Pcm8, MusicResource::Format::Pcm8, 1};
    if (format == SampleFormat::Pcm16)
        return {SoundDataResource::Format::Pcm16, MusicResource::Format::Pcm16, 2};
    // An ADPCM frame is decoded with its own header, so a stream's channels may only alternate
    // between whole frames.
    return {SoundDataResource::Format::Adpcm, MusicResource::Format::Adpcm, platform::audio::kAdpcmFrameBytes};
}

/// A sound is encoded as if it followed its own end, which is what it does when it loops.
AdpcmContext historyAtEnd(const std::vector<std::int16_t>& samples) {
    // The newest sample comes first: a sound that ends in 3, 7 gives the history 7, 3. One with
    // fewer than two samples gets a default context.
    return samples.size() < 2 ? AdpcmContext{} : AdpcmContext{0, samples.end()[-1], samples.end()[-2]};
}

Bytes encodePcm(const std::vector<std::int16_t>& samples, SampleFormat format) {
    Bytes bytes;
    for (const std::int16_t sample : samples) {
        // The high byte goes first, so 0x1234 becomes 12 34. 8-bit output keeps just the 12.
        bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
        if (format == SampleFormat::Pcm16)
            bytes.push_back(static_cast<std::uint8_t>(sample));
    }
    return bytes;
}

enum class Use { Sound, Stream };

std::vector<Bytes> encodeChannels(std::string_view name, const Audio& audio, SampleFormat format, Use use) {
    // The length is also 0 when there are no channels, so this test has to stand before the call
    // of back(). Comparing the last channel with the first is enough for two.
    if (audio.length() == 0 || audio.channels.size() > plim::kMaxAudioChannels ||
        audio.channels.back().size() != audio.length())
        fail("\"", name, "\" needs one or two channels of samples, equally long");
    std::vector<Bytes> channels;
    for (const auto& samples : audio.channels) {
        // A stream is not taken to follow its own end, so it is encoded without a given history.
        // For sounds, addSound works out its contexts from this same history, and the two must
        // agree.
        const auto history = use == Use::Sound ? std::optional(historyAtEnd(samples)) : std::nullopt;
        channels.push_back(format == SampleFormat::Adpcm ? encodeAdpcm(samples, history) : encodePcm(samples, format));
    }
    return channels;
}

plim::ADPCMContext toStored(const AdpcmContext& context) {
    return {context.predictorScale, context.history1, context.history2};
}

/// The loudness of the first channel, scaled so that its loudest moment is the peak.
void addLipSync(RecordBuilder& record, plim::LipSyncData& track, const Audio& audio) {
    const std::span<const std::int16_t> samples = audio.channels.front();
    // At 32000 Hz a window is 640 samples, or 20 ms. A rate below 50 would divide to 0 and the
    // loop below would never advance, hence the minimum of 1.
    const std::size_t window = std::max(audio.sampleRate / kLipSyncSamplesPerSecond, 1);
    std::vector<double> loudness;
    for (std::size_t first = 0; first < samples.size(); first += window) {
        double energy = 0;
        for (const double sample : samples.subspan(first, std::min(window, samples.size() - first)))
            energy += sample * sample;
        loudness.push_back(std::sqrt(energy));
    }

    // The floor of 1 keeps silence from dividing by 0. There is at least one window to take the
    // maximum of, since encodeChannels has refused empty audio before this is called.
    const double loudest = std::max(std::ranges::max(loudness), 1.0);
    Bytes amplitudes;
    // A window half as loud as the loudest comes to 127.5 and is stored as 128.
    for (const double value : loudness)
        amplitudes.push_back(static_cast<std::uint8_t>(std::lround(value / loudest * UINT8_MAX)));
    track.duration = static_cast<float>(audio.seconds());
    // Worked out from the window, as the division above drops remainders: 11025 Hz gives 220
    // samples, which is 0.01995 s and not 0.02.
    track.interval = static_cast<float>(window) / static_cast<float>(audio.sampleRate);
    track.peak = UINT8_MAX;
    track.count = static_cast<std::int32_t>(amplitudes.size());
    record.link(track.samples, record.addBytes(amplitudes));
}

SampleFormat readFormat(const Value& spec) {
    return spec["format"].choice(
        {{"adpcm", SampleFormat::Adpcm}, {"pcm16", SampleFormat::Pcm16}, {"pcm8", SampleFormat::Pcm8}},
        SampleFormat::Adpcm);
}

std::string bindSound(const Value& spec, ResourceWriter& file) {
    Score score = readScore(spec, {"name", "format", "rate", "stereo", "loop", "lipSync"});
    const bool mumbles =
        std::ranges::any_of(score.layers, [](const SoundLayer& layer) { return !layer.speech.empty(); });
    // A sound with any spoken layer gets a lip-sync track unless the description says otherwise.
    SoundOptions options{.format = readFormat(spec), .lipSync = spec["lipSync"].orElse(mumbles)};
    // A table holds loop points in seconds. Any other value is read as a flag into the score, so
    // this has to happen before the score is synthesised; such a sound gets no loop points and
    // repeats whole.
    if (spec["loop"].isTable()) {
        const auto [start, end] = spec["loop"].as<std::array<double, 2>>();
        const auto toSample = [&](double seconds) {
            return kesh::truncateTo<std::size_t>(seconds * score.sampleRate + 0.5);
        };
        options.loop = {toSample(start), toSample(end)};
    } else {
        spec["loop"].readInto(score.seamless);
    }
    return addSound(file, spec["name"].text(), synthesise(score), options);
}

std::string bindMusic(const Value& spec, ResourceWriter& file) {
    return addMusic(file, spec["name"].text(), synthesise(readScore(spec, {"name", "format", "rate", "stereo"})),
                    readFormat(spec));
}

const Binding s_sound("sound", bindSound);
const Binding s_music("music", bindMusic);

}  // namespace

std::string addSound(ResourceWriter& file, std::string_view name, const Audio& audio, const SoundOptions& options) {
    const std::vector<Bytes> channels = encodeChannels(name, audio, options.format, Use::Sound);
    const SoundOptions::Loop loop = options.loop.value_or(SoundOptions::Loop{0, audio.length()});
    if (loop.start >= loop.end || loop.end > audio.length())
        fail("the loop of \"", name, "\" does not lie within the sound");

    const bool isAdpcm = options.format == SampleFormat::Adpcm;
    const auto offsetOf = [&](std::size_t sample) {
        // PCM offsets count samples, even 16-bit ones. ADPCM offsets are nibble addresses, which
        // also have to step over the frame headers.
        return static_cast<std::int32_t>(isAdpcm ? platform::audio::adpcmNibbleAddress(sample) : sample);
    };
    RecordBuilder record;
    auto& sound = record.add<SoundDataResource>();
    sound.format = encodingOf(options.format).soundFormat;
    sound.channelCount = static_cast<std::uint8_t>(channels.size());
    sound.hasLoopPoints = options.loop.has_value();
    sound.sampleRate = audio.sampleRate;
    sound.startOffset = offsetOf(0);
    sound.loopStartOffset = offsetOf(loop.start);
    // The stored offset is that of the last sample played, so a loop from 0 to 8000 ends at sample
    // 7999. The check above keeps this subtraction from wrapping below 0.
    sound.loopEndOffset = offsetOf(loop.end - 1);
    sound.endOffset = offsetOf(audio.length() - 1);
    record.addString(sound.name, name);
    record.link(sound.lipSync.samples, nullptr);
    if (options.lipSync)
        addLipSync(record, sound.lipSync, audio);

    for (std::size_t index = 0; index < channels.size(); ++index) {
        record.linkAudio(sound.sampleAddresses[index],
                         file.addAudio(SoundDataResource::kSampleTypeCode, channels[index]));
        if (isAdpcm) {
            plim::ADPCMChannelInfo& info = sound.adpcm.channels[index];
            std::ranges::copy(kAdpcmCoefficients, info.coefficients);
            // This has to be the history that the channel was encoded with, or the contexts for
            // the start and the loop point would not match its data.
            const AdpcmContext history = historyAtEnd(audio.channels[index]);
            info.start = toStored(adpcmContextAt(channels[index], 0, history));
            info.loop = toStored(adpcmContextAt(channels[index], loop.start, history));
        }
    }
    return file.add(SoundDataResource::kTypeCode, name, record);
}

std::string addMusic(ResourceWriter& file, std::string_view name, const Audio& audio, SampleFormat format) {
    const std::vector<Bytes> channels = encodeChannels(name, audio, format, Use::Stream);
    const Encoding encoding = encodingOf(format);
    Bytes data;
    // Two PCM16 channels alternate every 2 bytes, two ADPCM channels every frame. The copying
    // relies on the channels being equally long and made of whole units.
    for (std::size_t offset = 0; offset < channels.front().size(); offset += encoding.unitBytes) {
        for (const Bytes& channel : channels)
            data.insert(data.end(), channel.begin() + offset, channel.begin() + offset + encoding.unitBytes);
    }

    RecordBuilder record;
    auto& music = record.add<MusicResource>();
    music.format = encoding.musicFormat;
    music.channelCount = static_cast<std::uint16_t>(channels.size());
    music.sampleRate = audio.sampleRate;
    music.dataSize = static_cast<std::int32_t>(data.size());
    music.dataOffset = static_cast<std::int32_t>(file.addAudio(MusicResource::kDataTypeCode, data));
    // The contexts stay zero: tracks only join when all of this is alike, and a voice reads each frame's own header.
    if (format == SampleFormat::Adpcm) {
        for (plim::ADPCMChannelInfo& info : music.adpcm.channels)
            std::ranges::copy(kAdpcmCoefficients, info.coefficients);
    }
    return file.add(MusicResource::kTypeCode, name, record);
}

}  // namespace mkdisc
