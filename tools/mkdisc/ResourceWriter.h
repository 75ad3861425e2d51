// Collects records and packs them into a resource file: header, resources, audio section, index and metadata.
#pragma once

#include "elem/records/TypeCode.h"
#include "mkdisc/RecordBuilder.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

/// One resource file in the making. Versions and alignments come from plim::ResourceTypeInfo. The same calls give
/// the same bytes. Every refusal is an Error.
class ResourceWriter {
public:
    /// What the index will list.
    struct NamedRecord {
        std::string name;
        plim::TypeCode type;
    };

    /// Adds a copy of the record and returns the name by which other records link to it. A record without a name
    /// gets a private one ("#7") that stays out of the index. Names are unique in a file, whatever their types.
    std::string add(plim::TypeCode type, std::string_view name, const RecordBuilder& record);
    /// The same for a record that is finished bytes.
    std::string add(plim::TypeCode type, std::string_view name, ByteSpan bytes);

    /// Adds a record to the audio section and returns its offset there, for RecordBuilder::linkAudio.
    std::uint32_t addAudio(plim::TypeCode type, ByteSpan bytes);

    bool contains(std::string_view name) const { return byName.contains(name); }
    plim::TypeCode typeOf(std::string_view name) const { return find(name).type; }

    /// A record added earlier, for writers that build on it. Its links to other records still read "none".
    template <class T>
    const T& get(std::string_view name) const {
        return *reinterpret_cast<const T*>(bytesOf(name, T::kTypeCode).data());
    }
    ByteSpan bytesOf(std::string_view name, plim::TypeCode type) const;

    /// Sorted by name.
    std::vector<NamedRecord> namedRecords() const;

    /// Where the records that follow are described ("levels/hall.lua:12"), for the errors of `finish`.
    void setOrigin(std::string place) { origin = std::move(place); }

    /// Resolves the links between records and returns the whole file.
    Bytes finish() const;

private:
    struct Record {
        plim::TypeCode type;
        Bytes bytes;
        std::vector<RecordBuilder::RecordLink> links;
        std::vector<std::uint32_t> fixups;
        std::string origin;
        std::uint32_t offset = 0;  ///< in its section
    };

    std::string insert(std::string_view name, Record record);
    const Record& find(std::string_view name) const;
    Record makeIndex() const;
    void placeLinked(const Record& record, Bytes& resources) const;
    Bytes makeMetaData(const Record& index) const;

    std::vector<Record> records;
    std::vector<Record> audioRecords;
    std::map<std::string, std::size_t, std::less<>> byName;
    std::string origin;
};

}  // namespace mkdisc
