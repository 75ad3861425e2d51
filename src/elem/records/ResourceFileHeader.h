// The container of a resource file: its header, and the metadata that lists every record with its fix-ups.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstdint>
#include <span>

namespace plim {

/// The first 4096 bytes of a resource file. Offsets count from the start of the file unless said otherwise.
struct ResourceFileHeader {
    static constexpr std::uint32_t kMagic = 0x7265730A;  // "res\n"
    static constexpr int kMajorVersion = 7;
    static constexpr int kMinorVersion = 0;
    static constexpr int kThisPlatform = 3;
    static constexpr int kMaxTypes = 507;

    /// The layout that the writer used for one record type.
    struct TypeEntry {
        Be<TypeCode> code;
        Be<std::uint16_t> version;
        Be<std::uint16_t> alignment;
    };

    Be<std::uint32_t> magic;
    std::uint8_t majorVersion;
    std::uint8_t minorVersion;
    std::uint8_t platform;
    std::uint8_t unused;
    Be<std::uint32_t> resourcesOffset;
    Be<std::uint32_t> resourcesSize;
    Be<std::uint32_t> audioOffset;
    Be<std::uint32_t> audioSize;    ///< 0 when the file has no audio section
    Be<std::uint32_t> indexOffset;  ///< from the start of the resources section
    Be<std::uint32_t> metaDataOffset;
    Be<std::uint32_t> metaDataSize;
    Be<std::uint32_t> typeCount;
    TypeEntry types[kMaxTypes];
};
static_assert(sizeof(ResourceFileHeader) == 4096);

/// One pointer inside a record.
struct Fixup {
    enum class Kind : std::uint32_t { Data = 0, Audio = 1, OtherData = 2, Extern = 3 };

    static constexpr std::uint32_t kAbsoluteBit = 0x80000000;
    static constexpr std::uint32_t kOffsetMask = 0x7FFFFFFC;
    static constexpr std::uint32_t kKindMask = 3;

    Be<std::uint32_t> word;

    /// Where the pointer lies, in bytes from the start of its record.
    std::uint32_t offset() const { return word & kOffsetMask; }
    Kind kind() const { return Kind{word & kKindMask}; }
    /// Whether the loader adds a base to the stored value; a relative pointer is left to the record's reader.
    bool isAbsolute() const { return (word & kAbsoluteBit) != 0; }
};
static_assert(sizeof(Fixup) == 4);

/// The metadata section.
struct ResourceFileMetaData {
    struct Record {
        static constexpr std::uint32_t kInAudioSection = 1;

        Be<TypeCode> type;
        Be<std::uint32_t> location;  ///< offset in the resources section, or any value with kInAudioSection
        Be<std::uint32_t> size;
        Be<std::int32_t> fixupCount;
        RelPtr<Fixup> fixupList;

        bool isInAudioSection() const { return (location & kInAudioSection) != 0; }
        std::span<const Fixup> fixups() const { return fixupList.span(fixupCount); }
    };

    Be<std::int32_t> recordCount;
    RelPtr<Record> recordList;

    std::span<const Record> records() const { return recordList.span(recordCount); }
};
static_assert(sizeof(ResourceFileMetaData) == 8);
static_assert(sizeof(ResourceFileMetaData::Record) == 20);

}  // namespace plim
