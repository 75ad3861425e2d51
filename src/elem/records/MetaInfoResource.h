// A catalogue of resource files and the records in them, from which the developer menus list what can be loaded.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstdint>
#include <span>

namespace plim {

class FileExtent;

struct MetaInfoResource {
    static constexpr TypeCode kTypeCode = typeCode("minf");

    struct FileInfo;

    struct ResourceInfo {
        RelPtr<char> name;
        RelPtr<FileInfo> file;  ///< may be none
        Be<TypeCode> type;
    };

    struct FileInfo {
        RelPtr<char> name;
        Be<std::uint32_t> resourceCount;
        RelPtr<RelPtr<ResourceInfo>> resourceList;  ///< an element may be none

        std::span<const RelPtr<ResourceInfo>> resources() const { return resourceList.span(resourceCount); }

        /// The file's first resource of that exact name, or null.
        const ResourceInfo* findResource(const char* resourceName) const;
        /// The file's first resource of that type, or null.
        const ResourceInfo* findResource(TypeCode type) const;
    };

    Be<std::uint32_t> fileCount;
    RelPtr<FileInfo> fileList;  ///< sorted by name
    Be<std::uint32_t> resourceCount;
    RelPtr<ResourceInfo> resourceList;  ///< sorted by name

    std::span<const FileInfo> files() const { return fileList.span(fileCount); }
    std::span<const ResourceInfo> resources() const { return resourceList.span(resourceCount); }

    /// Whether both tables, their names and the lists of every file lie inside `file`, each list naming entries of
    /// the tables; checked when the file is loaded.
    bool liesIn(const FileExtent& file) const;

    const FileInfo* findFile(const char* name) const;
    const ResourceInfo* findResource(const char* name) const;
    /// The first resource of `type` that follows `after` in the table (from the start when null), or null.
    const ResourceInfo* findResource(TypeCode type, const ResourceInfo* after) const;
};
static_assert(sizeof(MetaInfoResource) == 16);
static_assert(sizeof(MetaInfoResource::FileInfo) == 12);
static_assert(sizeof(MetaInfoResource::ResourceInfo) == 12);

}  // namespace plim
