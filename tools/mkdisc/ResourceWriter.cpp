/*
 * Keeps copies of records in the order they are added, fixes each one's offset at that moment, and
 * leaves links by name until `finish`, when every target has a place. `finish` then builds the
 * index, patches the links, describes all records in the metadata and joins the sections behind a
 * header. It changes no member, so records can still be added afterwards and the file packed
 * again.
 */
#include "mkdisc/ResourceWriter.h"

#include "elem/kesh/memory/Align.h"
#include "elem/records/IndexResource.h"
#include "elem/records/ResourceFileHeader.h"
#include "elem/records/ResourceTypeInfo.h"
#include "mkdisc/Error.h"

#include <algorithm>
#include <set>

namespace mkdisc {
namespace {

using Header = plim::ResourceFileHeader;
using MetaData = plim::ResourceFileMetaData;

// Callers may not use this prefix, so a generated name cannot clash with a chosen one, and it
// marks what the index leaves out.
constexpr char kPrivateNamePrefix = '#';
constexpr std::size_t kSectorSize = 2048;
constexpr std::size_t kAudioTransferSize = 32;

const plim::ResourceTypeInfo& typeInfo(plim::TypeCode type) {
    const plim::ResourceTypeInfo* info = plim::ResourceTypeInfo::findz(type);
    if (!info)
        fail("unknown record type '", plim::typeCodeText(type).data(), "'");
    return *info;
}

// Looking at the last record is enough because offsets only grow within a section.
template <class Record>
std::size_t endOf(const std::vector<Record>& section) {
    return section.empty() ? 0 : section.back().offset + section.back().bytes.size();
}

// A section that ends at 70 puts a record of alignment 16 at 80. An unknown type fails here,
// before the record is stored.
template <class Record>
std::uint32_t nextOffset(const std::vector<Record>& section, plim::TypeCode type) {
    return static_cast<std::uint32_t>(kesh::alignUp(endOf(section), typeInfo(type).alignment));
}

/// Sections start on sector boundaries, as the drive reads best.
void appendSection(Bytes& file, const Bytes& section, plim::Be<std::uint32_t>& offset, plim::Be<std::uint32_t>& size) {
    offset = static_cast<std::uint32_t>(file.size());
    size = static_cast<std::uint32_t>(section.size());
    file.insert(file.end(), section.begin(), section.end());
    // The padding lines up whatever is appended next and is not counted in the section's recorded
    // size.
    file.resize(kesh::alignUp(file.size(), kSectorSize));
}

Header makeHeader(const MetaData& metaData) {
    Header header{};
    header.magic = Header::kMagic;
    header.majorVersion = Header::kMajorVersion;
    header.minorVersion = Header::kMinorVersion;
    header.platform = Header::kThisPlatform;

    // The set lists each type once and in sorted order, so the table does not depend on the order
    // in which records were added.
    std::set<plim::TypeCode> types;
    for (const MetaData::Record& record : metaData.records())
        types.insert(record.type);
    header.typeCount = static_cast<std::uint32_t>(types.size());
    Header::TypeEntry* entry = header.types;
    for (const plim::TypeCode type : types) {
        entry->code = type;
        entry->version = static_cast<std::uint16_t>(typeInfo(type).version);
        entry->alignment = static_cast<std::uint16_t>(typeInfo(type).alignment);
        ++entry;
    }
    return header;
}

}  // namespace

std::string ResourceWriter::add(plim::TypeCode type, std::string_view name, const RecordBuilder& record) {
    const ByteSpan bytes = record.bytes();
    return insert(name, {type, {bytes.begin(), bytes.end()}, record.recordLinks(), record.fixups(), origin});
}

std::string ResourceWriter::add(plim::TypeCode type, std::string_view name, ByteSpan bytes) {
    return insert(name, {type, {bytes.begin(), bytes.end()}, {}, {}, origin});
}

std::string ResourceWriter::insert(std::string_view name, Record record) {
    // A zero character would cut the name short in the index, where names are terminated strings.
    if (name.starts_with(kPrivateNamePrefix) || name.find('\0') != name.npos)
        fail("\"", name, "\" cannot be the name of a record");
    if (contains(name))
        fail("the file already has a record called \"", name, "\"");
    // The record count makes the private name unique, since records are never removed: the eighth
    // record, if unnamed, becomes "#7".
    const std::string key = name.empty() ? kPrivateNamePrefix + std::to_string(records.size()) : std::string(name);
    // Must come before the push_back, as the offset follows from the record that is last until
    // then.
    record.offset = nextOffset(records, record.type);
    byName.emplace(key, records.size());
    records.push_back(std::move(record));
    return key;
}

// Audio records have no name and take no links; the returned offset is final, so it can go
// straight into another record's fix-up.
std::uint32_t ResourceWriter::addAudio(plim::TypeCode type, ByteSpan bytes) {
    const std::uint32_t offset = nextOffset(audioRecords, type);
    audioRecords.push_back({type, {bytes.begin(), bytes.end()}, {}, {}, origin, offset});
    return offset;
}

// The reference points into a vector, so adding another record may invalidate it.
const ResourceWriter::Record& ResourceWriter::find(std::string_view name) const {
    const auto found = byName.find(name);
    if (found == byName.end())
        fail("the file has no record called \"", name, "\"");
    return records[found->second];
}

ByteSpan ResourceWriter::bytesOf(std::string_view name, plim::TypeCode type) const {
    const Record& record = find(name);
    if (record.type != type)
        fail("\"", name, "\" is a '", plim::typeCodeText(record.type).data(), "' record, not a '",
             plim::typeCodeText(type).data(), "'");
    return record.bytes;
}

std::vector<ResourceWriter::NamedRecord> ResourceWriter::namedRecords() const {
    std::vector<NamedRecord> named;
    for (const auto& [name, position] : byName) {
        if (!name.starts_with(kPrivateNamePrefix))
            named.push_back({name, records[position].type});
    }
    return named;
}

// Made afresh for each `finish` and not kept among the records, so the index never lists itself.
// Its entries refer to records through ordinary links, which are resolved like all others.
ResourceWriter::Record ResourceWriter::makeIndex() const {
    constexpr plim::TypeCode type = plim::IndexResource::kTypeCode;
    const std::vector<NamedRecord> named = namedRecords();
    RecordBuilder builder;
    auto& index = builder.add<plim::IndexResource>();
    index.entryCount = static_cast<std::uint32_t>(named.size());
    const auto entries = builder.addArray(index.entryList, named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        builder.addString(entries[i].name, named[i].name);
        entries[i].type = named[i].type;
        builder.linkRecord(entries[i].record, named[i].name);
    }
    const ByteSpan bytes = builder.bytes();
    return {type, {bytes.begin(), bytes.end()}, builder.recordLinks(), {}, {}, nextOffset(records, type)};
}

void ResourceWriter::placeLinked(const Record& record, Bytes& resources) const try {
    // The bytes go in first because the links then overwrite the "none" values they contain.
    std::ranges::copy(record.bytes, resources.begin() + record.offset);
    for (const RecordBuilder::RecordLink& link : record.links) {
        const Record& target = find(link.target);
        // With no type demanded, the target's own type is passed and the check in `bytesOf` holds
        // trivially. An offset equal to the size is accepted.
        if (link.targetOffset > bytesOf(link.target, link.type.value_or(target.type)).size())
            fail("a reference points past the end of \"", link.target, "\"");
        // The stored value is the distance from the field itself: a field at 12 in a record at 256
        // lies at 268, so a target at 64 gives -204, which the unsigned arithmetic represents by
        // wrapping.
        const std::uint32_t field = record.offset + link.field;
        *reinterpret_cast<plim::Be<std::uint32_t>*>(&resources[field]) = target.offset + link.targetOffset - field;
    }
} catch (const Error& error) {
    if (record.origin.empty())
        throw;
    fail(record.origin, ": ", error.what());
}

Bytes ResourceWriter::makeMetaData(const Record& index) const {
    RecordBuilder builder;
    auto& metaData = builder.add<MetaData>();
    // The extra entry is the index, listed after the other resources and before the audio records.
    const auto entries = builder.addArray(metaData.recordList, records.size() + 1 + audioRecords.size());
    metaData.recordCount = static_cast<std::int32_t>(entries.size());

    auto entry = entries.begin();
    const auto list = [&](const Record& record, std::uint32_t locationFlags) {
        entry->type = record.type;
        // Offsets count from the start of the record's own section, and the flag tells which
        // section that is.
        entry->location = record.offset | locationFlags;
        entry->size = static_cast<std::uint32_t>(record.bytes.size());
        entry->fixupCount = static_cast<std::int32_t>(record.fixups.size());
        // An empty list still gets a reference rather than "none"; the count of 0 tells that
        // nothing is there.
        builder.link(entry->fixupList, builder.addCopy<plim::Be<std::uint32_t>>(record.fixups).data());
        ++entry;
    };
    for (const Record& record : records)
        list(record, 0);
    list(index, 0);
    for (const Record& record : audioRecords)
        list(record, MetaData::Record::kInAudioSection);
    return {builder.bytes().begin(), builder.bytes().end()};
}

Bytes ResourceWriter::finish() const {
    const Record index = makeIndex();
    // The index lies last, so its end is the section's size. Gaps left by alignment stay zero.
    Bytes resources(index.offset + index.bytes.size());
    for (const Record& record : records)
        placeLinked(record, resources);
    placeLinked(index, resources);

    Bytes audio(kesh::alignUp(endOf(audioRecords), kAudioTransferSize));
    for (const Record& record : audioRecords)
        std::ranges::copy(record.bytes, audio.begin() + record.offset);

    // The metadata comes before the header because the header's type table is gathered from its
    // entries.
    const Bytes metaData = makeMetaData(index);
    Header header = makeHeader(*reinterpret_cast<const MetaData*>(metaData.data()));
    header.indexOffset = index.offset;

    // Only reserves room for the header, whose offsets and sizes are known once all sections are
    // appended; the copy at the end fills it in.
    Bytes file(sizeof header);
    appendSection(file, resources, header.resourcesOffset, header.resourcesSize);
    appendSection(file, audio, header.audioOffset, header.audioSize);
    appendSection(file, metaData, header.metaDataOffset, header.metaDataSize);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&header), sizeof header, file.begin());
    return file;
}

}  // namespace mkdisc
