#include "main/framework/Reset.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/gamecube/Disk.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/task/Task.h"
#include "elem/vorn/audio/BinkWrapper.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Game.h"
#include "main/save/SaveGame.h"
#include "platform/Dvd.h"
#include "platform/Os.h"
#include "platform/Pad.h"
#include "platform/Retrace.h"
#include "platform/Video.h"

#include <cstdint>
#include <memory>

namespace game {
namespace {

/// The picture fades for this many ticks, and the console restarts on the system frame after.
constexpr std::uint32_t kResetFadeFrames = 10;
constexpr int kBlackRetraces = 3;

std::uint32_t g_resetTick = 0;  ///< the system frame at which the reset began; 0 for none
bool sbResetPressed = false;    ///< latched until the button is let go

class CheckResetTask final : public kesh::Task {
public:
    CheckResetTask() : kesh::Task(&kesh::getSystemScheduler(), 0) {}
    void updateTask() override {
        checkReset();
        scheduleIn(1);
    }
};

std::unique_ptr<CheckResetTask> s_checkResetTask;

/// Runs as an interrupt.
void resetCallback() {
    if (platform::OSGetResetButtonState())
        sbResetPressed = true;
}

[[noreturn]] void restartConsole() {
    platform::video::setBlack(true);
    for (int i = 0; i < kBlackRetraces; ++i)
        platform::VIWaitForRetrace();
    // The level goes as it would at the end of the program, so that nothing it held outlives it.
    gameShutdown();
    const auto kind = platform::DVDCheckDisk() ? platform::ResetKind::Restart : platform::ResetKind::HotReset;
    platform::OSResetSystem(kind, 0, false);
}

void beginReset(std::uint32_t now) {
    g_resetTick = now;
    gResetPending = true;
    if (vorn::g_sim && vorn::g_sim->fader)
        vorn::g_sim->fader->fadeOut(static_cast<float>(kResetFadeFrames) * vorn::g_secondsPerUpdateTick,
                                    kesh::Color4f::BLACK);
    vorn::BinkWrapper::stopAny();
    vorn::DynamicMusic::stopMusic(0);
    vorn::stopAllSounds(true);
    for (int port = 0; port < platform::kPadCount; ++port)
        platform::PADControlMotor(port, false);
}

}  // namespace

bool gResetPending = false;

void checkReset() {
    const std::uint32_t now = kesh::getSystemScheduler().getCurrentFrame();
    if (g_resetTick != 0 && now - g_resetTick > kResetFadeFrames)
        restartConsole();
    if (!g_FatalErrorHit && kesh::disk::getStatus() != kesh::disk::Status::FatalError)
        sbResetPressed |= platform::OSGetResetButtonState();
    const bool cardBeingWritten = g_writingToMemCard != 0;
    if (sbResetPressed && !platform::OSGetResetButtonState() && !cardBeingWritten && g_resetTick == 0)
        beginReset(now == 0 ? 1 : now);
}

void startCheckResetTask() {
    platform::OSSetResetCallback(resetCallback);
    s_checkResetTask = std::make_unique<CheckResetTask>();
    s_checkResetTask->scheduleIn(1);
}

void stopCheckResetTask() {
    platform::OSSetResetCallback(nullptr);
    s_checkResetTask.reset();
    g_resetTick = 0;
    sbResetPressed = false;
    gResetPending = false;
}

}  // namespace game
