/*
 * Reads resource files from disc one at a time, in the order in which they were queued, and gives
 * access to their records once the pointers are fixed up. open() queues a file; the end of each
 * disc operation calls the object back, which runs the next step: header, resources, audio in
 * chunks, metadata. The last step starts the next file. Loads share the header and the audio
 * staging buffer, so a step may use them only while its file is the active one. A missing file
 * ends as Failed, while a short read or a lack of memory ends the program.
 */
#include "elem/vorn/resource/ResourceFile.h"

#include "elem/kesh/gamecube/Disk.h"
#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/PackablePool.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/records/IndexResource.h"
#include "elem/vorn/gamecube/AudioMemory.h"
#include "elem/vorn/resource/DataArea.h"
#include "elem/vorn/resource/ResourceFileChecks.h"
#include "elem/vorn/resource/ResourceLoadHook.h"
#include "elem/vorn/resource/ResourceUsageInfo.h"
#include "elem/vorn/resource/SynchronousLoad.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

constexpr int kSectorSize = 2048;
constexpr int kAudioChunkSize = 65536;

/// A load is a chain of steps, each called with the result of the disc operation that the one before it started.
class ResourceFileImp final : public ResourceFile, public kesh::Circular, private kesh::disk::Callback {
public:
    ResourceFileImp(const char* name, LoadFlags flags, kesh::PackablePool* pool, ResFileAllocator* allocator)
        : name(name), flags(flags), data(flags, pool, allocator) {}

    Status getStatus() const override { return status; }
    const char* getFilename() const override { return name; }
    const plim::IndexResource* getIndex() const override;
    kesh::MonitoredMemoryRange* getMonitoredMemoryRange() const override { return data.range(); }
    void readAuxData(int offset, void* destination, int length, kesh::disk::Callback* callback) override;
    void getResourceUsage(ResourceUsageInfo* usage) const override;
    void suspend() override;
    void resume() override;
    void close() override;

    void enqueue();

private:
    using Step = void (ResourceFileImp::*)(int result);

    ~ResourceFileImp() override { gamecube::audioMemFree(audioBlock); }

    static void startNextLoad();
    void operator()(int result) override { (this->*nextStep)(result); }
    void readSection(int offset, void* destination, int size, Step step);
    void onOpened(int file);
    void onHeaderRead(int count);
    void takeMemory();
    void onResourcesRead(int count);
    int nextAudioChunkSize() const;
    void readAudioChunk();
    void onAudioChunkRead(int count);
    void readMetaData();
    void onMetaDataRead(int count);
    void finishLoad();
    [[noreturn]] void fatalError(const char* reason) const;

    bool hasData() const { return status == Status::Loaded && !suspended; }
    bool uploadsAudio() const;
    plim::ResourceFileMetaData& metaData() const;
    void tellHooks(void (*note)(plim::TypeCode, void*, int)) const;
    void withdrawData();
    void closeDiscFile();

    const kesh::PathString name;
    const LoadFlags flags;
    Status status = Status::Loading;
    bool suspended = false;
    bool announced = false;  ///< listeners and hooks know of the data, so a resume need not tell them
    Step nextStep = nullptr;
    int discFile = kesh::disk::kNoFile;
    DataArea data;
    std::uint32_t indexOffset = 0;
    std::uint32_t metaDataOffset = 0;  ///< in the data area
    gamecube::AudioMemoryBlock* audioBlock = nullptr;
    int audioFileOffset = 0;
};

/// One file is read at a time, so all share one header buffer and one staging buffer.
struct Loader {
    alignas(DataArea::kAlignment) plim::ResourceFileHeader header;
    // Null when no load is running, which tells enqueue() to start one.
    ResourceFileImp* activeLoad = nullptr;
    kesh::CircularList<ResourceFileImp> pendingLoads;
    kesh::AlignedHeapBlock audioStaging;  ///< kept while loads follow each other
    int audioUploaded = 0;
};

Loader& loader() {
    static kesh::NeverDestroyed<Loader> s_loader;
    return *s_loader;
}

void ResourceFileImp::enqueue() {
    // Set again here, since a file that is resumed was Loaded before.
    status = Status::Loading;
    loader().pendingLoads.pushBack(*this);
    if (!loader().activeLoad)
        startNextLoad();
}

void ResourceFileImp::startNextLoad() {
    // An empty queue also clears activeLoad, so the next enqueue() starts at once.
    ResourceFileImp* file = loader().activeLoad = loader().pendingLoads.first();
    if (!file) {
        loader().audioStaging.reset();
        return;
    }
    file->removeNode();
    // Set before the operation starts, because its completion calls whatever nextStep holds.
    file->nextStep = &ResourceFileImp::onOpened;
    kesh::disk::open(file->name, file);
}

// Reads whole sectors, so the destination must have room for the rounded size: 5000 bytes are read
// as 6144.
void ResourceFileImp::readSection(int offset, void* destination, int size, Step step) {
    nextStep = step;
    kesh::disk::read(discFile, offset, destination, kesh::alignUp(size, kSectorSize), this);
}

void ResourceFileImp::onOpened(int file) {
    discFile = file;
    if (file != kesh::disk::kNoFile) {
        readSection(0, &loader().header, sizeof loader().header, &ResourceFileImp::onHeaderRead);
        return;
    }
    kesh::disk::warnOfMissingFile(name.c_str());
    status = Status::Failed;
    // A resumed file can go missing too, and its listeners still know of the data from before.
    withdrawData();
    // A missing file must not hold up those queued behind it.
    startNextLoad();
}

void ResourceFileImp::onHeaderRead(int count) {
    const plim::ResourceFileHeader& header = loader().header;
    if (count != sizeof header)
        fatalError("premature EOF while reading header");
    checkSections(name, header);
    // Copied out, because the next load overwrites the shared header while lookups and audio reads
    // still need these offsets.
    indexOffset = header.indexOffset;
    metaDataOffset = kesh::alignUp(header.resourcesSize.get(), DataArea::kAlignment);
    audioFileOffset = header.audioOffset;
    takeMemory();
    // Rounded up to sectors, this read may run on into the metadata's space, which is filled afterwards.
    readSection(header.resourcesOffset, data.base(), header.resourcesSize, &ResourceFileImp::onResourcesRead);
}

/// A resumed file keeps what it has, and must still fit into it.
void ResourceFileImp::takeMemory() {
    const plim::ResourceFileHeader& header = loader().header;
    // The metadata's whole sectors also absorb the overrun of the resources. With 5000 bytes of
    // resources and 300 of metadata, the metadata begins at 5024 and the size is 7072, while the
    // read of the resources ends at 6144.
    const std::size_t size = metaDataOffset + kesh::alignUp(header.metaDataSize.get(), kSectorSize);
    if (!data.take(size))
        fatalError("couldn't allocate data area");
    if (!uploadsAudio())
        return;
    // A resumed file still has its block, so its audio keeps its address; the size check that
    // follows catches audio that no longer fits.
    if (!audioBlock)
        audioBlock = gamecube::audioMemAlloc(header.audioSize, flags.has(LoadFlag::AudioFromTop));
    if (!audioBlock || audioBlock->size < header.audioSize)
        fatalError("couldn't allocate audio memory");
}

void ResourceFileImp::onResourcesRead(int count) {
    // std::cmp_less ranks a negative count below the size, where a plain comparison with an
    // unsigned size would turn it into a large number.
    if (std::cmp_less(count, loader().header.resourcesSize.get()))
        fatalError("premature EOF while reading resources");
    if (!uploadsAudio()) {
        readMetaData();
        return;
    }
    kesh::AlignedHeapBlock& staging = loader().audioStaging;
    if (!staging)
        staging.reset(static_cast<std::byte*>(kesh::kesh_aligned_malloc(DataArea::kAlignment, kAudioChunkSize)));
    if (!staging)
        fatalError("couldn't allocate aux data staging area");
    // The counter is shared, so each file has to start it from zero.
    loader().audioUploaded = 0;
    readAudioChunk();
}

int ResourceFileImp::nextAudioChunkSize() const {
    // 150000 bytes of audio go in chunks of 65536, 65536 and 18928; the next result is 0, which
    // ends the chain.
    return std::min(static_cast<int>(loader().header.audioSize) - loader().audioUploaded, kAudioChunkSize);
}

void ResourceFileImp::readAudioChunk() {
    readSection(audioFileOffset + loader().audioUploaded, loader().audioStaging.get(), nextAudioChunkSize(),
                &ResourceFileImp::onAudioChunkRead);
}

void ResourceFileImp::onAudioChunkRead(int count) {
    // Still the size that readAudioChunk() asked for, because audioUploaded moves on only after
    // the upload. The count can be larger, as reads are rounded up to sectors.
    const int size = nextAudioChunkSize();
    if (count < size)
        fatalError("premature EOF while reading aux data");
    gamecube::audioMemUpload(audioBlock->address + loader().audioUploaded, loader().audioStaging.get(),
                             kesh::alignUp(size, DataArea::kAlignment));
    loader().audioUploaded += size;
    if (nextAudioChunkSize() > 0)
        readAudioChunk();
    else
        readMetaData();
}

void ResourceFileImp::readMetaData() {
    const plim::ResourceFileHeader& header = loader().header;
    readSection(header.metaDataOffset, &metaData(), header.metaDataSize, &ResourceFileImp::onMetaDataRead);
}

void ResourceFileImp::onMetaDataRead(int count) {
    if (std::cmp_less(count, loader().header.metaDataSize.get()))
        fatalError("premature EOF while reading meta data");
    // With AudioOnDisc the file stays open, because readAuxData() reads the audio from it later.
    if (!flags.has(LoadFlag::AudioOnDisc))
        closeDiscFile();
    // Has to come before startNextLoad(), whose file reads its own header over the shared one.
    finishLoad();
    startNextLoad();
}

void ResourceFileImp::finishLoad() {
    const plim::ResourceFileHeader& header = loader().header;
    // A resume brings back data that is already known, so the version check, the activation of the
    // range and the hooks are left to the first load.
    const bool isFirstLoad = !std::exchange(announced, true);
    if (isFirstLoad)
        verifyAndSpecVersions(name, &header);
    checkMetaData(name, header, metaData());
    const std::uint32_t audioBase = audioBlock ? audioBlock->address : 0;
    // Needed on a resume as well, since reading the file again replaces the adjusted pointers with
    // those stored on disc.
    applyAbsoluteFixups(&metaData(), data.base(), audioBase);
    checkIndex(name, header, data.base());  // after the fix-ups, because a damaged fix-up can change the index
    checkRecords(name, header, metaData(), data.base(), audioBase);

    // Set before the range and the hooks pass the news on, so that a getStatus() from there gives
    // Loaded.
    status = Status::Loaded;
    if (!isFirstLoad)
        return;
    if (data.range())
        data.range()->activate();
    tellHooks(ResourceLoadHookBase::noteLoad);
}

void ResourceFileImp::fatalError(const char* reason) const {
    kesh::die("load of \"%s\" failed: %s\n", name.c_str(), reason);
}

bool ResourceFileImp::uploadsAudio() const {
    return !flags.has(LoadFlag::AudioOnDisc) && loader().header.audioSize != 0;
}

plim::ResourceFileMetaData& ResourceFileImp::metaData() const {
    // Worked out from base() at each call, since a movable block can change its address.
    return *reinterpret_cast<plim::ResourceFileMetaData*>(data.base() + metaDataOffset);
}

void ResourceFileImp::tellHooks(void (*note)(plim::TypeCode, void*, int)) const {
    // Records in the audio section have no address in main memory, so the hook gets null for them.
    for (const plim::ResourceFileMetaData::Record& record : metaData().records())
        note(record.type, record.isInAudioSection() ? nullptr : data.base() + record.location, record.size);
}

void ResourceFileImp::withdrawData() {
    announced = false;
    if (data.range())
        data.range()->unload(kesh::UnloadSpeed::Immediate);
}

void ResourceFileImp::closeDiscFile() {
    // Forgets the handle as it closes it, so a second call does nothing.
    if (discFile != kesh::disk::kNoFile)
        kesh::disk::close(std::exchange(discFile, kesh::disk::kNoFile), nullptr);
}

const plim::IndexResource* ResourceFileImp::getIndex() const {
    // Null while the file is loading or suspended, after a failed load, and once the range has
    // been unloaded.
    if (!hasData() || (data.range() && data.range()->isUnloaded()))
        return nullptr;
    return reinterpret_cast<const plim::IndexResource*>(data.base() + indexOffset);
}

void ResourceFileImp::readAuxData(int offset, void* destination, int length, kesh::disk::Callback* callback) {
    // The offset counts from the start of the audio section. Once loaded, a file is still open
    // only with AudioOnDisc, and suspend() closes it.
    const auto fileOffset = static_cast<std::uint32_t>(audioFileOffset) + static_cast<std::uint32_t>(offset);
    kesh::disk::read(discFile, static_cast<int>(fileOffset), destination, length, callback);
}

void ResourceFileImp::getResourceUsage(ResourceUsageInfo* usage) const {
    // A suspended file leaves *usage as it was, while one that is loading or has failed sets it to
    // empty.
    if (suspended || !usage)
        return;
    *usage = {};
    if (!hasData())
        return;
    usage->dataAreaSize = static_cast<std::uint32_t>(data.size());
    usage->audioBlockSize = audioBlock ? audioBlock->size : 0;
    for (const plim::ResourceFileMetaData::Record& record : metaData().records())
        usage->addRecord(record);
}

void ResourceFileImp::suspend() {
    // Other files may be placed over this memory, so a load in progress is brought to its end
    // before it can write there.
    if (loader().activeLoad == this)
        hurryLoad(*this);
    // Takes a file that still waits for its turn out of the queue; resume() puts it in again.
    removeNode();
    closeDiscFile();
    suspended = true;
}

void ResourceFileImp::resume() {
    if (!suspended)
        return;
    enqueue();
    waitForLoad(*this);
    // Cleared only after the load, so getIndex() gives null until the data is complete.
    suspended = false;
}

void ResourceFileImp::close() {
    // Noted first, because the object is gone by the time the answer is needed.
    const bool wasActive = loader().activeLoad == this;
    // The hooks are told while the records and their addresses can still be read.
    if (hasData())
        tellHooks(ResourceLoadHookBase::noteUnload);
    withdrawData();
    closeDiscFile();  // which drops the read in progress, so nothing writes to the data area any more
    delete this;
    // The closed load will no longer move the queue on, so this does. The function is static and
    // can therefore run after the delete.
    if (wasActive)
        startNextLoad();
}

}  // namespace

kesh::PackablePool* ResourceFile::allocationPool = nullptr;

ResourceFile* ResourceFile::open(const char* name, LoadFlags flags, bool wait, kesh::PackablePool* pool,
                                 ResFileAllocator* allocator) {
    // An allocator passed in is used only when there is neither a pool argument nor an allocation
    // pool.
    auto* file = new ResourceFileImp(name, flags, pool ? pool : allocationPool, allocator);
    file->enqueue();
    if (wait)
        waitForLoad(*file);
    // Not null even for a missing file; callers have to look at the status.
    return file;
}

void ResourceFile::createAllocationPool(std::size_t size, int maxBlocks) {
    allocationPool = kesh::PackablePool::make(size, maxBlocks).release();
}

void ResourceFile::destroyAllocationPool() {
    // Files in the pool have to be closed before this, because their data areas hand movable
    // blocks back to it. Later loads without a pool of their own use an allocator.
    delete std::exchange(allocationPool, nullptr);
}

void ResourceFile::compactAllocationPool() {
    // Moves data, so addresses taken from getIndex() before the call may no longer hold.
    if (allocationPool)
        allocationPool->compactMovableBlocks();
}

void ResourceFile::convertPathsToISO9660(bool convert) {
    kesh::g_convertNativePathsToISO9660 = convert;
}

}  // namespace vorn
