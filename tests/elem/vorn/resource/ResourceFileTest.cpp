/*
 * Tests single resource files from opening to closing, then the pool and the unloader task that
 * manage several. The third argument of ResourceFile::open chooses between a blocking load and one
 * that goes on in later frames, which tick() runs. Hooks log the text of records as they come and
 * go, so the order of loads and unloads can be checked as one list. Every file a test opens
 * directly has to be closed again, by the test or by the task it is handed to.
 */
#include "Fixtures.h"

#include "elem/kesh/gamecube/Disk.h"
#include "elem/records/IndexResource.h"
#include "elem/vorn/gamecube/AudioMemory.h"
#include "elem/vorn/resource/ResourceLoadHook.h"
#include "elem/vorn/resource/ResourceManager.h"
#include "elem/vorn/resource/ResourceUsageInfo.h"
#include "platform/AuxMemory.h"
#include "support/Fatal.h"
#include "support/TestDisc.h"

#include <gmock/gmock.h>

namespace vorn::test {
namespace {

using kesh::UnloadSpeed;
using plim::typeCode;
using testing::ElementsAre;
using Status = ResourceFile::Status;
using Tally = ResourceUsageInfo::Tally;

// Logs "+" and the text when a record of its type is loaded, "-" when it is unloaded. textOf reads
// the record as raw data, so a hook for another type works here just because its record is null
// and logs as "(none)".
struct LoggingHook : ResourceLoadHookBase {
    using ResourceLoadHookBase::ResourceLoadHookBase;

    void onLoad(void* record, int) override { log.push_back("+" + textOf(record)); }
    void onUnload(void* record, int) override { log.push_back("-" + textOf(record)); }

    std::vector<std::string> log;
};

class ResourceFileTest : public testing::Test {
protected:
    static constexpr std::size_t kAudioSize = 200'000;

    void SetUp() override {
        for (const std::string name : {"a", "b", "c"})
            disc.write(name + ".res", rawFile("text", name));
        // A period of 251 does not divide the usual block sizes: a block misplaced by 256 bytes
        // would be off by 5 in its values and fail the comparison.
        for (std::size_t i = 0; i < kAudioSize; ++i)
            samples.push_back(static_cast<std::uint8_t>(i % 251));
        mkdisc::ResourceWriter file = rawFile("text", "loud");
        file.addAudio(typeCode("sdta"), samples);
        disc.write("audio.res", file);
    }

    // Looks in the file's own index, without the caches or pools. A file that is not loaded has no
    // index.
    static std::string textIn(const ResourceFile* file) {
        return file->getIndex() ? textOf(file->getIndex()->findResource("text")->record.get()) : "(no index)";
    }

    support::TestDisc disc;
    mkdisc::Bytes samples;
    LoggingHook hook{typeCode("raw ")};
};

TEST_F(ResourceFileTest, LoadsInTheOrderOfOpeningAndSkipsWhatWasClosed) {
    ResourceFile* active = ResourceFile::open("a.res", {}, false);
    ResourceFile* first = ResourceFile::open("c.res", {}, false);
    ResourceFile* pending = ResourceFile::open("a.res", {}, false);
    ResourceFile* missing = ResourceFile::open("missing.res", {}, false);
    ResourceFile* second = ResourceFile::open("b.res", {}, false);
    // One file is closed while it waits and one while it is being read. Neither reaches the hook,
    // and closing the active one starts c.res at once.
    pending->close();
    active->close();
    EXPECT_EQ(first->getStatus(), Status::Loading);
    EXPECT_EQ(first->getIndex(), nullptr);

    tick();
    EXPECT_EQ(missing->getStatus(), Status::Failed);
    // Unloading the range takes the index away immediately, but the hook hears of it when the file
    // is closed: "-b" precedes "-c" below although c was unloaded first.
    first->getMonitoredMemoryRange()->unload(UnloadSpeed::Immediate);
    EXPECT_EQ(first->getIndex(), nullptr);
    for (ResourceFile* file : {second, missing, first})
        file->close();
    EXPECT_THAT(hook.log, ElementsAre("+c", "+b", "-b", "-c"));
}

TEST_F(ResourceFileTest, AFileThatTheDiscLacksIsNamedOnceHoweverItIsAskedFor) {
    // Once in the life of the program, so each run of the test asks for a folder of its own.
    static int s_runs = 0;
    // In the first run the folder is "nowhere1", and substr(7) keeps the "1" for the upper-case
    // spelling. The three names differ in case alone, so the warning appears once, in the spelling
    // first used.
    const std::string folder = "nowhere" + std::to_string(++s_runs);
    testing::internal::CaptureStderr();
    for (const std::string& name : {folder + "/Gone.res", "NOWHERE" + folder.substr(7) + "/gone.res", folder + "/gone.res"}) {
        ResourceFile* file = ResourceFile::open(name.c_str(), {}, true);
        EXPECT_EQ(file->getStatus(), Status::Failed);
        file->close();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: the disc has no file \"" + folder + "/Gone.res\".\n");
}

TEST_F(ResourceFileTest, ABlockingWaitReportsItsProgressAndTheDrivesProblems) {
    const auto eventsOfOpening = [](const char* name) {
        // The log lives for one opening, and its destructor removes the callbacks. The events are
        // static and are returned as a copy.
        const WaitLog log;
        ResourceFile::open(name, {}, true)->close();
        return log.events;
    };
    EXPECT_EQ(eventsOfOpening("missing.res"), "LD");
    EXPECT_EQ(eventsOfOpening("a.res"), "LLD");
    platform::setDiscCoverOpen(true);
    EXPECT_EQ(eventsOfOpening("a.res"), "LEEEDR");
}

TEST_F(ResourceFileTest, AFatalDriveErrorThatNobodyShowsEndsTheWait) {
    ResourceFile* file = ResourceFile::open("a.res", {}, false);
    // Emptied after the opening, so the file is found but its data cannot be read. No error
    // callback is registered, so the wait ends with the fatal message.
    std::filesystem::resize_file(disc.folder() / "a.res", 0);
    EXPECT_DIES(waitForLoad(*file), "load of \"a.res\" failed");
    file->close();
}

TEST_F(ResourceFileTest, UploadsTheAudioSectionAndFreesItAgain) {
    // Allocating and freeing a block of the same size tells beforehand where the upload will land.
    // Getting the same address again at the end proves that closing the file freed it.
    gamecube::AudioMemoryBlock* probe = gamecube::audioMemAlloc(kAudioSize, true);
    const std::uint32_t topAddress = probe->address;
    gamecube::audioMemFree(probe);

    LoggingHook audioHook(typeCode("sdta"));
    ResourceFile* file = ResourceFile::open("audio.res", LoadFlag::AudioFromTop, true);
    EXPECT_TRUE(std::ranges::equal(platform::auxMemory().subspan(topAddress, kAudioSize), samples));
    EXPECT_THAT(audioHook.log, ElementsAre("+(none)"));

    ResourceUsageInfo usage;
    file->getResourceUsage(&usage);
    EXPECT_EQ(usage.dataAreaSize, 64u + 2048);
    EXPECT_EQ(usage.audioBlockSize, kAudioSize);
    // Both records count towards the data, 12 + 25 = 37 bytes, while the samples are tallied
    // separately as audio of their type.
    EXPECT_EQ(usage.data, (Tally{2, 12 + 25}));
    EXPECT_EQ(usage.getType(typeCode("sdta"), false)->audio, (Tally{1, kAudioSize}));

    file->close();
    probe = gamecube::audioMemAlloc(kAudioSize, true);
    EXPECT_EQ(probe->address, topAddress);
    gamecube::audioMemFree(probe);
}

TEST_F(ResourceFileTest, AudioLeftOnTheDiscIsReadOnRequest) {
    ResourceFile* file = ResourceFile::open("audio.res", LoadFlag::AudioOnDisc | LoadFlag::NoMemoryRange, true);
    ResourceUsageInfo usage;
    file->getResourceUsage(&usage);
    EXPECT_EQ(usage.audioBlockSize, 0u);
    EXPECT_EQ(file->getMonitoredMemoryRange(), nullptr);
    EXPECT_EQ(textIn(file), "loud");

    std::uint8_t bytes[3] = {};
    // Offset 253 in the samples holds 253 % 251 = 2, followed by 3 and 4. The read finishes during
    // the tick, so the buffer must stay alive until then.
    file->readAuxData(253, bytes, sizeof bytes, nullptr);
    tick();
    EXPECT_THAT(bytes, ElementsAre(2, 3, 4));
    file->close();
}

TEST_F(ResourceFileTest, ResumeReadsIntoTheSamePlaceWithoutTellingTheHooks) {
    const auto pool = kesh::PackablePool::make(8192, 4);
    // The same steps run without a pool, with one, and with one for a permanent file.
    for (const auto& [from, flags] : {std::pair<kesh::PackablePool*, LoadFlags>{nullptr, {}},
                                      {pool.get(), {}},
                                      {pool.get(), LoadFlag::Permanent}}) {
        hook.log.clear();
        ResourceFile* file = ResourceFile::open("a.res", flags, false, from);
        file->suspend();  // still the active load
        const kesh::MonitoredMemoryRange& range = *file->getMonitoredMemoryRange();
        void* const base = range.getBase();
        // Overwrites the suspended file's memory, so that the text can come back only by reading
        // the disc again. The base must not change, and the single "+a" covers load and resume
        // together.
        std::memset(base, 0xEE, range.getSize());
        EXPECT_EQ(file->getIndex(), nullptr);

        file->resume();
        EXPECT_EQ(textIn(file), "a");
        EXPECT_EQ(range.getBase(), base);
        EXPECT_THAT(hook.log, ElementsAre("+a"));
        file->close();
    }
    EXPECT_EQ(pool->getUsedSize(), 0u);
}

TEST_F(ResourceFileTest, AFileSuspendedBeforeItsTurnGetsAWholeLoadWhenResumed) {
    ResourceFile* active = ResourceFile::open("a.res", {}, false);
    ResourceFile* pending = ResourceFile::open("audio.res", {}, false);
    // Suspended while still queued, the file is passed over by the tick. Nothing of it was loaded
    // before, so the resume does tell the hook, and finishes without another tick.
    pending->suspend();
    tick();
    EXPECT_THAT(hook.log, ElementsAre("+a"));
    pending->resume();
    EXPECT_EQ(textIn(pending), "loud");
    EXPECT_THAT(hook.log, ElementsAre("+a", "+loud"));
    active->close();
    pending->close();
}

TEST(ResourceUsageInfo, TypesBeyondItsRoomCountInTheTotalsOnly) {
    ResourceUsageInfo usage;
    // Codes 30 down to 7 fill the 24 places and 6 to 1 count in the totals alone. The types are
    // kept in ascending order, so code 7 comes first. Merging the copy doubles it to 2 records and
    // 20 bytes, and the totals to 60 and 600.
    for (std::uint32_t code = 30; code > 0; --code)
        usage.addRecord({.type = plim::TypeCode{code}, .location = 0, .size = 10});
    ResourceUsageInfo sum = usage;
    sum.merge(usage);
    EXPECT_EQ(sum.data, (Tally{60, 600}));
    EXPECT_EQ(sum.typeCount, 24u);
    EXPECT_EQ(sum.types[0].code, plim::TypeCode{7});
    EXPECT_EQ(sum.types[0].data, (Tally{2, 20}));
}

TEST_F(ResourceFileTest, APoolClosesFilesOnlyOnceTheirListenersHaveLetGo) {
    ResourcePool original(16384, 8);
    ResourceFile* a = original.load("a.res", false, true);
    // The file loaded before the move now belongs to the new pool, which is the one that unloads
    // it.
    ResourcePool pool = std::move(original);
    ResourceFile* b = pool.load("b.res", false, true);
    pool.load("c.res", true, true);
    Holder holder;
    a->getMonitoredMemoryRange()->addListener(&holder);

    EXPECT_FALSE(pool.unload("B.res", UnloadSpeed::Immediate));
    EXPECT_TRUE(pool.unload(b, UnloadSpeed::Slow));
    for (int frame = 0; frame < 5; ++frame, tick())
        EXPECT_FALSE(pool.unloadAll(UnloadSpeed::Fast));
    // b.res is closed. The listener holds a.res back, and c.res stays listed beside it though
    // nothing listens to it.
    EXPECT_EQ(pool.end() - pool.begin(), 2);
    EXPECT_TRUE(pool.isInUse());

    holder.holding = false;
    // Two frames are needed because the listeners must agree in two different ones. The earlier
    // unload requests carry on without being repeated.
    tick();
    tick();
    EXPECT_FALSE(pool.isInUse());
    EXPECT_TRUE(pool.unloadAll(UnloadSpeed::Fast));
    EXPECT_EQ(pool.begin(), pool.end());
}

TEST_F(ResourceFileTest, TheUnloaderTaskLoadsIntoTheDefaultPoolAfterItsUnloads) {
    ResourceFile::createAllocationPool(16384, 8);
    ResFileUnloaderTask task;
    task.pendingUnloads = {ResourceFile::open("a.res", {}, true)};
    // Loads are taken from the back of the list, so b.res comes before c.res, and both after the
    // unload of a.res.
    task.pendingLoads = {"c.res", "b.res"};
    EXPECT_EQ(ResourcePool::getDefaultPool(false), nullptr);
    task.scheduleIn(0);
    for (int frame = 0; frame < 6; ++frame)
        tick();
    EXPECT_THAT(hook.log, ElementsAre("+a", "-a", "+b", "+c"));
    EXPECT_FALSE(task.isScheduled());

    // The task created the default pool, so the test destroys it, and must do so before the
    // allocation pool that its files live in.
    ResourceManager::destroyPool(ResourcePool::getDefaultPool(false));
    EXPECT_EQ(ResourcePool::getDefaultPool(false), nullptr);
    EXPECT_EQ(ResourceFile::allocationPool->getUsedSize(), 0u);
    ResourceFile::destroyAllocationPool();
}

}  // namespace
}  // namespace vorn::test
