/*
 * Makes two mono channels behave as one stereo channel. Playback calls go to both sides unchanged,
 * while volume and pan calls keep a common volume and an offset in decibels for each side, and
 * send each side the sum. Positioning ends in `die`, and `release` also deletes the wrapper.
 */
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/Debug.h"
#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/audio/SoundChannel.h"
#include "platform/Os.h"

namespace vorn {
namespace {

class StereoSoundChannel final : public SoundChannel, public kesh::HeapObject {
public:
    StereoSoundChannel(SoundChannel* left, SoundChannel* right) : left(left), right(right) {
        // Each side stays at its own edge from here on, so the pair is panned by volume alone.
        left->setPan(-1);
        right->setPan(1);
    }

    void setEnvelope(float attack, float decay, float sustain, float release) override {
        onBoth(&SoundChannel::setEnvelope, attack, decay, sustain, release);
    }
    void keyOn() override { onBoth(&SoundChannel::keyOn); }
    void keyOff() override { onBoth(&SoundChannel::keyOff); }
    void stop() override { onBoth(&SoundChannel::stop); }
    bool isPlaying() const override { return left->isPlaying() || right->isPlaying(); }
    void pause() override { onBoth(&SoundChannel::pause); }
    void resume() override { onBoth(&SoundChannel::resume); }
    bool isPaused() const override { return left->isPaused(); }
    void adjustPitch(float octaves) override { onBoth(&SoundChannel::adjustPitch, octaves); }

    void setVolume(float decibels) override {
        volume = decibels;
        left->setVolume(volume + leftOffset);
        right->setVolume(volume + rightOffset);
    }

    // The louder side becomes the common volume and the difference is kept. With -6 and -10 the
    // offsets are 0 and -4, so a later `setVolume(-12)` sends -12 and -16.
    void setVolume(float leftDecibels, float rightDecibels) override {
        const float louder = std::max(leftDecibels, rightDecibels);
        leftOffset = leftDecibels - louder;
        rightOffset = rightDecibels - louder;
        setVolume(louder);
    }

    void setPan(float pan) override {
        // The two gains' squares add up to 1, which keeps the power even across the pan. At 0 both
        // gains are about 0.71, or -3 dB. This replaces the offsets of an earlier two-sided
        // `setVolume`.
        leftOffset = gainToDecibels(std::sqrt((1 - pan) / 2));
        rightOffset = gainToDecibels(std::sqrt((1 + pan) / 2));
        setVolume(volume);
    }

    void setPosition(const kesh::Vec3f&) override { refusePositioning(); }
    void setMinDistance(float) override { refusePositioning(); }
    void setMaxDistance(float) override { refusePositioning(); }

    void release() override {
        onBoth(&SoundChannel::release);
        // The pointer is dead after this call.
        delete this;
    }

private:
    [[noreturn]] static void refusePositioning() { kesh::die("Stereo sounds can't be 3d positioned."); }

    /// No frame is mixed between the two calls, so the sides stay in step.
    template <typename... Arguments>
    void onBoth(void (SoundChannel::*operation)(Arguments...), Arguments... arguments) {
        const platform::InterruptLock lock;
        (left->*operation)(arguments...);
        (right->*operation)(arguments...);
    }

    SoundChannel* left;
    SoundChannel* right;
    float volume = 0;
    float leftOffset = 0;
    float rightOffset = 0;
};

}  // namespace

SoundChannel* makeStereoSoundChannel(SoundChannel* left, SoundChannel* right) {
    const kesh::ScopedHeap heap(kesh::kSystemHeap);
    return new StereoSoundChannel(left, right);
}

}  // namespace vorn
