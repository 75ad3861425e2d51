/*
 * Streams queued tracks from the archive into the voices' ring, one chunk and one upload at a
 * time. A track moves from the spare list to the pending one, is opened into `reading`, joins the
 * buffered list once the ring is to hold it, and becomes spare again when played out or cancelled.
 * `updateTask` drives all of this once a frame, while `play` and `stop` only set flags and the
 * fade. `end` marks where the music in the ring stops, and `cleared` where the silence written
 * after it stops.
 */
#include "elem/vorn/audio/StreamingData.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/records/IndexResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/audio/StreamVoices.h"
#include "elem/vorn/resource/ResourceFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorn {
namespace {

namespace voices = streaming_lowlevel;

constexpr int kStreamingPriority = 20;
constexpr int kSectorBytes = 2048;
/// Uploads stay this far behind the voices.
constexpr int kGuardBytes = 4096;
/// With this much ahead of the voices there is no hurry, and no upload smaller than it is worth making.
constexpr int kComfortableBytes = 8192;
/// The most that a voice can convert.
constexpr std::uint32_t kHighestSampleRate = 16 * platform::audio::kSampleRate;

/// A rate so low that a channel fills less than a byte a second would leave the ring no room at all.
bool isPlayable(const plim::MusicResource& music) {
    // The rate is held to its upper bound before it is cast to int, and the channel count is
    // checked before it is used.
    return music.channelCount >= 1 && music.channelCount <= plim::kMaxAudioChannels && music.sampleRate > 0 &&
           music.sampleRate <= kHighestSampleRate &&
           voices::fillsABytePerSecond(music.format, static_cast<int>(music.sampleRate)) && music.dataSize >= 0 &&
           music.dataOffset >= 0;
}

bool haveSameFormat(const plim::MusicResource& a, const plim::MusicResource& b) {
    // The decoder's data must match as well, because the voices are given it only when they are
    // programmed.
    return a.format.get() == b.format.get() && a.channelCount == b.channelCount && a.sampleRate == b.sampleRate &&
           std::memcmp(&a.adpcm, &b.adpcm, sizeof a.adpcm) == 0;
}

float secondsOf(int bytes, const plim::MusicResource& music) {
    return static_cast<float>(voices::bytesToSamples(bytes, music.format, music.channelCount)) /
           static_cast<float>(music.sampleRate);
}

}  // namespace

int StreamingData::Ring::roomAt(int position) const {
    // Measuring to the byte before `play` makes a position equal to `play` count as a whole free
    // lap and not as no room. In a ring of 65536 that leaves 61440 after the guard.
    return distance(position, play - 1) + 1 - kGuardBytes;
}

void StreamingData::Fade::start(float newTarget, float seconds) {
    duration = seconds;
    // Asking for the same target again leaves the timer alone, so a fade under way does not lose
    // time.
    if (std::exchange(target, newTarget) != newTarget)
        timer.start();
}

void StreamingData::Fade::update() {
    // The duration is that of a full sweep from 0 to 1, so a fade from half takes half as long.
    // With no duration the step is 1, which reaches the target at once.
    const float step = duration > 0 ? timer.getElapsedTime() / duration : 1;
    level = target > level ? std::min(level + step, target) : std::max(level - step, target);
    timer.start();
}

StreamingData::StreamingData()
    : Task(&kesh::getSystemScheduler(), kStreamingPriority), bus(AudioBus::getMixingChannelBus(plim::MusicChannel)) {
    for (Track& track : tracks)
        spareTracks.pushBack(track);
}

void StreamingData::open(ResourceFile* file) {
    archive = file;
    voices::init();
    scheduleSoon();
}

void StreamingData::close() {
    unschedule();
    closeRing();
    // `pushBack` takes a track out of the list it was in, so this empties the other lists.
    for (Track& track : tracks)
        spareTracks.pushBack(track);
    reading = {};
    upload.reset();
    fade = {};
    playRequested = readyToPlay = false;
    // Needs an open archive. The member is cleared first, so the stream no longer refers to it as
    // it closes.
    std::exchange(archive, nullptr)->close();
}

bool StreamingData::queue(const char* name) {
    const plim::IndexResource* index = archive ? archive->getIndex() : nullptr;
    const plim::IndexResource::Entry* entry = index ? index->findResource(name) : nullptr;
    if (!entry || entry->type != plim::MusicResource::kTypeCode || !entry->record || spareTracks.empty())
        return false;
    const auto& music = *static_cast<const plim::MusicResource*>(entry->record.get());
    if (!isPlayable(music))
        return false;

    Track& track = *spareTracks.first();
    track.music = music;
    track.cancelled = false;
    // After `play` a new track starts by itself; after `stop` it waits for the next `play`.
    track.autoplay = playRequested;
    track.endPosition.reset();
    pendingTracks.pushBack(track);
    return true;
}

void StreamingData::play(float fadeInSeconds) {
    fadeInTime = fadeInSeconds;
    playRequested = true;
    for (Track& track : tracks)
        track.autoplay = true;
}

void StreamingData::stop(float fadeOutSeconds) {
    playRequested = false;
    fade.start(0, fadeOutSeconds);
    // Only marks the tracks. They go on sounding while `readyToPlay` holds, and are dropped once
    // the fade is over.
    for (Track& track : tracks)
        track.cancelled = true;
}

float StreamingData::queueLengthSeconds() const {
    // Adds what is in the ring, what is left of the open track and the whole of each pending one.
    // Without a ring there is no valid format to convert with.
    float seconds = ring.size ? secondsOf(ring.distance(ring.play, ring.end), ringFormat) : 0;
    if (reading.track)
        seconds += secondsOf(reading.waiting() + reading.bytesLeft, reading.track->music);
    for (const Track& track : pendingTracks)
        seconds += secondsOf(track.music.dataSize, track.music);
    return seconds;
}

std::string StreamingData::getStats() const {
    return kesh::stringprintf("pending=%d, s.openFile%s0, fmtCompat=%s, buffered=%d\n"
                              "s.fade=%.2f, s.readyToPlay=%s\n"
                              "bufsize=0x%08x, play=0x%08x, end=0x%08x, cleared=0x%08x",
                              static_cast<int>(pendingTracks.size()),
                              reading.track ? "!=" : "==", reading.formatCompatible ? "true" : "false",
                              static_cast<int>(bufferedTracks.size()), fade.level, readyToPlay ? "true" : "false",
                              ring.size, ring.play, ring.end, ring.cleared);
}

void StreamingData::updateTask() {
    scheduleIn(1);
    // The order below matters. Cursors move before tracks are retired, as that depends on what was
    // just played, and a finished upload is booked before the next one starts. Music data is
    // offered the single upload slot before silence is.
    if (!reading.track)
        openNextTrack();
    read();
    if (reading.track && !ring.size)
        setUpRing();

    const voices::Status status = voices::getStatus();
    const bool playing = status == voices::Status::Playing;
    const bool lost = status == voices::Status::VoiceLost && !recoverVoices();
    updateCursors(playing);
    retireTracks();
    finishUpload();
    if (!lost)
        uploadData();

    startWhenWanted();
    driveVoices(playing);
    // An empty list means the ring has nothing left to play. Closing it lets a track of another
    // format have a new one in the next update.
    if (bufferedTracks.empty())
        closeRing();
    finishFadeOut();
}

void StreamingData::openNextTrack() {
    // Cancelled tracks are skipped once the fade is over. Put behind buffered ones, they make the
    // test below hold back a new track until the ring is closed. During the fade they are opened
    // as usual.
    Track* track = pendingTracks.first();
    for (; track && track->cancelled && !readyToPlay; track = pendingTracks.first())
        (bufferedTracks.empty() ? spareTracks : bufferedTracks).pushBack(*track);

    // Behind cancelled tracks a new one waits for a fresh ring, or the rest of their data would be heard before it.
    if (!track || (!track->cancelled && !bufferedTracks.empty() && bufferedTracks.last()->cancelled))
        return;
    // From here the track is in no list, which is how `bufferOpenTrack` knows that it has yet to
    // be added.
    track->removeNode();
    reading = {.track = track,
               .formatCompatible = ring.size && haveSameFormat(track->music, ringFormat),
               .offset = track->music.dataOffset,
               .bytesLeft = track->music.dataSize};
}

void StreamingData::read() {
    // The transfer buffer holds one chunk, so the next read waits until the whole of the last one
    // has been uploaded.
    if (reading.inFlight || reading.waiting() > 0 || reading.bytesLeft == 0)
        return;
    // Set before the call, so that a completion that came at once would not be overwritten.
    reading.inFlight = true;
    // Reads whole sectors: a tail of 100 bytes is read as 2048, and the completion counts only
    // 100.
    const int length = kesh::alignUp(std::min(reading.bytesLeft, kTransferBytes), kSectorBytes);
    archive->readAuxData(reading.offset, transferBuffer.data(), length, this);
}

/// A read that fails costs the rest of the track.
void StreamingData::operator()(int bytesRead) {
    // The clamp drops the sector padding and turns a negative result into 0. With nothing buffered
    // or left, `uploadData` then ends the track where the music stops.
    reading.inFlight = false;
    reading.uploaded = 0;
    reading.buffered = std::clamp(bytesRead, 0, reading.bytesLeft);
    reading.offset += reading.buffered;
    reading.bytesLeft = bytesRead > 0 ? reading.bytesLeft - reading.buffered : 0;
}

void StreamingData::setUpRing() {
    const plim::MusicResource& music = reading.track->music;
    if (voices::setup(music.format, music.channelCount, static_cast<int>(music.sampleRate), &music.adpcm)) {
        ring = {.size = voices::getBufferSize()};
        ringFormat = music;
        reading.formatCompatible = true;
        // Without this the list would be empty at the end of the update, and the new ring would be
        // closed again.
        bufferOpenTrack();
    } else if (!reading.inFlight) {
        // Gives the track up, but not during a read, which still has to report to `reading`. Until
        // then set-up is tried again each update.
        spareTracks.pushBack(*reading.track);
        reading = {};
    }
}

/// What was in the ring is lost with the voices.
bool StreamingData::recoverVoices() {
    // A track with an end position was wholly in the ring, so nothing of it remains to be played.
    // The open track has none yet and carries on.
    while (!bufferedTracks.empty() && bufferedTracks.first()->endPosition)
        spareTracks.pushBack(*bufferedTracks.first());
    // All cursors return to 0, where the voices start again.
    ring = {.size = ring.size};
    if (upload)
        upload->dataBytes = 0;
    return voices::reset();
}

/// Where the voices are about to overtake the data, it moves on ahead of them: a gap is better than a late start.
void StreamingData::updateCursors(bool playing) {
    // While the voices stand still both positions are equal, so no track's end is passed.
    ring.previousPlay = ring.play;
    if (!playing)
        return;
    int ahead = 0;
    voices::getCursors(&ring.play, &ahead);
    // Measured from the last position, so that a cursor already passed is noticed too. With the
    // voices going from 1000 to 3000 and `ahead` at 5000, cursors at 2000 and 4000 both move to
    // 5000. Measured from 3000, the one at 2000 would seem almost a lap away.
    for (int* cursor : {&ring.end, &ring.cleared}) {
        if (!ring.liesBetween(ahead, ring.previousPlay, *cursor))
            *cursor = ahead;
    }
}

void StreamingData::retireTracks() {
    if (reading.track && reading.track->cancelled && !readyToPlay) {
        // The completion still has to write to `reading`, so the track is kept until then.
        if (reading.inFlight)
            return;
        // Once in the list, the track can be retired by the loop below. An upload under way keeps
        // `reading` alive for `finishUpload`, but nothing more is read for it.
        bufferOpenTrack();
        if (upload)
            reading.bytesLeft = 0;
        else
            reading = {};
    }
    for (Track& track : bufferedTracks) {
        // Stops at the first track that has to stay, so tracks leave in playing order.
        if (&track == reading.track || !((track.cancelled && !readyToPlay) || hasPlayedOut(track)))
            break;
        spareTracks.pushBack(track);
    }
}

bool StreamingData::hasPlayedOut(const Track& track) const {
    // A track still being read has no end position and so has not played out.
    return track.endPosition && ring.liesBetween(*track.endPosition, ring.previousPlay, ring.play);
}

void StreamingData::bufferOpenTrack() {
    if (reading.track->isAlone())
        bufferedTracks.pushBack(*reading.track);
}

void StreamingData::finishUpload() {
    if (!upload || !voices::uploadDone())
        return;
    const auto [position, dataBytes] = *std::exchange(upload, std::nullopt);
    reading.uploaded += dataBytes;
    // Silence carries no data, and its cursor was moved when the upload started.
    if (dataBytes == 0)
        return;
    const int dataEnd = ring.wrap(position + dataBytes);
    for (int* cursor : {&ring.end, &ring.cleared}) {
        // `updateCursors` may have pushed a cursor past this data meanwhile, and `cleared` may be
        // beyond it already. Such a cursor is not pulled back.
        if (ring.liesBetween(*cursor, position, dataEnd))
            *cursor = dataEnd;
    }
}

void StreamingData::uploadData() {
    if (!reading.track || reading.inFlight || upload || (reading.track->cancelled && !readyToPlay))
        return;
    if (reading.waiting() == 0) {
        // All of the track is in the ring, so its end is known. A track without data comes here
        // too and is buffered with its end at once. Clearing `reading` lets the next track follow
        // on directly.
        if (reading.bytesLeft == 0) {
            bufferOpenTrack();
            reading.track->endPosition = ring.end;
            reading = {};
        }
        return;
    }
    if (!reading.formatCompatible)
        return;

    const int room = ring.roomAt(ring.end);
    // A small piece waits only if the voices have enough to go on with. With 5000 bytes of room
    // and more than that waiting, nothing is sent when 30000 lie ahead, but 5000 are offered when
    // only 6000 do.
    const bool canWait = ring.distance(ring.play, ring.end) >= kComfortableBytes;
    if (room <= 0 || (room < reading.waiting() && room < kComfortableBytes && canWait))
        return;
    bufferOpenTrack();
    const int started = voices::upload(ring.end, &transferBuffer[reading.uploaded], std::min(reading.waiting(), room));
    if (started > 0) {
        upload = {ring.end, started};
    } else {
        // Less than a unit of every channel could be moved, so the rest is given up. Otherwise the
        // track would never end and would hold up the queue.
        reading.uploaded = reading.buffered;
        reading.bytesLeft = 0;
    }
}

/// When the data runs out, the voices must find silence and not their last lap.
void StreamingData::uploadSilence() {
    if (upload || ring.distance(ring.play, ring.cleared) >= kComfortableBytes)
        return;
    if (const int started = voices::uploadSilence(ring.cleared, ring.roomAt(ring.cleared)); started > 0) {
        // Recorded with no data bytes, so `end` stays put and later music overwrites the silence.
        upload = {ring.cleared, 0};
        ring.cleared = ring.wrap(ring.cleared + started);
    }
}

void StreamingData::startWhenWanted() {
    const Track* first = bufferedTracks.first();
    // While a stopped stream fades out `readyToPlay` is still set, so new music has to wait for
    // the fade to finish.
    if (readyToPlay || !first || first->cancelled || !first->autoplay)
        return;
    fade.start(1, fadeInTime);
    readyToPlay = true;
}

void StreamingData::driveVoices(bool playing) {
    const bool wanted = !bufferedTracks.empty() && !paused;
    if (playing) {
        uploadSilence();
        fade.update();
        updateVolume(false);
        if (!wanted)
            voices::stop();
    } else if (wanted && readyToPlay && ring.end != ring.play) {
        uploadSilence();
        // The target must be in place before `play`, which rises to it in a single frame.
        updateVolume(true);
        voices::play();
    }
}

void StreamingData::updateVolume(bool force) {
    // Adding decibels multiplies gains. A volume of -6 on a bus at -4 is heard at -10, and at
    // about -16 when the fade is at half.
    const float offset = gainToDecibels(fade.level) + bus->getFinalVolume();
    const Volume heard{std::clamp(volume.left + offset, kSilentDecibels, 0.0f),
                       std::clamp(volume.right + offset, kSilentDecibels, 0.0f)};
    // Sent only on a change, as every call starts the voices' ramp anew.
    if (std::exchange(volumeSent, heard) != heard || force)
        voices::setVolume(heard.left, heard.right);
}

void StreamingData::closeRing() {
    if (ring.size)
        voices::close();
    // A size of 0 is what tells the other methods that there is no ring.
    ring = {};
}

/// The fade only goes on for as long as there is cancelled music to be faded.
void StreamingData::finishFadeOut() {
    // The track that is heard first: buffered, then open, then pending. If it is not cancelled,
    // the music that was to fade has gone. Clearing `readyToPlay` lets the next update drop what
    // is still cancelled and then start new music with its own fade.
    const Track* first = !bufferedTracks.empty() ? bufferedTracks.first()
                         : reading.track         ? reading.track
                                                 : pendingTracks.first();
    if (fade.target == 0 && (fade.level == 0 || !first || !first->cancelled)) {
        fade.level = 0;
        readyToPlay = false;
    }
}

}  // namespace vorn
