// How much memory resource files take, by record type.
#pragma once

#include "elem/records/ResourceFileHeader.h"

#include <array>
#include <cstdint>

namespace vorn {

struct ResourceUsageInfo {
    static constexpr std::uint32_t kMaxTypes = 24;

    struct Tally {
        std::uint32_t records = 0;
        std::uint32_t bytes = 0;

        Tally& operator+=(const Tally& other) {
            records += other.records;
            bytes += other.bytes;
            return *this;
        }
        bool operator==(const Tally&) const = default;
    };

    struct TypeUsageInfo {
        plim::TypeCode code{};
        Tally data;
        Tally audio;
    };

    /// The entry of a type. When it has none: a new one if `create` is set and there is room, else null.
    TypeUsageInfo* getType(plim::TypeCode code, bool create);

    /// A type for which there is no room counts in the totals only.
    void addRecord(const plim::ResourceFileMetaData::Record& record);
    void merge(const ResourceUsageInfo& other);

    std::uint32_t dataAreaSize = 0;
    std::uint32_t audioBlockSize = 0;
    Tally data;
    Tally audio;
    std::uint32_t typeCount = 0;
    std::array<TypeUsageInfo, kMaxTypes> types;  ///< in ascending code order
};

}  // namespace vorn
