/*
 * Checks a resource file stage by stage and patches the absolute pointers in its records. Each
 * stage rests on the one before: checkSections bounds the sizes that checkMetaData measures
 * against, checkMetaData vouches for the lists that applyAbsoluteFixups and checkRecords walk, and
 * checkIndex vouches for the index that checkRecords reads again without a range check. Every
 * failure ends in kesh::die, so a check that returns has passed and callers have no result to
 * test.
 */
#include "elem/vorn/resource/ResourceFileChecks.h"

#include "elem/kesh/util/Debug.h"
#include "elem/records/IndexResource.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/records/RecordCheck.h"
#include "elem/records/ResourceTypeInfo.h"
#include "elem/vorn/resource/ResourceFile.h"

#include <iterator>

namespace vorn {
namespace {

using Header = plim::ResourceFileHeader;
using MetaData = plim::ResourceFileMetaData;

// Indexed by the header's platform number, so the order must match the numbers in the files: 2
// prints as PS2.
constexpr const char* kPlatformNames[] = {"XBox", "PC", "PS2", "GameCube"};

/// Above any real section, and low enough that sums of offsets and sizes fit an int.
constexpr std::uint32_t kSectionLimit = 1000 << 20;

/// Whether applying the fix-up adds a base to its word; the others change nothing, or stop the load.
bool isWritten(const plim::Fixup& fixup) {
    // Extern fix-ups are left out because applyFixup dies on them before it writes anything.
    return fixup.isAbsolute() && fixup.kind() != plim::Fixup::Kind::Extern;
}

bool isSound(const MetaData::Record& record, const plim::FileExtent& metaData, const plim::FileExtent& resources) {
    // Comes first because record.fixups() walks this list below. Audio records need it too, since
    // it stands before their early return.
    if (!metaData.holdsList(record.fixupList, record.fixupCount))
        return false;
    // The location of an audio record is no offset into the resources section, so it is not held
    // against that section. Its fix-ups need no offset check either, as applyAbsoluteFixups dies
    // if it has any.
    if (record.isInAudioSection())
        return true;
    // Only the loader's own additions write to the file, each to a word of its own record: a relative pointer is the
    // record's business.
    for (const plim::Fixup& fixup : record.fixups()) {
        // The sum is made in 64 bits so that a huge offset cannot wrap round to a small one. In a
        // record of 16 bytes a fix-up at 12 passes, since 12 + 4 is 16, and one at 13 fails.
        if (isWritten(fixup) && std::uint64_t{fixup.offset()} + sizeof(std::uint32_t) > record.size)
            return false;
    }
    return resources.holdsRange(record.location, record.size);
}

// The first file to bring an unknown type sets its version and alignment, and later files are held
// to them. If that file says version 3, a later one with version 4 is fatal.
void verifyOrSpecType(const char* name, const Header::TypeEntry& entry) {
    const plim::ResourceTypeInfo* known = plim::ResourceTypeInfo::findz(entry.code);
    const auto code = plim::typeCodeText(entry.code);
    if (!known) {
        plim::ResourceTypeInfo::spec(entry.code, entry.version, entry.alignment);
    } else if (entry.version != known->version) {
        kesh::die("Mismatched resource versions for '%.4s' in \"%s\": expected %d but found %d", code.data(), name,
                  known->version, entry.version.get());
    } else if (entry.alignment != known->alignment) {
        kesh::die("Mismatched resource alignments for '%.4s' in \"%s\": expected %d but found %d", code.data(), name,
                  known->alignment, entry.alignment.get());
    }
}

void applyFixup(const plim::Fixup& fixup, std::byte* record, std::uint32_t dataBase, std::uint32_t audioBase) {
    using Kind = plim::Fixup::Kind;
    // Must stay ahead of the write below, because isSound does not check the offset of an extern
    // fix-up.
    if (fixup.kind() == Kind::Extern)
        kesh::die("Can't handle extern fixups yet.");
    const bool intoAudio = fixup.kind() == Kind::Audio;
    // The word already holds an offset, and the base is added to it: 0x40 with a base of 0x1000
    // becomes 0x1040. Applying a fix-up twice would add the base twice, so this may run only once
    // for each read of the data. A relative fix-up that stays in the resources section needs no
    // change and falls through both branches.
    if (fixup.isAbsolute())
        *reinterpret_cast<plim::Be<std::uint32_t>*>(record + fixup.offset()) += intoAudio ? audioBase : dataBase;
    else if (intoAudio)
        kesh::die("Can't handle relative fixups into the auxiliary section.");
}

}  // namespace

void dieOfCorruption(const char* name) {
    kesh::die("Resource file \"%s\" appears to be corrupted", name);
}

void checkSections(const char* name, const Header& header) {
    for (const std::uint32_t value :
         {header.resourcesOffset, header.resourcesSize, header.audioSize, header.metaDataOffset, header.metaDataSize}) {
        // The limit is 1,048,576,000, and a value equal to it passes. Two such values add up to
        // 2,097,152,000, still below the int maximum of 2,147,483,647, but three would not fit.
        if (value > kSectionLimit)
            dieOfCorruption(name);
    }
    // The metadata must hold at least its fixed part, because checkMetaData reads the record list
    // and count straight from it. The audio offset is tested only when there is audio, so a file
    // without any may carry any value there.
    if (header.metaDataSize < sizeof(MetaData) || (header.audioSize != 0 && header.audioOffset > kSectionLimit))
        dieOfCorruption(name);
}

void checkMetaData(const char* name, const Header& header, const MetaData& metaData) {
    const plim::FileExtent section{&metaData, header.metaDataSize};
    if (!section.holdsList(metaData.recordList, metaData.recordCount))
        dieOfCorruption(name);
    for (const MetaData::Record& record : metaData.records()) {
        // The resources extent gets no base address, since records are placed by offset and only
        // its size counts here.
        if (!isSound(record, section, {nullptr, header.resourcesSize}))
            dieOfCorruption(name);
    }
}

void checkIndex(const char* name, const Header& header, const std::byte* dataArea) {
    const plim::FileExtent resources{dataArea, header.resourcesSize};
    // The fixed part of the index has to lie in the section before its entry list and count can be
    // read, and the list before its entries can.
    if (!resources.holdsRange(header.indexOffset, sizeof(plim::IndexResource)))
        dieOfCorruption(name);
    const auto& index = *reinterpret_cast<const plim::IndexResource*>(dataArea + header.indexOffset);
    if (!resources.holdsList(index.entryList, index.entryCount))
        dieOfCorruption(name);
    for (const plim::IndexResource::Entry& entry : index.entries()) {
        // An entry may have a null record. Otherwise a size of 0 is asked for, so this settles
        // only where the record is; checkRecords settles what it is.
        if (!resources.holdsString(entry.name) || (entry.record && !resources.holds(entry.record.get(), 0)))
            dieOfCorruption(name);
    }
}

void checkRecords(const char* name, const Header& header, const MetaData& metaData, const std::byte* dataArea,
                  std::uint32_t audioBase) {
    plim::FileExtent::RecordStarts starts;
    // Gathers the starts of all the records before any is checked, so that the extent knows the
    // whole set from the first check on, whatever the order of the list.
    for (const MetaData::Record& record : metaData.records()) {
        if (!record.isInAudioSection())
            starts.emplace(dataArea + record.location, record.type);
    }
    plim::FileExtent resources{dataArea, header.resourcesSize};
    resources.setAudio(audioBase, header.audioSize);
    resources.setRecords(&starts);
    for (const MetaData::Record& record : metaData.records()) {
        // An audio record has no bytes in the data area to look at.
        if (record.isInAudioSection())
            continue;
        const std::byte* start = dataArea + record.location;
        if (!plim::checkRecord(record.type, resources.forRecord(start, record.size), start, record.size))
            dieOfCorruption(name);
    }
    // A lookup by name goes to the record that the index names, so that must be one of those checked above.
    const auto& index = *reinterpret_cast<const plim::IndexResource*>(dataArea + header.indexOffset);
    for (const plim::IndexResource::Entry& entry : index.entries()) {
        // checkIndex asked only for an address within the section. Here a record must start there,
        // and its type must be the one that the index states.
        if (entry.record && resources.recordAt(entry.record.get()) != entry.type)
            dieOfCorruption(name);
    }
}

void ResourceFile::verifyAndSpecVersions(const char* name, const Header* header) {
    if (header->magic != Header::kMagic)
        dieOfCorruption(name);
    // Settled before the platform and the type table are read.
    if (header->majorVersion != Header::kMajorVersion || header->minorVersion != Header::kMinorVersion) {
        kesh::die("Mismatched resource file version in \"%s\", expected %d.%d but found %d.%d", name,
                  Header::kMajorVersion, Header::kMinorVersion, header->majorVersion, header->minorVersion);
    }
    // Keeps the number inside kPlatformNames, which the next message indexes with it.
    if (header->platform >= std::size(kPlatformNames))
        kesh::die("Resource file \"%s\" is for a bogus architecture (%d)", name, header->platform);
    if (header->platform != Header::kThisPlatform) {
        kesh::die("Resource file \"%s\" is for the %s, but this is a %s", name, kPlatformNames[header->platform],
                  kPlatformNames[Header::kThisPlatform]);
    }
    // The count sizes the span below, so it may fill the header's fixed array but not exceed it.
    if (header->typeCount > std::size(header->types))
        dieOfCorruption(name);
    for (const Header::TypeEntry& entry : std::span(header->types, header->typeCount)) {
        // Lua scripts are passed over: their version and alignment are neither compared nor
        // registered here.
        if (entry.code != plim::LuaScriptResource::kTypeCode)
            verifyOrSpecType(name, entry);
    }
}

void ResourceFile::applyAbsoluteFixups(const MetaData* metaData, void* dataArea, std::uint32_t audioBase) {
    // A host address does not fit the word. No record type has such a pointer, and nothing may follow one.
    const auto dataBase = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(dataArea));
    for (const MetaData::Record& record : metaData->records()) {
        // Has to come before the patching, which takes the location as an offset into the data
        // area. An audio record without fix-ups is fine.
        if (record.fixupCount != 0 && record.isInAudioSection())
            kesh::die("Can't resolve fixups in the auxilary resource section.");
        for (const plim::Fixup& fixup : record.fixups())
            applyFixup(fixup, static_cast<std::byte*>(dataArea) + record.location, dataBase, audioBase);
    }
}

}  // namespace vorn
