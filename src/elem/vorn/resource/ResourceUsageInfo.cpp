/*
 * Counts the records and bytes of resource files, split into data and audio, both in total and per
 * type. Adding a record and merging other figures both go through one lookup, which keeps the type
 * table sorted and makes new entries on demand.
 */
#include "elem/vorn/resource/ResourceUsageInfo.h"

#include <algorithm>
#include <span>

namespace vorn {

ResourceUsageInfo::TypeUsageInfo* ResourceUsageInfo::getType(plim::TypeCode code, bool create) {
    TypeUsageInfo* const end = types.data() + typeCount;
    TypeUsageInfo* const entry = std::ranges::lower_bound(types.data(), end, code, {}, &TypeUsageInfo::code);
    if (entry != end && entry->code == code)
        return entry;
    if (!create || typeCount == kMaxTypes)
        return nullptr;
    // With codes 3 and 7 in the table, a request for 5 finds index 1, so 7 moves to index 2. A
    // pointer obtained earlier may now point at another type.
    std::move_backward(entry, end, end + 1);
    ++typeCount;
    *entry = {code};
    return entry;
}

void ResourceUsageInfo::addRecord(const plim::ResourceFileMetaData::Record& record) {
    const Tally one{1, record.size};
    (record.isInAudioSection() ? audio : data) += one;
    if (TypeUsageInfo* type = getType(record.type, true))
        (record.isInAudioSection() ? type->audio : type->data) += one;
}

void ResourceUsageInfo::merge(const ResourceUsageInfo& other) {
    dataAreaSize += other.dataAreaSize;
    audioBlockSize += other.audioBlockSize;
    data += other.data;
    audio += other.audio;
    for (const TypeUsageInfo& theirs : std::span(other.types.data(), other.typeCount)) {
        if (TypeUsageInfo* type = getType(theirs.code, true)) {
            type->data += theirs.data;
            type->audio += theirs.audio;
        }
    }
}

}  // namespace vorn
