// The state behind `vorn::streaming`, and the task that moves its music from the disc into the voices' rings.
#pragma once

#include "elem/kesh/gamecube/Disk.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/Circular.h"
#include "elem/kesh/util/Timer.h"
#include "elem/records/MusicResource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

class AudioBus;
class ResourceFile;

/// A track is pending, then open while it is read, and buffered from its first upload until the voices have passed
/// its end. Tracks leave in the order in which they came.
class StreamingData : private kesh::Task, private kesh::disk::Callback {
public:
    StreamingData();

    /// Takes over the loaded archive and starts the task.
    void open(ResourceFile* file);
    /// Falls silent at once, forgets the queue and closes the archive.
    void close();
    ResourceFile* getArchive() const { return archive; }

    bool queue(const char* name);
    void play(float fadeInSeconds);
    void stop(float fadeOutSeconds);

    bool isPlayRequested() const { return playRequested; }
    bool isReadyToPlay() const { return readyToPlay; }
    int queueLength() const { return static_cast<int>(tracks.size() - spareTracks.size()); }
    float queueLengthSeconds() const;
    std::string getStats() const;

    struct Volume {
        float left = 0;  ///< decibels
        float right = 0;

        bool operator==(const Volume&) const = default;
    };

    AudioBus* bus;
    Volume volume;
    bool paused = false;

private:
    static constexpr int kTrackCount = 16;
    static constexpr int kTransferBytes = 65536;

    struct Track : kesh::Circular {
        plim::MusicResource music{};
        bool cancelled = false;
        bool autoplay = false;
        std::optional<int> endPosition;  ///< in the ring, once all of its data is there
    };

    /// The open track on its way through the transfer buffer.
    struct Reading {
        Track* track = nullptr;
        bool formatCompatible = false;  ///< with the ring
        int offset = 0;                 ///< of the next read
        int bytesLeft = 0;              ///< unread
        bool inFlight = false;
        int buffered = 0;
        int uploaded = 0;  ///< of those buffered

        int waiting() const { return buffered - uploaded; }
    };

    struct Upload {
        int position;
        int dataBytes;  ///< 0 for silence
    };

    /// The voices' rings as one, in interleaved bytes.
    struct Ring {
        int size = 0;  ///< 0 while there is none
        int previousPlay = 0;
        int play = 0;
        int end = 0;      ///< where the next data goes
        int cleared = 0;  ///< up to here, what lies ahead of the voices is fresh data or silence

        int wrap(int position) const { return (position % size + size) % size; }
        int distance(int from, int to) const { return wrap(to - from); }
        /// Going round from `first` to `last`, both included.
        bool liesBetween(int position, int first, int last) const {
            return distance(first, position) <= distance(first, last);
        }
        /// How much can be written at a position without coming too near the voices from behind.
        int roomAt(int position) const;
    };

    struct Fade {
        void start(float newTarget, float seconds);
        void update();

        float level = 0;  ///< a gain
        float target = 0;
        float duration = 0;
        kesh::Timer timer;
    };

    void updateTask() override;
    void operator()(int bytesRead) override;

    void openNextTrack();
    void read();
    void setUpRing();
    bool recoverVoices();
    void updateCursors(bool playing);
    void retireTracks();
    bool hasPlayedOut(const Track& track) const;
    void bufferOpenTrack();
    void finishUpload();
    void uploadData();
    void uploadSilence();
    void startWhenWanted();
    void driveVoices(bool playing);
    void updateVolume(bool force);
    void closeRing();
    void finishFadeOut();

    ResourceFile* archive = nullptr;
    std::array<Track, kTrackCount> tracks;
    kesh::CircularList<Track> spareTracks;
    kesh::CircularList<Track> pendingTracks;
    kesh::CircularList<Track> bufferedTracks;
    bool playRequested = false;
    bool readyToPlay = false;

    Reading reading;
    alignas(32) std::array<std::uint8_t, kTransferBytes> transferBuffer{};
    std::optional<Upload> upload;
    Ring ring;
    plim::MusicResource ringFormat{};  ///< of the track that the ring was set up for

    float fadeInTime = 0;
    Fade fade;
    Volume volumeSent;
};

}  // namespace vorn
