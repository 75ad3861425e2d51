/*
 * Offers the memory-card service as functions that each queue one operation and return, apart from
 * the size calculation at the end. The worker thread runs the operation, whose base class decides
 * what happens first: nothing for a probe, mounting for a format, mounting and a file system check
 * for the rest. Answers go through pointers that the caller supplied, so their targets must live
 * until the result is no longer pending. Names and patterns are copied into the operation, because
 * the caller's strings may be gone by the time the worker uses them.
 */
#include "elem/vorn/gamecube/MemCard.h"

#include "elem/kesh/util/Md5.h"
#include "elem/vorn/gamecube/CardContainer.h"
#include "elem/vorn/gamecube/CardOperation.h"
#include "platform/BigEndian.h"
#include "platform/Os.h"
#include "platform/Thread.h"

namespace vorn::mc {

using platform::CardAnswer;
using platform::CardFile;

namespace {

void waitOutBusyCard() {
    constexpr int kWaitMilliseconds = 16;
    // Static, so that the alarm's handler, which captures nothing, can reach it.
    static platform::Semaphore s_sema;
    platform::Alarm alarm([] { s_sema.signal(); });
    alarm.set(platform::millisecondsToTicks(kWaitMilliseconds));
    // Blocks the worker alone, and lasts until the alarm has fired, so the local alarm is not
    // destroyed while pending.
    s_sema.wait();
}

// Derives from Operation directly, as an empty slot or a foreign device must be reported and not
// fail at mounting.
class ProbeSlot final : public Operation {
public:
    ProbeSlot(SlotIdentifier slot, SlotStatus* status) : Operation(slot), status(status) {}

    Result run() override {
        int sectorSize = 0;
        CardAnswer answer;
        // A busy answer is temporary and is asked again every 16 ms, without a limit on the number
        // of tries.
        while ((answer = platform::CARDProbeEx(slot, sectorSize)) == CardAnswer::Busy)
            waitOutBusyCard();

        switch (answer) {
        case CardAnswer::Ready:
            *status = sectorSize == platform::kCardBlockSize ? SlotStatus::Card : SlotStatus::WrongDevice;
            break;
        // An empty slot is a valid finding: the operation still succeeds, and the status tells the
        // caller.
        case CardAnswer::NoCard: *status = SlotStatus::Empty; break;
        case CardAnswer::WrongDevice: *status = SlotStatus::WrongDevice; break;
        // The status keeps its old value here, so it means something only after a success.
        default: return Result::OtherError;
        }
        return Result::Success;
    }

private:
    SlotStatus* status;
};

// Needs just a mounted card, since the file system check would turn away the very cards that need
// formatting.
class FormatCard final : public MountOperation {
public:
    using MountOperation::MountOperation;

private:
    Result afterMount() override { return toResult(platform::CARDFormat(), {CardAnswer::IoError}); }
};

/// `use` gets the free bytes and the free directory entries.
Result withFreeRoom(auto&& use) {
    int bytes = 0;
    int entries = 0;
    const Result result = toResult(platform::CARDFreeBlocks(bytes, entries));
    if (result == Result::Success)
        use(bytes, entries);
    return result;
}

/// A failure to close outweighs the result of the work on the file.
Result close(CardFile& file, Result result) {
    const Result closed = toResult(CARDClose(file));
    return closed == Result::Success ? result : closed;
}

// Opens the file, runs `read` on it and closes it whatever `read` returned. A broken answer on
// opening is reported as an I/O error, and a missing file as NoFile.
Result withFileToRead(const FileName& name, auto&& read) {
    CardFile file;
    const CardAnswer answer = CARDOpen(name.view(), file);
    if (answer == CardAnswer::Ready)
        return close(file, read(file));
    return answer == CardAnswer::Broken ? Result::IoError : toResult(answer, {CardAnswer::NoFile});
}

Result openToWrite(const FileName& name, int size, CardFile& file) {
    const CardAnswer answer = CARDOpen(name.view(), file);
    // An existing file is opened as it is and overwritten from the start. The size counts only for
    // a new file, so writeContainer has to check the length of an old one.
    if (answer != CardAnswer::NoFile)
        return toResult(answer);
    return toResult(CARDCreate(name.view(), size, file),
                    {CardAnswer::IoError, CardAnswer::NoEntry, CardAnswer::NoSpace});
}

// Recursive match of the whole name. A star first tries to stand for nothing, then takes one
// character at a time: with "a*1" and "a11" the empty try fails on the second 1, and the star then
// takes the first 1.
bool matchesPattern(const char* pattern, const char* name) {
    switch (*pattern) {
    case '\0': return *name == '\0';
    case '*': return matchesPattern(pattern + 1, name) || (*name != '\0' && matchesPattern(pattern, name + 1));
    // At the end of the name a question mark matches nothing and is used up, so "a?" matches "a"
    // as well as "ab".
    case '?': return matchesPattern(pattern + 1, *name != '\0' ? name + 1 : name);
    // A name that ends early fails here on its zero, so neither string is read past its end.
    default: return *pattern == *name && matchesPattern(pattern + 1, name + 1);
    }
}

Result listMatches(const FileName& pattern, std::vector<FileName>& names) {
    const int entries = platform::CARDDirectoryEntries();
    for (int entry = 0; entry < entries; ++entry) {
        platform::CardFileStatus status;
        const CardAnswer answer = CARDGetStatus(entry, status);
        // Entries without a file, or with one that may not be accessed, are passed over and do not
        // end the listing.
        if (answer == CardAnswer::NoFile || answer == CardAnswer::NoPermission)
            continue;
        if (answer != CardAnswer::Ready)
            return Result::OtherError;
        // Matches are appended: names already in the vector stay, as do those found before a later
        // entry fails.
        if (matchesPattern(pattern, status.name.c_str()))
            names.emplace_back(status.name.c_str());
    }
    return Result::Success;
}

/// A printable character that means nothing in a pattern or a path.
char toNameCharacter(std::uint8_t byte) {
    constexpr int kChoices = 92;
    // The 92 choices run from the space to '{', so the three substitutes lie just outside and no
    // two choices give the same character. Byte 10 would be '*' and becomes '~'; byte 255 leaves
    // 71 and gives 'g'.
    switch (const char character = static_cast<char>(' ' + byte % kChoices)) {
    case '*': return '~';
    case '/': return '}';
    case '?': return '|';
    default: return character;
    }
}

FileName makeRandomName(FileName name, int attempt) {
    // The attempt number makes the digests differ even when two tries fall on the same clock tick.
    const struct {
        platform::Be<std::int32_t> attempt;
        platform::Be<platform::Ticks> time;
    } seed{attempt, platform::OSGetTime()};
    kesh::MD5Digest digest;
    kesh::calcMD5(&seed, sizeof seed, digest);
    // Adds one character for each byte of the digest, sixteen in all, behind the base name.
    for (const std::uint8_t byte : digest.bytes)
        name += std::array{toNameCharacter(byte), '\0'}.data();
    return name;
}

// Tries up to ten candidates and takes the first that cannot be opened because no such file
// exists. The name is only found, not reserved: nothing is created on the card. When all ten are
// taken the result is NoFile, and `name` is unchanged.
Result findUniqueName(const FileName& base, FileName& name) {
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const FileName candidate = makeRandomName(base, attempt);
        CardFile file;
        const CardAnswer answer = CARDOpen(candidate.view(), file);
        if (answer == CardAnswer::NoFile) {
            name = candidate;
            return Result::Success;
        }
        if (answer != CardAnswer::Ready)
            return toResult(answer);
        // The candidate exists, so it was opened by the probe and has to be closed before the next
        // try.
        CARDClose(file);
    }
    return Result::NoFile;
}

// The operations on a card whose file system is sound, one class each.

class GetFreeSpace final : public CheckOperation {
public:
    GetFreeSpace(SlotIdentifier slot, int* blocks) : CheckOperation(slot), blocks(blocks) {}

private:
    Result afterCheck() override {
        // Divides down to whole blocks, the unit of blocksNeededFor().
        return withFreeRoom([this](int bytes, int) { *blocks = bytes / platform::kCardBlockSize; });
    }

    int* blocks;
};

class CheckForSpace final : public CheckOperation {
public:
    CheckForSpace(SlotIdentifier slot, int size, int count, bool* enough)
        : CheckOperation(slot), size(size), count(count), enough(enough) {}

private:
    Result afterCheck() override {
        // Both limits count: a card with plenty of free bytes can still lack directory entries for
        // the files.
        return withFreeRoom([this](int bytes, int entries) { *enough = bytes >= size && entries >= count; });
    }

    int size, count;
    bool* enough;
};

class EnumFiles final : public CheckOperation {
public:
    EnumFiles(SlotIdentifier slot, const char* pattern, std::vector<FileName>* names)
        : CheckOperation(slot), pattern(pattern), names(names) {}

private:
    Result afterCheck() override { return listMatches(pattern, *names); }

    FileName pattern;
    std::vector<FileName>* names;
};

class PickUniqueName final : public CheckOperation {
public:
    PickUniqueName(SlotIdentifier slot, const char* base, FileName* name)
        : CheckOperation(slot), base(base), name(name) {}

private:
    Result afterCheck() override { return findUniqueName(base, *name); }

    FileName base;
    FileName* name;
};

class GetFileInfo final : public CheckOperation {
public:
    GetFileInfo(SlotIdentifier slot, const char* name, FileInfo* info) : CheckOperation(slot), name(name), info(info) {}

private:
    Result afterCheck() override {
        return withFileToRead(name, [this](CardFile& file) { return readContainerInfo(file, *info); });
    }

    FileName name;
    FileInfo* info;
};

class WriteFile final : public CheckOperation {
public:
    WriteFile(SlotIdentifier slot, const char* name, const WriteFileData& data)
        : CheckOperation(slot), name(name), data(data) {}

private:
    Result afterCheck() override {
        CardFile file;
        const Result opened = openToWrite(name, computeSize(data), file);
        // The container is written before close() runs, as it is an argument of that call; a file
        // that failed to open is not closed.
        return opened == Result::Success ? close(file, writeContainer(file, data)) : opened;
    }

    FileName name;
    // A copy of the description only. The pictures it points to are read on the worker thread and
    // must stay in place until the operation is over.
    WriteFileData data;
};

class ReadFile final : public CheckOperation {
public:
    ReadFile(SlotIdentifier slot, const char* name, void* buffer, int size, Section section)
        : CheckOperation(slot), name(name), buffer(buffer), size(size), section(section) {}

private:
    Result afterCheck() override {
        return withFileToRead(name, [this](CardFile& file) { return readContainer(file, buffer, size, section); });
    }

    FileName name;
    // Filled on the worker thread, and must hold `size` bytes, which has to equal the stored
    // length of the section.
    void* buffer;
    int size;
    Section section;
};

class DeleteFile final : public CheckOperation {
public:
    DeleteFile(SlotIdentifier slot, const char* name) : CheckOperation(slot), name(name) {}

private:
    Result afterCheck() override {
        return toResult(platform::CARDDelete(name.view()), {CardAnswer::IoError, CardAnswer::NoFile});
    }

    FileName name;
};

}  // namespace

void probeSlot(SlotIdentifier slot, SlotStatus* status) {
    Operation::queue(std::make_unique<ProbeSlot>(slot, status));
}

void formatCard(SlotIdentifier slot) {
    Operation::queue(std::make_unique<FormatCard>(slot));
}

void getFreeSpace(SlotIdentifier slot, int* blocks) {
    Operation::queue(std::make_unique<GetFreeSpace>(slot, blocks));
}

// Sizes are worked out here, before queuing, so the list of files need not outlive the call. Each
// is rounded up to whole blocks by itself, as each file occupies its own. Files of the same name
// already on the card are not taken into account.
void checkForSpace(SlotIdentifier slot, std::span<const WriteFileData> files, bool* enough) {
    int size = 0;
    for (const WriteFileData& file : files)
        size += computeSize(file);
    Operation::queue(std::make_unique<CheckForSpace>(slot, size, static_cast<int>(files.size()), enough));
}

void enumFiles(SlotIdentifier slot, const char* pattern, std::vector<FileName>* names) {
    Operation::queue(std::make_unique<EnumFiles>(slot, pattern, names));
}

void pickUniqueName(SlotIdentifier slot, const char* base, FileName* name) {
    Operation::queue(std::make_unique<PickUniqueName>(slot, base, name));
}

void getFileInfo(SlotIdentifier slot, const char* name, FileInfo* info) {
    Operation::queue(std::make_unique<GetFileInfo>(slot, name, info));
}

void writeFile(SlotIdentifier slot, const char* name, const WriteFileData& data) {
    Operation::queue(std::make_unique<WriteFile>(slot, name, data));
}

void readFile(SlotIdentifier slot, const char* name, void* buffer, int size, Section section) {
    Operation::queue(std::make_unique<ReadFile>(slot, name, buffer, size, section));
}

void deleteFile(SlotIdentifier slot, const char* name) {
    Operation::queue(std::make_unique<DeleteFile>(slot, name));
}

int blocksNeededFor(const WriteFileData& data) {
    // Divides without remainder, because computeSize() returns whole blocks.
    return computeSize(data) / platform::kCardBlockSize;
}

}  // namespace vorn::mc
