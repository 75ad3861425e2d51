/*
 * Fades the mix down while the dialog bus has active voices and back up afterwards. A scheduled
 * task moves its own contribution to the master towards a target and gives the dialog bus the
 * opposite one, so dialog keeps its level. It runs while ducking is on, or until the last fade has
 * finished.
 */
#include "elem/vorn/audio/AudioDucker.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Timer.h"
#include "elem/vorn/audio/AudioBus.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr int kDuckerPriority = 5;

/// Lowers the master bus and raises the dialog bus by as much.
class AudioDucker : public kesh::Task {
public:
    AudioDucker() : Task(&kesh::getSystemScheduler(), kDuckerPriority) {}

    void setParameters(float newAmount, float newLoweringRate, float newRaisingRate) {
        amount = newAmount;
        loweringRate = newLoweringRate;
        raisingRate = newRaisingRate;
        // A task that is already scheduled picks up the new values at its next update; restarting
        // its timer would lose elapsed time.
        if (amount != 0 && !isScheduled()) {
            scheduleSoon();
            timer.start();
        }
    }

    void updateTask() override {
        const float target = dialogBus->getActiveVoiceCount() != 0 ? amount : 0;
        const float seconds = timer.getElapsedTime();
        timer.start();

        float level = master.getVolume();
        // With -12 dB, a rate of -200 and steps of 0.02 s, the level goes -4, -8, -12; the limit
        // prevents overshooting.
        if (target < level)
            level = std::max(level + loweringRate * seconds, target);
        else if (target > level)
            level = std::min(level + raisingRate * seconds, target);
        master.setVolume(level);
        dialog.setVolume(-level);

        // With ducking on it keeps running even at the target, to notice when dialog starts or
        // stops.
        if (level != target || amount != 0)
            scheduleIn(1);
    }

private:
    float amount = 0;
    float loweringRate = -200;
    float raisingRate = 20;
    AudioBus* dialogBus = AudioBus::getMixingChannelBus(plim::DialogChannel);
    AudioBusManipulator master{AudioBus::getMasterBus()};
    AudioBusManipulator dialog{dialogBus};
    kesh::Timer timer;
};

}  // namespace

void setDuckingParameters(float amount, float loweringRate, float raisingRate) {
    static AudioDucker s_ducker;
    s_ducker.setParameters(amount, loweringRate, raisingRate);
}

}  // namespace vorn
