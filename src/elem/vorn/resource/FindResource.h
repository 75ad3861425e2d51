// The lookup of a record by name and type among the loaded resource files.
#pragma once

#include "elem/records/TypeCode.h"

namespace plim {
struct FontResource;
}

namespace vorn {

class ResourceFile;
class ResourcePool;

/// The record called exactly `name` with that type in the active files of the caches, or null. It stays valid
/// while its file stays loaded. The third argument of either form does not narrow the search.
void* findResource(const char* name, plim::TypeCode type, ResourcePool* pool = nullptr);
void* findResource(const char* name, plim::TypeCode type, ResourceFile* file);

template <class T>
T* findResource(const char* name, ResourcePool* pool = nullptr) {
    return static_cast<T*>(findResource(name, T::kTypeCode, pool));
}

}  // namespace vorn

namespace wendle {

/// The font that needs no file.
inline constexpr char kBuiltInFontName[] = "interface/hud/fonts/glinde_mt_regular24b";

/// What lookups of the font kBuiltInFontName answer. The code that carries the font's data sets it.
extern plim::FontResource* glindeFont;

/// Like vorn::findResource. When `*file` is set only that file is searched; on success `*file` receives the file
/// that holds the record. `file` itself may be null.
void* findResource(vorn::ResourceFile** file, const char* name, plim::TypeCode type);

template <class T>
T* findResource(vorn::ResourceFile** file, const char* name) {
    return static_cast<T*>(findResource(file, name, T::kTypeCode));
}

}  // namespace wendle
