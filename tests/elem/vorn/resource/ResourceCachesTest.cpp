/*
 * Runs the resource caches through loading, preloading, unloading, suspending and lending, using
 * small files whose "text" record holds a text of their own. The text that a lookup yields
 * therefore tells which file won, and "(none)" that no active file has the record. loadResFile
 * returns with the load finished or failed, while preloadResFile leaves it under way and the file
 * hidden until a later loadResFile. Where a test needs a file gone at once it uses the start-up
 * cache, because the level cache keeps an unloaded file until another one enters.
 */
#include "Fixtures.h"

#include "elem/kesh/memory/MallocHeap.h"
#include "elem/kesh/memory/PackablePool.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

using namespace wendle;
using Status = ResourceFile::Status;

class ResourceCachesTest : public testing::Test {
protected:
    void SetUp() override {
        for (const std::string name : {"a", "b", "c", "d"})
            disc.write(name + ".res", rawFile("text", name));
    }

    static const void* record() { return vorn::findResource<plim::RawDataResource>("text"); }
    static std::string found() { return textOf(record()); }

    support::TestDisc disc;
};

TEST_F(ResourceCachesTest, AnUnloadedFileStaysUntilAnotherEntersItsCache) {
    loadResFile("a.res", Cache::Level);
    unloadResFile("a.res");
    EXPECT_EQ(found(), "(none)");

    // The disc now differs from memory, so finding "a" again shows that the unloaded copy was
    // revived and not read anew. The other spelling and the other cache still lead to the same
    // file.
    disc.write("a.res", rawFile("text", "changed"));
    loadResFile("A.RES", Cache::Player);
    EXPECT_EQ(found(), "a");

    // The file still belongs to the level cache, though it was last asked for in the player cache:
    // b.res entering the player cache leaves it alone, and c.res entering the level cache drives
    // it out.
    unloadCache(Cache::Level);
    loadResFile("b.res", Cache::Player);
    EXPECT_EQ(getResFileStatus("a.res"), Status::Loaded);
    loadResFile("c.res", Cache::Level);
    EXPECT_EQ(findResourceFile("a.res"), nullptr);

    loadResFile("d.res", Cache::Startup);
    unloadResFile("d.res");
    EXPECT_EQ(findResourceFile("d.res"), nullptr) << "the start-up cache frees at once";
}

// Each load adds a file to a cache that is searched earlier than those before, so the winner
// changes from virtual memory to start-up, player and level.
TEST_F(ResourceCachesTest, LookupsGoByCacheThenLoadOrderAndSkipOtherTypes) {
    loadResFile("a.res", Cache::VirtualMemory);
    EXPECT_EQ(found(), "a");
    loadResFile("b.res", Cache::Startup);
    EXPECT_EQ(found(), "b");
    loadResFile("c.res", Cache::Player);
    // The script has the right name in an earlier cache but the wrong type, so the search goes on
    // to the player cache.
    disc.load("file:script{name = 'text', text = ''}", Cache::Level);
    EXPECT_EQ(found(), "c");
    loadResFile("d.res", Cache::Level);
    disc.load(rawFile("text", "later"), Cache::Level);

    // A null file searches everywhere and receives the file of the match. A file given on entry
    // confines the search to it, which is how a.res wins below from the last cache.
    ResourceFile* file = nullptr;
    EXPECT_EQ(textOf(wendle::findResource<plim::RawDataResource>(&file, "text")), "d");
    EXPECT_EQ(file, findResourceFile("d.res"));
    file = findResourceFile("a.res");
    EXPECT_EQ(textOf(wendle::findResource<plim::RawDataResource>(&file, "text")), "a");
    EXPECT_EQ(vorn::findResource<plim::RawDataResource>(nullptr), nullptr);
}

TEST_F(ResourceCachesTest, TheBuiltInFontsNameIsSpecialOnlyForFonts) {
    // A font record under the built-in name must not replace the built-in font, while a raw record
    // of that name is found like any other.
    mkdisc::ResourceWriter impostor;
    mkdisc::Bytes font(64);
    font[3] = 1;  // a font without a texture or glyphs
    impostor.add(plim::typeCode("font"), kBuiltInFontName, font);
    disc.load(impostor);
    disc.load(rawFile(kBuiltInFontName, "bytes"));
    EXPECT_EQ(vorn::findResource(kBuiltInFontName, plim::typeCode("font")), glindeFont);
    EXPECT_EQ(textOf(vorn::findResource<plim::RawDataResource>(kBuiltInFontName)), "bytes");
}

TEST_F(ResourceCachesTest, AFailedLoadIsNotRetriedUntilAFlush) {
    loadResFile("late.res", Cache::Level);
    disc.write("late.res", rawFile("text", "late"));
    loadResFile("late.res", Cache::Level);
    EXPECT_EQ(getResFileStatus("late.res"), Status::Failed);
    EXPECT_FALSE(isResFileActive("late.res"));

    // Another file entering the level cache brings the flush that forgets the failure.
    loadResFile("a.res", Cache::Level);
    loadResFile("late.res", Cache::Level);
    EXPECT_TRUE(isResFileActive("late.res"));
}

TEST_F(ResourceCachesTest, APreloadedFileIsKeptButHiddenUntilItIsLoaded) {
    preloadResFile("a.res", Cache::Level);
    EXPECT_TRUE(isDiskBusy());
    // Neither unload call cancels the preload, and b.res entering the same cache does not drive it
    // out.
    unloadResFile("a.res");
    unloadCache(Cache::Level);
    loadResFile("b.res", Cache::Level);
    EXPECT_FALSE(isDiskBusy());
    EXPECT_EQ(found(), "b");
    // The file stays in the level cache, ahead of b.res in load order. Had it moved to the
    // start-up cache, the lookup would still give "b".
    loadResFile("a.res", Cache::Startup);
    EXPECT_EQ(found(), "a");
}

TEST_F(ResourceCachesTest, LoadingAPreloadingFileOutlastsAnOpenCover) {
    const WaitLog log;
    preloadResFile("b.res", Cache::Player);
    loadResFile("b.res", Cache::Player);
    EXPECT_EQ(log.events, "");

    preloadResFile("a.res", Cache::Level);
    platform::setDiscCoverOpen(true);
    loadResFile("a.res", Cache::Level);
    EXPECT_EQ(found(), "a");
    EXPECT_EQ(log.events, "LEEEDR");
}

TEST_F(ResourceCachesTest, AFlushWaitsForListenersWhileTheGameDisposesOfEffects) {
    static Holder s_effect;
    static int s_rounds;
    s_rounds = 0;
    loadResFile("a.res", Cache::Startup);
    findResourceFile("a.res")->getMonitoredMemoryRange()->addListener(&s_effect);
    // The hook captures nothing, so its state is static. The tenth round lets go of the range, and
    // two more rounds bring the count to 12.
    setUnloadUnusedEffectsHook([] { s_effect.holding = ++s_rounds < 10; });
    unloadResFile("a.res");
    setUnloadUnusedEffectsHook(nullptr);
    EXPECT_EQ(s_rounds, 12) << "listeners must agree in two different frames";
}

TEST_F(ResourceCachesTest, TheGameHeapFlagPlacesAFileThere) {
    kesh::AllocatingMallocHeap heap(65536);
    kesh::registerHeap(kesh::kGameHeap, &heap);
    loadResFile("a.res", Cache::Startup, LoadFlag::GameHeap);
    EXPECT_TRUE(heap.ownsPtr(record()));
    // The file must be gone before the heap is unregistered and destroyed. From the level cache it
    // would not be freed yet.
    unloadResFile("a.res");
    EXPECT_TRUE(kesh::verifyHeapEmpty(kesh::kGameHeap));
    kesh::unregisterHeap(kesh::kGameHeap);
}

TEST_F(ResourceCachesTest, ASuspendedCacheLendsItsMemoryAndComesBackInPlace) {
    const std::string large(1'000'000, 'x');
    loadResFile("a.res", Cache::Player);
    const std::string big = disc.load(rawFile("big", large), Cache::Player);
    loadResFile("b.res", Cache::Player);
    // These two cover the odd states at suspension: a load that cannot succeed and a preload that
    // nobody has activated.
    preloadResFile("missing.res", Cache::Player);
    preloadResFile("c.res", Cache::Player);
    const void* before = record();

    suspendCache(Cache::Player);
    EXPECT_EQ(found(), "(none)");
    const std::string guest = disc.load(rawFile("text", large), Cache::Player);
    EXPECT_EQ(found().size(), large.size());
    // With b.res gone from the disc, its failure after the resume shows that files are read again
    // and not restored from a copy.
    std::filesystem::remove(disc.folder() / "b.res");
    resumeCache(Cache::Player);

    EXPECT_EQ(findResourceFile(guest.c_str()), nullptr);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(found(), "a");
    // Compared inside EXPECT_TRUE so that a failure does not print a million characters.
    EXPECT_TRUE(textOf(vorn::findResource<plim::RawDataResource>("big")) == large);
    EXPECT_EQ(getResFileStatus("b.res"), Status::Failed);
    EXPECT_EQ(getResFileStatus("c.res"), Status::Loaded);
    EXPECT_FALSE(isResFileActive("c.res"));
}

TEST_F(ResourceCachesTest, AnEmptyCacheCanBeSuspendedAndASuspendedOneShutDown) {
    suspendCache(Cache::Player);
    loadResFile("a.res", Cache::Player);
    resumeCache(Cache::Player);
    EXPECT_EQ(found(), "(none)");

    loadResFile("b.res", Cache::Player);
    // No resume follows: the test ends while the cache is suspended and holds a guest.
    suspendCache(Cache::Player);
    loadResFile("c.res", Cache::Player);
    EXPECT_EQ(found(), "c");
}

TEST_F(ResourceCachesTest, TheLevelPoolIsLentEmptyEvenDuringALoad) {
    loadResFile("a.res", Cache::Level);
    preloadResFile("b.res", Cache::Level);
    // The open cover keeps the load of b.res from finishing, so the pool is borrowed in the middle
    // of it.
    platform::setDiscCoverOpen(true);
    kesh::PackablePool* pool = borrowFreePool();
    platform::setDiscCoverOpen(false);
    tick();
    EXPECT_EQ(pool->getUsedSize(), 0u);
    EXPECT_EQ(pool->getCapacity(), 0x700000u);
    returnFreePool(pool);
    loadResFile("c.res", Cache::Level);
    EXPECT_EQ(found(), "c");
}

TEST_F(ResourceCachesTest, RecordsAreFoundAfterThePoolHasMovedThem) {
    const std::string first = disc.load(rawFile("x", std::string(500'000, 'x')), Cache::Player);
    loadResFile("a.res", Cache::Player);
    const void* before = record();
    // The first file leaves memory when the next one enters, and closing its gap moves a.res. The
    // old pointer is compared but must not be read.
    unloadResFile(first.c_str());
    disc.load(rawFile("y", std::string(1'000'000, 'y')), Cache::Player);
    EXPECT_NE(record(), before);
    EXPECT_EQ(found(), "a");
}

}  // namespace
}  // namespace vorn::test
