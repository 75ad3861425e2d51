// The binary search that the stored name tables share.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>

namespace plim {

/// The entry called exactly `name` in a table sorted by `strcmp` of its `name` references, or null.
template <class Entry>
const Entry* findByName(std::span<const Entry> entries, const char* name) {
    const auto found = std::partition_point(entries.begin(), entries.end(),
                                            [name](const Entry& entry) { return std::strcmp(&*entry.name, name) < 0; });
    return found != entries.end() && std::strcmp(&*found->name, name) == 0 ? &*found : nullptr;
}

}  // namespace plim
