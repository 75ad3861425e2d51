// The name index that every resource file carries.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstdint>
#include <span>

namespace plim {

struct IndexResource {
    static constexpr TypeCode kTypeCode = typeCode("indx");

    struct Entry {
        RelPtr<char> name;
        Be<TypeCode> type;
        RelPtr<void> record;  ///< none when the name has no record
    };

    Be<std::uint32_t> entryCount;
    RelPtr<Entry> entryList;  ///< sorted by `strcmp`; names are unique

    std::span<const Entry> entries() const { return entryList.span(entryCount); }

    /// The entry called exactly `name`, or null.
    const Entry* findResource(const char* name) const;
};
static_assert(sizeof(IndexResource) == 8);
static_assert(sizeof(IndexResource::Entry) == 12);

}  // namespace plim
