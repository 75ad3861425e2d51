#include "elem/records/MetaInfoResource.h"

#include "elem/records/FindByName.h"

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

}  // namespace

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
    for (const ResourceInfo& info : after ? all.subspan(after - all.data() + 1) : all) {
        if (info.type == type)
            return &info;
    }
    return nullptr;
}

}  // namespace plim
