// The program: brings the engine up, runs the main loop and takes it down in order.
#include "elem/gorel/Device.h"
#include "elem/gorel/DisplayOptions.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/gamecube/Hardware.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/ResourceTypeInfo.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/audio/Streaming.h"
#include "elem/vorn/particles/PSystem.h"
#include "elem/vorn/particles/ParticleThing.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/resource/SynchronousLoad.h"
#include "elem/vorn/script/LuaHost.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/VornInit.h"
#include "main/framework/CommandLine.h"
#include "main/framework/DiscError.h"
#include "main/framework/DriveScript.h"
#include "main/framework/FrameClock.h"
#include "main/framework/FrameStats.h"
#include "main/framework/Game.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/framework/LoadingScreen.h"
#include "main/framework/Reset.h"
#include "main/framework/StartLevel.h"
#include "main/levels/BaseLevel.h"
#include "platform/Dvd.h"
#include "platform/HostSettings.h"
#include "platform/Os.h"
#include "platform/Retrace.h"
#include "platform/Window.h"
#include "platform/gx/Graphics.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kScratchStackBytes = 0x10000;
constexpr int kStartupLoadingFrames = 3;

kesh::DebugOption gLockClock("lock updates to frame rate", 1, 0, 2);

/// The host must give the game a disc; without one it says where it looked and how to put it right.
bool checkDisc() {
    namespace fs = std::filesystem;
    const std::string& folder = platform::hostSettings().discFolder;
    // With an error code the test returns false for a path that cannot be read, where the other
    // overload would throw.
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        std::fprintf(
            stderr, "No disc folder at %s. Build the sample disc with ./play, or set OSTRAVEL_DISC to a disc folder.\n",
            folder.c_str());
        return false;
    }
    if (platform::findDiscFile("startup.res").empty()) {
        std::fprintf(stderr,
                     "The disc folder %s has no startup.res. Make the sample disc again with ./play, or set "
                     "OSTRAVEL_DISC to a complete disc folder.\n",
                     folder.c_str());
        return false;
    }
    return true;
}

[[noreturn]] void refuseSwitch(const char* name) {
    gorel::DisplayOptions::printHandledArguments();
    std::fprintf(stderr, "Unknown switch %s. %s\n", name, game::kSwitchSummary);
    std::exit(1);
}

/// Whether the start level named on the command line, if any, can be judged and refused before a window opens.
/// Without a display the game cannot run its scripts, so a level without a file of its own is refused then too.
bool isStartLevelRefusedEarly() {
    const char* level = game::globals.startLevel;
    return level && *level && !platform::window::isDisplayNamed() && !game::discHoldsLevelFile(level);
}

void dumpVersions() {
    for (int i = 0; plim::ResourceTypeInfo::byindex(i); ++i) {
    }
}

/// The tick count of this pass, as the lock, the level change and the adaptive option have it.
void runGameTicks(int elapsedTicks, float& dt) {
    static kesh::DebugOption sAdaptiveTickLength("adaptive tick length", 0, 0, 2);
    // With the lock on, a pass is one tick whatever time has gone by, even none. Without it, 3
    // elapsed ticks give three updates of one tick, or one update of 3 ticks with the adaptive
    // option. At 30 ticks a second `dt` is 0.1 either way. No elapsed ticks means no update, and
    // `dt` keeps the caller's 0.
    const int ticks = gLockClock ? 1 : elapsedTicks;
    if (!sAdaptiveTickLength) {
        for (int i = 0; i < ticks; ++i) {
            game::gameUpdate(1);
            dt += vorn::g_secondsPerUpdateTick;
        }
    } else if (ticks > 0) {
        game::gameUpdate(ticks);
        dt = static_cast<float>(ticks) * vorn::g_secondsPerUpdateTick;
    }
}

}  // namespace

void flushControllerStream() {}
void miscPerUpdateDebugTasks() {}

/// Runs the text as a chunk in the game's Lua state.
void executeLuaCommand(const char* text) {
    vorn::lua_dostring(vorn::g_LuaState, text);
}

// Start-up runs in a fixed order: checks that need no device, then the window, hardware,
// resources, display, sound and the game itself. The loop then makes one update and at most one
// picture a pass, until the drive script finishes or the application is told to quit.
int main(int argc, char** argv) {
    // A mistyped switch is refused before any device opens, so that it is the one thing said.
    if (game::CommandLine early; game::readCommandLine(argc, argv, early) == game::CommandLine::Outcome::UnknownSwitch)
        refuseSwitch(early.unknown);
    if (!checkDisc())
        return EXIT_FAILURE;
    const platform::HostSettings& host = platform::hostSettings();
    if (!host.isUnattended() && isStartLevelRefusedEarly())
        game::refuseStartLevel(game::globals.startLevel);
    platform::reportUnusableCardFolder(host.cardFolder);
    std::unique_ptr<game::DriveScript> drive;
    if (host.isUnattended())
        drive = std::make_unique<game::DriveScript>(host.driveScript);
    // Before any device: without a display the program ends here with one line.
    platform::window::open(host.isUnattended() ? platform::window::Mode::OffScreen : platform::window::Mode::Visible);

    vorn::registerSynchronousErrorCallback(game::callDisplayDiscCoverErrorMessage);
    // Start-up has no loop that would look for a reset, so it is checked by hand here and again
    // between the later steps.
    game::checkReset();
    kesh::initHardware(&argc, &argv);
    game::checkReset();
    game::startCheckResetTask();
    gLockClock.set(1);
    kesh::RandomStream renderRandom;
    // The stack allocator is given the raw address, so this vector must not be resized and has to
    // live as long as the allocator is used, which here is all of `main`.
    std::vector<std::byte> scratchStack(kScratchStackBytes);
    kesh::stackAllocInitThread(scratchStack.data(), scratchStack.size());
    gorel::DisplayOptions options;
    options.set(gorel::DisplayOptions::BasicDisplayType::Default);

    // The first reading served to refuse an unknown switch; the settings used from here on come
    // from this one. It is made again after `initHardware`, which got both arguments by address
    // and so could change them.
    game::CommandLine commandLine;
    switch (game::readCommandLine(argc, argv, commandLine)) {
    // Needs no `break`, because `refuseSwitch` does not return.
    case game::CommandLine::Outcome::UnknownSwitch: refuseSwitch(commandLine.unknown);
    case game::CommandLine::Outcome::DumpVersions: dumpVersions(); std::exit(0);
    case game::CommandLine::Outcome::Play: break;
    }
    gLockClock.set(commandLine.lockClock);
    if (commandLine.noParticles)
        vorn::dbg_noParticles.set(1);
    if (commandLine.particleRunUp)
        vorn::gRenderUpdateCutoff = *commandLine.particleRunUp;

    wendle::initResourceManager();
    // Progressive scan is taken up only when the program was restarted with that mode on; any
    // other start keeps the default display.
    if (platform::OSGetResetCode() == platform::kResetCodeRestart && platform::OSGetProgressiveMode())
        options.set(gorel::DisplayOptions::BasicDisplayType::Dtv480p);
    options.wantGlow = true;
    options.wantOpaqueSurface = true;
    gorel::registerPossibleDisplays480p(true, false, false);
    if (options.setAnamorphic(false))
        options.setLetterbox(false);
    gorel::setGamecubeGeometryBufferSize(0x7A800);
    gorel::setGamecubeFIFOBufferSize(0x10000);
    // Holds for start-up only: each pass of the main loop sets the timing again from the
    // simulation's tick length.
    kesh::getSystemScheduler().setFrameTiming(1.0f / 60.0f, 60.0f);
    gorel::initializeGorel(options, 1.0f);
    game::checkReset();
    game::FrameStats stats(host.statsFile);
    // An unattended run has nobody watching, so drawing is held back unless frame statistics are
    // being written.
    platform::gx::setDrawsWithheld(host.isUnattended() && !stats.isOn());
    for (int i = 0; i < kStartupLoadingFrames; ++i)
        game::loadingLevelProgressTextOnly(true);

    // The matching shutdown calls after the loop are made with or without sound, so they have to
    // cope with a system that was not started.
    if (!commandLine.noSound) {
        vorn::initializeSoundSystem(game::globals.dataRoot);
        vorn::streaming::init();
        vorn::DynamicMusic::init();
    }
    game::checkReset();
    vorn::AudioBusManipulator musicBus(vorn::AudioBus::getMixingChannelBus(plim::MusicChannel));
    musicBus.setVolume(0.0f);
    kesh::controllerInit();
    game::checkReset();
    vorn::vornInit();
    game::customFeaturesInit();
    game::checkReset();
    // Trimming works on the text itself, hence the cast; the locator must therefore point to
    // memory that can be written.
    if (game::globals.startLocator)
        game::trimStartLocator(const_cast<char*>(game::globals.startLocator));
    game::gameStartPlaying(game::globals.startLevel, game::globals.startLocator);

    game::FrameClock frameClock;
    game::BaseLevel* sLastLevel = nullptr;
    for (;;) {
        // The pass runs on the game heap, and the heap that was current before is put back at its
        // end.
        const int heap = kesh::getCurrentHeap();
        kesh::setCurrentHeap(kesh::kGameHeap);
        // One tick spans two display refreshes: at 60 Hz this gives 1/30 of a second and 30 ticks
        // a second.
        vorn::beginUpdate(2 * gorel::getUpdateRefreshPeriod(), 0.5f * gorel::getUpdateRefreshFrequency());
        miscPerUpdateDebugTasks();
        if (drive)
            drive->beforeFrame();
        // Asked right after `beforeFrame`, so a script that ends there does not get another update
        // or picture.
        if (drive && drive->finished())
            break;
        stats.beginUpdate();
        kesh::Scheduler& system = kesh::getSystemScheduler();
        system.setFrameTiming(vorn::g_secondsPerUpdateTick, vorn::g_updateTicksPerSecond);
        // The system scheduler moves on by exactly one frame a pass, however many game ticks the
        // pass runs. Its frame count is thus a count of passes, not of elapsed time.
        system.runTo(system.getCurrentFrame() + 1, 1.0f);

        int ticks = frameClock.getElapsedTicks();
        // Loading a level can take seconds, which the clock would report as many ticks: 4 seconds
        // are 120 at 30 a second. The first pass of a new level counts as one tick, so it does not
        // start with a jump. The clock is read beforehand all the same.
        if (game::BaseLevel::activeLevel() != sLastLevel) {
            sLastLevel = game::BaseLevel::activeLevel();
            ticks = 1;
        }
        float dt = 0;
        runGameTicks(ticks, dt);
        stats.beginDraw();
        if (!commandLine.noRender) {
            // The picture goes out at the end of the tick, so that all of the tick is there to draw it in.
            platform::endPassAtNextRetrace();
            // Drawing takes its random numbers from a stream of its own. The game's sequence then
            // does not depend on how many pictures are drawn, or on whether any are. The game's
            // stream must be put back before the next update.
            kesh::RandomStream* gameRandom = kesh::setDefaultRandomStream(&renderRandom);
            game::gameRenderFrame(dt);
            kesh::setDefaultRandomStream(gameRandom);
            ++game::gFrameCount;
            // Two ticks in a pass at 30 a second give a rate of 15. A pass without ticks counts as
            // one, which avoids a division by zero.
            game::gFrameRate = vorn::g_updateTicksPerSecond / static_cast<float>(ticks > 0 ? ticks : 1);
        }
        stats.endFrame(game::gFrameCount);
        if (drive)
            drive->afterFrame();
        if (gorel::appShouldQuit())
            break;
        game::checkReset();
        platform::paceMainLoopPass();
        vorn::endUpdate();
        kesh::setCurrentHeap(heap);
    }

    // The game goes first, while the sound, display and resources it uses are still up; the
    // resource manager, which was started before the display and the sound, goes last.
    game::gameShutdown();
    vorn::DynamicMusic::terminate();
    vorn::streaming::terminate();
    vorn::stopAllSounds(true);
    game::stopCheckResetTask();
    gorel::uninitializeGorel();
    wendle::shutdownResourceManager();
    // A scripted run reports its own result as the exit status of the program.
    return drive ? drive->exitStatus() : EXIT_SUCCESS;
}
