/*
 * Checks the tables of a resource catalogue against the file that holds them, and answers lookups
 * in them. `liesIn` has to pass first, since the lookups follow stored pointers without asking
 * whether they stay in the file. Searches of the whole catalogue by name go through `findByName`,
 * while those within one file walk that file's own list from the front.
 */
#include "elem/records/MetaInfoResource.h"

#include "elem/records/FindByName.h"
#include "elem/records/RecordCheck.h"

#include <algorithm>
#include <cstring>

namespace plim {
namespace {

using ResourceInfo = MetaInfoResource::ResourceInfo;

template <class Predicate>
const ResourceInfo* firstOfFile(const MetaInfoResource::FileInfo& file, Predicate matches) {
    for (const RelPtr<ResourceInfo>& element : file.resources()) {
        const ResourceInfo* resource = element.get();
        if (resource && matches(*resource))
            return resource;
    }
    return nullptr;
}

/// Whether `element` is one of the entries of `table`.
template <class T>
bool isEntryOf(std::span<const T> table, const T* element) {
    // Addresses are compared as integers because `element` may point anywhere. With 12-byte
    // entries and a table of 3, offset 24 is entry 2, offset 30 falls inside an entry and offset
    // 36 is past the end.
    const auto at = reinterpret_cast<std::uintptr_t>(element), first = reinterpret_cast<std::uintptr_t>(table.data());
    return at >= first && at - first < table.size_bytes() && (at - first) % sizeof(T) == 0;
}

const LayoutCheckRegistration<MetaInfoResource> kCheck;

}  // namespace

bool MetaInfoResource::liesIn(const FileExtent& file) const {
    if (!file.holdsList(fileList, fileCount) || !file.holdsList(resourceList, resourceCount))
        return false;
    const auto isResource = [&](const RelPtr<ResourceInfo>& element) {
        return !element || isEntryOf(resources(), element.get());
    };
    const bool filesHold = std::ranges::all_of(files(), [&](const FileInfo& info) {
        // The list's extent is tested before `isResource` reads its elements.
        return file.holdsString(info.name) && file.holdsList(info.resourceList, info.resourceCount) &&
               std::ranges::all_of(info.resources(), isResource);
    });
    return filesHold && std::ranges::all_of(resources(), [&](const ResourceInfo& info) {
               return file.holdsString(info.name) && (!info.file || isEntryOf(files(), info.file.get()));
           });
}

const ResourceInfo* MetaInfoResource::FileInfo::findResource(const char* resourceName) const {
    return firstOfFile(*this,
                       [&](const ResourceInfo& info) { return std::strcmp(info.name.get(), resourceName) == 0; });
}

const ResourceInfo* MetaInfoResource::FileInfo::findResource(TypeCode type) const {
    return firstOfFile(*this, [&](const ResourceInfo& info) { return info.type == type; });
}

const MetaInfoResource::FileInfo* MetaInfoResource::findFile(const char* name) const {
    return findByName(files(), name);
}

const ResourceInfo* MetaInfoResource::findResource(const char* name) const {
    return findByName(resources(), name);
}

const ResourceInfo* MetaInfoResource::findResource(TypeCode type, const ResourceInfo* after) const {
    const std::span<const ResourceInfo> all = resources();
    // `after` must point into this table. Given entry 4 of 10, the search covers 5 to 9; given the
    // last entry, the span is empty and the result null.
    for (const ResourceInfo& info : after ? all.subspan(after - all.data() + 1) : all) {
        if (info.type == type)
            return &info;
    }
    return nullptr;
}

}  // namespace plim
